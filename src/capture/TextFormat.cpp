#include "capture/TextFormat.h"

namespace vx {

QString FillFormat(const QString& format, const QStringList& args) {
  QString out;
  out.reserve(format.size() + 32);
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (c == u'%' && i + 1 < format.size()) {
      const QChar n = format.at(i + 1);
      if (n == u's') {
        if (next < args.size()) out += args.at(next);
        ++next;
        ++i;
        continue;
      }
      if (n == u'%') {
        out += u'%';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace vx
