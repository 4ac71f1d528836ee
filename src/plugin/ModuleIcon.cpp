/*
 * Draws the icon from its SVG resource at six sizes on the first call and returns that result from
 * then on, even when it is empty.
 */
#include "plugin/ModuleIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vx {

namespace {

QIcon RenderModuleIcon() {
  QSvgRenderer renderer(QStringLiteral(":/vxplugin/MainIcon.svg"));
  if (!renderer.isValid()) return {};
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(side, side);
    // A new pixmap's pixels are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon ModuleIcon() {
  static const QIcon icon = RenderModuleIcon();
  return icon;
}

}  // namespace vx
