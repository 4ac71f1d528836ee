/*
 * Checks the two layers between the host and the commands: DispatchCommand's refusal while a
 * capture runs, and the exported CallDllParamsW around it. The guard tests only set
 * captureInProgress by hand, so they need no dialog or camera. The export tests pass the address
 * of a VXBSTR, and the string found there after the call is the test's to free.
 */
#include <stdexcept>

#include "PluginTestSupport.h"
#include "platform/Bstr.h"
#include "plugin/DispatchCommand.h"
#include "plugin/ExportEntry.h"
#include "plugin/PickText.h"

using namespace vx;

namespace {

using plugintest::PluginStateTest;

class PluginCaptureGuard : public PluginStateTest {};

TEST_F(PluginCaptureGuard, CaptureCommandsAreRefusedWhileACaptureRuns) {
  // This list has no entry for the refusal text, so the loop below expects the built-in Swedish
  // wording.
  QString lines = "Other=Annan";
  DispatchCommand(5, lines);
  pluginState().captureInProgress = true;
  pluginState().lastError = "earlier";
  pluginState().picturePath = "/tmp/shown.jpg";
  // Command 9 would release the translations, which is why they are checked again after the loop.
  for (int command : {1, 11, 2, 9}) {
    QString text = "File=/tmp/a.jpg";
    EXPECT_EQ(DispatchCommand(command, text), -1) << command;
    EXPECT_EQ(text, "En fotografering pågår redan.") << command;
    EXPECT_TRUE(pluginState().captureInProgress);
  }
  // Nothing was freed or changed: the translations and the shown capture's state stay.
  EXPECT_TRUE(pluginState().translations);
  EXPECT_EQ(pluginState().picturePath, "/tmp/shown.jpg");
  // Command 5 replaces the list, and the refusal is looked up by its English text, so the same
  // command now answers "Busy".
  lines = "A capture is already in progress.=Busy";
  DispatchCommand(5, lines);
  QString text;
  EXPECT_EQ(DispatchCommand(1, text), -1);
  EXPECT_EQ(text, "Busy");
  EXPECT_EQ(pluginState().lastError, "earlier");
}

TEST_F(PluginCaptureGuard, OtherCommandsKeepWorkingAndReleaseWorksAfterwards) {
  pluginState().captureInProgress = true;
  QString text = "A=b";
  DispatchCommand(5, text);
  text = "abc";
  EXPECT_EQ(DispatchCommand(99, text), 0);
  EXPECT_EQ(text, "abc hopp");
  text = "s=1";
  EXPECT_EQ(DispatchCommand(4, text), 0);
  EXPECT_TRUE(pluginState().captureInProgress);
  pluginState().captureInProgress = false;
  text.clear();
  EXPECT_EQ(DispatchCommand(9, text), 0);
  EXPECT_FALSE(pluginState().translations);
}

class PluginExport : public PluginStateTest {};

// The text is changed before the throw, to show that the exception's message replaces a
// half-finished answer.
int throwsRuntimeError(int, QString& text) {
  text = "half-written";
  throw std::runtime_error("boom in the camera layer");
}
int throwsNonStandard(int, QString&) { throw 42; }
// A reason already in lastError wins over the exception's own message, so "inner detail" must not
// reach the host.
int setsErrorThenThrows(int, QString&) {
  pluginState().lastError = "Hittar ingen EOS-kamera ansluten till datorn";
  throw std::logic_error("inner detail");
}

TEST_F(PluginExport, WritesANewStringBackForEveryCommand) {
  VXBSTR text = vx::toBstr("abc");
  EXPECT_EQ(CallDllParamsW(99, &text), 0);
  EXPECT_NE(text, nullptr);
  EXPECT_EQ(vx::fromBstr(text), "abc hopp");
  // Also unchanged texts come back as a fresh string (the old one was freed).
  VXBSTR again = text;
  EXPECT_EQ(CallDllParamsW(7, &text), 0);
  EXPECT_NE(text, again);
  EXPECT_EQ(vx::fromBstr(text), "abc hopp");
  vxSysFreeString(text);
}

TEST_F(PluginExport, NullStringReadsAsEmptyAndNullAddressIsRefused) {
  VXBSTR text = nullptr;
  EXPECT_EQ(CallDllParamsW(99, &text), 0);
  EXPECT_EQ(vx::fromBstr(text), " hopp");
  vxSysFreeString(text);

  text = nullptr;
  // Nothing is held for command 3 here, so the answer is empty, yet the host must still get an
  // allocated string and not null.
  EXPECT_EQ(CallDllParamsW(3, &text), 0);
  ASSERT_NE(text, nullptr);  // an empty but real string
  EXPECT_EQ(vxSysStringLen(text), 0u);
  vxSysFreeString(text);

  EXPECT_EQ(CallDllParamsW(99, nullptr), -1);
}

TEST_F(PluginExport, ExceptionsNeverLeaveAndTheTextIsWrittenBack) {
  struct Case {
    CommandDispatcher dispatch;
    QString expected;
  };
  const Case cases[] = {
      {&throwsRuntimeError, "boom in the camera layer"},
      {&setsErrorThenThrows, "Hittar ingen EOS-kamera ansluten till datorn"},
      {&throwsNonStandard, "Ett oväntat fel inträffade."},
  };
  for (const Case& c : cases) {
    // The second case leaves its reason in lastError, so each round starts by clearing it.
    pluginState().lastError.clear();
    VXBSTR text = vx::toBstr("File=/tmp/a.jpg");
    EXPECT_EQ(CallDllParamsW(1, &text, c.dispatch), -1);
    EXPECT_EQ(vx::fromBstr(text), c.expected);
    vxSysFreeString(text);
  }
}

}  // namespace
