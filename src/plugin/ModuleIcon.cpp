#include "plugin/ModuleIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QMap>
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

#ifdef VX_MODULE_ICON_SVG
const QString kIconResource = QStringLiteral(":/vxplugin/MainIcon.svg");

// The camera drawn only when a size is asked for (a window system asks for a
// few, an offscreen capture for none), each size once: rendering all of them
// up front cost a few milliseconds of every capture's start.
class ModuleIconEngine : public QIconEngine {
 public:
  explicit ModuleIconEngine(QByteArray svg) : svg_(std::move(svg)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    QSvgRenderer(svg_).render(painter, rect);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap& cached = pixmaps_[{size.width(), size.height()}];
    if (cached.isNull() && !size.isEmpty()) {
      QPixmap drawn(size);
      drawn.fill(Qt::transparent);
      QPainter painter(&drawn);
      paint(&painter, drawn.rect(), mode, state);
      painter.end();
      cached = drawn;
    }
    return cached;
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : {16, 24, 32, 48, 64, 128}) sizes.append(QSize(side, side));
    return sizes;
  }
  QIconEngine* clone() const override { return new ModuleIconEngine(*this); }
  QString key() const override { return QStringLiteral("vxModuleIcon"); }

 private:
  QByteArray svg_;
  QMap<std::pair<int, int>, QPixmap> pixmaps_;
};

#endif

QIcon LoadModuleIcon() {
#ifndef VX_MODULE_ICON_SVG
  return {};
#else
  QFile file(kIconResource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray svg = file.readAll();
  if (!QSvgRenderer(svg).isValid()) return {};
  return QIcon(new ModuleIconEngine(svg));
#endif
}

}  // namespace

QIcon ModuleIcon() {
  static const QIcon icon = LoadModuleIcon();
  return icon;
}

}  // namespace vx
