// The tool buttons' icons, drawn when first asked for: each kind offers its
// 16 x 16 picture, draws something there, and draws the same picture again.
#include <gtest/gtest.h>

#include <QImage>

#include "dialogs/ToolIcons.h"

namespace {

using vx::ToolIconKind;

int PaintedPixels(const QImage& image) {
  int painted = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
  return painted;
}

TEST(ToolIcons, EachKindDrawsItsPictureWhenAskedAndTheSameOneAgain) {
  for (ToolIconKind kind :
       {ToolIconKind::FocusFar, ToolIconKind::FocusNear, ToolIconKind::AutoFocus,
        ToolIconKind::Settings, ToolIconKind::RotateLeft, ToolIconKind::RotateRight}) {
    SCOPED_TRACE(int(kind));
    const QIcon icon = vx::ToolIcon(kind);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
    const QImage drawn = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(16, 16));
    EXPECT_GT(PaintedPixels(drawn), 10);
    EXPECT_LT(PaintedPixels(drawn), 16 * 16);
    EXPECT_EQ(icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32), drawn);
    // A copy of the icon (as a button keeps) shows the same picture.
    const QIcon copy = icon;
    EXPECT_EQ(copy.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32), drawn);
  }
}

TEST(ToolIcons, KindsDiffer) {
  const QImage far = vx::ToolIcon(ToolIconKind::FocusFar).pixmap(16).toImage();
  const QImage left = vx::ToolIcon(ToolIconKind::RotateLeft).pixmap(16).toImage();
  const QImage right = vx::ToolIcon(ToolIconKind::RotateRight).pixmap(16).toImage();
  EXPECT_NE(far, left);
  EXPECT_NE(left, right);
}

}  // namespace
