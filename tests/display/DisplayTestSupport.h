#pragma once

// Pieces of the tests on the X display: waiting for a window to be exposed,
// where the X server has a widget's window, and reading a screen grab.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <functional>
#include <thread>
#include <vector>

#include "XProbe.h"
#include "dialogs/DialogFixture.h"
#include "fixtures/SimControl.h"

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

// A camera call to hold: the export and its main argument (-1: any).
struct HeldCall {
  const char* exportName;
  int64_t match;
};

// Holds each of the calls once, in their order, and while one is held (the GUI
// thread blocked in it) looks at the display from a thread of its own, then
// lets the call go on. Join before reading what the looks found.
class LooksWhileHeld {
 public:
  using Look = std::function<void(int index, const XProbe& x)>;
  LooksWhileHeld(SimControl& sim, const std::vector<HeldCall>& calls, Look look) : sim_(sim) {
    for (const HeldCall& c : calls) EXPECT_EQ(sim.HoldCall(c.exportName, c.match, 1, 30000), 0u);
    thread_ = std::thread([this, count = int(calls.size()), look = std::move(look)] {
      const XProbe x;
      for (int i = 0; i < count && sim_.WaitHeld(30000) == 0; ++i) {
        look(i, x);
        looked_ = i + 1;
        sim_.ReleaseHeld();
      }
    });
  }
  ~LooksWhileHeld() { Join(); }
  // Waits for the looks to end; returns how many calls were held and looked at.
  int Join() {
    if (thread_.joinable()) thread_.join();
    return looked_;
  }

 private:
  SimControl& sim_;
  std::thread thread_;
  int looked_ = 0;
};

// The share of pixels (0..1) of two pictures of one size that differ by more
// than 32 in a channel; 1 when the sizes differ.
inline double DifferentShare(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 1;
  int different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      different += qAbs(qRed(p) - qRed(q)) > 32 || qAbs(qGreen(p) - qGreen(q)) > 32 ||
                   qAbs(qBlue(p) - qBlue(q)) > 32;
    }
  return double(different) / (a.width() * a.height());
}

}  // namespace vxtest
