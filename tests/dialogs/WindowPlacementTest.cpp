/*
 * Checks PlaceBeside against a table of anchor and screen rectangles, comparing the top left
 * corner it returns for a window of one fixed size.
 */
#include <gtest/gtest.h>

#include "dialogs/WindowPlacement.h"

namespace vx {
namespace {

TEST(WindowPlacementTest, BesideTheAnchorAndInsideTheScreen) {
  struct Case {
    const char* name;
    QRect anchor;
    QRect area;
    QPoint expected;
  };
  const QSize settings(236, 425);
  // The expected points follow from a gap of 5 pixels: on the right 100 + 400 + 5 = 505, on the
  // left 700 - 5 - 236 = 459. Against the screen's edges they are 1024 - 236 = 788 and 768 - 425 =
  // 343.
  const Case cases[] = {
      {"room on the right", {100, 50, 400, 300}, {0, 0, 1920, 1080}, {505, 55}},
      {"room on the left only", {700, 50, 600, 300}, {0, 0, 1400, 1080}, {459, 55}},
      {"no room either side: at the right edge",
       {200, 149, 624, 470},
       {0, 0, 1024, 768},
       {788, 154}},
      {"too low: up to the bottom edge", {100, 500, 400, 200}, {0, 0, 1024, 768}, {505, 343}},
      {"a second screen", {1100, 10, 600, 400}, {1024, 0, 1280, 1024}, {1705, 15}},
      {"larger than the screen: its top left corner", {0, 0, 100, 100}, {0, 0, 200, 300}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPoint at = PlaceBeside(c.anchor, settings, c.area);
    EXPECT_EQ(at.x(), c.expected.x());
    EXPECT_EQ(at.y(), c.expected.y());
  }
}

}  // namespace
}  // namespace vx
