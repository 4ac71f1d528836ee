// Feeds arbitrary text to the RTF reader (as UTF-8 and, with "{\rtf" in
// front, as RTF whatever it holds): it must fill the document or refuse the
// text, never crash or hang.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "layout/RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_rtf_reader";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const QString& input : {text, QStringLiteral("{\\rtf1 ") + text}) {
    QTextDocument document;
    const bool read = vx::ReadRtf(input, document);
    if (read && document.characterCount() > input.size() + 2) std::abort();
  }
  return 0;
}
