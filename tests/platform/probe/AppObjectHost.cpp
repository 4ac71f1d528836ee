// A host program without an application object of its own: asks the platform
// layer for one and prints what it got ("<made> <owned> <platform> <problem>"),
// then what a call from a second thread gets ("thread <problem>").
#include <QGuiApplication>
#include <cstdio>
#include <thread>

#include "platform/ui/AppObject.h"

int main() {
  const vx::AppObjectStatus status = vx::AppObject::prepare();
  std::printf("%d %d %s %d\n", status.ok() ? 1 : 0, vx::AppObject::ownsApplication() ? 1 : 0,
              status.ok() ? QGuiApplication::platformName().toUtf8().constData() : "-",
              int(status.problem));
  if (status.ok()) {
    std::thread other([] { std::printf("thread %d\n", int(vx::AppObject::prepare().problem)); });
    other.join();
  }
  return 0;
}
