// The layout data list and its texts without widgets (parts: special text,
// binding, barcode type, check mode, then "name=value" entries): the entries
// are stored, then special texts, the if and mod10 functions, lookups, the
// length rule and barcode values are worked out. Besides not crashing: stored
// values read back, nothing that expands passes kMaxFormattedLength, the two
// functions at most double a text, the length rule gives the length it names
// (a negative one leaves the value alone).
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzText.h"
#include "layout/LayoutData.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

using fuzz::Require;
using vx::LookupFor;

const QLatin1String kSpecial("!!special:");

// Names that the list's writing and reading find alike: GetValue also folds
// "Å", "Ä" and "Ö", and a TAB or "=" would end the name.
bool PlainName(const QString& name) {
  static const QString kOther = QStringLiteral("\t=ÅÄÖåäö");
  return !name.isEmpty() &&
         std::none_of(name.begin(), name.end(), [](QChar c) { return kOther.contains(c); });
}

// The value as the list stores it.
QString Stored(const QString& value) {
  return QString(value)
      .replace(QLatin1String("\r\n"), QString(QChar(0xFF)))
      .replace(u'\t', QChar(0xFE));
}

void StoreEntries(const QStringList& entries) {
  vx::ClearLayoutData();
  for (const QString& entry : entries) {
    const qsizetype eq = entry.indexOf(u'=');
    const QString name = eq < 0 ? entry : entry.left(eq);
    const QString value = eq < 0 ? QString() : entry.mid(eq + 1);
    vx::SetLayoutData(name, value);
    const bool expands = value.contains(u'{') && value.contains(u'}');
    if (PlainName(name) && !expands)
      Require(vx::Lookup(name) == Stored(value), "Lookup reads back the stored value");
  }
}

void CheckLookup(const QString& name) {
  const qsizetype stored = GetValue(name, vx::LayoutDataText()).size();
  Require(vx::Lookup(name).size() <= std::max<qsizetype>(stored, kMaxFormattedLength),
          "Lookup expands within the bound");
}

void CheckSpecialText(const QString& text) {
  for (LookupFor kind : {LookupFor::Label, LookupFor::Picture}) {
    const QString expanded = vx::ExpandSpecialText(text, kind);
    if (kind == LookupFor::Picture && vx::LayoutDataText().isEmpty())
      Require(expanded == text, "without data a picture's text stays");
    else
      Require(expanded.size() <= kMaxFormattedLength, "special texts expand within the bound");
  }
}

void CheckFunctions(const QString& text) {
  const QString evaluatedIf = vx::EvaluateIf(text);
  Require(evaluatedIf.size() <= 2 * text.size(), "function_if at most doubles the text");
  if (!text.contains(QLatin1String("function_if("), Qt::CaseInsensitive))
    Require(evaluatedIf == text, "a text without function_if stays");
  const QString mod10 = vx::EvaluateMod10(text);
  Require(mod10.size() <= 2 * text.size() + 1, "function_mod10 at most doubles the text");
}

void CheckLengthRule(const QString& value, const QString& binding) {
  const int n = vx::BindingLength(binding);
  Require(binding.startsWith(vx::BindingName(binding)), "the name starts the binding");
  const QString applied = vx::ApplyLengthRule(value, n);
  qsizetype expected = value.size();
  if (n >= 0 && value.size() > n)
    expected = n;
  else if (n >= 0 && IsInteger(value))
    expected = std::max<qsizetype>(value.size(), std::min(n, vx::kMaxPaddedLength));
  Require(applied.size() == expected, "the length rule cuts or pads to n");
}

void CheckBarcodeValue(const QString& value, const QStringList& parts) {
  for (bool checkEmpty : {false, true}) {
    const QString v = vx::BarcodeValueWithCheck(value, parts[2], parts[3], parts[1], checkEmpty);
    // At most a check digit or the Plessey check characters, then padding.
    Require(v.size() <= std::max<qsizetype>(value.size() + 2, vx::kMaxPaddedLength),
            "barcode values pad within the bound");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList parts = fuzz::InputParts(data, size, 5);
  StoreEntries(parts.mid(4));
  const QString text =
      parts[0].startsWith(kSpecial, Qt::CaseInsensitive) ? parts[0] : kSpecial + parts[0];
  CheckSpecialText(text);
  CheckFunctions(parts[0]);
  CheckFunctions(vx::ExpandSpecialText(text, LookupFor::Label));
  const QString name = vx::BindingName(parts[1]);
  CheckLookup(name);
  const QString value = vx::Lookup(name);
  CheckLengthRule(value, parts[1]);
  CheckBarcodeValue(value, parts);
  vx::ClearLayoutData();
  return 0;
}
