#pragma once

#include <QString>
#include <functional>

namespace vx {

// Icons and buttons of a message box, in the values of the original platform's
// message-box style flags so callers can pass them through unchanged.
enum MessageBoxFlags : unsigned {
  MbOk = 0x0000,
  MbOkCancel = 0x0001,
  MbYesNo = 0x0004,
  MbIconError = 0x0010,
  MbIconQuestion = 0x0020,
  MbIconWarning = 0x0030,
  MbIconInformation = 0x0040,
  MbDefButton2 = 0x0100,
  MbSystemModal = 0x1000,
};

// Buttons a box can answer with (the original platform's values).
enum MessageBoxButton : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

struct MessageBoxRequest {
  QString text;
  QString caption;
  unsigned flags = MbOk;  // icon + buttons + further flags
  // Shown without an owner window even when one of the plug-in's windows is
  // active (the developer box).
  bool withoutOwner = false;
};

// Shows message boxes. There is one service per process; it runs on the UI
// thread. The default service shows real boxes, or, unattended (no display, or
// VXPLUGIN_UNATTENDED=1), writes each box to the diagnostic log
// (platform/DiagnosticLog.h) and to standard error and
// answers it with its default button. Tests install a service of their own to
// record the boxes and answer them.
class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;

  // Shows a modal box and returns the button pressed. UI thread only.
  virtual int show(const MessageBoxRequest& request) = 0;

  // Shows a non-modal box and calls done with the button once it is closed.
  // UI thread only; done runs on the UI thread.
  virtual void showNonModal(const MessageBoxRequest& request, std::function<void(int)> done) = 0;
};

// The service in use.
MessageBoxService& messageBoxes();

// Installs a service (nullptr restores the default one).
void setMessageBoxService(MessageBoxService* replacement);

// Replaces the default service (the widget side installs the real boxes here;
// nullptr restores the unattended one). A service set by setMessageBoxService
// still takes precedence.
void setDefaultMessageBoxService(MessageBoxService* service);

// Unattended: VXPLUGIN_UNATTENDED=1, or no display (neither DISPLAY nor
// WAYLAND_DISPLAY set, or the Qt platform "offscreen" or "minimal").
bool isUnattended();

// Tests of what a person at the screen sees, run offscreen: decides the mode
// instead of the environment while the guard lives.
class ScopedUnattendedMode {
 public:
  explicit ScopedUnattendedMode(bool unattended);
  ~ScopedUnattendedMode();
  ScopedUnattendedMode(const ScopedUnattendedMode&) = delete;
  ScopedUnattendedMode& operator=(const ScopedUnattendedMode&) = delete;
};

// The button a box answers with when nobody presses one: the default button of
// its button set (OK; Yes; the second button with MbDefButton2).
int defaultButton(unsigned flags);

// Writes each box to the diagnostic log and standard error and answers it with its
// default button; showNonModal calls done at once.
class UnattendedMessageBoxService final : public MessageBoxService {
 public:
  int show(const MessageBoxRequest& request) override;
  void showNonModal(const MessageBoxRequest& request, std::function<void(int)> done) override;
};

// Installs a service for the lifetime of the guard (tests).
class ScopedMessageBoxService {
 public:
  explicit ScopedMessageBoxService(MessageBoxService& s) { setMessageBoxService(&s); }
  ~ScopedMessageBoxService() { setMessageBoxService(nullptr); }
  ScopedMessageBoxService(const ScopedMessageBoxService&) = delete;
  ScopedMessageBoxService& operator=(const ScopedMessageBoxService&) = delete;
};

}  // namespace vx
