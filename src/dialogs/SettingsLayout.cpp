// Where the settings dialog's controls go for the font in use: the design's
// positions and sizes (two columns of 93-pixel boxes at x 8 and 108, labels
// 16 pixels above their boxes) as the least, widened and lowered where a
// label, a box's widest item or a button text needs more room.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "dialogs/uCanonEosSdkSettings.h"

namespace vx {
namespace {

// The design's measures.
constexpr int kMargin = 8;       // dialog and panel edges to their contents
constexpr int kBoxWidth = 93;    // least width of a column
constexpr int kColumnGap = 7;    // between the two columns
constexpr int kPanelRight = 20;  // right column to the panel's edge
constexpr int kLabelToBox = 16;  // label top to box top
constexpr int kBoxHeight = 21;
constexpr int kPanelGap = 4;  // between the stacked panels
constexpr int kButtonWidth = 75, kButtonHeight = 25, kButtonGap = 6;
constexpr int kContainerHeight = 361, kContainerSlack = 6;
constexpr int kContainerToButtons = 23;

// The widest need of some widgets: their texts and, for a box, its widest item.
int WidestHint(std::initializer_list<QWidget*> widgets) {
  int widest = 0;
  for (QWidget* w : widgets) widest = std::max(widest, w->sizeHint().width());
  return widest;
}

struct Columns {
  int left, right, width;  // x of each column, and the width both have
};

}  // namespace

void TdlgCanonEosSdkSettings::FitToFont() {
  Panels& p = panels_;
  const int labelStep = std::max(kLabelToBox, fontMetrics().height());
  int boxHeight = kBoxHeight;
  for (QComboBox* box : p.cameraBoxes) boxHeight = std::max(boxHeight, box->sizeHint().height());

  // One width for both columns keeps the boxes in line, as designed.
  int column = std::max({kBoxWidth, WidestHint({p.skinLabel, cbSkin, p.delayLabel, cbDelay})});
  for (QLabel* label : p.cameraLabels) column = std::max(column, label->sizeHint().width());
  for (QComboBox* box : p.cameraBoxes) column = std::max(column, box->sizeHint().width());
  const Columns columns{kMargin, kMargin + column + kColumnGap, column};
  int panelWidth = columns.right + column + kPanelRight;

  // A row: its label, and its box below it. Returns the box's bottom.
  const auto placeRow = [&](QLabel* label, QComboBox* box, int x, int top) {
    label->setGeometry(x, top, column, labelStep);
    box->setGeometry(x, top + labelStep, column, boxHeight);
    return top + labelStep + boxHeight;
  };

  // The camera rows, at y 8, 48, 92, 136, 180 with the design's measures.
  int top = kMargin;
  int bottom = top;
  for (int i = 0; i + 1 < p.cameraLabels.size(); i += 2) {
    bottom = placeRow(p.cameraLabels[i], p.cameraBoxes[i], columns.left, top);
    placeRow(p.cameraLabels[i + 1], p.cameraBoxes[i + 1], columns.right, top);
    top = bottom + (i == 0 ? 3 : 7);
  }
  const int cameraHeight = bottom + 9;

  // Rotation, angle and mirror side by side, centred in their panel's height.
  const int angleWidth = std::max(48, laAng->sizeHint().width());
  const QSize mirror(std::max(92, ckMirror->sizeHint().width()),
                     std::max(18, ckMirror->sizeHint().height()));
  const int rotationHeight = std::max({34, mirror.height() + 8, labelStep + 8});
  const int buttonTop = (rotationHeight - 26) / 2;
  btRotLeft->setGeometry(kMargin, buttonTop, 26, 26);
  laAng->setGeometry(btRotLeft->geometry().right() + 5, (rotationHeight - labelStep) / 2,
                     angleWidth, labelStep);
  btRotRight->setGeometry(laAng->geometry().right() + 5, buttonTop, 26, 26);
  ckMirror->setGeometry(btRotRight->geometry().right() + 9, (rotationHeight - mirror.height()) / 2,
                        mirror.width(), mirror.height());
  panelWidth = std::max(panelWidth, ckMirror->geometry().right() + 1 + 5);

  // Skin and countdown, as a camera row.
  const int skinBottom = placeRow(p.skinLabel, cbSkin, columns.left, 4);
  placeRow(p.delayLabel, cbDelay, columns.right, 4);
  const int skinHeight = skinBottom + 13;

  const int modeHeight = std::max(29, laImageMode->sizeHint().height() + 4);
  panelWidth = std::max(panelWidth, laImageMode->sizeHint().width() + 4);

  // The panels stacked at the top of the container.
  int y = 0;
  for (auto [panel, height] :
       {std::pair{p.mode, modeHeight}, std::pair{p.camera, cameraHeight},
        std::pair{p.rotation, rotationHeight}, std::pair{p.skin, skinHeight}}) {
    panel->setGeometry(0, y, panelWidth, height);
    y += height + kPanelGap;
  }
  laImageMode->setGeometry(p.mode->rect().adjusted(2, 2, -2, -2));
  const int containerHeight = std::max(kContainerHeight, y - kPanelGap + kContainerSlack);
  p.container->setGeometry(kMargin, kMargin, panelWidth, containerHeight);

  // OK and Avbryt at the bottom right.
  const QSize button(std::max({kButtonWidth, WidestHint({btOK, btCancel})}),
                     std::max({kButtonHeight, btOK->sizeHint().height()}));
  const int width = kMargin + panelWidth + kColumnGap;
  const int height = kMargin + containerHeight + kContainerToButtons + button.height() + kMargin;
  const int buttonsTop = height - kMargin - button.height();
  btOK->setGeometry(width - kMargin - button.width(), buttonsTop, button.width(), button.height());
  btCancel->setGeometry(btOK->x() - kButtonGap - button.width(), buttonsTop, button.width(),
                        button.height());
  setFixedSize(width, height);
}

}  // namespace vx
