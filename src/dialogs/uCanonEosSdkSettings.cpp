/*
 * Builds the settings dialog and passes the user's choices on at once through the optional
 * callbacks in actions_, while changed_ records that something was altered since the dialog was
 * shown. The camera boxes come from the CameraSettings table and are found again by setting key;
 * the owner fills them with SetChoices and then picks the current entry with SelectChoice. Current
 * values live in the widgets themselves: the angle in a label's property, the delay in a list
 * index. A separate helper lists the file names of a folder by masks.
 */
#include "dialogs/uCanonEosSdkSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "camera/CamException.h"
#include "capture/ExceptionText.h"
#include "dialogs/ToolIcons.h"
#include "platform/DiagnosticLog.h"
#include "util/lumutils.h"

namespace vx {
namespace {

// Placed by FitToFont, as every control below.
QFrame* FramedPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  // A child widget otherwise lets its parent show through, and the Light role set next would not
  // be painted.
  panel->setAutoFillBackground(true);
  panel->setBackgroundRole(QPalette::Light);
  return panel;
}

QComboBox* ListBox(QWidget* parent, const QString& name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(false);
  box->setMaxVisibleItems(16);
  // FitToFont sizes the box for its widest item; the box never resizes itself.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

QLabel* Caption(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TdlgCanonEosSdkSettings::TdlgCanonEosSdkSettings()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("dlgCanonEosSdkSettings"));
  setWindowTitle(QStringLiteral("Inställningar"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  // Must be set before the panels are built: BuildCameraPanel derives the larger mode font from
  // font().
  setFont(font);
  panels_.container = new QWidget(this);
  BuildCameraPanel(panels_.container);
  BuildLowerPanels(panels_.container);
  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("Avbryt"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  connect(btOK, &QPushButton::clicked, this, [this] { done(1); });
  // The code 2 is neither Accepted (1) nor Rejected (0) of QDialog, so callers must compare with
  // the numbers used here.
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TdlgCanonEosSdkSettings::BuildCameraPanel(QWidget* container) {
  QFrame* modePanel = panels_.mode = FramedPanel(container);
  laImageMode = new QLabel(modePanel);
  laImageMode->setObjectName(QStringLiteral("laImageMode"));
  laImageMode->setAlignment(Qt::AlignCenter);
  QFont big = font();
  big.setPixelSize(16);
  laImageMode->setFont(big);

  QFrame* p = panels_.camera = FramedPanel(container);
  p->setObjectName(QStringLiteral("paSettings"));
  std::vector<const CameraSetting*> rows;
  // The pointers are kept by the connections below, so the table's entries must stay in place for
  // as long as the dialog lives.
  for (const CameraSetting& setting : CameraSettings()) rows.push_back(&setting);
  // The table's own order is free; dialogPlace alone decides the order of the rows.
  std::sort(rows.begin(), rows.end(), [](const CameraSetting* a, const CameraSetting* b) {
    return a->dialogPlace < b->dialogPlace;
  });
  for (const CameraSetting* setting : rows) {
    QLabel* label = Caption(p, QString::fromLatin1(setting->label.labelName),
                            QString::fromUtf8(setting->label.caption));
    // FormShow uses this label and the box of the same key without a null check, so the table must
    // contain AFMode.
    if (setting->key == QLatin1String("AFMode")) LabelAFMode = label;
    QComboBox* box = ListBox(p, QString::fromLatin1(setting->label.boxName));
    box->setEnabled(false);
    // Label and box are appended together, so equal indexes in the two lists belong to the same
    // setting.
    panels_.cameraLabels << label;
    panels_.cameraBoxes << box;
    boxes_.insert(setting->key, box);
    // The activated signal comes only from a user's choice, so filling or selecting from code does
    // not send a value to the camera.
    connect(box, &QComboBox::activated, this, [this, setting] { ComboBoxSizeChange(*setting); });
  }
}

void TdlgCanonEosSdkSettings::BuildLowerPanels(QWidget* container) {
  QFrame* rot = panels_.rotation = FramedPanel(container);
  btRotLeft = new QToolButton(rot);
  btRotLeft->setObjectName(QStringLiteral("btRotLeft"));
  btRotLeft->setAutoRaise(true);
  btRotLeft->setIcon(ToolIcon(ToolIconKind::RotateLeft));
  // The step that btRotLeftClick adds to the angle; the Tag of laAng below holds the current angle
  // itself.
  btRotLeft->setProperty("Tag", -90);
  laAng = new QLabel(QStringLiteral("0 °"), rot);
  laAng->setObjectName(QStringLiteral("laAng"));
  laAng->setAlignment(Qt::AlignCenter);
  laAng->setProperty("Tag", 0);
  btRotRight = new QToolButton(rot);
  btRotRight->setObjectName(QStringLiteral("btRotRight"));
  btRotRight->setAutoRaise(true);
  btRotRight->setIcon(ToolIcon(ToolIconKind::RotateRight));
  btRotRight->setProperty("Tag", 90);
  ckMirror = new QCheckBox(QStringLiteral("Spegelvänd"), rot);
  ckMirror->setObjectName(QStringLiteral("ckMirror"));
  // A click on the box is a change that Cancel rolls back, as every other one.
  connect(ckMirror, &QCheckBox::clicked, this, [this] { ckMirrorClick(); });
  // Unlike clicked, toggled also fires when SetMirror changes the state, so the callback hears of
  // both, but only a click sets changed_.
  connect(ckMirror, &QCheckBox::toggled, this, [this](bool on) {
    if (actions_.mirrorChanged) actions_.mirrorChanged(on);
  });
  connect(btRotLeft, &QToolButton::clicked, this, [this] { btRotLeftClick(btRotLeft); });
  connect(btRotRight, &QToolButton::clicked, this, [this] { btRotLeftClick(btRotRight); });

  QFrame* skin = panels_.skin = FramedPanel(container);
  panels_.skinLabel = Caption(skin, QStringLiteral("Label11"), QStringLiteral("Skal"));
  cbSkin = ListBox(skin, QStringLiteral("cbSkin"));
  cbSkin->addItem(QStringLiteral("(Ingenting)"));
  connect(cbSkin, &QComboBox::activated, this, [this] { cbSkinChange(); });
  panels_.delayLabel = Caption(skin, QStringLiteral("Label16"), QStringLiteral("Fördröjning"));
  cbDelay = ListBox(skin, QStringLiteral("cbDelay"));
  cbDelay->addItem(QStringLiteral("(Ingenting)"));
  // With the entry for no delay at index 0, the index equals the seconds: index 3 is "3 sek".
  // ShowChoicesInForce and cbDelayChange rely on this.
  for (int s = 1; s <= 10; ++s) cbDelay->addItem(QStringLiteral("%1 sek").arg(s));
  connect(cbDelay, &QComboBox::activated, this, [this] { cbDelayChange(); });

  // Kept outside the client area, never visible to the user.
  auto* panel12 = new QWidget(this);
  panel12->setObjectName(QStringLiteral("Panel12"));
  panel12->setGeometry(0, 500, 221, 40);
  panel12->hide();
  Caption(panel12, QStringLiteral("Label1"), QStringLiteral("Vid nedstängning"))->move(8, 0);
  cbAfterMode = ListBox(panel12, QStringLiteral("cbAfterMode"));
  cbAfterMode->setGeometry(8, 16, 93, 21);
  cbAfterMode->addItems({QStringLiteral("Avsluta fjärrstyrning"),
                         QStringLiteral("Avsluta Liveview"),
                         QStringLiteral("Behåll Liveview öppen")});
  connect(cbAfterMode, &QComboBox::activated, this, [this] { cbAfterModeChange(); });
}

// Gives null for a key without a box, and the callers use the result unchecked, so pass only
// settings from CameraSettings.
QComboBox* TdlgCanonEosSdkSettings::Box(const CameraSetting& setting) const {
  return boxes_.value(setting.key);
}

// Adding to the emptied box makes its first entry current, whatever the camera has set, so
// SelectChoice has to come afterwards.
void TdlgCanonEosSdkSettings::SetChoices(const CameraSetting& setting, const QStringList& texts,
                                         bool enabled) {
  QComboBox* box = Box(setting);
  box->setEnabled(false);
  box->clear();
  box->addItems(texts);
  box->setEnabled(enabled);
}

void TdlgCanonEosSdkSettings::SelectChoice(const CameraSetting& setting, const QString& text) {
  SelectComboItem(*Box(setting), text, -1);
}

// The tooltip doubles as storage: ShownValue reads the value back from it until the probe is done,
// and from the box's current text after that. Any other use of these tooltips would be taken for a
// value.
void TdlgCanonEosSdkSettings::HoldInHint(const CameraSetting& setting, const QString& text) {
  Box(setting)->setToolTip(text);
}

QString TdlgCanonEosSdkSettings::ShownValue(const CameraSetting& setting, bool probeDone) const {
  const QComboBox* box = Box(setting);
  return probeDone ? box->currentText() : box->toolTip();
}

// Also false for AFMode when FormShow has locked its box.
bool TdlgCanonEosSdkSettings::ChoiceOffered(const CameraSetting& setting) const {
  return Box(setting)->isEnabled();
}

int TdlgCanonEosSdkSettings::ChoiceIndex(const CameraSetting& setting) const {
  return Box(setting)->currentIndex();
}

void TdlgCanonEosSdkSettings::SetImageMode(const QString& text) { laImageMode->setText(text); }

bool TdlgCanonEosSdkSettings::Mirror() const { return ckMirror->isChecked(); }

void TdlgCanonEosSdkSettings::SetMirror(bool on) { ckMirror->setChecked(on); }

void TdlgCanonEosSdkSettings::AddSkins(const QStringList& names) { cbSkin->addItems(names); }

// The delay and the mode are given as list indexes, 0 to 10 and 0 to 2, while the skin is found by
// its text.
void TdlgCanonEosSdkSettings::ShowChoicesInForce(int afterMode, const QString& skin,
                                                 int delaySeconds) {
  cbAfterMode->setCurrentIndex(afterMode);
  SelectComboItem(*cbSkin, skin, 0);
  cbDelay->setCurrentIndex(delaySeconds);
}

int TdlgCanonEosSdkSettings::AngleTag() const { return laAng->property("Tag").toInt(); }

// Only shows and stores the angle; it neither turns anything nor sets changed_.
void TdlgCanonEosSdkSettings::SetAngle(int clockwise) {
  laAng->setProperty("Tag", clockwise);
  laAng->setText(QString::number(clockwise) + QStringLiteral(" °"));
}

void TdlgCanonEosSdkSettings::ComboBoxSizeChange(const CameraSetting& setting) {
  // A value the camera does not take is reported by the capture dialog and
  // marks nothing as changed; the dialog stays open.
  runGuarded([&] {
    // This return leaves only the lambda, before changed_ is set; an exception from the callback
    // skips it likewise. Without a callback the choice still counts as a change.
    if (actions_.setCameraValues && !actions_.setCameraValues(setting)) return;
    changed_ = true;
  });
}

// Serves both buttons, told apart by their Tag. The sum is not brought into 0 to 359: a left turn
// from 0 passes on -90, a right turn from 270 passes on 360. With a callback set, the label is not
// updated here, so the next click counts on from the new angle only if the callback calls
// SetAngle.
void TdlgCanonEosSdkSettings::btRotLeftClick(QToolButton* sender) {
  const int angle = AngleTag() + sender->property("Tag").toInt();
  if (actions_.doSetRotate)
    actions_.doSetRotate(angle);
  else
    SetAngle(angle);
  changed_ = true;
}

void TdlgCanonEosSdkSettings::ckMirrorClick() { changed_ = true; }

void TdlgCanonEosSdkSettings::cbSkinChange() {
  if (cbSkin->currentIndex() < 0) return;
  try {
    // Index 0 is the entry for no skin and is passed on as an empty name, not as its visible text.
    const QString name = cbSkin->currentIndex() == 0 ? QString() : cbSkin->currentText();
    if (actions_.loadSkin) actions_.loadSkin(name);
    // The new skin takes the current rotation.
    if (AngleTag() != 0 && actions_.doSetRotate) actions_.doSetRotate(AngleTag());
    // Reached only if both callbacks return; after an exception the flag keeps its earlier value.
    changed_ = true;
  } catch (...) {
    writeDiagnosticLog(QStringLiteral("Skin change: ") + CurrentExceptionText());
    ShowDebugBox(QStringLiteral("error skin change"));
  }
}

void TdlgCanonEosSdkSettings::cbDelayChange() {
  if (actions_.delayChanged) actions_.delayChanged(cbDelay->currentIndex());
  changed_ = true;
}

void TdlgCanonEosSdkSettings::cbAfterModeChange() {
  if (actions_.afterModeChanged) actions_.afterModeChanged(cbAfterMode->currentIndex());
  changed_ = true;
}

// Runs at each show event. The AFMode box is locked when its current text has code 4, and
// otherwise enabled if it offers more than one entry, even when SetChoices left it disabled; with
// fewer entries its state stays. The label then follows the box.
void TdlgCanonEosSdkSettings::FormShow() {
  changed_ = false;
  QComboBox* afMode = boxes_.value(QStringLiteral("AFMode"));
  if (LookupAFModeCode(afMode->currentText()) == 4)
    afMode->setEnabled(false);
  else if (afMode->count() > 1)
    afMode->setEnabled(true);
  LabelAFMode->setEnabled(afMode->isEnabled());
}

void TdlgCanonEosSdkSettings::showEvent(QShowEvent* event) {
  FormShow();
  // Fitted before the base handler runs, because QDialog places a dialog that has not been moved
  // yet by the size it has then.
  FitToFont();
  QDialog::showEvent(event);
}

void TdlgCanonEosSdkSettings::keyPressEvent(QKeyEvent* event) {
  // Escape is not bound to "Avbryt".
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  // Enter still gets through to QDialog, which clicks the default button: btOK, unless another
  // push button has the focus.
  QDialog::keyPressEvent(event);
}

// Replaces the earlier list and returns the new count. Each mask adds its matches in turn, so a
// file that fits two masks is listed twice, and a.jpg and a.png both end up as a.
int FileNameList::ListFileNames(const QString& folder, const QString& masks) {
  QStringList& list = names_;
  list.clear();
  // Without this test an empty name would make QDir list the current directory.
  if (folder.isEmpty()) return 0;
  QString rest = masks.isEmpty() ? QStringLiteral("*.*") : masks;
  if (!rest.endsWith(u';')) rest += u';';
  const QDir dir(folder);
  for (const QString& mask : rest.split(u';')) {
    // The added semicolon makes the last piece empty, which ends the loop. An empty piece further
    // forward ends it too: "*.vxb;;*.txt" lists only the first mask.
    if (mask.isEmpty()) break;
    // "*.*" stands for every file, also one without an extension. Unsorted:
    // the order the file system returns; names match without regard to case.
    const QString filter = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    list << dir.entryList({filter}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  }
  for (QString& name : list) name = NameWithoutExtension(name);
  return int(list.size());
}

}  // namespace vx
