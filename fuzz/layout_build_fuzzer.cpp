// Builds arbitrary layout files: the container is read, its embedded files
// stored and every record built on a panel, which is then drawn (a bounded
// part of it). Failing records are skipped as ShowLayout skips them; nothing
// may crash, hang or allocate without bound. Meaningful only when the layout
// libraries are compiled with the fuzzer's instrumentation too (see
// CMakeLists.txt).
#include <QApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "layout/LayoutBuilder.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutReader.h"
#include "platform/MessageBoxService.h"

namespace {

class SilentBoxes : public vx::MessageBoxService {
 public:
  int show(const vx::MessageBoxRequest&) override { return vx::IdOk; }
  void showNonModal(const vx::MessageBoxRequest&, std::function<void(int)> done) override {
    done(vx::IdOk);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_layout_build";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  static SilentBoxes boxes;
  vx::setMessageBoxService(&boxes);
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
