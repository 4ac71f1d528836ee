/*
 * Converts texts to and from a one-line form with backslash escapes. escapeForOutput doubles each
 * backslash, so unescapeArgument restores the original text; the other way round may differ, as an
 * unknown pair like \q is kept and comes out as \\q.
 */
#include "HostEscapes.h"

QString unescapeArgument(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A final backslash has no partner and is copied, which also keeps text[i + 1] in range.
    if (c != QLatin1Char('\\') || i + 1 == text.size()) {
      out += c;
      continue;
    }
    switch (text[i + 1].unicode()) {
      case '\\':
        out += QLatin1Char('\\');
        break;
      case 't':
        out += QLatin1Char('\t');
        break;
      case 'r':
        out += QLatin1Char('\r');
        break;
      case 'n':
        out += QLatin1Char('\n');
        break;
      default:
        out += c;
        continue;  // not an escape: keep the backslash
    }
    ++i;
  }
  return out;
}

QString escapeForOutput(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\':
        out += QLatin1String("\\\\");
        break;
      case '\t':
        out += QLatin1String("\\t");
        break;
      case '\r':
        out += QLatin1String("\\r");
        break;
      case '\n':
        out += QLatin1String("\\n");
        break;
      default:
        out += c;
    }
  }
  return out;
}
