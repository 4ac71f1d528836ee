#include "camera/TEDSDK.h"

#include <algorithm>
#include <iterator>

#include "camera/EdsCodes.h"
#include "camera/SdkHelpers.h"
#include "camera/SdkRef.h"

namespace vx {

namespace {

BatteryType batteryFromLevel(EdsUInt32 level) {
  // Only the low byte counts, so 0xFFFFFFFF is taken as 0xFF, mains power. The levels are matched
  // exactly: 60, for example, falls through to unknown.
  switch (level & 0xFF) {
    case 0xFF:
      return {BatterySourceAC, BatteryStatusNormal};
    case 80:
      return {BatterySourceLitium, BatteryStatusNormal};
    case 49:
      return {BatterySourceLitium, BatteryStatusWeak};
    case 9:
      return {BatterySourceLitium, BatteryStatusSafetyLow};
    default:
      return {BatterySourceUnknown, BatteryStatusUnknown};
  }
}

}  // namespace

std::vector<SdkRef>& eosDeviceList() {
  static std::vector<SdkRef> list;
  return list;
}

namespace {

// The camera references of earlier enumerations: a connected component may
// still use one.
std::vector<SdkRef>& earlierDevices() {
  static std::vector<SdkRef> list;
  return list;
}

// Gives the camera references of both lists back to the SDK and empties them.
void releaseDeviceLists() {
  eosDeviceList().clear();
  earlierDevices().clear();
}

}  // namespace

TEDSDK::TEDSDK() = default;

// What the lists and the RAW file still hold is released, unless the SDK
// ended since and freed it.
TEDSDK::~TEDSDK() = default;

void TEDSDK::InitCommunications() {
  LoadEDSDK();
  EDSDKCheck(eds().EdsInitializeSDK(), QStringLiteral("EdsInitializeSDK"));
}

void TEDSDK::FinilizeCommunications() {
  releaseDeviceLists();
  TerminateEDSDK();
}

void TEDSDK::EnumerateCameras(QStringList& CameraList) {
  CameraList.clear();
  auto& devices = eosDeviceList();
  std::move(devices.begin(), devices.end(), std::back_inserter(earlierDevices()));
  devices.clear();
  SdkRef list;
  EDSDKCheck(eds().EdsGetCameraList(list.out()), QStringLiteral("EdsGetCameraList"));
  EdsInt32 count = 0;
  EDSDKCheck(eds().EdsGetChildCount(list.get(), &count), QStringLiteral("EdsGetChildCount"));
  for (EdsInt32 index = 0; index < count; ++index) {
    SdkRef camera;
    EDSDKCheck(eds().EdsGetChildAtIndex(list.get(), index, camera.out()),
               QStringLiteral("EdsGetChildAtIndex"));
    const EdsBaseRef device = camera.get();
    devices.push_back(std::move(camera));  // held before anything can fail
    CameraList.append(ansiText(deviceInfo(device).description));
  }
  list.releaseChecked(QStringLiteral("EdsRelease"));
}

ConnectInfoType TEDSDK::Connect(void* /*EventCallback*/, int ConnectToCamera,
                                int /*InstanceNumber*/) {
  LoadEDSDK();
  const auto& devices = eosDeviceList();
  if (ConnectToCamera < 0) {
    throw ECamException(
        QStringLiteral("Not valid value in parameter ConnectToCamera when calling Connect. "
                       "Value must be at least zero. Currently ConnectToCamera = ") +
        QString::number(ConnectToCamera));
  }
  if (devices.empty()) {
    throw ECamException(
        QStringLiteral("There seems to be no connected EOS cameras connected. Have you called the "
                       "EnumerateCameras function before calling Connect?"));
  }
  if (ConnectToCamera > static_cast<int>(devices.size()) - 1) {
    throw ECamException(
        QStringLiteral("Not valid value in parameter ConnectToCamera when calling Connect. "
                       "There are only %1 EOS cameras connected. Currently is parameter "
                       "ConnectToCamera = %2")
            .arg(devices.size())
            .arg(ConnectToCamera));
  }
  mCameraInfo.CameraModel = CamModNone;
  mCameraDevice = devices[static_cast<size_t>(ConnectToCamera)].get();
  const auto& t = eds();
  EDSDKCheck(t.EdsSetObjectEventHandler(mCameraDevice, kEdsObjectEventAll, mHandlers.object,
                                        mHandlers.context),
             QStringLiteral("EdsSetObjectEventHandler"));
  EDSDKCheck(t.EdsSetPropertyEventHandler(mCameraDevice, kEdsPropertyEventAll, mHandlers.property,
                                          mHandlers.context),
             QStringLiteral("EdsSetPropertyEventHandler"));
  EDSDKCheck(t.EdsSetCameraStateEventHandler(mCameraDevice, kEdsStateEventAll, mHandlers.state,
                                             mHandlers.context),
             QStringLiteral("EdsSetCameraStateEventHandler"));
  EDSDKCheck(t.EdsOpenSession(mCameraDevice), QStringLiteral("EdsOpenSession"));
  mCameraInfo.CameraModel = CamModEOS;
  mCameraInfo.CameraModelName = ansiText(deviceInfo(mCameraDevice).description);
  char owner[256] = {};
  EDSDKCheck(t.EdsGetPropertyData(mCameraDevice, kEdsPropOwnerName, 0, sizeof owner, owner),
             QStringLiteral("EdsGetPropertyData, kEdsPropID_OwnerName"));
  mCameraInfo.OwnerName = ansiText(owner);
  EdsUInt32 level = 0;
  EDSDKCheck(t.EdsGetPropertyData(mCameraDevice, kEdsPropBatteryLevel, 0, sizeof level, &level),
             QStringLiteral("EdsGetPropertyData, kEdsPropID_BatteryLevel"));
  mCameraInfo.Battery = batteryFromLevel(level);
  return mCameraInfo;
}

// The handlers stay registered; their context outlives this object. The
// camera's reference stays held (a shutdown-timer extension on the SDK's
// thread may still read it) until the SDK ends.
void TEDSDK::Disconnect() { eds().EdsCloseSession(mCameraDevice); }

void TEDSDK::SetTimeInCamera(const QDateTime& TimeToSet) {
  if (propertyType(mCameraDevice, kEdsPropDateTime) != kEdsDataTypeTime) {
    throw ECamException(QStringLiteral("SetTimeInCamera : Date/Time is of incorrect type"));
  }
  const QDate d = TimeToSet.date();
  const QTime t = TimeToSet.time();
  // The SDK's time record is seven 32-bit values from year down to milliseconds, 28 bytes in all.
  // The date and time are taken as TimeToSet shows them, without a time zone conversion.
  const EdsUInt32 record[7] = {
      EdsUInt32(d.year()),   EdsUInt32(d.month()),  EdsUInt32(d.day()),  EdsUInt32(t.hour()),
      EdsUInt32(t.minute()), EdsUInt32(t.second()), EdsUInt32(t.msec()),
  };
  EDSDKCheck(eds().EdsSetPropertyData(mCameraDevice, kEdsPropDateTime, 0, sizeof record, record),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_DateTime"));
}

QString TEDSDK::GetBodyID() {
  std::vector<char> buffer(2001, '\0');
  EDSDKCheck(eds().EdsGetPropertyData(mCameraDevice, kEdsPropBodyIDEx, 0, EdsUInt32(buffer.size()),
                                      buffer.data()),
             QStringLiteral("EdsGetPropertyData, kEdsPropID_BodyIDEx"));
  // An ID whose bytes are not valid text comes back as an empty string, not as an error.
  return ansiTextOrEmpty(buffer.data(), buffer.size());
}

QString TEDSDK::GetFirmwareVersion() {
  if (propertyType(mCameraDevice, kEdsPropFirmwareVersion) != kEdsDataTypeString) {
    throw ECamException(
        QStringLiteral("GetFirmwareVersion : Firmware version is of incorrect type"));
  }
  char buffer[256] = {};
  EDSDKCheck(
      eds().EdsGetPropertyData(mCameraDevice, kEdsPropFirmwareVersion, 0, sizeof buffer, buffer),
      QStringLiteral("EdsGetPropertyData, kEdsPropID_FirmwareVersion"));
  return ansiText(buffer);
}

void TEDSDK::SetOwnerName(const QString& NameOfOwner) {
  const QString tooLong = QStringLiteral("The owner name to set is too long");
  // The limits count the bytes the camera stores, not characters.
  const QByteArray name = encodeForSdk(NameOfOwner, QStringLiteral("The owner name to set"));
  // This test runs before the camera is asked for the property type, so a far too long name is
  // refused without an SDK call.
  if (NameOfOwner.size() > 254 || name.size() > 255) throw ECamException(tooLong);
  if (propertyType(mCameraDevice, kEdsPropOwnerName) != kEdsDataTypeString) {
    throw ECamException(QStringLiteral("SetOwnerName : Owner name is of incorrect type"));
  }
  // At most 31 bytes pass, which leaves room for the NUL in 32. Twenty characters of two bytes
  // each make 40 bytes and are refused.
  if (name.size() >= 32) throw ECamException(tooLong);
  // The extra byte sends the NUL that QByteArray keeps behind its data; an empty name is sent as
  // that single byte.
  EDSDKCheck(eds().EdsSetPropertyData(mCameraDevice, kEdsPropOwnerName, 0,
                                      EdsUInt32(name.size() + 1), name.constData()),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_OwnerName"));
}

void TEDSDK::FormatCameraCard() {
  EdsInt32 volumes = 0;
  EDSDKCheck(eds().EdsGetChildCount(mCameraDevice, &volumes), QStringLiteral("EdsGetChildCount"));
  if (volumes == 0) throw ECamException(QStringLiteral("FormatCameraCard : No volumes found"));
  SdkRef volume;
  // Only the first volume is formatted, even when the camera reports several.
  EDSDKCheck(eds().EdsGetChildAtIndex(mCameraDevice, 0, volume.out()),
             QStringLiteral("EdsGetChildAtIndex"));
  EDSDKCheck(eds().EdsFormatVolume(volume.get()), QStringLiteral("EdsFormatVolume"));
  // A failed release raises here although the card has already been formatted; if formatting
  // itself fails, the handle's destructor releases the volume.
  volume.releaseChecked(QStringLiteral("EdsRelease"));
}

// Runs on the SDK's thread while the main thread may connect again; the
// reference it reads stays held, so at worst a closed session refuses it.
void TEDSDK::ExtendShutdownTimer() {
  // The atomic is read once into a local, so the command uses one consistent reference even if
  // Connect stores another meanwhile.
  const EdsBaseRef camera = mCameraDevice.load();
  EDSDKCheck(eds().EdsSendCommand(camera, kEdsCommandExtendShutDownTimer, 0),
             QStringLiteral("EdsSendCommand"));
}

}  // namespace vx
