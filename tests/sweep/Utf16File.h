#pragma once

// A text as UTF-16 code units in the machine's byte order, taken as they are:
// NULs and lone surrogates pass unchanged between the sweep and its host.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace sweep {

inline std::optional<QString> readUtf16File(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

inline bool writeUtf16File(const QString& path, const QString& text) {
  const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace sweep
