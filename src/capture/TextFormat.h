#pragma once

#include <QString>
#include <QStringList>

namespace vx {

// Fills a text that may come from the host's translations: each "%s" takes the
// next argument, "%%" gives "%", every other character is copied as it is. A
// missing argument leaves "%s" empty; surplus arguments are dropped. Never
// treats the text as a printf format.
QString FillFormat(const QString& format, const QStringList& args);

// One-argument form, the usual case.
inline QString FillFormat(const QString& format, const QString& arg) {
  return FillFormat(format, QStringList{arg});
}

}  // namespace vx
