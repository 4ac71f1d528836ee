// The item language of special texts, its two functions, bindings and the
// barcode value rules.

#include <QtGlobal>

#include "layout/Barcodes.h"
#include "layout/LayoutData.h"
#include "util/lumutils.h"

namespace vx {
namespace {

const QLatin1String kSpecialPrefix("!!special:");
constexpr qsizetype kItemTailLimit = 250;

// Characters from..to (1-based, inclusive) of text, clamped like the
// original's Copy: empty or reversed ranges give the empty text.
QString Characters(const QString& text, qsizetype from, qsizetype to) {
  from = std::max<qsizetype>(from, 1);
  to = std::min(to, text.size());
  return to < from ? QString() : text.mid(from - 1, to - from + 1);
}

// The call's parts: the text before name, inside the parentheses (to the next
// ")"), and after the first ")" of the whole text.
struct FunctionCall {
  bool found = false;
  QString pre, inner, post;
};

FunctionCall FindFunction(const QString& text, QLatin1String name) {
  FunctionCall call;
  const qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive);
  if (at < 0) return call;
  call.found = true;
  call.pre = text.left(at);
  const QString after = text.mid(at + name.size());
  const qsizetype close = after.indexOf(u')');
  call.inner = close < 0 ? after : after.left(close);
  const qsizetype firstClose = text.indexOf(u')');
  call.post = firstClose < 0 ? QString() : text.mid(firstClose + 1);
  return call;
}

// A kd item: kd"name"! or kd<format>"name"!, with i the position of its "!".
QString ExpandKdItem(const QString& body, qsizetype bang, LookupFor kind) {
  if (body.size() >= 3 && body[2] == u'"') return Lookup(Characters(body, 4, bang - 2), kind);
  // A quote of a later item does not count: without one the item is no item.
  const qsizetype quote = body.left(bang).indexOf(u'"');  // 0-based
  if (quote < 0) return QString();
  return FormatField(Characters(body, 3, quote),
                     Lookup(Characters(body, quote + 2, bang - 2), kind));
}

// value with leading "0" up to n characters, n at most kMaxPaddedLength.
QString PadWithZeros(const QString& value, int n) {
  return value.rightJustified(std::min(n, kMaxPaddedLength), u'0');
}

}  // namespace

QString ExpandSpecialText(const QString& text, LookupFor kind) {
  if (kind == LookupFor::Picture && LayoutDataText().isEmpty()) return text;
  QString body = text.mid(kSpecialPrefix.size());
  QString result;
  // Each round drops at least the item's "!", so the loop ends. Every kd item
  // can give a whole formatted value, so the items end at kMaxFormattedLength.
  for (qsizetype bang = body.indexOf(u'!') + 1; bang > 0 && result.size() < kMaxFormattedLength;
       bang = body.indexOf(u'!') + 1) {
    if (body.startsWith(QLatin1String("ft"), Qt::CaseInsensitive))
      result += Characters(body, 4, bang - 2);
    else if (body.startsWith(QLatin1String("kd"), Qt::CaseInsensitive))
      result += ExpandKdItem(body, bang, kind);
    body = body.mid(bang, kItemTailLimit);
  }
  if (kind == LookupFor::Picture &&
      result.contains(QLatin1String("function_if("), Qt::CaseInsensitive))
    return EvaluateIf(result);
  return CutToFormattedLength(result);
}

QString EvaluateIf(const QString& text) {
  const FunctionCall call = FindFunction(text, QLatin1String("function_if("));
  if (!call.found) return text;
  QString inner = call.inner;
  inner.replace(QLatin1String(" then "), QLatin1String("|"));
  inner.replace(QLatin1String(" else "), QLatin1String("|"));
  const qsizetype bar = inner.indexOf(u'|');
  const QString cond = bar < 0 ? inner : inner.left(bar);
  const QString rest = bar < 0 ? QString() : inner.mid(bar + 1);
  const qsizetype restBar = rest.indexOf(u'|');
  const QString elsePart = restBar < 0 ? QString() : rest.mid(restBar + 1);
  const QString thenPart = elsePart.isEmpty() ? rest : rest.left(restBar);
  const qsizetype eq = cond.indexOf(u'=');
  const QString left = eq < 0 ? QString() : cond.left(eq);
  const QString right = cond.mid(eq + 1);
  return CutToFormattedLength(call.pre + (EqualsNoCase(left, right) ? thenPart : elsePart) +
                              call.post);
}

QString EvaluateMod10(const QString& text) {
  const FunctionCall call = FindFunction(text, QLatin1String("function_mod10("));
  if (!call.found) return text;
  QString inner = call.inner, prefix;
  if (inner.startsWith(QLatin1String("+="))) {
    inner = inner.mid(2);
    prefix = inner;
  }
  inner = IsInteger(inner) ? prefix + CheckDigitLuhn(inner) : QString();
  return CutToFormattedLength(call.pre + inner + call.post);
}

QString BindingName(const QString& binding) {
  const qsizetype at = binding.indexOf(QLatin1String("[DB]"), 0, Qt::CaseInsensitive);
  return at < 0 ? binding : binding.left(at);
}

int BindingLength(const QString& binding) {
  const qsizetype at = binding.indexOf(QLatin1String("[DB]"));
  if (at < 0) return -1;
  const QString after = binding.mid(at + 4);
  bool ok = false;
  const int n = after.toInt(&ok);
  return IsInteger(after) && ok ? n : -1;
}

QString ApplyLengthRule(const QString& value, int n) {
  if (n < 0) return value;
  if (value.size() > n) return value.left(n);
  return IsInteger(value) ? PadWithZeros(value, n) : value;
}

QString BarcodeValueWithCheck(const QString& value, const QString& btp, const QString& chk,
                              const QString& binding, bool checkEmpty) {
  QString v = value;
  bool ok = false;
  const int mode = chk.toInt(&ok);
  if (v.isEmpty() && !checkEmpty) {
    // no check characters for an empty value
  } else if (chk == QLatin1String("1") && EqualsNoCase(btp, QStringLiteral("plessey")))
    v += PlesseyCheck(v);
  else if (chk == QLatin1String("1"))
    v += CheckDigitLuhn(v);
  else if (IsInteger(chk) && ok && mode != 0)
    v += CheckDigitMod10(v, mode);
  const int n = BindingLength(binding);
  if (n > v.size()) v = PadWithZeros(v, n);
  return v;
}

}  // namespace vx
