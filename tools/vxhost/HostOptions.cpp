/*
 * Reads the command line in two steps: the leading options are taken off the list, then the rest
 * is read as COMMAND TEXT pairs. The options must come first because the timeout is worked into
 * each capture text while its pair is read. Help and version end the parsing before the pairs, so
 * they need none.
 */
#include "HostOptions.h"

#include <cstdio>

#include "HostEscapes.h"

namespace {

// The whole text must be a decimal int: "11" gives 11, while "11x", an empty text or an
// overflowing number gives nullopt.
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

bool isCapture(int command) { return command == 1 || command == 11; }

void complain(const char* what, const QString& argument) {
  std::fprintf(stderr, "vxhost: %s%s\n", what, argument.toLocal8Bit().constData());
}

// A capture's text with the bound added, unless the host gave one itself. A
// plain file name becomes the File key.
QString withTimeout(const QString& text, const QString& seconds) {
  const QString bound = QStringLiteral("Timeout=") + seconds;
  if (text.isEmpty()) return bound;
  if (!text.contains(u'=')) return QStringLiteral("File=") + text + u'\t' + bound;
  // Only the part before the first "=" is compared, in any letter case, so "timeout=5" counts as
  // the host's own bound.
  for (const QString& entry : text.split(u'\t'))
    if (entry.section(u'=', 0, 0).compare(QLatin1String("Timeout"), Qt::CaseInsensitive) == 0)
      return text;
  // With 30 seconds "File=a.jpg" becomes "File=a.jpg", TAB, "Timeout=30"; a text already ending in
  // TAB gets no second one.
  return text + (text.endsWith(u'\t') ? QString() : QStringLiteral("\t")) + bound;
}

// Takes the options in front of the calls; false on a wrong one.
bool takeOptions(QStringList& args, HostOptions& options) {
  // A single dash other than -h ends the options, so a negative number such as -1 is read as a
  // command.
  while (!args.isEmpty() &&
         (args.first().startsWith(QLatin1String("--")) || args.first() == "-h")) {
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      // The loop goes on, so later options are still checked, and the last of --help and --version
      // decides.
      options.action = HostOptions::Action::Help;
    } else if (name == QLatin1String("--version")) {
      options.action = HostOptions::Action::Version;
    } else if (name == QLatin1String("--json")) {
      options.json = true;
    } else if (name == QLatin1String("--plugin") || name == QLatin1String("--timeout")) {
      if (args.isEmpty()) {
        complain("missing value of ", name);
        return false;
      }
      (name == QLatin1String("--plugin") ? options.plugin : options.timeout) = args.takeFirst();
    } else {
      complain("unknown option ", name);
      return false;
    }
  }
  if (!options.timeout.isEmpty() && !isPositiveNumber(options.timeout)) {
    complain("--timeout needs a positive number of seconds: ", options.timeout);
    return false;
  }
  return true;
}

bool takeCalls(const QStringList& args, HostOptions& options) {
  if (args.isEmpty() || args.size() % 2 != 0) return false;
  for (qsizetype i = 0; i < args.size(); i += 2) {
    const auto command = parseCommand(args[i]);
    if (!command) {
      complain("not a command number: ", args[i]);
      return false;
    }
    // Unescaped before the bound is added, because withTimeout splits the text at real TAB
    // characters.
    QString text = unescapeArgument(args[i + 1]);
    if (!options.timeout.isEmpty() && isCapture(*command))
      text = withTimeout(text, options.timeout);
    options.calls.append({*command, text});
  }
  return true;
}

}  // namespace

std::optional<HostOptions> ParseHostArguments(QStringList args) {
  HostOptions options;
  if (!takeOptions(args, options)) return std::nullopt;
  if (options.action != HostOptions::Action::Call) return options;
  if (!takeCalls(args, options)) return std::nullopt;
  return options;
}
