// sweep_host PLUGIN TEXT_FILE ANSWER_FILE: a host as the sweep needs one. It
// loads the plug-in, calls Dll_ParamsW(1, text) once with the text of
// TEXT_FILE (UTF-16, see Utf16File.h), writes the text handed back to
// ANSWER_FILE the same way and prints "result=N" and "windows=N", the visible
// top-level widgets left once the call returned.
// Exit codes: 0 the call was made; 1 the plug-in or a file failed; 2 usage.
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "PluginModule.h"
#include "Utf16File.h"

namespace {

// The plug-in makes the application object when the host has none.
int visibleTopLevelWindows() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  int count = 0;
  for (const QWidget* w : QApplication::topLevelWidgets()) count += w->isVisible() ? 1 : 0;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: sweep_host PLUGIN TEXT_FILE ANSWER_FILE\n", stderr);
    return 2;
  }
  PluginModule plugin(QString::fromLocal8Bit(argv[1]));
  if (!plugin.loaded()) {
    std::fprintf(stderr, "sweep_host: %s\n", plugin.error().toLocal8Bit().constData());
    return 1;
  }
  std::optional<QString> text = sweep::readUtf16File(QString::fromLocal8Bit(argv[2]));
  if (!text) {
    std::fprintf(stderr, "sweep_host: cannot read %s\n", argv[2]);
    return 1;
  }
  const int result = plugin.call(1, *text);
  std::printf("result=%d\nwindows=%d\n", result, visibleTopLevelWindows());
  std::fflush(stdout);
  if (!sweep::writeUtf16File(QString::fromLocal8Bit(argv[3]), *text)) {
    std::fprintf(stderr, "sweep_host: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
