/*
 * Holds passive data: the records have no behaviour beyond the memberwise equality of the two
 * event records. A record created without values describes "nothing known yet", since its fields
 * start at zero, false, empty or the enumeration's first value. The live-view records build on
 * each other, from point and size to rectangle to the metadata of a whole frame. Enumerators have
 * no explicit numbers, so their order fixes their values, and inserting one in the middle
 * renumbers those after it.
 */
#pragma once

// Plain records and enumerations that carry camera data between the camera
// layer and its users. Every enumeration is byte-sized; the setting values of
// the value tables live in CameraValues.h.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace vx {

// --- Session -------------------------------------------------------------

enum CamModType : quint8 { CamModNone, CamModPowerShot, CamModEOS };

// Value 0 is the unknown source, which is what a fresh BatteryType holds.
enum BatterySourceType : quint8 {
  BatterySourceUnknown,
  BatterySourceAC,
  BatterySourceLitium,
  BatterySourceNiMH,
  BatterySourceNiCD,
  BatterySourceAlMN,
};

// Kept apart from the source, so either one can be unknown while the other is known.
enum BatteryStatusType : quint8 {
  BatteryStatusUnknown,
  BatteryStatusNormal,
  BatteryStatusWeak,
  BatteryStatusSafetyLow,
};

enum FileTransferType : quint8 {
  FileTransferNotUsed,
  FileTransferFromCameraMemory,
  FileTransferFromCameraCard,
};

struct BatteryType {
  BatterySourceType BatterySource = BatterySourceUnknown;
  BatteryStatusType BatteryStatus = BatteryStatusUnknown;
};

// The defaults stand for no camera: CamModNone, empty names and an unknown battery.
struct ConnectInfoType {
  CamModType CameraModel = CamModNone;
  QString CameraModelName;
  QString OwnerName;
  BatteryType Battery;
};

// --- Remote capture --------------------------------------------------------

enum ReleaseModeType : quint8 {
  // Value 0 is a real mode here, so a zeroed variable means PC only, not "unset".
  ReleaseModeOnlyToPC,
  ReleaseModeBothPCAndCamera,
  ReleaseModeOnlyToCamera,
};

enum ReleaseDataKindType : quint8 {
  // Here too, 0 is a real choice: thumbnail only.
  ReleaseDataKindTakeOnlyThumbnail,
  ReleaseDataKindTakeOnlyPicture,
  ReleaseDataKingTakeBothThumbAndPic,
};

enum PictureTypeType : quint8 { PictureTypeThumbnail, PictureTypeFull };

// TCamRemote::RemoteGetZoomPos returns this with all three positions at 0.
struct RemoteZoomCapabilityType {
  int CurrentZoomPos = 0;
  int MaxOpticalZoomPos = 0;
  int MaxZoomPos = 0;
};

// --- Live view -------------------------------------------------------------

enum RemoteViewFinderOutputType : quint8 {
  RemoteViewFinderOutputLCD,
  RemoteViewFinderOutputVideo,
  RemoteViewFinderOutputOff,
};

struct TPoint {
  int X = 0;
  int Y = 0;
};

// A size without a position; it also carries the extent of the live-view coordinate system.
struct TPicRect {
  int Width = 0;
  int Height = 0;
};

// Filled from four consecutive words: x and y into Point, width and height into Rect.
struct ZoomRectType {
  TPoint Point;
  TPicRect Rect;
};

using HistogramType = std::array<quint32, 1024>;

// Describes one live-view frame. The component keeps a single instance and refills it per frame.
// The histogram alone takes 4096 bytes, so pass the record by reference where possible.
struct ViewfinderPositionType {
  bool Valid = false;
  TPoint ZoomPosition;
  ZoomRectType ZoomRect;
  TPoint ImagePosition;
  TPicRect CoordSystem;
  // The SDK writes straight into an array of this type, so its element type and length must stay
  // in step with that property.
  HistogramType Histogram{};
};

// Position and size in one flat record, where ZoomRectType nests them.
struct AFFrameRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// All flags start false, so an entry that was not filled in reads as unused.
struct AFFrameType {
  bool Used = false;
  bool Selected = false;
  bool JustFocus = false;
  AFFrameRect Rect;
};

// Loop to the smaller of NrOfFrames and 128: if the camera reports 200, only entries 0 to 127 can
// be read.
struct AFFocusInfoType {
  TPicRect PictureSize;
  int NrOfFrames = 0;  // as the camera reports it; only the first 128 exist
  std::array<AFFrameType, 128> Frames{};
};

// --- Component notifications -------------------------------------------------

enum EventSeverityType : quint8 {
  EventSeverityNotUsed,
  EventSeverityInfo,
  EventSeverityWarning,
  EventSeverityClosing,
};

// EventNotUsed is 0, so a default EventCallbackType carries no event.
enum EventEnumType : quint8 {
  EventNotUsed,
  EventBatteryLevelNormal,
  EventBatteryLevelWeak,
  EventBatteryLevelSafetyLow,
  EventBatteryLevelLB,
  EventDialChanged,
  EventCFGateOpened,
  EventBatteryCoverOpened,
  EventConnectionDisappeared,
  EventUnrecoverableError,
  EventUnkonwnCommandReceived,
  EventRemoteParameterChanged,
  EventRemoteCaptureError,
  EventRemoteShutdownReasonNotKnown,
  EventRemoteNewSupportedParameters,
};

enum RemoteEventCallbackType : quint8 {
  RemoteEventCallbackNotUsed,
  RemoteEventCallbackReleaseStart,
  RemoteEventCallbackReleaseComplete,
  RemoteEventCallbackResetHWError,
  RemoteEventCallbackChangedByUI,
  RemoteEventCallbackCamReleaseOn,
  RemoteEventCallbackViewfinderOn,
  RemoteEventCallbackViewfinderOff,
  RemoteEventCallbackReleaseImageReady,
  RemoteEventCallbackReleaseMovieReady,
  RemoteEventCallbackReleaseImageFromCFCardReady,
};

enum NotifyRemoteEventValidType : quint8 {
  NoNotifyRemoteEventValid,
  NotifyRemoteEventValid1,
  NotifyRemoteEventValid2,
};

enum TypeOfPictureType : quint8 {
  TypeOfPictureNo,
  TypeOfPictureThumbnail,
  TypeOfPicturePicture,
};

// Two events are equal only when severity and event both match; the same event with another
// severity differs.
struct EventCallbackType {
  EventSeverityType Severity = EventSeverityNotUsed;
  EventEnumType Event = EventNotUsed;
  friend bool operator==(const EventCallbackType&, const EventCallbackType&) = default;
};

// Equality covers the count too, so records that differ only in NumOfEvents are not equal.
struct AdditionNotifyRemoteEventType {
  NotifyRemoteEventValidType EventValid = NoNotifyRemoteEventValid;
  TypeOfPictureType TypeOfPicture = TypeOfPictureNo;
  int NumOfEvents = 0;
  friend bool operator==(const AdditionNotifyRemoteEventType&,
                         const AdditionNotifyRemoteEventType&) = default;
};

struct CameraConnectedType {
  QStringList PowerShotCameras;  // stays empty
  QStringList EOSCameras;
};

// --- Card browsing and RAW development -------------------------------------

struct ImageDataType {
  QString NameOfImage;                  // the file name on the card
  bool RAWJpegExists = false;           // always false
  // Test for a value before use: no thumbnail is a different state from an empty byte array.
  std::optional<QByteArray> Thumbnail;  // the thumbnail's JPEG data, or none
};

using ImageListType = std::vector<ImageDataType>;

// Value 0 is TIFF, a real format, so there is no "unset" value.
enum FileFormatType : quint8 {
  FileFormatTIFF,
  FileFormatThumbnail,
  FileFormatJPEGInRaw,
  FileFormatJPEG,
};

enum BitsPerPixelType : quint8 { BitsPerPixel24Bits, BitsPerPixel48Bits };

// --- Message thread ----------------------------------------------------------

struct MessageQueueElementType {
  QString Caption;
  QString MessageText;
  int Style = 0;          // message-box style flags (48: warning icon, OK)
  bool Critical = false;  // carried by callers; not used
};

}  // namespace vx
