// The settings dialog laid out for the font in use (a substitute here: the
// design's font is not installed): no text cut, no box item under the arrow,
// no control over another, every control inside its panel and the dialog.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>

#include "SettingsFixture.h"

namespace vxtest {
namespace {

class SettingsLayoutTest : public SettingsFixture {};

// The room a box gives its current item's text, beside the arrow.
int TextRoom(const QComboBox* box) {
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = false;
  option.frame = true;
  option.subControls = QStyle::SC_All;
  return box->style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
      .width();
}

void ExpectLaidOutForTheFont(QWidget* dialog) {
  QList<QWidget*> placed;
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(dialog)) continue;
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;  // the box's own parts
    placed << w;
  }
  ASSERT_GT(placed.size(), 30);
  for (QWidget* w : placed) {
    SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << "outside its parent";
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
      EXPECT_GE(w->width(), w->sizeHint().width()) << "text cut";
      EXPECT_GE(w->height(), w->sizeHint().height()) << "text cut";
    }
    if (auto* box = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < box->count(); ++i)
        EXPECT_GE(TextRoom(box), box->fontMetrics().horizontalAdvance(box->itemText(i)))
            << box->itemText(i).toStdString() << " under the arrow";
    }
    for (QWidget* other : placed) {
      if (other == w || other->parentWidget() != w->parentWidget()) continue;
      EXPECT_FALSE(w->geometry().intersects(other->geometry()))
          << "over " << other->objectName().toStdString();
    }
  }
}

TEST_F(SettingsLayoutTest, TextsAndBoxesFitTheFontInUse) {
  OpenRemote(false);
  dialog->show();
  form().UpdateButtons();
  settings().cbSkin()->addItem(QStringLiteral("A skin with a long name"));
  bool checked = false;
  ModalDriver driver;
  driver.Then([this] { return settings()->isVisible(); },
              [&] {
                checked = true;
                // The camera's values are in the boxes (probed for the dialog).
                EXPECT_GT(settings().Combo(QStringLiteral("AFMode"))->count(), 1);
                ExpectLaidOutForTheFont(&settings().Dialog());
                settings().btOK()->click();
              });
  dialog->ShowSettings();
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace vxtest
