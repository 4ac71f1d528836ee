/*
 * Exercises the status window through the free functions that show, retext and close it, and reads
 * the result back through dlgDispStatus(), which returns null while no window exists. That state
 * outlives a single test, so the fixture closes the window after each one and the next can start
 * from null. The tests go from the layout of a fresh window to text set without one, format
 * substitution and a close by the user.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "dialogs/uDStat.h"

namespace vx {
namespace {

class StatusWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseStatus(); }
};

TEST_F(StatusWindowTest, ShowSetsTextHintSizeAndEmptyTitle) {
  ShowStatus(QStringLiteral("Ansluter till Canon EOS SDK..."), false);
  TdlgDispStatus* w = dlgDispStatus();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Text(), QStringLiteral("Ansluter till Canon EOS SDK..."));
  EXPECT_EQ(w->lStat()->toolTip(), w->Text());
  EXPECT_EQ(w->OuterHeight(), 103);
  EXPECT_EQ(w->width(), 392);
  EXPECT_EQ(w->lStat()->geometry(), QRect(6, 5, 380, 60));
  EXPECT_TRUE(w->lStat()->wordWrap());
  EXPECT_TRUE(w->windowTitle().isEmpty());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(StatusWindowTest, SetTextWithoutWindowCreatesItAndCloseTwiceIsHarmless) {
  ASSERT_EQ(dlgDispStatus(), nullptr);
  SetStatusText(QStringLiteral("abc"), false);
  ASSERT_NE(dlgDispStatus(), nullptr);
  EXPECT_TRUE(dlgDispStatus()->isVisible());
  EXPECT_EQ(dlgDispStatus()->Text(), QStringLiteral("abc"));
  CloseStatus();
  EXPECT_EQ(dlgDispStatus(), nullptr);
  CloseStatus();
  EXPECT_EQ(dlgDispStatus(), nullptr);
}

TEST_F(StatusWindowTest, FormatSubstitutesLiterallyEvenWithHostileTranslation) {
  ShowStatus(QStringLiteral("x"), false);
  SetStatusFormat(QStringLiteral("Startar fjärrstyrning av %s..."),
                  {QStringLiteral("Canon EOS 5D")}, true);
  EXPECT_EQ(dlgDispStatus()->Text(), QStringLiteral("Startar fjärrstyrning av Canon EOS 5D..."));
  // A translation with other specifiers must neither raise nor read arguments.
  SetStatusFormat(QStringLiteral("%d %n 100%% %s %s"), {QStringLiteral("M")}, true);
  // %d and %n stay as plain text, %% becomes one percent sign, the first %s takes "M" and the
  // second, with no argument left, becomes nothing, which leaves the space at the end.
  EXPECT_EQ(dlgDispStatus()->Text(), QStringLiteral("%d %n 100% M "));
}

TEST_F(StatusWindowTest, UserCloseBoxFreesWindowAndNextTextBringsItBack) {
  ShowStatus(QStringLiteral("one"), false);
  dlgDispStatus()->close();
  // Pending events run before the pointer is checked, so the window may also be freed from the
  // event loop instead of inside close().
  QApplication::processEvents();
  EXPECT_EQ(dlgDispStatus(), nullptr);
  SetStatusText(QStringLiteral("two"), true);
  ASSERT_NE(dlgDispStatus(), nullptr);
  EXPECT_EQ(dlgDispStatus()->Text(), QStringLiteral("two"));
}

}  // namespace
}  // namespace vx
