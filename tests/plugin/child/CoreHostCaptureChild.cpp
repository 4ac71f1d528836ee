// plugin_corehost_child: a host whose application object has no widgets (a
// QCoreApplication). Runs command 1, gives the host's translation of its
// reason (command 5), runs command 1 again and then command 9, printing each
// result and text as "result<TAB>text" (TABs in the text as "\t").
#include <QCoreApplication>
#include <cstdio>

#include "plugin/DispatchCommand.h"
#include "plugin/PluginState.h"

using namespace vx;

namespace {

void run(int command, const QString& given) {
  QString text = given;
  const int result = DispatchCommand(command, text);
  text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
  std::printf("%d\t%s\n", result, text.toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  run(1, QStringLiteral("File=/tmp/never.jpg"));
  run(5, QStringLiteral("The plug-in's windows need a QApplication, and the host made a "
                        "QCoreApplication, which cannot show windows: make a QApplication, "
                        "or none and the plug-in makes its own=No widgets here"));
  run(1, QString());
  run(9, QString());
  return pluginState().captureInProgress ? 3 : 0;
}
