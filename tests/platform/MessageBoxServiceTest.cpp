/*
 * Checks where message boxes go and how AppObject supplies the application they need.
 * messageBoxes() returns the service installed by a scope, else the default one, else the
 * unattended service, which logs the text and answers with the default button. The default service
 * and the log sink are global, so tests that set them reset them before their locals die. Modal
 * boxes block the caller and are therefore clicked from a timer started beforehand. Cases that
 * need a process without an application run a separate host program and compare its report.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "fixtures/RecordingMessageBoxes.h"
#include "fixtures/ScopedEnv.h"
#include "gtest/gtest.h"
#include "platform/DiagnosticLog.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"
#include "platform/ui/WidgetMessageBoxService.h"

namespace {

using namespace vx;

using vxtest::ScopedEnv;

// Pretends a display is attached so the real boxes are shown (offscreen).
struct AttendedEnv {
  // Variables that would make the process unattended are taken away, whatever the environment the
  // tests run in.
  ScopedEnv unattended{"VXPLUGIN_UNATTENDED", nullptr};
  ScopedEnv platform{"QT_QPA_PLATFORM", nullptr};
  ScopedEnv display{"DISPLAY", ":0"};
};

TEST(PlatformMessageBoxService, DefaultButtonOfEachButtonSet) {
  struct Case {
    unsigned flags;
    int expected;
  };
  // Icon and modality flags have no say in the result: the first button of the set is the default
  // unless MbDefButton2 moves it to the second, as from IdYes to IdNo.
  const Case cases[] = {
      {MbOk, IdOk},
      {MbOk | MbIconError | MbSystemModal, IdOk},
      {MbOkCancel, IdOk},
      {MbOkCancel | MbDefButton2, IdCancel},
      {MbYesNo | MbIconQuestion, IdYes},
      {MbYesNo | MbDefButton2, IdNo},
  };
  for (const Case& c : cases) EXPECT_EQ(defaultButton(c.flags), c.expected) << c.flags;
}

TEST(PlatformMessageBoxService, UnattendedWhenAskedOrWithoutDisplay) {
  {
    AttendedEnv attended;
    EXPECT_FALSE(isUnattended());
    // The flag wins even though a display is named.
    ScopedEnv flag("VXPLUGIN_UNATTENDED", "1");
    EXPECT_TRUE(isUnattended());
  }
  {
    AttendedEnv attended;
    // "0" does not ask for unattended mode, but it does not force boxes either: with neither an X
    // nor a Wayland display the answer is still true.
    ScopedEnv flag("VXPLUGIN_UNATTENDED", "0");
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_TRUE(isUnattended());
  }
  {
    AttendedEnv attended;
    // The offscreen platform counts as unattended although DISPLAY is set, as nobody could see the
    // box.
    ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(isUnattended());
  }
}

TEST(PlatformMessageBoxService, UnattendedBoxGoesToLogAndStderr) {
  std::vector<QString> logged;
  // The sink refers to the local vector, so it must be removed before the test returns.
  setDiagnosticLogSink([&](const QString& line) { logged.push_back(line); });
  testing::internal::CaptureStderr();
  UnattendedMessageBoxService service;
  int nonModalAnswer = 0;
  const int answer = service.show({"Kunde inte spara", "Cap", MbYesNo | MbDefButton2});
  // The callback has run by the time the answer is checked, without any event processing; without
  // MbDefButton2 it gets the first button, IdOk.
  service.showNonModal({"second", "", MbOkCancel}, [&](int b) { nonModalAnswer = b; });
  const std::string err = testing::internal::GetCapturedStderr();
  setDiagnosticLogSink({});

  EXPECT_EQ(answer, IdNo);
  EXPECT_EQ(nonModalAnswer, IdOk);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_TRUE(logged[0].contains("Kunde inte spara")) << logged[0].toStdString();
  EXPECT_TRUE(logged[0].contains("Cap"));
  EXPECT_NE(err.find("Kunde inte spara"), std::string::npos);
  EXPECT_NE(err.find("second"), std::string::npos);
}

TEST(PlatformMessageBoxService, InstalledServiceTakesPrecedenceOverDefault) {
  // Both recorders answer IdNo, which an MbOk box would not give by default, so the answer shows
  // that a recorder was asked. The shown lists tell which one.
  vxtest::RecordingMessageBoxes recorder(IdNo, IdCancel), fallback(IdNo, IdCancel);
  setDefaultMessageBoxService(&fallback);
  {
    ScopedMessageBoxService guard(recorder);
    EXPECT_EQ(messageBoxes().show({"t", "c", MbOk}), IdNo);
  }
  EXPECT_EQ(&messageBoxes(), &fallback);
  // The default is held by pointer, so it is cleared while fallback still exists; null brings back
  // the unattended service.
  setDefaultMessageBoxService(nullptr);
  EXPECT_NE(dynamic_cast<UnattendedMessageBoxService*>(&messageBoxes()), nullptr);
  EXPECT_EQ(recorder.shown.size(), 1u);
  EXPECT_TRUE(fallback.shown.empty());
}

TEST(PlatformAppObject, ReusesTheHostsApplicationAndInstallsRealBoxes) {
  // The test program already has an application object, so ensure() succeeds without making one.
  // It also installs the widget service as default, which the last line undoes for the tests that
  // follow.
  EXPECT_TRUE(AppObject::ensure());
  EXPECT_FALSE(AppObject::ownsApplication());
  EXPECT_NE(dynamic_cast<WidgetMessageBoxService*>(&messageBoxes()), nullptr);
  EXPECT_FALSE(AppObject::title().isEmpty());
  setDefaultMessageBoxService(nullptr);
}

// Runs a host that has no application object and returns its report.
QString runHostWithoutApplication(const QProcessEnvironment& env) {
  // A separate process is needed because this one already has its application object.
  QProcess host;
  host.setProcessEnvironment(env);
  host.start(VX_APP_HOST, {});
  // The fatal ASSERT macros return void and cannot be used in a function with a result, so a
  // failure here is recorded and the report is still returned.
  EXPECT_TRUE(host.waitForFinished(30000));
  EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  return QString::fromUtf8(host.readAllStandardOutput()).trimmed();
}

QProcessEnvironment withoutDisplay() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // These are removed so that the desktop session the tests run in cannot influence the host's
  // choice of platform.
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VXPLUGIN_UNATTENDED", "XDG_SESSION_TYPE"})
    env.remove(name);
  return env;
}

// The report's last number is the AppObjectProblem; a second thread is
// refused once the application object lives on the first.
TEST(PlatformAppObject, MakesItsOwnApplicationOffscreenWhenThereIsNoDisplay) {
  QProcessEnvironment env = withoutDisplay();
  // Here 0 means that the application was made without a problem, and 2 is the refusal given to
  // the second thread.
  EXPECT_EQ(runHostWithoutApplication(env), "1 1 offscreen 0\nthread 2");
  env.insert("QT_QPA_PLATFORM", "minimal");  // a platform the host chose is kept
  EXPECT_EQ(runHostWithoutApplication(env), "1 1 minimal 0\nthread 2");
}

// Qt's xcb platform ends the process on a display it cannot open: the display
// is tried first, and refused (problem 3) unless unattended, where offscreen
// serves. A malformed name is refused the same way.
TEST(PlatformAppObject, DisplayThatCannotBeOpenedIsRefusedNotFatal) {
  // A refused start reports no thread line. The last case differs from the first by the unattended
  // flag alone, which turns problem 3 into a working offscreen application.
  const struct {
    const char* display;
    const char* unattended;
    QString report;
  } cases[] = {
      {":99", nullptr, "0 0 - 3"},
      {"no-such-host-xyz:0", nullptr, "0 0 - 3"},
      {"garbage", nullptr, "0 0 - 3"},
      {":99", "1", "1 1 offscreen 0\nthread 2"},
  };
  for (const auto& c : cases) {
    QProcessEnvironment env = withoutDisplay();
    env.insert("DISPLAY", c.display);
    // Null leaves the variable absent, which is not the same as setting it empty.
    if (c.unattended) env.insert("VXPLUGIN_UNATTENDED", c.unattended);
    EXPECT_EQ(runHostWithoutApplication(env), c.report) << c.display;
  }
}

// A display that answers is used with xcb, as Qt would.
TEST(PlatformAppObject, DisplayThatAnswersIsUsed) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb";
  QProcess server;
  // With -displayfd the server picks a free display itself and writes the number to descriptor 1,
  // its standard output, so the test cannot clash with a display in use.
  server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
  // Xvfb writes the display's number and a line break once it accepts clients.
  while (!server.canReadLine()) ASSERT_TRUE(server.waitForReadyRead(20000));
  const QString number = QString::fromLatin1(server.readLine()).trimmed();
  QProcessEnvironment env = withoutDisplay();
  env.insert("DISPLAY", ":" + number);
  EXPECT_EQ(runHostWithoutApplication(env), "1 1 xcb 0\nthread 2");
  server.terminate();
  // Waiting lets the server end before its QProcess is destroyed, which would otherwise kill it.
  server.waitForFinished(10000);
}

// Finds the open box among the top-level widgets, where a dialog is listed even if it has a
// parent. Boxes already closed but not yet deleted are passed over as invisible; null means that
// none is open.
QMessageBox* openBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  }
  return nullptr;
}

TEST(PlatformWidgetMessageBoxService, ShowsRealBoxWithIconButtonsAndTitle) {
  AttendedEnv attended;
  WidgetMessageBoxService service;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  int buttonCount = 0;
  // show() blocks in its own event loop, so the click is queued first and runs once the box is up.
  // What the checks need is copied out there, while the box exists.
  QTimer::singleShot(0, [&] {
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    icon = box->icon();
    title = box->windowTitle();
    buttonCount = int(box->buttons().size());
    // No is not the default of MbYesNo, so getting IdNo back shows that the click decided the
    // answer.
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(service.show({"Spara?", "", MbYesNo | MbIconQuestion}), IdNo);
  EXPECT_EQ(icon, QMessageBox::Question);
  // The request has an empty caption, for which the application's title stands in.
  EXPECT_EQ(title, AppObject::title());
  EXPECT_EQ(buttonCount, 2);
}

// Whether a box shown while a plug-in window is active has that window as parent.
bool ownedByActiveWindow(const MessageBoxRequest& request) {
  QWidget window;
  window.show();
  window.activateWindow();
  // Activation takes effect through events; without this the window might not yet be the active
  // one when the box looks for its owner.
  QApplication::processEvents();
  EXPECT_EQ(AppObject::activeWindow(), &window);
  WidgetMessageBoxService service;
  bool shown = false;
  bool owned = false;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    shown = true;
    owned = box->parentWidget() == &window;
    box->button(QMessageBox::Ok)->click();
  });
  service.show(request);
  // Tells a box that was never found from one that was found without the window as parent.
  EXPECT_TRUE(shown);
  return owned;
}

TEST(PlatformWidgetMessageBoxService, BoxBelongsToTheActiveWindowUnlessShownWithoutOwner) {
  AttendedEnv attended;
  EXPECT_TRUE(ownedByActiveWindow({"Fel", "Cap", MbOk | MbIconError | MbSystemModal}));
  // The fourth field of the request asks for a box without owner, so the active window must not
  // become its parent.
  EXPECT_FALSE(
      ownedByActiveWindow({"x", "String", MbOk | MbIconInformation | MbSystemModal, true}));
}

TEST(PlatformWidgetMessageBoxService, NonModalBoxReportsButtonWhenClosed) {
  AttendedEnv attended;
  WidgetMessageBoxService service;
  int answer = 0;
  service.showNonModal({"Fel", "Cap", MbOkCancel | MbIconError}, [&](int b) { answer = b; });
  // The call has returned with the box still open, so it can be examined directly, without a
  // timer.
  QMessageBox* box = openBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  // Zero is the starting value: the callback must not run before a button is pressed.
  EXPECT_EQ(answer, 0);
  box->button(QMessageBox::Cancel)->click();
  // Gives an answer delivered through the event loop the chance to arrive.
  QApplication::processEvents();
  EXPECT_EQ(answer, IdCancel);
}

TEST(PlatformWidgetMessageBoxService, UnattendedAnswersWithoutShowing) {
  ScopedEnv flag("VXPLUGIN_UNATTENDED", "1");
  // Keeps the text of the unattended box out of the test output.
  testing::internal::CaptureStderr();
  WidgetMessageBoxService service;
  // A real box would block here, as nothing is set up to click it; the second button, Cancel, is
  // the default and comes back at once.
  EXPECT_EQ(service.show({"x", "c", MbOkCancel | MbDefButton2}), IdCancel);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(openBox(), nullptr);
}

}  // namespace
