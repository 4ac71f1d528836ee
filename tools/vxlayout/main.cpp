// vxlayout FILE OUT.png [DATA]: draws a layout file as its panel shows it.
// DATA is a layout data list, Name=Value entries separated by TAB, written
// with the escapes of vxhost ("\t", "\r", "\n", "\\").
#include <QApplication>
#include <QTextStream>
#include <cstdlib>

#include "HostEscapes.h"
#include "LayoutRender.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Message boxes of the build go to standard error.
  qputenv("VXPLUGIN_UNATTENDED", "1");
  QApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (args.size() < 3 || args.size() > 4) {
    err << "usage: vxlayout FILE OUT.png [DATA]\n";
    return 2;
  }
  const QString data = args.size() == 4 ? unescapeArgument(args[3]) : QString();
  const vxlayout::RenderResult result = vxlayout::RenderLayout(args[1], data);
  if (result.picture.isNull()) {
    err << "vxlayout: " << result.error << '\n';
    return 1;
  }
  if (!result.picture.save(args[2], "PNG")) {
    err << "vxlayout: cannot write " << args[2] << '\n';
    return 1;
  }
  QTextStream(stdout) << args[2] << ": " << result.picture.width() << 'x' << result.picture.height()
                      << '\n';
  return 0;
}
