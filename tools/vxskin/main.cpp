// vxskin: draws the sample skins of the capture dialog and writes them as
// layout containers with embedded pictures.
//
//   vxskin <output folder>
//
// Each skin has a body picture whose name starts with "bgb_" (the mask: white
// is cut out of the window), a photo placeholder for the live view, the
// take-picture, settings and cancel pictures with their pressed (_down) and
// hovered (_over) forms, decorations, and texts bound to the values the
// dialog supplies (Title, Info, Version, SDKVersion, TakePicture, Settings,
// Cancel) and a special text that shows the countdown value Delay.

#include <QDir>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <exception>

#include "SkinFile.h"
#include "SkinPictures.h"

namespace vxskin {
namespace {

const QString kFont = QStringLiteral("Liberation Sans");

struct TextStyle {
  TextStyle(int height, QColor c, int style, const QString& align = QString(),
            const QString& angle = QString())
      : heightPixels(height), colour(c), fst(style), ali(align), ang(angle) {}
  int heightPixels;
  QColor colour;
  int fst;      // 1 bold
  QString ali;  // "", "center", "right"
  QString ang;  // "", "90", "180", "270"
};

Record TextRecord(const QString& typ, const QRect& box, const QString& dat, const TextStyle& s) {
  Record r(typ);
  r.box(box);
  if (!s.ang.isEmpty()) r.add(QStringLiteral("ang"), s.ang);
  if (!s.ali.isEmpty()) r.add(QStringLiteral("ali"), s.ali);
  r.add(QStringLiteral("col"), LayoutColour(s.colour))
      .add(QStringLiteral("fnm"), kFont)
      .add(QStringLiteral("fsz"), Units(s.heightPixels))
      .add(QStringLiteral("fst"), QString::number(s.fst))
      .add(QStringLiteral("dat"), dat);
  return r;
}

// A data text bound to a skin value.
Record DataText(const QRect& box, const QString& name, const TextStyle& s) {
  return TextRecord(QStringLiteral("dtx"), box, name + QStringLiteral("[DB]"), s);
}

// The countdown: a special text built from the value Delay, which the dialog
// updates with every second of the count.
Record CountdownText(const QRect& box, const TextStyle& s) {
  return TextRecord(QStringLiteral("ftx"), box, QStringLiteral("!!special:kd\"Delay\"!"), s)
      .add(QStringLiteral("val"), QStringLiteral("center"));
}

Record Bar(const QRect& box, QColor colour) {
  Record r(QStringLiteral("shp"));
  r.box(box)
      .add(QStringLiteral("knd"), QStringLiteral("0"))
      .add(QStringLiteral("bcl"), LayoutColour(colour))
      .add(QStringLiteral("pcl"), LayoutColour(colour))
      .add(QStringLiteral("psz"), QStringLiteral("0"));
  return r;
}

// A frame of four bars around box, overlapping its edge by two pixels: it is
// built after the live-view area, so it lies over the live view.
void Frame(SkinFile& skin, const QRect& box, int thickness, QColor colour) {
  const QRect o = box.adjusted(-(thickness - 2), -(thickness - 2), thickness - 2, thickness - 2);
  skin.record(Bar(QRect(o.left(), o.top(), o.width(), thickness), colour));
  skin.record(Bar(QRect(o.left(), o.bottom() - thickness + 1, o.width(), thickness), colour));
  skin.record(Bar(QRect(o.left(), o.top(), thickness, o.height()), colour));
  skin.record(Bar(QRect(o.right() - thickness + 1, o.top(), thickness, o.height()), colour));
}

// The countdown outlined in the skin's dark colour, so that its digits stay
// readable over any picture: eight copies around the digits' place, then the
// digits themselves.
void OutlinedCountdown(SkinFile& skin, const QRect& box, const TextStyle& face, QColor outline) {
  TextStyle around = face;
  around.colour = outline;
  const int w = qMax(2, face.heightPixels / 24);
  for (int dy = -w; dy <= w; dy += w)
    for (int dx = -w; dx <= w; dx += w)
      if (dx || dy) skin.record(CountdownText(box.translated(dx, dy), around));
  skin.record(CountdownText(box, face));
}

// The live-view area, the frame laid over its edge and the countdown above it.
void LiveView(SkinFile& skin, const QRect& view, int frame, QColor frameColour,
              const QRect& countdown, const TextStyle& countdownStyle, QColor outline) {
  skin.record(Record(QStringLiteral("pho")).box(view));
  Frame(skin, view, frame, frameColour);
  OutlinedCountdown(skin, countdown, countdownStyle, outline);
}

// One button: its three pictures (normal, pressed, hovered) share a box; the
// caption, when there is one, is bound to the skin value of that name.
struct ButtonSpec {
  const char* stem;
  QRect box;
  Glyph glyph;
  QColor face;
  const char* caption;
  QRect captionBox;
};

void Buttons(SkinFile& skin, std::initializer_list<ButtonSpec> buttons, const TextStyle& style) {
  for (const ButtonSpec& b : buttons) {
    const QString stem = QLatin1String(b.stem);
    skin.picture(stem + QStringLiteral(".bmp"), b.box,
                 ButtonPicture(b.box.size(), b.glyph, b.face, ButtonForm::Normal), true);
    skin.picture(stem + QStringLiteral("_down.bmp"), b.box,
                 ButtonPicture(b.box.size(), b.glyph, b.face, ButtonForm::Down), true);
    skin.picture(stem + QStringLiteral("_over.bmp"), b.box,
                 ButtonPicture(b.box.size(), b.glyph, b.face, ButtonForm::Over), true);
    if (b.caption) skin.record(DataText(b.captionBox, QLatin1String(b.caption), style));
  }
}

// "Slate": a plain rectangular window, 600 x 480 pixels.
SkinFile Slate() {
  const QSize size(600, 480);
  SkinFile skin(size.width(), size.height());
  QPainterPath whole;
  whole.addRect(QRectF(QPointF(0, 0), QSizeF(size)));
  skin.picture(
      QStringLiteral("bgb_slate.bmp"), QRect(QPoint(0, 0), size),
      BodyPicture(size, whole, QColor(52, 58, 70), QColor(22, 24, 30), QColor(96, 110, 132)));
  skin.picture(QStringLiteral("titlebar.jpg"), QRect(3, 3, 594, 42),
               StripPicture(QSize(594, 42), QColor(34, 70, 120), QColor(20, 34, 60)));
  TextStyle title{18, QColor(240, 244, 250), 1};
  skin.record(DataText(QRect(20, 12, 330, 24), QStringLiteral("Title"), title));
  TextStyle small{11, QColor(170, 186, 210), 0, QStringLiteral("right")};
  skin.record(DataText(QRect(360, 17, 220, 16), QStringLiteral("SDKVersion"), small));

  LiveView(skin, QRect(60, 60, 480, 320), 6, QColor(150, 162, 182), QRect(400, 64, 132, 96),
           TextStyle{80, QColor(255, 204, 0), 1, QStringLiteral("right")}, QColor(22, 24, 30));

  Buttons(skin,
          {{"settings", QRect(60, 396, 150, 56), Glyph::Gear, QColor(70, 84, 104), "Settings",
            QRect(102, 415, 104, 18)},
           {"cancel", QRect(222, 396, 140, 56), Glyph::Cross, QColor(112, 58, 58), "Cancel",
            QRect(266, 415, 90, 18)},
           {"takepicture", QRect(384, 392, 156, 64), Glyph::Camera, QColor(40, 120, 72),
            "TakePicture", QRect(436, 415, 100, 18)}},
          TextStyle{14, Qt::white, 1, QStringLiteral("center")});

  TextStyle info{10, QColor(128, 140, 160), 0, QStringLiteral("center")};
  skin.record(DataText(QRect(20, 460, 560, 14), QStringLiteral("Info"), info));
  return skin;
}

// The outline of "Pebble": a rounded camera body with a prism hump on top and
// a shutter dial at the left.
QPainterPath PebbleOutline() {
  QPainterPath body;
  body.addRoundedRect(QRectF(0, 56, 640, 464), 56, 56);
  QPainterPath hump;
  hump.addPolygon(QPolygonF(
      {QPointF(232, 4), QPointF(408, 4), QPointF(452, 72), QPointF(188, 72), QPointF(232, 4)}));
  QPainterPath humpRound;
  humpRound.addRoundedRect(QRectF(226, 0, 188, 40), 16, 16);
  QPainterPath dial;
  dial.addRoundedRect(QRectF(64, 30, 104, 48), 14, 14);
  return body.united(hump).united(humpRound).united(dial).simplified();
}

// "Pebble": a shaped window, 640 x 520 pixels, cut to a camera silhouette.
SkinFile Pebble() {
  const QSize size(640, 520);
  SkinFile skin(size.width(), size.height());
  skin.picture(QStringLiteral("bgb_pebble.bmp"), QRect(QPoint(0, 0), size),
               BodyPicture(size, PebbleOutline(), QColor(64, 52, 44), QColor(26, 22, 20),
                           QColor(140, 112, 84)));
  skin.picture(QStringLiteral("grip.jpg"), QRect(20, 104, 64, 288),
               GripPicture(QSize(64, 288), QColor(30, 26, 24), QColor(86, 74, 64)));
  TextStyle title{15, QColor(246, 232, 210), 1, QStringLiteral("center")};
  skin.record(DataText(QRect(232, 16, 176, 22), QStringLiteral("Title"), title));
  TextStyle side{12, QColor(200, 176, 150), 0, QStringLiteral("center"), QStringLiteral("90")};
  skin.record(DataText(QRect(572, 104, 40, 288), QStringLiteral("Version"), side));

  LiveView(skin, QRect(104, 104, 432, 288), 8, QColor(120, 96, 72), QRect(248, 188, 144, 120),
           TextStyle{96, QColor(255, 210, 60), 1, QStringLiteral("center")}, QColor(26, 22, 20));

  Buttons(skin,
          {{"settings", QRect(104, 412, 144, 48), Glyph::Gear, QColor(96, 80, 64), "Settings",
            QRect(140, 427, 104, 18)},
           {"cancel", QRect(260, 412, 116, 48), Glyph::Cross, QColor(96, 80, 64), "Cancel",
            QRect(292, 427, 80, 18)},
           {"takepicture", QRect(464, 404, 72, 72), Glyph::Camera, QColor(176, 40, 32), nullptr,
            QRect()}},
          TextStyle{13, Qt::white, 1, QStringLiteral("center")});
  TextStyle under{11, QColor(246, 232, 210), 1, QStringLiteral("center")};
  skin.record(DataText(QRect(388, 426, 72, 16), QStringLiteral("TakePicture"), under));

  TextStyle info{10, QColor(150, 130, 110), 0, QStringLiteral("center")};
  skin.record(DataText(QRect(80, 486, 480, 14), QStringLiteral("Info"), info));
  return skin;
}

}  // namespace
}  // namespace vxskin

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vxskin <output folder>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "vxskin: cannot create %s\n", argv[1]);
    return 1;
  }
  try {
    const struct {
      const char* name;
      vxskin::SkinFile (*make)();
    } skins[] = {{"Slate", vxskin::Slate}, {"Pebble", vxskin::Pebble}};
    for (const auto& s : skins) {
      const QString path = out.filePath(QString::fromLatin1(s.name) + QStringLiteral(".vxb"));
      if (!s.make().write(path)) {
        std::fprintf(stderr, "vxskin: cannot write %s\n", qPrintable(path));
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxskin: %s\n", e.what());
    return 1;
  }
  return 0;
}
