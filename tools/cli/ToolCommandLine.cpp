/*
 * Turns raw arguments and standard input into checked texts, declares and reads the shared
 * options, and prints and logs the tools' messages. AddCommonOptions must have run on a parser,
 * and the parser must have parsed, before ReadCommonOptions asks it for those names.
 * ToolMessages::configure takes the result; before that, errors already reach standard error,
 * while notes go nowhere.
 */
#include "ToolCommandLine.h"

#include <QDateTime>
#include <QStringDecoder>
#include <cstdio>

namespace vxtool {
namespace {

std::optional<QString> strictUtf8(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end an error, such as a lone byte C3, instead of a
  // start kept for a next call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<QStringList> DecodeArguments(int argc, char** argv, QString& error) {
  QStringList args;
  for (int i = 1; i < argc; ++i) {
    const QByteArray bytes(argv[i]);
    const std::optional<QString> text = strictUtf8(bytes);
    if (!text) {
      // The bytes are shown percent-encoded, so E5 prints as %E5. They are inserted last, since a
      // later arg() could take their % signs for place markers.
      error = QStringLiteral("argument %1 is not valid UTF-8: %2")
                  .arg(i)
                  .arg(QString::fromLatin1(bytes.toPercentEncoding("/=.:_-+ ")));
      return std::nullopt;
    }
    args.append(*text);
  }
  return args;
}

std::optional<QString> ReadStandardInputText(QString& error) {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read standard input: ") + in.errorString();
    return std::nullopt;
  }
  QByteArray bytes = in.readAll();
  // Takes off one break at most: "a\n\n" becomes "a\n", and a final CR without LF stays.
  if (bytes.endsWith('\n')) bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
  std::optional<QString> text = strictUtf8(bytes);
  if (!text) error = QStringLiteral("standard input is not valid UTF-8");
  return text;
}

void AddCommonOptions(QCommandLineParser& parser) {
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  // Lets short options be joined: -vh means -v -h.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  parser.addOptions({
      {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("this text")},
      {QStringLiteral("version"), QStringLiteral("the version")},
      {{QStringLiteral("v"), QStringLiteral("verbose")}, QStringLiteral("say what is done")},
      {QStringLiteral("quiet"), QStringLiteral("print only errors")},
      {QStringLiteral("log"), QStringLiteral("append every message to FILE"),
       QStringLiteral("FILE")},
  });
}

CommonOptions ReadCommonOptions(const QCommandLineParser& parser) {
  return {parser.isSet(QStringLiteral("help")), parser.isSet(QStringLiteral("version")),
          parser.isSet(QStringLiteral("verbose")), parser.isSet(QStringLiteral("quiet")),
          parser.value(QStringLiteral("log"))};
}

bool ToolMessages::configure(const CommonOptions& options) {
  verbose_ = options.verbose;
  if (options.log.isEmpty()) return true;
  // Kept local until it is open, so the error below does not try to write to the file that failed.
  auto log = std::make_unique<QFile>(options.log);
  if (!log->open(QIODevice::WriteOnly | QIODevice::Append)) {
    error(QStringLiteral("cannot open the log %1: %2").arg(options.log, log->errorString()));
    return false;
  }
  log_ = std::move(log);
  return true;
}

int ToolMessages::usageError(const QString& what) {
  error(what);
  // The pointer to --help follows usage_ directly, so a line break between them has to be part of
  // usage_.
  std::fprintf(stderr, "%s(%s --help tells more)\n", usage_, tool_);
  return kExitUsage;
}

void ToolMessages::error(const QString& what) {
  const QString line = QLatin1String(tool_) + QStringLiteral(": ") + what;
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
  toLog(line);
}

void ToolMessages::note(const QString& what) {
  const QString line = QLatin1String(tool_) + QStringLiteral(": ") + what;
  if (verbose_) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
  }
  toLog(line);
}

void ToolMessages::toLog(const QString& line) {
  if (!log_) return;
  log_->write(
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")).toUtf8() +
      line.toUtf8() + '\n');
  // Flushed after each line, so the messages survive if the tool crashes later.
  log_->flush();
}

}  // namespace vxtool
