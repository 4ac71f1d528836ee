#include "plugin/PluginMessages.h"

#include <QCoreApplication>

#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"

int ShowMessageBox(const QString& text, const QString& caption, unsigned icon, unsigned flags) {
  vx::AppObject::ensure();
  unsigned style = icon | flags;
  if (vx::AppObject::activeWindow()) {
    QCoreApplication::processEvents();
  } else {
    style |= vx::MbSystemModal;
  }
  const QString title = caption.isEmpty() ? vx::AppObject::title() : caption;
  return vx::messageBoxes().show({text, title, style});
}

int ShowInfoMessage(const QString& text) {
  return ShowMessageBox(text, vx::AppObject::title(), vx::MbIconInformation, 0);
}
