#pragma once

// The catalogue of the plug-in's bilingual texts. Each text the plug-in shows
// in one of two languages is one named entry: the English text, which is also
// the name the host's translation list (command 5) looks up, and the Swedish
// text shown without a translation. The texts are UTF-8 and exactly as shown,
// typos included; "%s" marks where a value is filled in.
//
// To add a text: add an X(name, English, Swedish) line to its group below and
// pass the entry to PickText (texts::kName), or its english() and swedish() to
// a window's own chooser.

#include <QString>
#include <cstddef>
#include <iterator>

namespace vx {

struct BilingualText {
  const char* en;
  const char* sv;
  QString english() const { return QString::fromUtf8(en); }
  QString swedish() const { return QString::fromUtf8(sv); }
};

// X(name, English, Swedish), grouped by where the texts appear.
// clang-format off
#define VX_BILINGUAL_TEXTS(X) \
  /* The export and its commands */ \
  X(kCaptureInProgress, \
    "A capture is already in progress.", \
    "En fotografering pågår redan.") \
  X(kUnexpectedError, \
    "An unexpected error occurred.", \
    "Ett oväntat fel inträffade.") \
  X(kSettingsNotSavedInRegistry, \
    "Could not save settings in registry.", \
    "Kunde inte spara inställningar i registret.") \
  X(kSettingsNotSaved, \
    "Could not save settings.", \
    "Kunde inte spara inställningar.") \
  X(kSettingsDialogNotCreated, \
    "The settings dialog could not be created", \
    "Inställningsdialogen kunde inte skapas") \
  X(kNoPrivateTemporaryFolder, \
    "No private temporary folder is available", \
    "Ingen privat tillfällig mapp finns tillgänglig") \
  /* Capture checks: the picture's path; its second %s is one of the problems */ \
  X(kPictureCannotBeStored, \
    "The picture cannot be stored as %s: %s", \
    "Bilden kan inte sparas som %s: %s") \
  X(kNameHoldsNul, \
    "the name holds a NUL character", \
    "namnet innehåller ett NUL-tecken") \
  X(kNameNotRepresentable, \
    "the name holds characters the file system cannot store", \
    "namnet innehåller tecken som filsystemet inte kan lagra") \
  X(kNameTooLong, \
    "the name is too long", \
    "namnet är för långt") \
  X(kPathIsFolder, \
    "the path is a folder", \
    "sökvägen är en mapp") \
  X(kPathNotRegularFile, \
    "the path is not a regular file", \
    "sökvägen är inte en vanlig fil") \
  X(kFolderMissing, \
    "the folder does not exist", \
    "mappen finns inte") \
  X(kFolderNotWritable, \
    "the folder cannot be written to", \
    "det går inte att skriva i mappen") \
  /* Capture checks: the command's keys, the unattended mode */ \
  X(kTimeoutNotPositive, \
    "Timeout must be a positive number of seconds: %s", \
    "Timeout måste vara ett positivt antal sekunder: %s") \
  X(kCaptureTimedOut, \
    "The capture timed out after %s seconds", \
    "Tagningen avbröts efter %s sekunder") \
  X(kAspectNotValid, \
    "Aspect must be W:H, two positive numbers at most ten times apart: %s", \
    "Aspect måste vara B:H, två positiva tal som skiljer sig högst tio gånger: %s") \
  X(kSettingsDialogNeedsAPerson, \
    "The settings dialog needs a person, and nobody is there (no display, or VXPLUGIN_UNATTENDED=1): give the settings with command 4, or show the dialog on a display", \
    "Inställningsdialogen behöver en person, och ingen finns där (ingen skärm, eller VXPLUGIN_UNATTENDED=1): ge inställningarna med kommando 4, eller visa dialogen på en skärm") \
  X(kAutoMustBeOne, \
    "Auto must be 1 to take the picture without a person: %s", \
    "Auto måste vara 1 för att ta bilden utan en person: %s") \
  X(kNobodyToTakeThePicture, \
    "Nobody is there to take the picture (no display, or VXPLUGIN_UNATTENDED=1): pass Auto=1 to take it on the first live-view frame, Timeout=SECONDS to wait that long, or show the dialog on a display", \
    "Ingen finns där för att ta bilden (ingen skärm, eller VXPLUGIN_UNATTENDED=1): ange Auto=1 för att ta den på första livebilden, Timeout=SEKUNDER för att vänta så länge, eller visa dialogen på en skärm") \
  /* Capture checks: the application object, the display; kDisplayCannotBeOpened's second %s is one of the three reasons */ \
  X(kNeedsAQApplication, \
    "The plug-in's windows need a QApplication, and the host made a QCoreApplication, which cannot show windows: make a QApplication, or none and the plug-in makes its own", \
    "Insticksprogrammets fönster behöver en QApplication, och värdprogrammet skapade en QCoreApplication, som inte kan visa fönster: skapa en QApplication, eller ingen så skapar insticksprogrammet en egen") \
  X(kCalledOnAnotherThread, \
    "Dll_ParamsW was called on a thread other than the one of the application object, where the plug-in's windows live: call it on that thread", \
    "Dll_ParamsW anropades i en annan tråd än programobjektets, där insticksprogrammets fönster finns: anropa den i den tråden") \
  X(kDisplayCannotBeOpened, \
    "The display %s cannot be opened: %s. Name a running X server in DISPLAY, or take the picture without windows: no DISPLAY, or VXPLUGIN_UNATTENDED=1", \
    "Skärmen %s kan inte öppnas: %s. Ange en X-server som kör i DISPLAY, eller ta bilden utan fönster: ingen DISPLAY, eller VXPLUGIN_UNATTENDED=1") \
  X(kNotADisplayName, \
    "it is not the name of a display", \
    "det är inte namnet på en skärm") \
  X(kNoSuchScreen, \
    "the X server has no such screen", \
    "X-servern har ingen sådan skärm") \
  X(kNoXServer, \
    "no X server answers there, or it refused the connection", \
    "ingen X-server svarar där, eller så vägrade den anslutningen") \
  /* The capture: connecting, live view, the picture */ \
  X(kConnectingToCamera, \
    "Connecting to EOS-camera...", \
    "Ansluter till Canon EOS SDK...") \
  X(kOpeningCamera, \
    "Opening %s...", \
    "Öppnar %s...") \
  X(kStartingRemoteConnection, \
    "Starting remote connection to %s...", \
    "Startar fjärrstyrning av %s...") \
  X(kNoEosCamera, \
    "No EOS-camera is connected to the computer", \
    "Hittar ingen EOS-kamera ansluten till datorn") \
  X(kConnectionFailed, \
    "Connection to camera failed: %s", \
    "Anslutning till kameran misslyckades: %s") \
  X(kNoRemoteMode, \
    "The connected camera does not support remote mode", \
    "Den anslutna kameran stödjer inte fjärrstyrning") \
  X(kCommunicationError, \
    "Camera communication error: %s", \
    "Kommunikationsfel: %s") \
  X(kErrorOpeningCamera, \
    "Error opening camera while taking picture", \
    "Misslyckades att öppna kameran när ta bild skulle utföras") \
  X(kRemoteProcessStopped, \
    "Remote process stopped: %s", \
    "Fjärrstyrning upphörde: %s") \
  X(kNotInRemoteMode, \
    "The camera is not in remote mode; the picture was not downloaded", \
    "Kameran är inte fjärrstyrd; bilden hämtades inte") \
  X(kPictureNotDownloaded, \
    "The picture could not be downloaded: %s", \
    "Bilden kunde inte hämtas: %s") \
  X(kCameraWarningEvent, \
    "Camera warning event", \
    "Kameravarning") \
  X(kCameraShutdownEvent, \
    "Camera shutdown event", \
    "Kameran stänger ner") \
  X(kLiveViewStopped, \
    "Live view stopped: the camera is disconnected", \
    "Livebilden upphörde: kameran är frånkopplad") \
  X(kNoFaceFound, \
    "No face found", \
    "Inget ansikte hittat") \
  X(kMoreThanOneFace, \
    "More than one face", \
    "Mer än ett ansikte") \
  /* The capture window's skin */ \
  X(kSkinControlMissing, \
    "Control missing.", \
    "Kontroll saknas.") \
  X(kSkinTakePicture, \
    "Take picture", \
    "Ta bild") \
  X(kSkinSettings, \
    "Settings", \
    "Inställningar") \
  X(kSkinCancel, \
    "Cancel", \
    "Avbryt") \
  /* Camera events, by the event's number (CameraEventText) */ \
  X(kEventBatteryLevelNormal, \
    "Battery level normal", \
    "Normal batterinivå") \
  X(kEventBatteryLevelWeak, \
    "Battery level weak", \
    "Låg batterinivå") \
  X(kEventBatteryLevelSafetyLow, \
    "Battery level safety low", \
    "Farligt låg batterinivå") \
  X(kEventBatteryLevelLB, \
    "Battery level LB", \
    "Batterinivå LB") \
  X(kEventDialChanged, \
    "Dial changed", \
    "Programval har ändrats") \
  X(kEventCFGateOpened, \
    "CF gate opened", \
    "CF luckan har öppnats") \
  X(kEventBatteryCoverOpened, \
    "Battery cover opened", \
    "Batteriluckan har öppnats") \
  X(kEventConnectionDisappeared, \
    "Camera connection disappeared", \
    "Kameraanslutningen har upphört") \
  X(kEventUnrecoverableError, \
    "Unrecoverable error", \
    "Fel") \
  X(kEventUnknownCommandReceived, \
    "Unknown command received", \
    "Okänt anrop") \
  X(kEventRemoteParameterChanged, \
    "Remote parameter changed", \
    "Fjärrparameter har ändrats") \
  X(kEventCaptureError, \
    "Capture error", \
    "Kamerainfångstfel") \
  X(kEventShutdownReasonNotKnown, \
    "Shutdown reason not known", \
    "Avstängning, okänd anledning")
// clang-format on

namespace texts {

#define VX_BILINGUAL_TEXT_ENTRY(name, english, swedish) \
  inline constexpr BilingualText name{english, swedish};
VX_BILINGUAL_TEXTS(VX_BILINGUAL_TEXT_ENTRY)
#undef VX_BILINGUAL_TEXT_ENTRY

// Every entry, in catalogue order.
#define VX_BILINGUAL_TEXT_ITEM(name, english, swedish) &name,
inline constexpr const BilingualText* kAll[] = {VX_BILINGUAL_TEXTS(VX_BILINGUAL_TEXT_ITEM)};
#undef VX_BILINGUAL_TEXT_ITEM

}  // namespace texts

// The text of a camera event by its number (EventEnumType); nullptr for the
// numbers without one.
inline const BilingualText* CameraEventText(size_t event) {
  static constexpr const BilingualText* kByNumber[] = {
      nullptr,
      &texts::kEventBatteryLevelNormal,
      &texts::kEventBatteryLevelWeak,
      &texts::kEventBatteryLevelSafetyLow,
      &texts::kEventBatteryLevelLB,
      &texts::kEventDialChanged,
      &texts::kEventCFGateOpened,
      &texts::kEventBatteryCoverOpened,
      &texts::kEventConnectionDisappeared,
      &texts::kEventUnrecoverableError,
      &texts::kEventUnknownCommandReceived,
      &texts::kEventRemoteParameterChanged,
      &texts::kEventCaptureError,
      &texts::kEventShutdownReasonNotKnown,
  };
  return event < std::size(kByNumber) ? kByNumber[event] : nullptr;
}

}  // namespace vx
