#include "dialogs/uCanonEosSdkSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "camera/CamException.h"
#include "dialogs/ToolIcons.h"
#include "util/lumutils.h"

namespace vx {
namespace {

QPointer<TdlgCanonEosSdkSettings> gSettings;

QStringList& FileList() {
  static QStringList list;
  return list;
}

// Placed by FitToFont, as every control below.
QFrame* FramedPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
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
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
  FitToFont();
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
  struct Row {
    const char* label;
    const char* labelName;
    const char* boxName;
    QComboBox** box;
  };
  const Row rows[] = {
      {"Storlek", "LabelSize", "ComboBoxSize", &ComboBoxSize},
      {"Kvalitet", "LabelQuality", "ComboBoxQuality", &ComboBoxQuality},
      {"Av", "LabelAv", "ComboBoxAv", &ComboBoxAv},
      {"Tv", "LabelTV", "ComboBoxTv", &ComboBoxTv},
      {"Vitbalans", "LabelWhiteBalance", "ComboBoxWhiteBalance", &ComboBoxWhiteBalance},
      {"ISO", "LabelISO", "ComboBoxISO", &ComboBoxISO},
      {"Mät-läge", "LabelMeteringMode", "ComboBoxMeteringMode", &ComboBoxMeteringMode},
      {"AF-läge", "LabelAFMode", "ComboBoxAFMode", &ComboBoxAFMode},
      {"Exponeringskomp.", "LabelExpComp", "ComboBoxExpComp", &ComboBoxExpComp},
      {"Färgprofil", "LabelColorspace", "ComboBoxColorSpace", &ComboBoxColorSpace},
  };
  for (const Row& row : rows) {
    QLabel* label = Caption(p, QString::fromLatin1(row.labelName), QString::fromUtf8(row.label));
    if (row.box == &ComboBoxAFMode) LabelAFMode = label;
    *row.box = ListBox(p, QString::fromLatin1(row.boxName));
    panels_.cameraLabels << label;
    panels_.cameraBoxes << *row.box;
    (*row.box)->setEnabled(false);
    QComboBox* box = *row.box;
    connect(box, &QComboBox::activated, this, [this, box] { ComboBoxSizeChange(box); });
  }
}

void TdlgCanonEosSdkSettings::BuildLowerPanels(QWidget* container) {
  QFrame* rot = panels_.rotation = FramedPanel(container);
  btRotLeft = new QToolButton(rot);
  btRotLeft->setObjectName(QStringLiteral("btRotLeft"));
  btRotLeft->setAutoRaise(true);
  btRotLeft->setIcon(ToolIcon(ToolIconKind::RotateLeft));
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

QList<QComboBox*> TdlgCanonEosSdkSettings::CameraCombos() const {
  return {ComboBoxQuality,      ComboBoxSize,       ComboBoxMeteringMode, ComboBoxAFMode,
          ComboBoxWhiteBalance, ComboBoxColorSpace, ComboBoxISO,          ComboBoxAv,
          ComboBoxTv,           ComboBoxExpComp};
}

int TdlgCanonEosSdkSettings::AngleTag() const { return laAng->property("Tag").toInt(); }

void TdlgCanonEosSdkSettings::SetAngle(int clockwise) {
  laAng->setProperty("Tag", clockwise);
  laAng->setText(QString::number(clockwise) + QStringLiteral(" °"));
}

void TdlgCanonEosSdkSettings::ComboBoxSizeChange(QComboBox* sender) {
  // A value the camera does not take goes to the application's exception
  // handler and marks nothing as changed; the dialog stays open.
  runGuarded([&] {
    if (actions_.setCameraValues && !actions_.setCameraValues(sender)) return;
    changed_ = true;
  });
}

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
    const QString name = cbSkin->currentIndex() == 0 ? QString() : cbSkin->currentText();
    if (actions_.loadSkin) actions_.loadSkin(name);
    // The new skin takes the current rotation.
    if (AngleTag() != 0 && actions_.doSetRotate) actions_.doSetRotate(AngleTag());
    changed_ = true;
  } catch (...) {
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

void TdlgCanonEosSdkSettings::FormShow() {
  changed_ = false;
  const int code = afModeCode_ ? afModeCode_(ComboBoxAFMode->currentText()) : 0;
  if (code == 4)
    ComboBoxAFMode->setEnabled(false);
  else if (ComboBoxAFMode->count() > 1)
    ComboBoxAFMode->setEnabled(true);
  LabelAFMode->setEnabled(ComboBoxAFMode->isEnabled());
}

void TdlgCanonEosSdkSettings::showEvent(QShowEvent* event) {
  FormShow();
  FitToFont();
  QDialog::showEvent(event);
}

void TdlgCanonEosSdkSettings::keyPressEvent(QKeyEvent* event) {
  // Escape is not bound to "Avbryt".
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

TdlgCanonEosSdkSettings* dlgCanonEosSdkSettings() { return gSettings.data(); }

bool CreateSettingsDialog() {
  if (gSettings) return true;
  try {
    gSettings = new TdlgCanonEosSdkSettings();
    return true;
  } catch (...) {
    return false;
  }
}

bool FreeSettingsDialog() {
  if (!gSettings) return true;
  try {
    delete gSettings.data();
    gSettings = nullptr;
    return true;
  } catch (...) {
    return false;
  }
}

int ListFileNames(const QString& folder, const QString& masks) {
  QStringList& list = FileList();
  list.clear();
  if (folder.isEmpty()) return 0;
  QString rest = masks.isEmpty() ? QStringLiteral("*.*") : masks;
  if (!rest.endsWith(u';')) rest += u';';
  const QDir dir(folder);
  for (const QString& mask : rest.split(u';')) {
    if (mask.isEmpty()) break;
    // "*.*" stands for every file, also one without an extension. Unsorted:
    // the order the file system returns; names match without regard to case.
    const QString filter = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    list << dir.entryList({filter}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  }
  for (QString& name : list) name = NameWithoutExtension(name);
  return int(list.size());
}

const QStringList& FileNames() { return FileList(); }

}  // namespace vx
