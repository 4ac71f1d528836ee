#pragma once

#include <QRect>
#include <QSize>

namespace vx {

// The rotating control turns counter-clockwise; the plug-in's angles are
// clockwise: 90 and 270 trade places, any other value passes unchanged.
int ImageRotateAngle(int clockwise);

// The single normalisation of a requested angle: below 0 add 360, above 270
// subtract 360, nothing more (-450 gives -90, 720 gives 360).
int NormaliseRotateAngle(int angle);

// Fits the framed picture panel (current size imx) into the picture area of
// size bord, keeping the ratio height/width = ratio (turned when the panel is
// portrait). Returns the panel's new geometry inside the area, or the panel
// unchanged (at its current place, given as imx) while any size is not
// positive.
QRect FitPictureArea(const QRect& imx, const QSize& bord, double ratio);

}  // namespace vx
