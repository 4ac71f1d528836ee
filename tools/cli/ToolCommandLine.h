#pragma once

#include <QCommandLineParser>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// What vxhost and vxlayout share on the command line: arguments read as
// strict UTF-8, the common options, standard input as a text, and one wording
// for their messages.
namespace vxtool {

// Exit status of a wrong command line, for every tool.
inline constexpr int kExitUsage = 2;

// The arguments after the program name. An argument that is not valid UTF-8
// is refused (a file name with such a byte would be written under another
// name): nullopt, and error names it.
std::optional<QStringList> DecodeArguments(int argc, char** argv, QString& error);

// All of standard input as UTF-8 text, without one final line break (LF or
// CR LF); nullopt and error when it is not valid UTF-8 or cannot be read.
std::optional<QString> ReadStandardInputText(QString& error);

// Adds -h/--help, --version, -v/--verbose, --quiet and --log FILE. Options
// come before the positional arguments (an argument after them is positional
// even when it starts with "-"); "--" ends them, and --opt=value is --opt value.
void AddCommonOptions(QCommandLineParser& parser);

struct CommonOptions {
  bool help = false;
  bool version = false;
  bool verbose = false;
  bool quiet = false;
  QString log;  // empty: no log file
};
CommonOptions ReadCommonOptions(const QCommandLineParser& parser);

// The tool's own messages. Errors go to standard error as "TOOL: WHAT";
// notes only with --verbose. With --log FILE every message, notes included,
// is also appended to FILE with the time.
class ToolMessages {
 public:
  ToolMessages(const char* tool, const char* usage) : tool_(tool), usage_(usage) {}

  // Takes --verbose and --log; false (after the reason was printed) when the
  // log cannot be opened.
  bool configure(const CommonOptions& options);

  // "TOOL: WHAT", then the usage line and the pointer to --help; returns kExitUsage.
  int usageError(const QString& what);
  void error(const QString& what);
  void note(const QString& what);

 private:
  void toLog(const QString& line);

  const char* tool_;
  const char* usage_;
  bool verbose_ = false;
  std::unique_ptr<QFile> log_;
};

}  // namespace vxtool
