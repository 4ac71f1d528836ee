/*
 * Attaches tag and record to controls as dynamic widget properties, so any widget type can carry
 * them, and keeps the list of controls a panel owns. The list holds guarded pointers, so a control
 * deleted elsewhere turns null instead of dangling.
 */
#include "layout/LayoutPanel.h"

#include <QVariant>

namespace vx {
namespace {
const char* const kTagProperty = "layoutTag";
const char* const kRecordProperty = "layoutRecord";
}  // namespace

int controlTag(const QWidget* control) { return control->property(kTagProperty).toInt(); }

void setControlTag(QWidget* control, int tag) { control->setProperty(kTagProperty, tag); }

QString controlRecord(const QWidget* control) {
  return control->property(kRecordProperty).toString();
}

void setControlRecord(QWidget* control, const QString& record) {
  control->setProperty(kRecordProperty, record);
}

LayoutPanel::LayoutPanel(QWidget* parent) : QWidget(parent) {}

QList<QWidget*> LayoutPanel::ownedControls() const {
  QList<QWidget*> alive;
  for (const QPointer<QWidget>& control : owned_)
    if (control) alive.append(control.data());
  return alive;
}

void LayoutPanel::own(QWidget* control) {
  if (!control->parentWidget()) control->setParent(this);
  owned_.append(control);
}

void LayoutPanel::freeOwnedControls() {
  // Going backwards keeps the indexes still to be visited valid after removeAt. Entries already
  // null are dropped as well, as deleting null does nothing.
  for (qsizetype i = owned_.size() - 1; i >= 0; --i) {
    QWidget* control = owned_[i].data();
    if (control && controlTag(control) == kKeepOnRebuildTag) continue;
    owned_.removeAt(i);
    delete control;
  }
}

}  // namespace vx
