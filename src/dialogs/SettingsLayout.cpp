// Where the settings dialog's controls go for the font in use: the design's
// positions and sizes (two columns of 93-pixel boxes at x 8 and 108, labels
// 16 pixels above their boxes) as the least, widened and lowered where a
// label, a box's widest item or a button text needs more room. Each column is
// as wide as its own widest text, so the dialog stays as narrow as its texts
// allow and fits beside the capture dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <algorithm>

#include "dialogs/uCanonEosSdkSettings.h"

namespace vx {
namespace {

// The design's measures.
constexpr int kMargin = 8;        // dialog and panel edges to their contents
constexpr int kBoxWidth = 93;     // least width of a column
constexpr int kColumnGap = 7;     // between the two columns
constexpr int kPanelWidth = 221;  // at the design's columns; wider ones keep kMargin
constexpr int kLabelToBox = 16;   // label top to box top
constexpr int kBoxHeight = 21;
constexpr int kPanelGap = 4;  // between the stacked panels
constexpr int kButtonWidth = 75, kButtonHeight = 25, kButtonGap = 6;
constexpr int kContainerHeight = 361, kContainerSlack = 6;
constexpr int kContainerToButtons = 23;

// What the style makes of a box's contents of the given size.
QSize BoxForContents(const QComboBox* box, const QSize& contents) {
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = false;
  return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box);
}

// The width a box needs to show its widest item (texts only: no box has icons).
int BoxWidthForItems(const QComboBox* box) {
  const QFontMetrics metrics = box->fontMetrics();
  int text = 0;
  for (int i = 0; i < box->count(); ++i)
    text = std::max(text, metrics.horizontalAdvance(box->itemText(i)));
  return BoxForContents(box, QSize(text, 0)).width();
}

// The height of a box for a line of its font.
int BoxHeight(const QComboBox* box) {
  return BoxForContents(box, QSize(0, std::max(box->fontMetrics().height(), 14) + 2)).height();
}

// The widest need of some widgets: their texts and, for a box, its widest item.
template <typename W>
int WidestHint(const QList<W*>& widgets) {
  int widest = 0;
  for (const W* w : widgets) {
    const auto* box = qobject_cast<const QComboBox*>(w);
    widest = std::max(widest, box ? BoxWidthForItems(box) : w->sizeHint().width());
  }
  return widest;
}

// The two columns of labels over boxes.
struct Columns {
  int leftX, leftWidth, rightX, rightWidth;
  int labelStep;  // label top to box top
  int boxHeight;

  // Places a label and its box below it in a column; returns the box's bottom.
  int PlaceRow(QLabel* label, QComboBox* box, bool right, int top) const {
    const int x = right ? rightX : leftX, width = right ? rightWidth : leftWidth;
    label->setGeometry(x, top, width, labelStep);
    box->setGeometry(x, top + labelStep, width, boxHeight);
    return top + labelStep + boxHeight;
  }
  int PanelWidth() const { return std::max(kPanelWidth, rightX + rightWidth + kMargin); }
};

// The least width of a column: the design's, or its widest label or item.
int ColumnWidth(const QList<QWidget*>& column) { return std::max(kBoxWidth, WidestHint(column)); }

// The camera rows, left and right, at y 8, 48, 92, 136, 180 with the design's
// measures (a last setting without a partner on the left). Returns the panel's height.
int PlaceCameraRows(const Columns& columns, const QList<QLabel*>& labels,
                    const QList<QComboBox*>& boxes) {
  int top = kMargin;
  int bottom = top;
  for (qsizetype i = 0; i < labels.size(); i += 2) {
    bottom = columns.PlaceRow(labels[i], boxes[i], false, top);
    if (i + 1 < labels.size()) columns.PlaceRow(labels[i + 1], boxes[i + 1], true, top);
    top = bottom + (i == 0 ? 3 : 7);
  }
  return bottom + 9;
}

// The rotation buttons, the angle and the mirror box side by side, centred in
// the panel's height. Returns the panel's height and the width it needs.
QSize PlaceRotationRow(QToolButton* left, QLabel* angle, QToolButton* right, QCheckBox* mirror,
                       int labelStep) {
  const QSize mirrorSize(std::max(92, mirror->sizeHint().width()),
                         std::max(18, mirror->sizeHint().height()));
  const int height = std::max({34, mirrorSize.height() + 8, labelStep + 8});
  const int buttonTop = (height - 26) / 2;
  left->setGeometry(kMargin, buttonTop, 26, 26);
  angle->setGeometry(left->geometry().right() + 5, (height - labelStep) / 2,
                     std::max(48, angle->sizeHint().width()), labelStep);
  right->setGeometry(angle->geometry().right() + 5, buttonTop, 26, 26);
  mirror->setGeometry(right->geometry().right() + 9, (height - mirrorSize.height()) / 2,
                      mirrorSize.width(), mirrorSize.height());
  return {mirror->geometry().right() + 1 + 5, height};
}

// OK and Avbryt at the bottom right of a dialog of the given size.
void PlaceButtons(QPushButton* ok, QPushButton* cancel, const QSize& button, const QSize& dialog) {
  const int top = dialog.height() - kMargin - button.height();
  ok->setGeometry(dialog.width() - kMargin - button.width(), top, button.width(), button.height());
  cancel->setGeometry(ok->x() - kButtonGap - button.width(), top, button.width(), button.height());
}

}  // namespace

void TdlgCanonEosSdkSettings::FitToFont() {
  const Panels& p = panels_;
  Columns columns{};
  columns.labelStep = std::max(kLabelToBox, fontMetrics().height());
  columns.boxHeight = std::max(kBoxHeight, BoxHeight(p.cameraBoxes.first()));
  // One width for each column keeps its boxes in line, as designed; the skin
  // box is under the left column, the delay box under the right one.
  QList<QWidget*> left{p.skinLabel, cbSkin}, right{p.delayLabel, cbDelay};
  for (qsizetype i = 0; i < p.cameraBoxes.size(); ++i)
    (i % 2 ? right : left) << p.cameraLabels[i] << p.cameraBoxes[i];
  columns.leftX = kMargin;
  columns.leftWidth = ColumnWidth(left);
  columns.rightX = kMargin + columns.leftWidth + kColumnGap;
  columns.rightWidth = ColumnWidth(right);

  const int cameraHeight = PlaceCameraRows(columns, p.cameraLabels, p.cameraBoxes);
  const QSize rotation =
      PlaceRotationRow(btRotLeft, laAng, btRotRight, ckMirror, columns.labelStep);
  const int skinHeight = columns.PlaceRow(p.skinLabel, cbSkin, false, 4) + 13;
  columns.PlaceRow(p.delayLabel, cbDelay, true, 4);
  const int modeHeight = std::max(29, laImageMode->sizeHint().height() + 4);
  const int panelWidth =
      std::max({columns.PanelWidth(), rotation.width(), laImageMode->sizeHint().width() + 4});

  // The panels stacked at the top of the container.
  int y = 0;
  for (auto [panel, height] :
       {std::pair{p.mode, modeHeight}, std::pair{p.camera, cameraHeight},
        std::pair{p.rotation, rotation.height()}, std::pair{p.skin, skinHeight}}) {
    panel->setGeometry(0, y, panelWidth, height);
    y += height + kPanelGap;
  }
  laImageMode->setGeometry(p.mode->rect().adjusted(2, 2, -2, -2));
  const int containerHeight = std::max(kContainerHeight, y - kPanelGap + kContainerSlack);
  p.container->setGeometry(kMargin, kMargin, panelWidth, containerHeight);

  const QSize button(std::max({kButtonWidth, WidestHint(QList<QWidget*>{btOK, btCancel})}),
                     std::max(kButtonHeight, btOK->sizeHint().height()));
  const QSize dialog(kMargin + panelWidth + kColumnGap,
                     kMargin + containerHeight + kContainerToButtons + button.height() + kMargin);
  PlaceButtons(btOK, btCancel, button, dialog);
  setFixedSize(dialog);
}

}  // namespace vx
