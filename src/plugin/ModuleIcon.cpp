#include "plugin/ModuleIcon.h"

#include <QPainter>
#include <QPixmap>
// A build without Qt SVG (the Windows cross build, where the SVG module's
// source is not at hand) shows no module icon.
#if __has_include(<QSvgRenderer>)
#include <QSvgRenderer>
#define VX_MODULE_ICON_SVG 1
#endif

namespace vx {

namespace {

QIcon RenderModuleIcon() {
#ifndef VX_MODULE_ICON_SVG
  return {};
#else
  QSvgRenderer renderer(QStringLiteral(":/vxplugin/MainIcon.svg"));
  if (!renderer.isValid()) return {};
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
#endif
}

}  // namespace

QIcon ModuleIcon() {
  static const QIcon icon = RenderModuleIcon();
  return icon;
}

}  // namespace vx
