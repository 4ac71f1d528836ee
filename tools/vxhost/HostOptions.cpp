/*
 * Turns the argument list into a HostOptions in two passes: the named options are read and checked
 * first, then the remaining arguments are taken as COMMAND TEXT pairs. Each step reports failure
 * by returning false or nullopt with the reason in error, and a half-filled result is discarded.
 * Standard input is read here, during parsing, so every call has its final text before the plug-in
 * is loaded.
 */
#include "HostOptions.h"

#include <QCommandLineParser>

#include "HostEscapes.h"

namespace {

const QString kStandardInput = QStringLiteral("-");

std::optional<int> parseCommand(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

bool isPositiveNumber(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  // "0.5" passes; "0", "-3" and "nan" fail the comparison, and "inf" is stopped by the finiteness
  // test.
  return ok && value > 0 && qIsFinite(value);
}

bool isCapture(int command) { return command == 1 || command == 11; }

// A capture's text with the bound added, unless the host gave one itself. A
// plain file name becomes the File key.
QString withTimeout(const QString& text, const QString& seconds) {
  const QString bound = QStringLiteral("Timeout=") + seconds;
  if (text.isEmpty()) return bound;
  // A plain name has to become an entry before another is added, because the text is then no
  // longer just a name: "a.jpg" with 30 gives File=a.jpg, a TAB and Timeout=30.
  if (!text.contains(u'=')) return QStringLiteral("File=") + text + u'\t' + bound;
  // The whole key is compared, ignoring case: "timeout=5" keeps the host's own bound, while
  // "MyTimeout=5" does not count as one.
  for (const QString& entry : text.split(u'\t'))
    if (entry.section(u'=', 0, 0).compare(QLatin1String("Timeout"), Qt::CaseInsensitive) == 0)
      return text;
  return text + (text.endsWith(u'\t') ? QString() : QStringLiteral("\t")) + bound;
}

// The option values; false with the error on a wrong one.
bool readOptions(const QCommandLineParser& parser, HostOptions& options, QString& error) {
  options.common = vxtool::ReadCommonOptions(parser);
  if (options.common.help) options.action = HostOptions::Action::Help;
  // Set after Help, so --version wins when both are given.
  if (options.common.version) options.action = HostOptions::Action::Version;
  if (options.common.verbose && options.common.quiet) {
    error = QStringLiteral("--verbose and --quiet exclude each other");
    return false;
  }
  options.json = parser.isSet(QStringLiteral("json"));
  options.plugin = parser.value(QStringLiteral("plugin"));
  options.timeout = parser.value(QStringLiteral("timeout"));
  // isSet() tells an absent option from an empty one: "--timeout=" is refused, no --timeout means
  // no bound.
  if (parser.isSet(QStringLiteral("timeout")) && !isPositiveNumber(options.timeout)) {
    error = QStringLiteral("--timeout needs a positive number of seconds: ") + options.timeout;
    return false;
  }
  return true;
}

bool takeCalls(const QStringList& args, HostOptions& options, QString& error) {
  if (args.isEmpty()) {
    error = QStringLiteral("no COMMAND TEXT pair");
    return false;
  }
  if (args.size() % 2 != 0) {
    error = QStringLiteral("COMMAND %1 has no TEXT").arg(args.last());
    return false;
  }
  qsizetype fromStdin = 0;
  // Looks at the TEXT positions only, and before anything is read, since standard input can be
  // consumed just once.
  for (qsizetype i = 1; i < args.size(); i += 2) fromStdin += args[i] == kStandardInput;
  if (fromStdin > 1) {
    error = QStringLiteral("only one TEXT can be read from standard input (\"-\")");
    return false;
  }
  for (qsizetype i = 0; i < args.size(); i += 2) {
    const auto command = parseCommand(args[i]);
    if (!command) {
      error = QStringLiteral("not a command number: ") + args[i];
      return false;
    }
    QString text;
    if (args[i + 1] == kStandardInput) {
      const std::optional<QString> read = vxtool::ReadStandardInputText(error);
      if (!read) return false;
      text = *read;
    } else {
      text = unescapeArgument(args[i + 1]);
    }
    // Must follow the unescaping: only then are the separators real TABs, so that a Timeout entry
    // already in the text is found.
    if (!options.timeout.isEmpty() && isCapture(*command))
      text = withTimeout(text, options.timeout);
    options.calls.append({*command, text});
  }
  return true;
}

}  // namespace

std::optional<HostOptions> ParseHostArguments(const QStringList& args, QString& error) {
  QCommandLineParser parser;
  vxtool::AddCommonOptions(parser);
  parser.addOptions({
      {QStringLiteral("plugin"), QStringLiteral("the plug-in"), QStringLiteral("FILE")},
      {QStringLiteral("timeout"), QStringLiteral("capture bound"), QStringLiteral("SECONDS")},
      {QStringLiteral("json"), QStringLiteral("JSON lines")},
  });
  // parse() reports errors instead of printing and exiting as process() would. It skips the first
  // entry as the program name, hence the one put in front.
  if (!parser.parse(QStringList{QStringLiteral("vxhost")} + args)) {
    error = parser.errorText();
    return std::nullopt;
  }
  HostOptions options;
  if (!readOptions(parser, options, error)) return std::nullopt;
  // Help and version need no pairs and leave standard input unread.
  if (options.action != HostOptions::Action::Call) return options;
  if (!takeCalls(parser.positionalArguments(), options, error)) return std::nullopt;
  return options;
}
