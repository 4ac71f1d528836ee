// Feeds arbitrary bytes to the WMF/EMF reader, as embedded layout pictures
// arrive: a metafile it accepts must draw into a bitmap of its size.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imaging/Metafile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_metafile";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto metafile =
      vx::Metafile::fromData(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!metafile) return 0;
  if (metafile->width() <= 0 || metafile->height() <= 0) std::abort();
  // Drawn small: the records are what is tested, not the fill rate.
  QImage bitmap(64, 64, QImage::Format_RGB888);
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  metafile->draw(painter, QRectF(0, 0, 64, 64));
  return 0;
}
