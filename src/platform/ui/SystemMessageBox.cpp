#include "platform/ui/SystemMessageBox.h"

namespace vx {

std::optional<int> showSystemMessageBox(const MessageBoxRequest&, const QString&, QWidget*) {
  return std::nullopt;
}

}  // namespace vx
