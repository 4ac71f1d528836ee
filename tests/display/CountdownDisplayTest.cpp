// The countdown's modal wait on the display: never mapped, while the capture
// dialog shows the big green digits.
#include <gtest/gtest.h>

#include <QLabel>

#include "DisplayTestSupport.h"
#include "dialogs/CountdownDriver.h"
#include "dialogs/DelayWindow.h"

namespace vxtest {
namespace {

class CountdownDisplayTest : public DialogFixture {};

TEST_F(CountdownDisplayTest, TheWaitIsNeverMappedWhileTheDialogShowsTheDigits) {
  XProbe x;
  ASSERT_TRUE(x.ok());
  dialog->show();
  ASSERT_TRUE(WaitExposed(dialog.get()));
  const auto dialogWindow = uint32_t(dialog->winId());
  QList<QRect> others;  // every other window mapped while the count runs
  QList<int> greenPixels;
  TickNextCountdownByHand([&](vx::TdlgDelay&) {
    // Whatever the countdown asked the display for has time to be mapped.
    WaitFor([&] { return x.MappedTopLevels().size() > 1; }, 300);
    for (const XProbe::MappedWindow& w : x.MappedTopLevels())
      if (w.id != dialogWindow) others << w.geometry;
    const QRect digits(form().laDelay()->mapToGlobal(QPoint(0, 0)), form().laDelay()->size());
    greenPixels << CountNear(x.Grab(digits), qRgb(0, 128, 0));
  });
  vx::ShowCountdown(2, [this](int v) { dialog->UpdateValueDelay(v); });
  EXPECT_TRUE(others.isEmpty()) << others.size() << " other windows, the first "
                                << others.value(0).width() << "x" << others.value(0).height();
  ASSERT_EQ(greenPixels.size(), 2);  // at 2 and at 1
  for (int n : greenPixels) EXPECT_GT(n, 100) << "the digit is not on the dialog";
}

}  // namespace
}  // namespace vxtest
