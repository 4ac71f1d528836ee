#include "platform/ui/SystemMessageBox.h"

#include <windows.h>

#include <QCoreApplication>
#include <QWidget>

namespace vx {

// MessageBox with the style flags as given: icon + buttons + further flags
// (system-modal when the box has no owner form).
std::optional<int> showSystemMessageBox(const MessageBoxRequest& request, const QString& caption,
                                        QWidget* owner) {
  // Pending window messages first, so the owner form is drawn behind the box.
  if (owner) QCoreApplication::processEvents();
  HWND window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
  UINT style = request.flags;
  if (!owner) style |= MbSystemModal;
  const int answer = MessageBoxW(window, request.text.toStdWString().c_str(),
                                 caption.toStdWString().c_str(), style);
  return answer == 0 ? IdCancel : answer;
}

}  // namespace vx
