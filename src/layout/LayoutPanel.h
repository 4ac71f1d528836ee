#pragma once

// The surface a layout is built on, and what every built control carries:
// a kind tag and a copy of its own record.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vx {

// Controls tagged 999 survive a rebuild of their panel.
inline constexpr int kKeepOnRebuildTag = 999;

int controlTag(const QWidget* control);
void setControlTag(QWidget* control, int tag);
QString controlRecord(const QWidget* control);
void setControlRecord(QWidget* control, const QString& record);

class LayoutPanel : public QWidget {
  Q_OBJECT
 public:
  explicit LayoutPanel(QWidget* parent = nullptr);

  // The controls this panel owns, in build order (visual stacking and
  // reparenting do not change it). Freed controls drop out.
  QList<QWidget*> ownedControls() const;
  // Makes the panel the owner of control (and its parent unless it has one).
  void own(QWidget* control);
  // Frees owned controls from the last to the first, except those tagged 999.
  void freeOwnedControls();

  QString headerRecord() const { return header_; }
  void setHeaderRecord(const QString& record) { header_ = record; }

 private:
  QList<QPointer<QWidget>> owned_;
  QString header_;
};

}  // namespace vx
