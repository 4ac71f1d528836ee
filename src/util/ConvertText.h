#pragma once

// Number conversions of texts with the rules of the plug-in's helpers: a sign
// and decimal digits only, range checked.

#include <QString>
#include <QStringView>
#include <optional>

namespace vx::util_detail {

// The text as a 32-bit integer: optional sign, then at least one decimal digit;
// nothing else. nullopt when it is no such text or out of range.
std::optional<int> TryTextToInt(QStringView text);

// TryTextToInt after skipping leading blanks; the default otherwise.
int TextToIntDef(QStringView text, int defaultValue);

// ASCII capitals to lower case; every other character stays.
QString FoldAscii(const QString& text);

// 1-based, forgiving substring: a start below 1 counts as 1, a negative count
// as 0, a range beyond the end is cut.
QString CopyText(const QString& text, qint64 start, qint64 count);

}  // namespace vx::util_detail
