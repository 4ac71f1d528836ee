// vxlayout [--zoom PERCENT] FILE OUT [DATA]: draws a layout file as its panel
// shows it. OUT names a .png, .jpg or .bmp file, or is "-" for PNG on
// standard output. DATA is a layout data list, Name=Value entries separated
// by TAB, written with the escapes of vxhost ("\t", "\r", "\n", "\\").
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <optional>

#include "HostEscapes.h"
#include "LayoutRender.h"
#include "PictureOutput.h"
#include "QtNoise.h"
#include "VxVersion.h"

namespace {

// Used for everything that fails once the arguments are accepted, an unusable output name
// included; kExitUsage is for the arguments themselves.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kMaxZoom = 1000;

// The accepted arguments; data is already unescaped, with real TABs between its entries.
struct Arguments {
  QString layout, output, data;
  int zoom = vxlayout::kDefaultZoom;
};

// The zoom option is created by the caller, because parseArguments needs the same object to read
// its value.
void describe(QCommandLineParser& parser, const QCommandLineOption& zoom) {
  parser.setApplicationDescription(
      QStringLiteral("Draws a layout file the way a panel shows it, over white.\n"
                     "Exit status: 0 written; 1 the layout could not be read, built, filled\n"
                     "with DATA or written; 2 wrong arguments."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(zoom);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The layout file."));
  parser.addPositionalArgument(
      QStringLiteral("OUT"),
      QStringLiteral("The picture: its extension .png, .jpg or .bmp names the format; "
                     "- writes PNG to standard output."));
  parser.addPositionalArgument(
      QStringLiteral("DATA"),
      QStringLiteral("Name=Value entries separated by \\t (also \\r, \\n, \\\\)."),
      QStringLiteral("[DATA]"));
}

// Accepts whole numbers from 1 to kMaxZoom; "0", "1001", "1.5" and "150%" all give nullopt.
std::optional<int> parseZoom(const QString& text) {
  bool ok = false;
  const int zoom = text.toInt(&ok);
  if (!ok || zoom < 1 || zoom > kMaxZoom) return std::nullopt;
  return zoom;
}

// The arguments, or nullopt after the reason went to standard error.
std::optional<Arguments> parseArguments(QCommandLineParser& parser,
                                        const QCommandLineOption& zoomOption,
                                        const QStringList& argv, QTextStream& err) {
  // parse() only reports an error, where process() would end the program with its own status; this
  // way wrong arguments end with kExitUsage.
  if (!parser.parse(argv)) {
    err << "vxlayout: " << parser.errorText() << '\n';
    return std::nullopt;
  }
  // showHelp and showVersion end the process themselves. They come before the count check, so
  // neither needs FILE and OUT.
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  // A lone "-" counts as a positional argument for the parser, so it arrives here as OUT.
  const QStringList positional = parser.positionalArguments();
  if (positional.size() < 2 || positional.size() > 3) {
    err << "usage: vxlayout [--zoom PERCENT] FILE OUT [DATA] (vxlayout --help tells more)\n";
    return std::nullopt;
  }
  // Without --zoom the value is the option's default, "100", and takes the same path.
  const std::optional<int> zoom = parseZoom(parser.value(zoomOption));
  if (!zoom) {
    err << "vxlayout: --zoom takes a percentage from 1 to " << kMaxZoom << ", not "
        << parser.value(zoomOption) << '\n';
    return std::nullopt;
  }
  return Arguments{positional[0], positional[1],
                   positional.size() == 3 ? unescapeArgument(positional[2]) : QString(), *zoom};
}

int draw(const Arguments& args, QTextStream& err) {
  // A name that cannot take the picture is refused before anything is drawn.
  if (const QString refused = vxlayout::CheckOutput(args.output); !refused.isEmpty()) {
    err << "vxlayout: " << refused << '\n';
    return kExitFailed;
  }
  const vxlayout::RenderResult result = vxlayout::RenderLayout(args.layout, args.data, args.zoom);
  // A null picture is the sign of failure; error is read only then.
  if (result.picture.isNull()) {
    err << "vxlayout: " << result.error << '\n';
    return kExitFailed;
  }
  if (const QString failed = vxlayout::WritePicture(result.picture, args.output);
      !failed.isEmpty()) {
    err << "vxlayout: " << failed << '\n';
    return kExitFailed;
  }
  // On standard output the picture's bytes are the output, and a text line behind them would end
  // up in the PNG data. For a file the line reads like "card.png: 400x300".
  if (args.output != vxlayout::kStandardOutput)
    QTextStream(stdout) << args.output << ": " << result.picture.width() << 'x'
                        << result.picture.height() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Installed before QApplication exists, so that messages from its start-up are filtered too.
  InstallQtNoiseFilter();
  // QApplication reads this variable when it is constructed, so it has to be set before that. A
  // platform chosen by the user is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Message boxes of the build go to standard error.
  qputenv("VXPLUGIN_UNATTENDED", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vxlayout"));
  QApplication::setApplicationVersion(QLatin1String(vx::kPluginVersion));
  // The stream buffers its text and writes it out when it is destroyed at the end of main, after
  // draw has returned.
  QTextStream err(stderr);
  QCommandLineParser parser;
  const QCommandLineOption zoom(
      QStringLiteral("zoom"),
      QStringLiteral("Draws at PERCENT of the layout's size, as the panel's zoom does "
                     "(default 100: a layout unit is 4 pixels; 300 suits print)."),
      QStringLiteral("PERCENT"), QString::number(vxlayout::kDefaultZoom));
  describe(parser, zoom);
  // app.arguments() starts with the program name, as parse() expects, and leaves out the options
  // QApplication has taken for itself, such as -platform.
  const std::optional<Arguments> args = parseArguments(parser, zoom, app.arguments(), err);
  if (!args) return kExitUsage;
  return draw(*args, err);
}
