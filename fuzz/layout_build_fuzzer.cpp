// Builds arbitrary layout files: the container is read, its embedded files
// stored and every record built on a panel, which is then drawn (a bounded
// part of it). Failing records are skipped as ShowLayout skips them; nothing
// may crash, hang or allocate without bound. Meaningful only when the layout
// libraries are compiled with the fuzzer's instrumentation too (see
// CMakeLists.txt).
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "FuzzWidgets.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char name[] = "fuzz_layout_build";
  fuzz::StartOffscreenWidgets(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::LayoutContent content;
  try {
    content = vx::ParseLayoutContainer(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  } catch (const vx::LayoutError&) {
    return 0;
  }
  vx::LayoutStore& store = vx::layoutStore();
  store.reset();
  for (const auto& [name, bytes] : content.embeddedFiles) store.AddEmbeddedFile(name, bytes);
  vx::LayoutPanel panel;
  for (const QString& record : content.records) {
    try {
      vx::CreateLayoutObject(record, panel);
    } catch (const std::exception&) {
    }
  }
  panel.resize(vx::LayoutSize().expandedTo(QSize(0, 0)));
  QImage picture(128, 128, QImage::Format_RGB32);
  picture.fill(Qt::white);
  panel.render(&picture, QPoint(), QRegion(0, 0, 128, 128), QWidget::DrawChildren);
  return 0;
}
