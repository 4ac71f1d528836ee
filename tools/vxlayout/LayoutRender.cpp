#include "LayoutRender.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <exception>

#include "imaging/Bitmaps.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutData.h"
#include "layout/LayoutPanel.h"
#include "util/lumutils.h"

using namespace vx;

namespace vxlayout {
namespace {

// The panel is built without an event loop, so every control it holds still
// has posted events (polish and layout requests). Left there, each control's
// destructor searches the whole queue for its own: quadratic in the number of
// controls. vxlayout waits for no other posted event, so they go in one pass
// before the panel does.
struct PostedEventsDropped {
  ~PostedEventsDropped() { QCoreApplication::removePostedEvents(nullptr); }
};

}  // namespace

RenderResult RenderLayout(const QString& path, const QString& data, int zoom) {
  RenderResult result;
  const QFileInfo info(path);
  if (!info.isFile()) {
    result.error = QStringLiteral("cannot open ") + path;
    return result;
  }
  vx::LayoutPanel panel;
  const PostedEventsDropped beforeThePanelGoes;
  try {
    vx::ShowLayout(info.absoluteFilePath(), &panel, nullptr, zoom);
    if (!data.isEmpty()) {
      vx::ClearLayoutData();
      const int count = vx::CountItems(data);
      for (int i = 0; i < count; ++i) {
        const QString entry = vx::GetItem(i, data);
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        vx::SetLayoutData(entry.left(equals), entry.mid(equals + 1));
      }
      // A failing object ends the refresh; a card drawn half filled is no result.
      if (!vx::RefreshLayoutData(&panel, nullptr)) {
        result.error = path + QStringLiteral(": the data could not be applied to every object");
        return result;
      }
    }
  } catch (const std::exception& e) {
    result.error = path + QStringLiteral(": ") + QString::fromUtf8(e.what());
    return result;
  }
  const QSize size = panel.size();
  if (size.isEmpty()) {
    result.error = path + QStringLiteral(": the layout has no size");
    return result;
  }
  if (!vx::FitsBitmapLimit(size)) {
    result.error = path + QStringLiteral(": the layout is too large to draw");
    return result;
  }
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  panel.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  result.picture = picture;
  return result;
}

}  // namespace vxlayout
