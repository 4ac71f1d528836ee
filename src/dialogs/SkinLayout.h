#pragma once

// The parts of the skinned capture dialog that need no dialog: finding a skin
// file, recognising the skin's elements, the window region cut from the mask,
// the turned bounds of a control, and the texts a skin can show.

#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>

class QWidget;

namespace vx {

// ---- Skin files ----

// A skin is named, never a path: a plain file name with no "/", "\" or ":",
// not "." or "..", not empty after trimming (and no NUL). Any other name is
// treated as a skin that exists in neither folder.
bool IsPlainSkinName(const QString& name);

// The file of the skin named name: name + ".vxb" in Canon_EOS_SDK_Skin of the
// module folder, else in its folder skin; in each folder the exact name first,
// else one that differs only in case. Empty when neither folder has it or the
// name is not a plain name.
QString FindSkinFile(const QString& name);

// ---- Elements ----

enum class SkinElementKind {
  Mask,
  ViewFinder,
  TakePicture,
  TakePictureDown,
  TakePictureOver,
  Settings,
  SettingsDown,
  SettingsOver,
  Cancel,
  CancelDown,
  CancelOver,
  Decoration,
};

// The element a built control stands for, from its record copy (lower-cased;
// the first test that matches wins).
SkinElementKind ClassifySkinRecord(const QString& record);

// ---- Placement ----

// If from exists, to takes its left, top, width and height. Tells whether
// from exists.
bool CopyBounds(const QWidget* from, QWidget* to);

// Brings control to the front, then, in build order, every control that the
// anchor's owning layout panel built after the anchor (control excepted): the
// control lies above the anchor and below what was built after it.
void StackAbove(QWidget* anchor, QWidget* control);

// The bounds of a control turned clockwise by delta (90, 180, 270) within a
// window of W x H pixels; other deltas leave the bounds alone.
QRect RotatedSkinBounds(int delta, const QRect& bounds, int W, int H);

// delta := (angle - from) modulo 360, never negative.
int SkinTurnDelta(int angle, int from);

// ---- The window shape ----

enum class SkinMaskClassType { White, Red, Blue, Green, Black };

// The class of a mask pixel from its red, green and blue values.
SkinMaskClassType SkinMaskClass(QRgb pixel);

// The window region of a mask bitmap: per row, runs of pixels of equal class,
// every run that is not white adding its one-pixel-high rectangle.
QRegion SkinRegionFromMask(const QImage& mask);

// ---- Texts ----

// The SDK module list built from the vendor library's version text: one
// entry per non-empty line. A line that is a parameter string with the
// entries "ModuleName" and "Version" gives ModuleName + ": " + Version; a
// line with only one of them gives that one; a line with neither (the plain
// dotted file version the capture command supplies) gives the line itself.
// In every part "," becomes "." and spaces are removed; entries are joined
// by ", ".
QString SkinModuleList(const QString& sdkVersion);

// The skin texts in the order they are set (every row but "Delay"):
// name and value. pick chooses between the English and the Swedish text.
using SkinTextPick = std::function<QString(const QString& english, const QString& swedish)>;
QList<QPair<QString, QString>> SkinTextValues(const QString& sdkVersion, const SkinTextPick& pick);

}  // namespace vx
