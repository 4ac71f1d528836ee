#pragma once

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <functional>

#include "capture/CameraSettings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace vx {

// The settings dialog "Inställningar": a passive panel of controls that the
// capture dialog owns, fills, shows and reads. Its camera rows come from the
// camera settings' table (capture/CameraSettings.h), one box per setting.
// Every change takes effect at once through the capture dialog's callbacks;
// the dialog only records that something changed.
class TdlgCanonEosSdkSettings : public QDialog {
  Q_OBJECT
  friend class SettingsDialogProbe;  // tests/fixtures/SettingsDialogProbe.h

 public:
  // What the capture dialog does for the dialog's handlers.
  struct Actions {
    // A camera box changed; false: the camera refused the value.
    std::function<bool(const CameraSetting&)> setCameraValues;
    std::function<void(int)> doSetRotate;          // new clockwise angle
    std::function<void(int)> delayChanged;         // seconds
    std::function<void(int)> afterModeChanged;     // item index
    std::function<void(const QString&)> loadSkin;  // skin name, empty: none
    std::function<void(bool)> mirrorChanged;       // the mirror box, by click or in code
  };

  TdlgCanonEosSdkSettings();

  void SetActions(Actions actions) { actions_ = std::move(actions); }
  bool Changed() const { return changed_; }

  // --- A camera setting's box ---
  // Its choices; without any the box is disabled (enabled says whether it is offered).
  void SetChoices(const CameraSetting& setting, const QStringList& texts, bool enabled);
  void SelectChoice(const CameraSetting& setting, const QString& text);  // none: no selection
  void HoldInHint(const CameraSetting& setting, const QString& text);
  // The shown choice after the probe, else the value held in the hint.
  QString ShownValue(const CameraSetting& setting, bool probeDone) const;
  bool ChoiceOffered(const CameraSetting& setting) const;  // the box is enabled
  int ChoiceIndex(const CameraSetting& setting) const;     // -1: none selected

  // --- The other rows ---
  void SetImageMode(const QString& text);  // the shooting mode over the camera rows
  int AngleTag() const;
  void SetAngle(int clockwise);  // Tag and caption "N °"
  bool Mirror() const;
  void SetMirror(bool on);
  void AddSkins(const QStringList& names);  // after "(Ingenting)"
  // The choices in force: after-mode index, skin (empty or unknown: none), delay seconds.
  void ShowChoicesInForce(int afterMode, const QString& skin, int delaySeconds);

  // Places the controls for the font actually used and the boxes' items: the
  // design's sizes where they suffice, wider and taller where a text needs it.
  // Run when the items change and before showing (SettingsLayout.cpp).
  void FitToFont();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildCameraPanel(QWidget* container);
  void BuildLowerPanels(QWidget* container);
  void FormShow();
  QComboBox* Box(const CameraSetting& setting) const;

  void ComboBoxSizeChange(const CameraSetting& setting);
  void btRotLeftClick(QToolButton* sender);
  void ckMirrorClick();  // the live view reads the box at every frame
  void cbSkinChange();
  void cbDelayChange();
  void cbAfterModeChange();

  // The form's components, by their form names.
  QLabel* laImageMode = nullptr;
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

  // What FitToFont places, beside the form's components.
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
  QMap<QString, QComboBox*> boxes_;  // the camera boxes by their settings' keys
  Actions actions_;
  bool changed_ = false;
};

// The names, without extension, of the files in a folder that match masks
// (separated by ";"; empty: "*.*"), mask by mask in the order the file system
// gives them; folders, hidden and system files are skipped. A name matching
// two masks is listed twice. The capture dialog keeps one for its skins.
class FileNameList {
 public:
  // Fills the list anew from folder; returns the count.
  int ListFileNames(const QString& folder, const QString& masks);
  const QStringList& FileNames() const { return names_; }

 private:
  QStringList names_;
};

}  // namespace vx
