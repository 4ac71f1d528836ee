// A shared module that links the platform library, as the plug-in does, and
// reports the folders the platform library sees from inside it.
#include <QByteArray>

#include "platform/Folders.h"

extern "C" __attribute__((visibility("default"))) const char* vxProbeModuleFolder() {
  static QByteArray folder;
  folder = vx::moduleFolder().toUtf8();
  return folder.constData();
}
