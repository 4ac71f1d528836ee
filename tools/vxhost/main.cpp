// vxhost [--plugin FILE] [--timeout SECONDS] COMMAND TEXT [COMMAND TEXT ...]
// Loads the plug-in (default: vxPlugin_CanonEOS.so beside vxhost), calls
// Dll_ParamsW once per pair in order and prints "result<TAB>text" per call.
// --timeout bounds each capture (commands 1 and 11) through its Timeout key.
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
  QString timeout;  // seconds; empty: no bound
  QList<Call> calls;
};

void printUsage() {
  std::fputs(
      "usage: vxhost [--plugin FILE] [--timeout SECONDS] COMMAND TEXT [COMMAND TEXT ...]\n"
      "  Calls Dll_ParamsW of the plug-in once per COMMAND TEXT pair and prints\n"
      "  the result, a TAB and the rewritten text per call. In TEXT and in the\n"
      "  output, \\\\ \\t \\r \\n stand for backslash, TAB, CR and LF.\n"
      "  --timeout SECONDS: a capture (command 1 or 11) still open after that\n"
      "  time is cancelled (the key Timeout=SECONDS added to its text).\n",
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

bool isPositiveNumber(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && value > 0 && qIsFinite(value);
}

// A capture's text with the bound added, unless the host gave one itself. A
// plain file name becomes the File key.
QString withTimeout(const QString& text, const QString& seconds) {
  const QString bound = QStringLiteral("Timeout=") + seconds;
  if (text.isEmpty()) return bound;
  if (!text.contains(u'=')) return QStringLiteral("File=") + text + u'\t' + bound;
  for (const QString& entry : text.split(u'\t'))
    if (entry.section(u'=', 0, 0).compare(QLatin1String("Timeout"), Qt::CaseInsensitive) == 0)
      return text;
  return text + (text.endsWith(u'\t') ? QString() : QStringLiteral("\t")) + bound;
}

std::optional<Options> parseArguments(QStringList args) {
  Options options;
  options.plugin = defaultPlugin();
  while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
    const QString name = args.takeFirst();
    if (args.isEmpty()) return std::nullopt;
    const QString value = args.takeFirst();
    if (name == QLatin1String("--plugin")) {
      options.plugin = value;
    } else if (name == QLatin1String("--timeout")) {
      options.timeout = value;
    } else {
      std::fprintf(stderr, "vxhost: unknown option %s\n", name.toLocal8Bit().constData());
      return std::nullopt;
    }
  }
  if (!options.timeout.isEmpty() && !isPositiveNumber(options.timeout)) {
    std::fprintf(stderr, "vxhost: --timeout needs a positive number of seconds: %s\n",
                 options.timeout.toLocal8Bit().constData());
    return std::nullopt;
  }
  if (args.isEmpty() || args.size() % 2 != 0) return std::nullopt;
  for (qsizetype i = 0; i < args.size(); i += 2) {
    const auto command = parseCommand(args[i]);
    if (!command) {
      std::fprintf(stderr, "vxhost: not a command number: %s\n", args[i].toLocal8Bit().constData());
      return std::nullopt;
    }
    QString text = unescapeArgument(args[i + 1]);
    if (!options.timeout.isEmpty() && (*command == 1 || *command == 11))
      text = withTimeout(text, options.timeout);
    options.calls.append({*command, text});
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
