// vxlayout [OPTION ...] [--] FILE OUT [DATA]: draws a layout file as its panel
// shows it. OUT names a .png, .jpg or .bmp file, or is "-" for PNG on
// standard output. DATA is a layout data list, Name=Value entries separated
// by TAB, written with the escapes of vxhost ("\t", "\r", "\n", "\\"), or "-"
// to read it from standard input as it is.
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

#include "HostEscapes.h"
#include "LayoutRender.h"
#include "ModuleFolder.h"
#include "PictureOutput.h"
#include "QtNoise.h"
#include "ToolCommandLine.h"
#include "VxVersion.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kMaxZoom = 1000;
constexpr char kUsage[] = "usage: vxlayout [OPTION ...] [--] FILE OUT [DATA]\n";

struct Arguments {
  QString layout, output, data;
  int zoom = vxlayout::kDefaultZoom;
  vxtool::CommonOptions common;
};

void describe(QCommandLineParser& parser, const QCommandLineOption& zoom) {
  parser.setApplicationDescription(
      QStringLiteral("Draws a layout file the way a panel shows it, over white.\n"
                     "Options come before FILE; -- ends them. Arguments must be valid UTF-8.\n"
                     "Exit status: 0 written; 1 the layout could not be read, built, filled\n"
                     "with DATA or written; 2 wrong arguments."));
  vxtool::AddCommonOptions(parser);
  parser.addOption(zoom);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The layout file."));
  parser.addPositionalArgument(
      QStringLiteral("OUT"),
      QStringLiteral("The picture: its extension .png, .jpg or .bmp names the format; "
                     "- writes PNG to standard output."));
  parser.addPositionalArgument(
      QStringLiteral("DATA"),
      QStringLiteral("Name=Value entries separated by \\t (also \\r, \\n, \\\\); - reads them "
                     "from standard input, as they are."),
      QStringLiteral("[DATA]"));
}

// Accepts whole numbers from 1 to kMaxZoom; "0", "1001", "1.5" and "150%" all give nullopt.
std::optional<int> parseZoom(const QString& text) {
  bool ok = false;
  const int zoom = text.toInt(&ok);
  if (!ok || zoom < 1 || zoom > kMaxZoom) return std::nullopt;
  return zoom;
}

// The data list: the argument with its escapes, or standard input as it is.
std::optional<QString> readData(const QStringList& positional, QString& error) {
  if (positional.size() < 3) return QString();
  if (positional[2] == QLatin1String("-")) return vxtool::ReadStandardInputText(error);
  return unescapeArgument(positional[2]);
}

// The arguments, or nullopt with error saying what was wrong.
std::optional<Arguments> parseArguments(QCommandLineParser& parser,
                                        const QCommandLineOption& zoomOption,
                                        const QStringList& argv, QString& error) {
  if (!parser.parse(argv)) {
    error = parser.errorText();
    return std::nullopt;
  }
  Arguments args;
  args.common = vxtool::ReadCommonOptions(parser);
  if (args.common.help || args.common.version) return args;
  if (args.common.verbose && args.common.quiet) {
    error = QStringLiteral("--verbose and --quiet exclude each other");
    return std::nullopt;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() < 2 || positional.size() > 3) {
    error = positional.size() < 2
                ? QStringLiteral("FILE and OUT are needed")
                : QStringLiteral("more than FILE, OUT and DATA: ") + positional.mid(3).join(u' ');
    return std::nullopt;
  }
  const std::optional<int> zoom = parseZoom(parser.value(zoomOption));
  if (!zoom) {
    error = QStringLiteral("--zoom takes a percentage from 1 to %1, not %2")
                .arg(kMaxZoom)
                .arg(parser.value(zoomOption));
    return std::nullopt;
  }
  const std::optional<QString> data = readData(positional, error);
  if (!data) return std::nullopt;
  args.layout = positional[0];
  args.output = positional[1];
  args.data = *data;
  args.zoom = *zoom;
  return args;
}

// The barcode libraries are looked for beside the program: a vxlayout outside
// the module folder (the one in <prefix>/bin/) hands over to the module
// folder's own. Returns only when there is none to hand over to.
void runFromTheModuleFolder(char** argv) {
  const QString folder = vxtool::ToolModuleFolder();
  const QString own = vxtool::ToolExecutable();
  if (folder.isEmpty() || QFileInfo(own).absolutePath() == folder) return;
  const QByteArray tool = QFile::encodeName(folder + QStringLiteral("/vxlayout"));
  if (QFileInfo(QString::fromLocal8Bit(tool)).isExecutable()) execv(tool.constData(), argv);
}

int draw(const Arguments& args, vxtool::ToolMessages& messages) {
  // A name that cannot take the picture is refused before anything is drawn.
  if (const QString refused = vxlayout::CheckOutput(args.output); !refused.isEmpty()) {
    messages.error(refused);
    return kExitFailed;
  }
  messages.note(QStringLiteral("drawing %1 at %2%").arg(args.layout).arg(args.zoom));
  const vxlayout::RenderResult result = vxlayout::RenderLayout(args.layout, args.data, args.zoom);
  if (result.picture.isNull()) {
    messages.error(result.error);
    return kExitFailed;
  }
  if (const QString failed = vxlayout::WritePicture(result.picture, args.output);
      !failed.isEmpty()) {
    messages.error(failed);
    return kExitFailed;
  }
  messages.note(QStringLiteral("wrote %1").arg(args.output));
  if (args.output != vxlayout::kStandardOutput && !args.common.quiet)
    QTextStream(stdout) << args.output << ": " << result.picture.width() << 'x'
                        << result.picture.height() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  InstallQtNoiseFilter();
  vxtool::ToolMessages messages("vxlayout", kUsage);
  QString error;
  // Before Qt reads them, which would replace a byte that is not UTF-8.
  if (!vxtool::DecodeArguments(argc, argv, error)) return messages.usageError(error);
  runFromTheModuleFolder(argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Message boxes of the build go to standard error.
  qputenv("VXPLUGIN_UNATTENDED", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vxlayout"));
  QApplication::setApplicationVersion(QLatin1String(vx::kPluginVersion));
  QCommandLineParser parser;
  const QCommandLineOption zoom(
      QStringLiteral("zoom"),
      QStringLiteral("Draws at PERCENT of the layout's size, as the panel's zoom does "
                     "(default 100: a layout unit is 4 pixels; 300 suits print)."),
      QStringLiteral("PERCENT"), QString::number(vxlayout::kDefaultZoom));
  describe(parser, zoom);
  const std::optional<Arguments> args = parseArguments(parser, zoom, app.arguments(), error);
  if (!args) return messages.usageError(error);
  if (args->common.help) {
    QTextStream(stdout) << parser.helpText();
    return 0;
  }
  if (args->common.version) {
    QTextStream(stdout) << "vxlayout " << vx::kPluginVersion << '\n';
    return 0;
  }
  if (!messages.configure(args->common)) return vxtool::kExitUsage;
  SetQtMessagesQuiet(args->common.quiet);
  return draw(*args, messages);
}
