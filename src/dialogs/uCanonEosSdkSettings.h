#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace vx {

// The settings dialog "Inställningar": a passive panel of controls that the
// capture dialog fills, shows and reads. Every change takes effect at once
// through the capture dialog's callbacks; the dialog only records that
// something changed.
class TdlgCanonEosSdkSettings : public QDialog {
  Q_OBJECT
 public:
  // What the capture dialog does for the dialog's handlers.
  struct Actions {
    std::function<bool(QComboBox*)> setCameraValues;  // a camera combo changed; false: refused
    std::function<void(int)> doSetRotate;             // new clockwise angle
    std::function<void(int)> delayChanged;            // seconds
    std::function<void(int)> afterModeChanged;        // item index
    std::function<void(const QString&)> loadSkin;     // skin name, empty: none
    std::function<void(bool)> mirrorChanged;          // the mirror box, by click or in code
  };

  TdlgCanonEosSdkSettings();

  void SetActions(Actions actions) { actions_ = std::move(actions); }
  bool Changed() const { return changed_; }
  void SetAfModeLookup(std::function<int(const QString&)> lookup) {
    afModeCode_ = std::move(lookup);
  }

  // The ten camera combos, in build order.
  QList<QComboBox*> CameraCombos() const;

  QLabel* laImageMode = nullptr;
  QComboBox* ComboBoxSize = nullptr;
  QComboBox* ComboBoxQuality = nullptr;
  QComboBox* ComboBoxAv = nullptr;
  QComboBox* ComboBoxTv = nullptr;
  QComboBox* ComboBoxWhiteBalance = nullptr;
  QComboBox* ComboBoxISO = nullptr;
  QComboBox* ComboBoxMeteringMode = nullptr;
  QComboBox* ComboBoxAFMode = nullptr;
  QComboBox* ComboBoxExpComp = nullptr;
  QComboBox* ComboBoxColorSpace = nullptr;
  QLabel* LabelAFMode = nullptr;
  QToolButton* btRotLeft = nullptr;
  QToolButton* btRotRight = nullptr;
  QLabel* laAng = nullptr;  // Tag (property "Tag") = the clockwise angle
  QCheckBox* ckMirror = nullptr;
  QComboBox* cbSkin = nullptr;
  QComboBox* cbDelay = nullptr;
  QComboBox* cbAfterMode = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // Places the controls for the font actually used and the boxes' items: the
  // design's sizes where they suffice, wider and taller where a text needs it.
  // Run when the items change and before showing (SettingsLayout.cpp).
  void FitToFont();

  int AngleTag() const;
  void SetAngle(int clockwise);  // Tag and caption "N °"

  void ComboBoxSizeChange(QComboBox* sender);
  void btRotLeftClick(QToolButton* sender);
  void ckMirrorClick();  // the live view reads the box at every frame
  void cbSkinChange();
  void cbDelayChange();
  void cbAfterModeChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildCameraPanel(QWidget* container);
  void BuildLowerPanels(QWidget* container);
  void FormShow();

  // What FitToFont places, beside the public controls.
  struct Panels {
    QWidget* container = nullptr;
    QFrame* mode = nullptr;
    QFrame* camera = nullptr;
    QFrame* rotation = nullptr;
    QFrame* skin = nullptr;
    // The camera rows, left then right in each row, top to bottom.
    QList<QLabel*> cameraLabels;
    QList<QComboBox*> cameraBoxes;
    QLabel* skinLabel = nullptr;
    QLabel* delayLabel = nullptr;
  };
  Panels panels_;
  Actions actions_;
  bool changed_ = false;
  // Looks up the AF mode code of a display text (0 when unknown).
  std::function<int(const QString&)> afModeCode_;
};

// The one instance (or nullptr) and its create/free routines.
TdlgCanonEosSdkSettings* dlgCanonEosSdkSettings();
bool CreateSettingsDialog();
bool FreeSettingsDialog();

// Fills the unit's file list with the names, without extension, of the files
// in folder that match masks (separated by ";"; empty: "*.*"), mask by mask in
// the order the file system gives them; folders, hidden and system files are
// skipped. A name matching two masks is listed twice. Returns the count.
int ListFileNames(const QString& folder, const QString& masks);
// The file list of the last ListFileNames.
const QStringList& FileNames();

}  // namespace vx
