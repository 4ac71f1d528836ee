// vxskinshot: pictures of the sample skins as the capture dialog shows them,
// for the documentation. The real dialog wears each skin offscreen, is fed a
// live-view frame through its frame handler and is rendered with the window
// region cut from the skin's mask (outside it the picture is transparent).
//
//   vxskinshot <module folder> <output folder>
//
// Writes skin-slate.png (with a countdown value shown), skin-pebble.png and
// skin-pebble-90.png (the dialog turned 90 degrees).

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "imaging/JpegCodec.h"
#include "platform/Folders.h"

namespace {

// A 3:2 scene standing in for a camera's live view: sky, hills and a sun.
QByteArray SceneFrame() {
  QImage scene(600, 400, QImage::Format_RGB32);
  QPainter p(&scene);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 400);
  sky.setColorAt(0, QColor(70, 130, 200));
  sky.setColorAt(1, QColor(200, 225, 245));
  p.fillRect(scene.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 220, 120));
  p.drawEllipse(QPointF(450, 110), 48, 48);
  QPainterPath far;
  far.moveTo(0, 290);
  far.cubicTo(150, 200, 260, 250, 380, 230);
  far.cubicTo(480, 215, 550, 250, 600, 240);
  far.lineTo(600, 400);
  far.lineTo(0, 400);
  p.fillPath(far, QColor(90, 140, 90));
  QPainterPath near;
  near.moveTo(0, 340);
  near.cubicTo(200, 290, 380, 360, 600, 310);
  near.lineTo(600, 400);
  near.lineTo(0, 400);
  p.fillPath(near, QColor(50, 100, 55));
  p.end();
  return vx::encodeJpeg(scene, 90);
}

bool Shoot(vx::TdlgCanonEosSDK& dialog, const QString& path) {
  QByteArray jpeg = SceneFrame();
  QBuffer frame(&jpeg);
  frame.open(QIODevice::ReadOnly);
  vx::ViewfinderPositionType meta{};
  dialog.CamRemoteViewfinderEvent(frame, meta);
  QCoreApplication::processEvents();
  const QPixmap window = dialog.grab();
  QImage out(window.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setClipRegion(dialog.Skin().Region());
  p.drawPixmap(0, 0, window);
  p.end();
  return out.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vxskinshot <module folder> <output folder>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("VXPLUGIN_UNATTENDED", "1");
  QApplication app(argc, argv);
  vx::setModuleFolderOverride(QDir(QString::fromLocal8Bit(argv[1])).absolutePath() +
                              QStringLiteral("/"));
  const QDir out(QString::fromLocal8Bit(argv[2]));
  out.mkpath(QStringLiteral("."));
  vx::CaptureSharedState state;
  int failures = 0;
  {
    vx::TdlgCanonEosSDK dialog(state, {});
    if (!dialog.CreateSettingsDialog()) return 1;
    dialog.SetSdkVersion(QStringLiteral("2.14.0.3"));
    dialog.Skin().Load(QStringLiteral("Slate"));
    dialog.UpdateValueDelay(3);
    if (dialog.Skin().Current().isEmpty() ||
        !Shoot(dialog, out.filePath(QStringLiteral("skin-slate.png"))))
      ++failures;
    dialog.UpdateValueDelay(-1);
    dialog.Skin().Load(QStringLiteral("Pebble"));
    if (dialog.Skin().Current().isEmpty() ||
        !Shoot(dialog, out.filePath(QStringLiteral("skin-pebble.png"))))
      ++failures;
    dialog.DoSetRotate(90);
    if (dialog.Skin().Current().isEmpty() ||
        !Shoot(dialog, out.filePath(QStringLiteral("skin-pebble-90.png"))))
      ++failures;
  }
  if (failures) std::fprintf(stderr, "vxskinshot: %d picture(s) not made\n", failures);
  return failures ? 1 : 0;
}
