#pragma once

// Pieces of the tests on the X display: waiting for a window to be exposed,
// where the X server has a widget's window, and reading a screen grab.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "XProbe.h"
#include "dialogs/DialogFixture.h"

namespace vxtest {

// Drives the event loop until the platform has exposed the widget's window.
inline bool WaitExposed(QWidget* widget) {
  return WaitFor(
      [widget] { return widget->windowHandle() && widget->windowHandle()->isExposed(); });
}

// Where the X server has the widget's window; an empty rectangle when it is not mapped.
inline QRect MappedGeometry(const XProbe& x, const QWidget* widget) {
  const auto id = uint32_t(widget->winId());
  return x.IsViewable(id) ? x.Geometry(id) : QRect();
}

// Centred on a screen of the given size, to the pixel (halves either way).
inline void ExpectCentred(const QRect& window, const QSize& screen) {
  ASSERT_FALSE(window.isEmpty()) << "not mapped";
  EXPECT_LE(qAbs(2 * window.left() + window.width() - screen.width()), 1)
      << window.left() << "," << window.top() << " " << window.width() << "x" << window.height();
  EXPECT_LE(qAbs(2 * window.top() + window.height() - screen.height()), 1)
      << window.left() << "," << window.top() << " " << window.width() << "x" << window.height();
}

// Pixels of a grab within 24 of a colour in each channel.
inline int CountNear(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      n += qAbs(qRed(p) - qRed(colour)) <= 24 && qAbs(qGreen(p) - qGreen(colour)) <= 24 &&
           qAbs(qBlue(p) - qBlue(colour)) <= 24;
    }
  return n;
}

}  // namespace vxtest
