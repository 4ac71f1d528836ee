/*
 * Shows message boxes through the shared service, choosing caption and modality from the
 * application object's state at the time of the call.
 */
#include "plugin/PluginMessages.h"

#include <QCoreApplication>

#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"

namespace vx {

int ShowMessageBox(const QString& text, const QString& caption, unsigned icon, unsigned flags) {
  AppObject::ensure();
  unsigned style = icon | flags;
  if (AppObject::activeWindow()) {
    QCoreApplication::processEvents();
  } else {
    style |= MbSystemModal;
  }
  // Evaluated after the pending events, so a title they change is already the one shown.
  const QString title = caption.isEmpty() ? AppObject::title() : caption;
  return messageBoxes().show({text, title, style});
}

int ShowInfoMessage(const QString& text) {
  return ShowMessageBox(text, AppObject::title(), MbIconInformation, 0);
}

}  // namespace vx
