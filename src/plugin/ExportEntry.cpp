/*
 * Keeps exceptions from crossing into the host and handles ownership of its string. The text is
 * copied into a QString, the dispatcher rewrites that copy, and the result goes back as a new
 * allocation. Failures pass through the same final write, so the host gets their text the same way
 * as an answer.
 */
#include "plugin/ExportEntry.h"

#include <exception>
#include <mutex>

#include "camera/CamException.h"
#include "platform/Bstr.h"
#include "platform/MessageBoxService.h"
#include "plugin/DispatchCommand.h"
#include "plugin/PickText.h"
#include "plugin/PluginState.h"
#include "plugin/WriteLog.h"
#include "util/BilingualTexts.h"

namespace vx {

namespace {

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { UseWriteLogAsDiagnosticLog(); });
}

QString failureText(const char* message) {
  const QString& lastError = pluginState().lastError;
  if (!lastError.isEmpty()) return lastError;
  if (message && *message) return QString::fromUtf8(message);
  return PickText(texts::kUnexpectedError);
}

// Replaces the host's string; keeps the old one when no memory is left.
bool writeBack(VXBSTR* text, const QString& work) noexcept {
  // Allocating before freeing means *text still points to a valid string when this fails.
  VXBSTR fresh = vxSysAllocStringLen(reinterpret_cast<const VXOLECHAR*>(work.utf16()),
                                     static_cast<uint32_t>(work.size()));
  if (!fresh) return false;
  vxSysFreeString(*text);
  *text = fresh;
  return true;
}

}  // namespace

int32_t CallDllParamsW(int32_t command, VXBSTR* text, CommandDispatcher dispatch) noexcept {
  if (!text) return -1;
  int32_t result = -1;
  QString work;
  try {
    initialiseOnce();
    work = fromBstr(*text);
    result = (dispatch ? dispatch : &DispatchCommand)(command, work);
  } catch (const std::exception& e) {
    result = -1;
    try {
      // Building the text can throw too, and an exception leaving this noexcept function would end
      // the process; work then keeps what it held.
      work = failureText(e.what());
    } catch (...) {
      logCaughtException(QStringLiteral("Dll_ParamsW, the failure's text"));
    }
  } catch (...) {
    logCaughtException(QStringLiteral("Dll_ParamsW"));
    result = -1;
    try {
      work = failureText(nullptr);
    } catch (...) {
      logCaughtException(QStringLiteral("Dll_ParamsW, the failure's text"));
    }
  }
  // Even a command that succeeded gives -1 when its answer cannot be handed over.
  if (!writeBack(text, work)) return -1;
  return result;
}

}  // namespace vx
