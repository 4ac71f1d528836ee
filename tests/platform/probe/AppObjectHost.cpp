// A host program without an application object of its own: asks the platform
// layer for one and prints what it got ("<made> <owned> <platform>").
#include <QGuiApplication>
#include <cstdio>

#include "platform/ui/AppObject.h"

int main() {
  const bool made = vx::AppObject::ensure();
  std::printf("%d %d %s\n", made ? 1 : 0, vx::AppObject::ownsApplication() ? 1 : 0,
              made ? QGuiApplication::platformName().toUtf8().constData() : "-");
  return 0;
}
