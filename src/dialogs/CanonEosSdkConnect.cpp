// The capture dialog's connection operations and camera event handlers.
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/SettingRows.h"
#include "dialogs/TextFormat.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "util/lumutils.h"

namespace vx {
namespace {

struct EventText {
  const char* english;
  const char* swedish;
};

// Indexed by EventEnumType; EventNotUsed and values beyond the table add nothing.
constexpr EventText kEventTexts[] = {
    {"", ""},
    {"Battery level normal", "Normal batterinivå"},
    {"Battery level weak", "Låg batterinivå"},
    {"Battery level safety low", "Farligt låg batterinivå"},
    {"Battery level LB", "Batterinivå LB"},
    {"Dial changed", "Programval har ändrats"},
    {"CF gate opened", "CF luckan har öppnats"},
    {"Battery cover opened", "Batteriluckan har öppnats"},
    {"Camera connection disappeared", "Kameraanslutningen har upphört"},
    {"Unrecoverable error", "Fel"},
    {"Unknown command received", "Okänt anrop"},
    {"Remote parameter changed", "Fjärrparameter har ändrats"},
    {"Capture error", "Kamerainfångstfel"},
    {"Shutdown reason not known", "Avstängning, okänd anledning"},
};

}  // namespace

void TdlgCanonEosSDK::UpdateButtons() {
  btRel->setEnabled(FCameraReleaseActive);
  btSettings->setEnabled(FCameraReleaseActive && state_.canSettings);
  btFocusFar->setEnabled(FCameraReleaseActive && state_.canFocus);
  btFocusNear->setEnabled(btFocusFar->isEnabled());
  bool afModeAllows = false;
  if (TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings()) {
    const QComboBox* combo = settings->ComboBoxAFMode;
    if (!combo->isEnabled()) {
      afModeAllows = true;
    } else {
      const int code = LookupAFModeCode(GetComboValue(settings->ComboBoxAFMode));
      afModeAllows = code >= 1 && code <= 3;
    }
  }
  btAF->setEnabled(FCameraReleaseActive && FCanAF && btFocusFar->isEnabled() && afModeAllows);
}

bool TdlgCanonEosSDK::ConnectToCamera() {
  state_.lastError.clear();
  LogLabel(QStringLiteral("ConnectToCamera: "));
  if (FCameraConnected) return true;
  try {
    const CameraConnectedType& cameras = CamRemote->OpenCameraEnumeration();
    FCameraEnumerated = true;
    if (cameras.EOSCameras.isEmpty()) {
      state_.lastError = PickText(QStringLiteral("No EOS-camera is connected to the computer"),
                                  QStringLiteral("Hittar ingen EOS-kamera ansluten till datorn"));
      return false;
    }
    FCameraInfo = CamRemote->Connect(CamModEOS, 0);
    Log(QStringLiteral("Camera is connected"));
    FCameraConnected = true;
    return true;
  } catch (...) {
    state_.lastError =
        FillFormat(PickText(QStringLiteral("Connection to camera failed: %s"),
                            QStringLiteral("Anslutning till kameran misslyckades: %s")),
                   CurrentExceptionText());
    Log(QStringLiteral("Connection to camera failed"));
    FCameraConnected = false;
    return false;
  }
}

bool TdlgCanonEosSDK::OpenCamera(bool Probe) {
  state_.lastError.clear();
  if (!FCameraConnected && !ConnectToCamera()) return false;
  LogLabel(QStringLiteral("OpenCamera: "));
  if (!CamRemote->RemoteSupported()) {
    state_.lastError = PickText(QStringLiteral("The connected camera does not support remote mode"),
                                QStringLiteral("Den anslutna kameran stödjer inte fjärrstyrning"));
    return false;
  }
  Log(QStringLiteral("Starts remote process and probes remote parameters"));
  FCameraCapability =
      CamRemote->RemoteStart(FCameraReleaseMode, ReleaseDataKindTakeOnlyPicture, Probe, QString());
  FCameraActive = true;
  FCameraReleaseActive = true;
  if (FCameraCapability.DoSupportShootingPara) {
    state_.viewfinderSupported = FCameraCapability.DoSupportViewfinder;
    LogLabel(QStringLiteral("GetCameraSettings: "));
    GetCameraValues();
    UpdateComboValues(nullptr);
    if (Probe) FCameraProbeDone = true;
    LogLabel(QStringLiteral("GetCameraSettings done: "));
  }
  Log(QStringLiteral("Remote process is opened"));
  return FCameraActive;
}

bool TdlgCanonEosSDK::SwitchViewfinder(bool On) {
  state_.lastError.clear();
  if (!FCameraActive) {
    bool opened = false;
    try {
      opened = OpenCamera(false);
    } catch (...) {
      // Remote mode could not be opened: a failure like any other here.
      state_.lastError = CurrentExceptionText();
    }
    if (!opened) {
      ShowDebugBox(QStringLiteral("fel"));
      return false;
    }
  }
  try {
    if (On) {
      CamRemote->RemoteStartViewfinder(true);
      FCameraVF = true;
    } else {
      CamRemote->RemoteStopViewfinder();
      FCameraVF = false;
    }
  } catch (...) {
    state_.lastError = CurrentExceptionText();
    return false;
  }
  return true;
}

bool TdlgCanonEosSDK::CloseCamera() {
  state_.lastError.clear();
  if (FCameraVF && !SwitchViewfinder(false)) return false;
  LogLabel(QStringLiteral("CloseCamera: "));
  if (FCameraReleaseActive) {
    CamRemote->RemoteEnd();
    FCameraActive = false;
    FCameraReleaseActive = false;
  }
  Log(QStringLiteral("Remote process stopped"));
  return true;
}

void TdlgCanonEosSDK::DisconnectFromCamera() {
  state_.lastError.clear();
  try {
    if (FCameraActive && !CloseCamera()) return;
  } catch (...) {
    state_.lastError = CurrentExceptionText();
    return;
  }
  LogLabel(QStringLiteral("DisconnectFromCamera: "));
  if (!FCameraConnected) {
    Log(QStringLiteral("Camera already disconnected"));
    return;
  }
  FCameraConnected = false;
  try {
    CamRemote->Disconnect();
    CamRemote->CloseCameraEnumeration();
    FCameraEnumerated = false;
    Log(QStringLiteral("Camera is disconnected"));
  } catch (...) {
    const QString message = CurrentExceptionText();
    state_.lastError = FillFormat(PickText(QStringLiteral("Camera communication error: %s"),
                                           QStringLiteral("Kommunikationsfel: %s")),
                                  message);
    Log(QStringLiteral("Camera communication error ") + message);
  }
}

void TdlgCanonEosSDK::CamRemoteEvent(const EventCallbackType& Event) {
  if (Event.Severity == EventSeverityInfo) return;
  LogLabel(QStringLiteral("CamRemoteEvent: "));
  QString text;
  if (Event.Severity == EventSeverityWarning)
    text = PickText(QStringLiteral("Camera warning event"), QStringLiteral("Kameravarning"));
  else if (Event.Severity == EventSeverityClosing)
    text = PickText(QStringLiteral("Camera shutdown event"), QStringLiteral("Kameran stänger ner"));
  QString eventText;
  const size_t index = Event.Event;
  if (index > 0 && index < std::size(kEventTexts))
    eventText = PickText(QString::fromUtf8(kEventTexts[index].english),
                         QString::fromUtf8(kEventTexts[index].swedish));
  const QString caption = QStringLiteral("Camera event-") + eventText;
  if (FMessageThread) FMessageThread->AddMessage({caption, text, 48, false});
  Log(QStringLiteral("CamRemoteEvent: ") + text + QLatin1Char(' ') + LogTime());
  if (Event.Severity == EventSeverityClosing) {
    // The camera is shutting down or gone: nothing more can be taken.
    state_.lastError = eventText.isEmpty() ? text : text + QStringLiteral(": ") + eventText;
    EndAfterError();
  }
}

void TdlgCanonEosSDK::CamRemoteRemoteEvent(RemoteEventCallbackType Event,
                                           AdditionNotifyRemoteEventType& EventData) {
  LogLabel(QStringLiteral("CamRemoteRemoteEvent: "));
  switch (Event) {
    case RemoteEventCallbackReleaseComplete:
      Log(QStringLiteral("RemoteEventCallbackReleaseComplete"));
      Log(QStringLiteral("ReleaseDataKindTakeOnlyPicture"));
      break;
    case RemoteEventCallbackChangedByUI:
      Log(QStringLiteral("RemoteEventCallbackChangedByUI"));
      break;
    case RemoteEventCallbackCamReleaseOn:
      Log(QStringLiteral("RemoteEventCallbackCamReleaseOn"));
      break;
    case RemoteEventCallbackReleaseImageReady:
      Log(QStringLiteral("RemoteEventCallbackReleaseImageReady"));
      if (EventData.TypeOfPicture == TypeOfPictureThumbnail) ++FThumbnailsToReceive;
      if (EventData.TypeOfPicture == TypeOfPicturePicture) {
        ++FPicturesToReceive;
        QCoreApplication::processEvents();
        DownloadPicture();
      }
      Log(QStringLiteral("FThumbnailsToReceive :") + QString::number(FThumbnailsToReceive));
      Log(QStringLiteral("FPicturesToReceive :") + QString::number(FPicturesToReceive));
      break;
    default:
      break;
  }
}

}  // namespace vx
