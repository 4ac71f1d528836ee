#include <QFile>

#include "platform/FileVersion.h"

namespace vx {

// The record is looked for in the file's bytes: the stand-in libraries embed one.
std::optional<FileVersion> readFileVersion(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  if (file.size() > 0) {
    if (const uchar* mapped = file.map(0, file.size())) {
      return findFixedFileInfo(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    }
  }
  return findFixedFileInfo(file.readAll());
}

}  // namespace vx
