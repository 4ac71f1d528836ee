#include "platform/MessageBoxService.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>

#include "platform/DiagnosticLog.h"
#include "platform/Display.h"

namespace vx {
namespace {

UnattendedMessageBoxService& unattendedService() {
  static UnattendedMessageBoxService instance;
  return instance;
}

std::atomic<MessageBoxService*> installed{nullptr};
std::atomic<MessageBoxService*> defaultService{nullptr};

QString describe(const MessageBoxRequest& request, int answer) {
  return QStringLiteral("Message box \"%1\": %2 -> %3")
      .arg(request.caption, request.text)
      .arg(answer);
}

}  // namespace

MessageBoxService& messageBoxes() {
  if (MessageBoxService* s = installed.load()) return *s;
  if (MessageBoxService* s = defaultService.load()) return *s;
  return unattendedService();
}

void setMessageBoxService(MessageBoxService* replacement) { installed.store(replacement); }

void setDefaultMessageBoxService(MessageBoxService* service) { defaultService.store(service); }

namespace {
// -1: the environment decides; 0 or 1: a test's ScopedUnattendedMode.
std::atomic<int> unattendedOverride{-1};
}  // namespace

ScopedUnattendedMode::ScopedUnattendedMode(bool unattended) { unattendedOverride = unattended; }

ScopedUnattendedMode::~ScopedUnattendedMode() { unattendedOverride = -1; }

bool isUnattended() {
  if (const int forced = unattendedOverride.load(); forced >= 0) return forced == 1;
  if (qgetenv("VXPLUGIN_UNATTENDED") == "1") return true;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return true;
  return !hasDisplay();
}

// The low four bits select the button set; icon and modality bits are ignored. MbYesNo |
// MbIconWarning | MbDefButton2 is 0x0134: the set is 4 and the second button is the default, so
// the answer is IdNo. A lone OK button stays IdOk even with MbDefButton2.
int defaultButton(unsigned flags) {
  const bool second = (flags & MbDefButton2) != 0;
  switch (flags & 0x000F) {
    case MbOkCancel:
      return second ? IdCancel : IdOk;
    case MbYesNo:
      return second ? IdNo : IdYes;
    default:
      return IdOk;
  }
}

int UnattendedMessageBoxService::show(const MessageBoxRequest& request) {
  const int answer = defaultButton(request.flags);
  const QString line = describe(request, answer);
  writeDiagnosticLog(line);
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  return answer;
}

void UnattendedMessageBoxService::showNonModal(const MessageBoxRequest& request,
                                               std::function<void(int)> done) {
  // done runs before this function returns, so the caller's state must be ready for it by then.
  const int answer = show(request);
  if (done) done(answer);
}

}  // namespace vx
