#pragma once

#include "platform/MessageBoxService.h"

namespace vx {

// Real message boxes (QMessageBox), owned by the plug-in's active window or
// shown application-modal and on top without one. Unattended it hands each box
// to the unattended service instead.
class WidgetMessageBoxService final : public MessageBoxService {
 public:
  int show(const MessageBoxRequest& request) override;
  void showNonModal(const MessageBoxRequest& request, std::function<void(int)> done) override;
};

}  // namespace vx
