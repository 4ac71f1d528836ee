#pragma once

// The pictures of the sample skins, drawn with QPainter: window bodies that
// double as masks, button pictures in their three forms, and decorations.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>

namespace vxskin {

// Colour of the corners of button pictures: the bottom-left pixel, which the
// layout's transparency leaves undrawn.
inline const QColor kKeyColour(255, 0, 255);

enum class ButtonForm { Normal, Down, Over };
enum class Glyph { Camera, Gear, Cross };

// The window body: white outside shape (cut away by the window region), the
// shape itself filled from top to bottom with the two colours. The edge is
// drawn without smoothing so that every pixel is either inside or outside;
// every colour inside keeps at least one channel at 147 or below.
QImage BodyPicture(QSize size, const QPainterPath& shape, QColor top, QColor bottom, QColor rim);

// A rounded button on the key colour with its glyph at the left (or centred
// when the button is round, i.e. as wide as high).
QImage ButtonPicture(QSize size, Glyph glyph, QColor face, ButtonForm form);

// A horizontal strip with a soft gradient and a thin light line at its foot.
QImage StripPicture(QSize size, QColor left, QColor right);

// A ribbed grip: vertical rounded bars on a dark ground.
QImage GripPicture(QSize size, QColor ground, QColor rib);

}  // namespace vxskin
