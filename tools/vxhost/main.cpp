// vxhost [OPTION ...] [--] COMMAND TEXT [COMMAND TEXT ...]
// Loads the plug-in (default: the one of the module folder), calls
// Dll_ParamsW once per pair in order and prints one line per call.
// Exit status: 0 every call returned 0; 1 a call returned something else;
// 2 usage; 3 the plug-in could not be used.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "CallOutput.h"
#include "HostEscapes.h"
#include "HostHelp.h"
#include "HostOptions.h"
#include "ModuleFolder.h"
#include "PluginModule.h"
#include "QtNoise.h"
#include "ToolCommandLine.h"

namespace {

constexpr int kExitCallFailed = 1;
constexpr int kExitPluginUnusable = 3;

// The plug-in of the module folder; when there is none, the name beside
// vxhost (for the message).
QString defaultPlugin() {
  QString folder = vxtool::ToolModuleFolder();
  if (folder.isEmpty()) folder = QFileInfo(vxtool::ToolExecutable()).absolutePath();
  return folder + QStringLiteral("/" VX_PLUGIN_FILE_NAME);
}

void printLine(const QByteArray& line) {
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The plug-in the options name, loaded; on failure the reason is printed.
bool loadPlugin(PluginModule& plugin, const HostOptions& options, vxtool::ToolMessages& messages) {
  if (!plugin.loaded()) {
    QString reason = plugin.error();
    if (options.plugin.isEmpty())
      reason += QStringLiteral(" (name the plug-in with --plugin FILE)");
    messages.error(reason);
    return false;
  }
  messages.note(QStringLiteral("loaded ") + plugin.path());
  return true;
}

QString pluginPath(const HostOptions& options) {
  return options.plugin.isEmpty() ? defaultPlugin() : options.plugin;
}

int runCalls(const HostOptions& options, vxtool::ToolMessages& messages) {
  PluginModule plugin(pluginPath(options));
  if (!loadPlugin(plugin, options, messages)) return kExitPluginUnusable;
  bool allSucceeded = true;
  for (HostCall call : options.calls) {
    messages.note(QStringLiteral("call %1 %2").arg(call.command).arg(escapeForOutput(call.text)));
    QElapsedTimer took;
    took.start();
    const int result = plugin.call(call.command, call.text);
    messages.note(QStringLiteral("command %1 answered %2 after %3 s")
                      .arg(call.command)
                      .arg(result)
                      .arg(took.elapsed() / 1000.0, 0, 'f', 3));
    allSucceeded = allSucceeded && result == 0;
    if (!options.common.quiet)
      printLine(options.json ? JsonCallLine(call.command, result, call.text)
                             : PlainCallLine(result, call.text));
  }
  return allSucceeded ? 0 : kExitCallFailed;
}

// vxhost's version, then the plug-in's own as command 98 reports it.
int printVersions(const HostOptions& options, vxtool::ToolMessages& messages) {
  std::printf("%s\n", HostVersionText().toUtf8().constData());
  std::fflush(stdout);
  PluginModule plugin(pluginPath(options));
  if (!loadPlugin(plugin, options, messages)) return kExitPluginUnusable;
  QString text;
  plugin.call(98, text);
  std::printf("%s: %s\n", plugin.path().toUtf8().constData(),
              text.split(u'\t', Qt::SkipEmptyParts).join(u' ').toUtf8().constData());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  InstallQtNoiseFilter();
  vxtool::ToolMessages messages("vxhost", HostUsageLine());
  QString error;
  const std::optional<QStringList> args = vxtool::DecodeArguments(argc, argv, error);
  if (!args) return messages.usageError(error);
  const auto options = ParseHostArguments(*args, error);
  if (!options) return messages.usageError(error);
  if (!messages.configure(options->common)) return vxtool::kExitUsage;
  SetQtMessagesQuiet(options->common.quiet);
  switch (options->action) {
    case HostOptions::Action::Help:
      std::printf("%s\n%s", HostUsageLine(), HostHelpText());
      return 0;
    case HostOptions::Action::Version:
      return printVersions(*options, messages);
    case HostOptions::Action::Call:
      break;
  }
  return runCalls(*options, messages);
}
