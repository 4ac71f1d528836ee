/*
 * Turns a skin's name, control records, mask bitmap and version text into what a skinned window
 * needs, through free functions that keep no state between calls. A name is checked and then
 * looked up in two folders, a record is sorted into an element kind, and a mask passes pixel by
 * pixel through a class test into a window region. The placement helpers either compute bounds as
 * plain values or act directly on the widgets they are given.
 */
#include "dialogs/SkinLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include "VxVersion.h"
#include "layout/LayoutPanel.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

// The dot names are tested on the trimmed text, so ".." with blanks around it is refused too,
// while the character scan covers the untrimmed name, which is what FindSkinFile puts into the
// path.
bool IsPlainSkinName(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
    return false;
  for (QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
        c == QChar(u'\0'))
      return false;
  }
  return true;
}

namespace {

// The file of that name in the folder: the exact name first, else the first
// (in name order) whose name differs only in case, as skin names written on a
// platform whose file names ignore case expect.
QString FileInFolder(const QString& folder, const QString& file) {
  if (QFileInfo(folder + file).isFile()) return folder + file;
  // Hidden files are listed as well, because the exact test above accepts them too.
  const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(file, Qt::CaseInsensitive) == 0) return folder + entry;
  return QString();
}

}  // namespace

QString FindSkinFile(const QString& name) {
  if (!IsPlainSkinName(name)) return QString();
  const QString file = name + QStringLiteral(".vxb");
  // The first folder is searched completely before the second: asked for abc, Abc.vxb in the first
  // wins over abc.vxb in the second. Both strings end in a slash because FileInFolder appends the
  // file name directly.
  for (const char* folder : {"Canon_EOS_SDK_Skin/", "skin/"}) {
    const QString path = FileInFolder(ModuleFolder() + QLatin1String(folder), file);
    if (!path.isEmpty()) return path;
  }
  return QString();
}

SkinElementKind ClassifySkinRecord(const QString& record) {
  const QString r = record.toLower();
  // The record is lower-cased, so a marker containing a capital could never match. A record with
  // both a mask marker and a picture name counts as the mask, since this test returns first.
  if (r.contains(QLatin1String("\tdatbgb_"))) return SkinElementKind::Mask;
  if (r.contains(QLatin1String("typpho\t"))) return SkinElementKind::ViewFinder;
  static const struct {
    const char* marker;
    SkinElementKind kind;
  } pictures[] = {
      {"takepicture.", SkinElementKind::TakePicture},
      {"takepicture_down.", SkinElementKind::TakePictureDown},
      {"takepicture_over.", SkinElementKind::TakePictureOver},
      {"settings.", SkinElementKind::Settings},
      {"settings_down.", SkinElementKind::SettingsDown},
      {"settings_over.", SkinElementKind::SettingsOver},
      {"cancel.", SkinElementKind::Cancel},
      {"cancel_down.", SkinElementKind::CancelDown},
      {"cancel_over.", SkinElementKind::CancelOver},
  };
  // The dot ending each marker keeps the button states apart: "takepicture_down.png" does not
  // contain "takepicture.", so the plain entry, though tested first, does not claim it.
  for (const auto& p : pictures)
    if (r.contains(QLatin1String(p.marker))) return p.kind;
  return SkinElementKind::Decoration;
}

// The result speaks only of from: a null to still gives true, with nothing moved.
bool CopyBounds(const QWidget* from, QWidget* to) {
  if (!from) return false;
  if (to) to->setGeometry(from->geometry());
  return true;
}

// With A, anchor, B, C built in that order, control is raised to the top, then B, then C, which
// leaves A, anchor, control, B, C. Raising in build order keeps the later controls' own order.
// Without an anchor owned by a LayoutPanel, control simply stays in front.
void StackAbove(QWidget* anchor, QWidget* control) {
  if (!control) return;
  control->raise();
  if (!anchor) return;
  const auto* owner = qobject_cast<const LayoutPanel*>(anchor->parentWidget());
  if (!owner) return;
  const QList<QWidget*> owned = owner->ownedControls();
  const qsizetype at = owned.indexOf(anchor);
  if (at < 0) return;
  for (qsizetype i = at + 1; i < owned.size(); ++i)
    if (owned[i] != control) owned[i]->raise();
}

// W and H are the window's size before the turn; at 90 and 270 the turned window measures H x W.
// In a 200 x 100 window, the bounds at (10, 20) sized 30 x 40 become (40, 10) sized 40 x 30 at 90,
// (160, 40) sized 30 x 40 at 180, and (20, 160) sized 40 x 30 at 270.
QRect RotatedSkinBounds(int delta, const QRect& b, int W, int H) {
  const int L = b.left(), T = b.top(), w = b.width(), h = b.height();
  switch (delta) {
    case 90:
      return QRect(H - T - h, L, h, w);
    case 180:
      return QRect(W - L - w, H - T - h, w, h);
    case 270:
      return QRect(T, W - L - w, h, w);
    default:
      return b;
  }
}

int SkinTurnDelta(int angle, int from) {
  const int delta = (angle - from) % 360;
  // The remainder takes the sign of the dividend in C++: going from 90 to 0 gives -90, which
  // becomes 270.
  return delta < 0 ? delta + 360 : delta;
}

// The order of the tests matters, as the ranges overlap: (180, 180, 180) also meets the red limits
// but is white already. Values that fit no test end as black, for example (120, 120, 120) or (255,
// 255, 0).
SkinMaskClassType SkinMaskClass(QRgb pixel) {
  const int R = qRed(pixel), G = qGreen(pixel), B = qBlue(pixel);
  if (R > 147 && G > 147 && B > 147) return SkinMaskClassType::White;
  if (R > 147 && G <= 200 && B <= 200) return SkinMaskClassType::Red;
  if (R <= 108 && G <= 108 && B > 147) return SkinMaskClassType::Blue;
  if (R <= 108 && B <= 108 && G > 147) return SkinMaskClassType::Green;
  return SkinMaskClassType::Black;
}

QRegion SkinRegionFromMask(const QImage& mask) {
  if (mask.isNull()) return QRegion();
  // The 32-bit format makes each pixel one QRgb, which the cast of the scan line below depends on.
  const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
  // Rows of equal spans are joined into one band, and runs that touch are
  // joined into one span, as a region's rectangles must be; the area is the
  // union of the runs all the same.
  struct Band {
    int top = 0, height = 0;
    QList<QPair<int, int>> spans;  // first and last pixel
  };
  QList<Band> bands;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    QList<QPair<int, int>> spans;
    int x = 0;
    while (x < pixels.width()) {
      const SkinMaskClassType kind = SkinMaskClass(line[x]);
      int end = x;  // last pixel of the run, never past the row's end
      while (end + 1 < pixels.width() && SkinMaskClass(line[end + 1]) == kind) ++end;
      if (kind != SkinMaskClassType::White) {
        // Runs of different classes that touch become one span. A row of white, red, red, blue,
        // white, green gives the spans 1 to 3 and 5 to 5.
        if (!spans.isEmpty() && spans.last().second + 1 == x)
          spans.last().second = end;
        else
          spans.append({x, end});
      }
      x = end + 1;
    }
    if (spans.isEmpty()) continue;
    // A band grows only if it ends right above this row; a fully white row in between leaves a
    // gap, so equal spans below it start a new band.
    if (!bands.isEmpty() && bands.last().top + bands.last().height == y &&
        bands.last().spans == spans)
      ++bands.last().height;
    else
      bands.append({y, 1, spans});
  }
  QList<QRect> rects;
  for (const Band& band : bands)
    for (const auto& [first, last] : band.spans)
      rects << QRect(first, band.top, last - first + 1, band.height);
  QRegion region;
  // setRects takes the rectangles as they are, so they must not overlap and must be sorted by top,
  // then left, with equal top and height within a band. The row and column scan yields just that
  // order.
  region.setRects(rects.constData(), int(rects.size()));
  return region;
}

QString SkinModuleList(const QString& sdkVersion) {
  const auto clean = [](QString part) {
    part.replace(QLatin1Char(','), QLatin1Char('.'));
    part.remove(QLatin1Char(' '));
    return part;
  };
  QStringList entries;
  for (QString line : sdkVersion.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
    if (line.trimmed().isEmpty()) continue;
    const QString name = clean(GetValue(QStringLiteral("ModuleName"), line));
    const QString version = clean(GetValue(QStringLiteral("Version"), line));
    // The colon is put in only when both parts are there; in the next branch one part is empty, so
    // joining them gives the other alone.
    if (!name.isEmpty() && !version.isEmpty())
      entries << name + QStringLiteral(": ") + version;
    else if (!name.isEmpty() || !version.isEmpty())
      entries << name + version;
    else
      entries << clean(line);
  }
  return entries.join(QStringLiteral(", "));
}

// pick is called for the three button texts and must hold a function, since calling an empty
// std::function throws. The bracketed module list is left out of Info when there are no modules.
QList<QPair<QString, QString>> SkinTextValues(const QString& sdkVersion, const SkinTextPick& pick) {
  const QString title = QStringLiteral("Dodaz ovovuz IRU");
  const QString version = QLatin1String(kPluginVersion);
  const QString modules = SkinModuleList(sdkVersion);
  QString info = title + QLatin1Char(' ') + version;
  if (!modules.isEmpty()) info += QStringLiteral(" (") + modules + QLatin1Char(')');
  return {
      {QStringLiteral("Info"), info},
      {QStringLiteral("Version"), version},
      {QStringLiteral("SDKVersion"), modules},
      {QStringLiteral("CamRemoteVersion"), QString::number(kCamRemoteVersion, 'f', 1)},
      {QStringLiteral("Title"), title},
      {QStringLiteral("TakePicture"),
       pick(texts::kSkinTakePicture.english(), texts::kSkinTakePicture.swedish())},
      {QStringLiteral("Settings"),
       pick(texts::kSkinSettings.english(), texts::kSkinSettings.swedish())},
      {QStringLiteral("Cancel"), pick(texts::kSkinCancel.english(), texts::kSkinCancel.swedish())},
  };
}

}  // namespace vx
