// vxhost [--plugin FILE] COMMAND TEXT [COMMAND TEXT ...]
// Loads the plug-in (default: vxPlugin_CanonEOS.so beside vxhost), calls
// Dll_ParamsW once per pair in order and prints "result<TAB>text" per call.
// Exit codes: 0 every call was made; 1 the plug-in cannot be loaded; 2 usage.
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "HostEscapes.h"
#include "PluginModule.h"

namespace {

constexpr int kExitLoadFailed = 1;
constexpr int kExitUsage = 2;

struct Call {
  int command;
  QString text;
};

struct Options {
  QString plugin;
  QList<Call> calls;
};

void printUsage() {
  std::fputs(
      "usage: vxhost [--plugin FILE] COMMAND TEXT [COMMAND TEXT ...]\n"
      "  Calls Dll_ParamsW of the plug-in once per COMMAND TEXT pair and prints\n"
      "  the result, a TAB and the rewritten text per call. In TEXT and in the\n"
      "  output, \\\\ \\t \\r \\n stand for backslash, TAB, CR and LF.\n",
      stderr);
}

QString defaultPlugin() {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return QFileInfo(exe).absolutePath() + QStringLiteral("/vxPlugin_CanonEOS.so");
}

std::optional<int> parseCommand(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<Options> parseArguments(QStringList args) {
  Options options;
  options.plugin = defaultPlugin();
  if (!args.isEmpty() && args.first() == QLatin1String("--plugin")) {
    if (args.size() < 2) return std::nullopt;
    options.plugin = args[1];
    args = args.mid(2);
  }
  if (args.isEmpty() || args.size() % 2 != 0) return std::nullopt;
  for (qsizetype i = 0; i < args.size(); i += 2) {
    const auto command = parseCommand(args[i]);
    if (!command) {
      std::fprintf(stderr, "vxhost: not a command number: %s\n", args[i].toLocal8Bit().constData());
      return std::nullopt;
    }
    options.calls.append({*command, unescapeArgument(args[i + 1])});
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == "-h")) {
    printUsage();
    return 0;
  }
  const auto options = parseArguments(args);
  if (!options) {
    printUsage();
    return kExitUsage;
  }
  PluginModule plugin(options->plugin);
  if (!plugin.loaded()) {
    std::fprintf(stderr, "vxhost: %s\n", plugin.error().toLocal8Bit().constData());
    return kExitLoadFailed;
  }
  for (Call call : options->calls) {
    const int result = plugin.call(call.command, call.text);
    std::printf("%d\t%s\n", result, escapeForOutput(call.text).toUtf8().constData());
    std::fflush(stdout);
  }
  return 0;
}
