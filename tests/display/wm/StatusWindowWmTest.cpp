// The status window under a window manager: a blank title, a fixed frame
// that asks for no resizing, minimising or maximising, centred on the screen
// with its frame. openbox keeps minimising (and full screen) for every normal
// and dialog window whatever the window asks ("don't let mwm hints kill any
// buttons"), so of those the test checks what the window asks for.
#include <gtest/gtest.h>

#include "WmSupport.h"

namespace vxtest {
namespace {

TEST(StatusWindowWmTest, ABlankTitleAndAFixedFrameThatOnlyCloses) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  vx::TdlgDispStatus* window = ShowConnectingStatus();
  ASSERT_NE(window, nullptr);
  const QRect frame = WaitFramed(x, window);
  const auto id = uint32_t(window->winId());
  const QString title = x.Text(id, "_NET_WM_NAME");
  const QList<uint32_t> motif = x.Words(id, "_MOTIF_WM_HINTS");
  QStringList actions;
  for (uint32_t atom : x.Words(id, "_NET_WM_ALLOWED_ACTIONS"))
    for (const char* name :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
          "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_CLOSE"})
      if (atom == x.Atom(name)) actions << QString::fromLatin1(name).mid(15);
  Measured(QStringLiteral("status window frame %1, title \"%2\", actions %3, motif %4 %5 %6")
               .arg(Describe(frame), title, actions.join(u' '))
               .arg(motif.value(0))
               .arg(motif.value(1))
               .arg(motif.value(2)));
  EXPECT_TRUE(title.trimmed().isEmpty()) << title.toStdString();
  EXPECT_TRUE(x.Text(id, "WM_NAME").trimmed().isEmpty());
  // _MOTIF_WM_HINTS: flags, functions (minimise 8, maximise 16), decorations
  // (minimise 32, maximise 64).
  ASSERT_GE(motif.size(), 3);
  EXPECT_EQ(motif[1] & (8u | 16u), 0u);
  EXPECT_EQ(motif[2] & (32u | 64u), 0u);
  for (const char* granted : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
    EXPECT_FALSE(actions.contains(QLatin1String(granted))) << granted;
  EXPECT_TRUE(actions.contains(QStringLiteral("CLOSE")));
  ExpectCentred(frame, x.ScreenSize());
  EXPECT_EQ(frame.height(), vx::TdlgDispStatus::kOuterHeight);
  vx::CloseStatus();
}

}  // namespace
}  // namespace vxtest
