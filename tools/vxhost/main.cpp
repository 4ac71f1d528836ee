// vxhost [--plugin FILE] [--timeout SECONDS] [--json] COMMAND TEXT [COMMAND TEXT ...]
// Loads the plug-in (default: vxPlugin_CanonEOS.so beside vxhost), calls
// Dll_ParamsW once per pair in order and prints one line per call.
// Exit status: 0 every call returned 0; 1 a call returned something else or
// the plug-in cannot be loaded; 2 usage.
#include <QStringList>
#include <cstdio>

#include "CallOutput.h"
#include "HostHelp.h"
#include "HostOptions.h"
#include "PluginModule.h"
#include "QtNoise.h"
#include "platform/Folders.h"

namespace {

constexpr int kExitCallFailed = 1;
constexpr int kExitUsage = 2;

// The plug-in of the module folder: beside the executable, symbolic links
// followed (an installed bin/vxhost links to the module folder's).
QString defaultPlugin() { return vx::hostFolder() + QStringLiteral(VX_PLUGIN_FILE_NAME); }

void printLine(const QByteArray& line) {
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int runCalls(const HostOptions& options) {
  PluginModule plugin(options.plugin.isEmpty() ? defaultPlugin() : options.plugin);
  if (!plugin.loaded()) {
    std::fprintf(stderr, "vxhost: %s\n", plugin.error().toLocal8Bit().constData());
    return kExitCallFailed;
  }
  bool allSucceeded = true;
  for (HostCall call : options.calls) {
    const int result = plugin.call(call.command, call.text);
    allSucceeded = allSucceeded && result == 0;
    printLine(options.json ? JsonCallLine(call.command, result, call.text)
                           : PlainCallLine(result, call.text));
  }
  return allSucceeded ? 0 : kExitCallFailed;
}

}  // namespace

int main(int argc, char** argv) {
  InstallQtNoiseFilter();
  QStringList args;
  for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  const auto options = ParseHostArguments(args);
  if (!options) {
    std::fprintf(stderr, "%s(vxhost --help tells more)\n", HostUsageLine());
    return kExitUsage;
  }
  switch (options->action) {
    case HostOptions::Action::Help:
      std::printf("%s\n%s", HostUsageLine(), HostHelpText());
      return 0;
    case HostOptions::Action::Version:
      std::printf("%s\n", HostVersionText().toUtf8().constData());
      return 0;
    case HostOptions::Action::Call:
      break;
  }
  return runCalls(*options);
}
