// The layout data list: one key=value text for the whole plug-in.

#include "layout/LayoutData.h"
#include "util/lumutils.h"

namespace vx {
namespace {

constexpr QChar kLineBreakMark(0x00FF);  // stands for CR LF in a stored value
constexpr QChar kTabMark(0x00FE);        // stands for TAB; never turned back

QString& DataList() {
  static QString list;
  return list;
}

}  // namespace

QString LayoutDataText() { return DataList(); }

void ClearLayoutData() { DataList().clear(); }

void SetLayoutData(const QString& name, const QString& value) {
  QString stored = value;
  stored.replace(QLatin1String("\r\n"), QString(kLineBreakMark));
  stored.replace(u'\t', kTabMark);
  DataList() = PutValue(name, stored, DataList());
}

QString Lookup(const QString& name, LookupFor kind) {
  const QString& list = DataList();
  QString value = GetValue(name, list);
  if (value.contains(u'{') && value.contains(u'}')) value = ExpandTemplate(value, list);
  if (kind == LookupFor::Label) value.replace(kLineBreakMark, QLatin1String("\r\n"));
  return value;
}

}  // namespace vx
