// The capture dialog's opening of the camera for a capture and its camera
// event handlers.
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/SettingRows.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "dialogs/uDStat.h"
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
  btRel->setEnabled(camera_->Flags().releaseActive);
  btSettings->setEnabled(camera_->Flags().releaseActive && state_.canSettings);
  btFocusFar->setEnabled(camera_->Flags().releaseActive && state_.canFocus);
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
  btAF->setEnabled(camera_->Flags().releaseActive && FCanAF && btFocusFar->isEnabled() &&
                   afModeAllows);
}

bool TdlgCanonEosSDK::OpenForCapture(const std::function<QString()>& cameraSettings) {
  const auto closeStatus = qScopeGuard([] { CloseStatus(); });
  if (!camera_->Flags().connected) {
    ShowStatus(PickText(QStringLiteral("Connecting to EOS-camera..."),
                        QStringLiteral("Ansluter till Canon EOS SDK...")),
               false);
    if (!camera_->Connect()) return false;
  }
  if (!camera_->Flags().active && !OpenRemoteForCapture()) return false;
  if (const QString settings = cameraSettings(); !settings.isEmpty()) {
    try {
      ApplySettingsString(settings);
    } catch (...) {
      // Settings the camera does not take leave it as it is.
    }
  }
  if (state_.viewfinderSupported && !camera_->Flags().liveView) {
    SetStatusFormat(PickText(QStringLiteral("Opening %s..."), QStringLiteral("Öppnar %s...")),
                    {camera_->Info().CameraModelName}, true);
    if (!camera_->SwitchLiveView(true)) return false;
  }
  FCanAF = StopAutoFocus(true);
  return true;
}

bool TdlgCanonEosSDK::OpenRemoteForCapture() {
  SetStatusFormat(PickText(QStringLiteral("Starting remote connection to %s..."),
                           QStringLiteral("Startar fjärrstyrning av %s...")),
                  {camera_->Info().CameraModelName}, true);
  try {
    return camera_->OpenRemote(false);
  } catch (...) {
    // Remote mode raised: a failed step like the others (-1 with its message).
    state_.lastError = CurrentExceptionText();
    return false;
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
  camera_->QueueMessage({caption, text, 48, false});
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
