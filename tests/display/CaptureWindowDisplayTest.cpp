// The capture dialog on the display: the window buttons it offers the window
// manager, and where it is after it changed its size.
#include <gtest/gtest.h>

#include <functional>

#include "DisplayTestSupport.h"

namespace vxtest {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr uint32_t kFunctionMinimise = 1u << 3, kFunctionMaximise = 1u << 4;
// The decoration bits are not the function bits: minimise is bit 3 there and bit 5 here, so each
// word needs its own mask.
constexpr uint32_t kDecorMinimise = 1u << 5, kDecorMaximise = 1u << 6;

class CaptureWindowDisplayTest : public DialogFixture {
 protected:
  // The window manager sets hints and position for a mapped window only, so tests wait for
  // exposure before they read anything from the display.
  void ShowAndExpose() {
    dialog->show();
    ASSERT_TRUE(WaitExposed(dialog.get()));
  }
  // The size the dialog asked for has reached the display.
  QRect Mapped(const XProbe& x) {
    // Resizing goes through the window manager and arrives later. If the sizes do not agree in
    // time, the geometry is returned as it is and the caller's checks judge it.
    WaitFor(
        [&] { return MappedGeometry(x, dialog.get()).size() == dialog->frameGeometry().size(); },
        2000);
    return MappedGeometry(x, dialog.get());
  }
};

TEST_F(CaptureWindowDisplayTest, TheNormalWindowOffersMinimiseAndMaximise) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  struct Case {
    const char* name;
    std::function<void()> before;  // on the shown dialog
  };
  const Case cases[] = {
      {"first showing", [] {}},
      {"after a skin was dropped",
       [this] {
         dialog->Skin().Load(QStringLiteral("Slate"));
         dialog->Skin().Load(QString());
       }},
  };
  ShowAndExpose();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    // The window id is asked for on each try, because changing window flags can give the dialog a
    // new native window.
    WaitFor([&] { return x.Words(uint32_t(dialog->winId()), "_MOTIF_WM_HINTS").size() >= 3; });
    const QList<uint32_t> hints = x.Words(uint32_t(dialog->winId()), "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3);
    // Both bits must be set, not just one: 8 + 16 = 24 in the functions word, and 32 + 64 = 96 in
    // the decorations word below.
    EXPECT_EQ(hints[1] & (kFunctionMinimise | kFunctionMaximise),
              kFunctionMinimise | kFunctionMaximise);
    EXPECT_EQ(hints[2] & (kDecorMinimise | kDecorMaximise), kDecorMinimise | kDecorMaximise);
  }
}

TEST_F(CaptureWindowDisplayTest, CentredAgainAfterItsSizeChanged) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  struct Case {
    const char* name;
    std::function<void()> change;
    // Tells whether the change comes after the first showing, when a window already placed must be
    // centred anew, or before it.
    bool whileShown;
  };
  const Case cases[] = {
      {"button row hidden (settings only, automatic)", [this] { dialog->HideButtonRow(); }, false},
      {"stored outer size", [this] { dialog->SetOuterSize(800, 560); }, false},
      {"skin shown", [this] { dialog->Skin().Load(QStringLiteral("Pebble")); }, true},
      {"skin turned 90 degrees",
       [this] {
         dialog->Skin().Load(QStringLiteral("Pebble"));
         dialog->DoSetRotate(90);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new dialog, so no size or skin carries over; the old one is destroyed first
    // because both use the same state.
    dialog.reset();
    dialog = std::make_unique<vx::TdlgCanonEosSDK>(state, services());
    ASSERT_TRUE(dialog->CreateSettingsDialog());
    const QSize designed = dialog->size();
    if (c.whileShown) ShowAndExpose();
    c.change();
    if (!c.whileShown) ShowAndExpose();
    const QRect mapped = Mapped(x);
    EXPECT_NE(mapped.size(), designed) << "the case changes nothing";
    ExpectCentred(mapped, x.ScreenSize());
  }
}

}  // namespace
}  // namespace vxtest
