// Live view of the session: switching it on and off and the operations that
// act on a running live view.

#include <algorithm>
#include <cstring>

#include "camera/EosSession.h"
#include "camera/SdkHelpers.h"
#include "platform/Clock.h"

namespace vx {

namespace {

// These constants carry the same values as their kEds counterparts in EdsCodes.h, and both sets
// have to stay equal.
constexpr EdsUInt32 kPropFocusInfo = 0x104;
constexpr EdsUInt32 kPropEvfOutputDevice = 0x500;
constexpr EdsUInt32 kPropEvfMode = 0x501;
constexpr EdsUInt32 kPropEvfDepthOfFieldPreview = 0x504;
constexpr EdsUInt32 kPropEvfZoom = 0x507;
constexpr EdsUInt32 kPropEvfZoomPosition = 0x508;
constexpr EdsUInt32 kPropEvfAFMode = 0x50E;
constexpr EdsUInt32 kCommandEvfAutoFocus = 0x102;
constexpr EdsUInt32 kCommandDriveLens = 0x103;
constexpr EdsUInt32 kCommandClickWhiteBalance = 0x104;
constexpr EdsUInt32 kOutputLcd = 1;
constexpr EdsUInt32 kOutputComputer = 2;
// Room for a 20-byte header and 128 records of 32 bytes: 20 + 4096 = 4116, which leaves 4 bytes at
// the end.
constexpr int kFocusInfoSize = 4120;
constexpr int kFocusPoints = 128;

// Copies the bytes because a char buffer must not be read through a qint32 pointer. The caller
// keeps offset + 4 within the buffer.
qint32 wordAt(const std::vector<char>& bytes, size_t offset) {
  qint32 value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

void TEDSDK::RemoteStartViewfinder() {
  EDSDKCheck(writeProperty(mCameraDevice, kPropEvfMode, 1),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_Mode"));
  // Returns the result code instead of raising, so that a refusal can be retried.
  const auto output = [&] { return writeProperty(mCameraDevice, kPropEvfOutputDevice, 2); };
  if (output() != EDS_ERR_OK) {
    bool done = false;
    // Up to five retries, each after a one-second wait, end at the first success.
    for (int i = 0; i < 5 && !done; ++i) {
      clock().sleepMs(1000);
      done = output() == EDS_ERR_OK;
    }
    if (!done) {
      // One last attempt after the retries; only its own result decides whether an exception is
      // raised.
      EDSDKCheck(output(), QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_OutputDevice"));
    }
  }
  // Reached only once the output was accepted. The result is ignored, so a refusal here does not
  // fail the start.
  eds().EdsSendStatusCommand(mCameraDevice, 1, 0);
}

// Undoes the start in reverse order, output first. Result codes are dropped, so a refused first
// write does not hold back the second.
void TEDSDK::RemoteStopViewfinder() {
  writeProperty(mCameraDevice, kPropEvfOutputDevice, 0);
  writeProperty(mCameraDevice, kPropEvfMode, 0);
}

void TEDSDK::RemoteSetViewfinderOutput(RemoteViewFinderOutputType ViewfinderOutput) {
  const QString setName = QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_OutputDevice");
  switch (ViewfinderOutput) {
    case RemoteViewFinderOutputLCD: {
      EdsUInt32 output = 0;
      EDSDKCheck(readProperty(mCameraDevice, kPropEvfOutputDevice, output),
                 QStringLiteral("EdsGetPropertyData, kEdsPropID_Evf_OutputDevice"));
      // The test makes the addition act like setting a bit: 2 becomes 3, while 3 is left alone
      // instead of turning into 4.
      if ((output & kOutputLcd) == 0) {
        EDSDKCheck(writeProperty(mCameraDevice, kPropEvfOutputDevice, output + kOutputLcd),
                   setName);
      }
      break;
    }
    case RemoteViewFinderOutputOff:
      // Writes the computer bit alone, which clears the LCD bit but keeps live view running to the
      // computer.
      EDSDKCheck(writeProperty(mCameraDevice, kPropEvfOutputDevice, kOutputComputer), setName);
      break;
    case RemoteViewFinderOutputVideo:
      break;
  }
}

void TEDSDK::RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensType DriveLens) {
  const auto code = static_cast<EdsInt32>(EncodeViewFinderDriveLens(DriveLens));
  EDSDKCheck(eds().EdsSendCommand(mCameraDevice, kCommandDriveLens, code),
             QStringLiteral("EdsSendCommand"));
}

void TEDSDK::RemoteSetViewfinderWhitebalance(int XCoord, int YCoord) {
  // X = 3 and Y = 5 give 3 * 65536 + 5 = 196613. Y has to lie in 0 to 65535, or it changes the X
  // half. Unsigned arithmetic avoids signed overflow for a large X.
  const auto point = static_cast<EdsInt32>(static_cast<quint32>(XCoord) * 65536u +
                                           static_cast<quint32>(YCoord));
  EDSDKCheck(eds().EdsSendCommand(mCameraDevice, kCommandClickWhiteBalance, point),
             QStringLiteral("EdsSendCommand"));
}

void TEDSDK::RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeType AFMode) {
  EDSDKCheck(writeProperty(mCameraDevice, kPropEvfAFMode, EncodeViewFinderAFMode(AFMode)),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_AFMode"));
}

RemoteViewFinderAFModeType TEDSDK::RemoteGetViewfinderAutofocusMode() {
  EdsUInt32 code = 0;
  // A failed read is reported as NotUsed and raises nothing.
  if (readProperty(mCameraDevice, kPropEvfAFMode, code) != EDS_ERR_OK) {
    return RemoteViewFinderAFModeNotUsed;
  }
  return DecodeViewFinderAFMode(code);
}

AFFocusInfoType TEDSDK::RemoteGetViewfinderAutofocusInfo() {
  std::vector<char> bytes(kFocusInfoSize, '\0');
  const EdsError read =
      eds().EdsGetPropertyData(mCameraDevice, kPropFocusInfo, 0, kFocusInfoSize, bytes.data());
  AFFocusInfoType info;
  // On failure the caller gets the default-constructed info, with no frame filled in here.
  if (read != EDS_ERR_OK) return info;
  info.PictureSize = {wordAt(bytes, 8), wordAt(bytes, 12)};
  info.NrOfFrames = wordAt(bytes, 16);
  // The count comes from the camera, so it is limited before it drives the loop; NrOfFrames itself
  // keeps the reported number.
  const int frames = std::clamp(info.NrOfFrames, 0, kFocusPoints);
  for (int i = 0; i < frames; ++i) {
    // Record 2 starts at 20 + 2 * 32 = 84. The last possible record starts at 4084, and its final
    // word read ends at 4112, inside the buffer.
    const size_t at = 20 + static_cast<size_t>(i) * 32;
    AFFrameType& frame = info.Frames[static_cast<size_t>(i)];
    frame.Used = true;
    frame.Selected = wordAt(bytes, at + 4) != 0;
    // Only the lowest bit counts here, so 3 gives true and 2 gives false, whereas Selected accepts
    // any nonzero word.
    frame.JustFocus = (wordAt(bytes, at + 8) & 1) != 0;
    frame.Rect = {wordAt(bytes, at + 12), wordAt(bytes, at + 16), wordAt(bytes, at + 20),
                  wordAt(bytes, at + 24)};
  }
  return info;
}

void TEDSDK::RemoteSetViewfinderZoom(RemoteViewFinderZoomType Zoom) {
  EDSDKCheck(writeProperty(mCameraDevice, kPropEvfZoom, EncodeViewFinderZoom(Zoom)),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_Zoom"));
}

void TEDSDK::RemoteSetViewfinderZoomPosition(int X, int Y) {
  // Both coordinates go out in one call as 8 bytes; sizeof sees the whole array, not a pointer.
  const qint32 point[2] = {X, Y};
  EDSDKCheck(
      eds().EdsSetPropertyData(mCameraDevice, kPropEvfZoomPosition, 0, sizeof point, point),
      QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_ZoomPosition"));
}

void TEDSDK::RemoteSetViewfinderDepthOfFieldPreview(bool Activate) {
  EDSDKCheck(writeProperty(mCameraDevice, kPropEvfDepthOfFieldPreview, Activate ? 1 : 0),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_DepthOfFieldPreview"));
}

bool TEDSDK::RemoteGetViewfinderDepthOfFieldPreview() {
  EdsUInt32 value = 0;
  EDSDKCheck(readProperty(mCameraDevice, kPropEvfDepthOfFieldPreview, value),
             QStringLiteral("EdsGetPropertyData, kEdsPropID_Evf_DepthOfFieldPreview"));
  // Only exactly 1 counts as active. A failed read has already raised by then, unlike in
  // RemoteGetViewfinderAutofocusMode.
  return value == 1;
}

void TEDSDK::RemoteActivateViewfinderAuto(bool EOSLockAF) {
  EDSDKCheck(eds().EdsSendCommand(mCameraDevice, kCommandEvfAutoFocus, EOSLockAF ? 1 : 0),
             QStringLiteral("EdsSendCommand"));
}

}  // namespace vx
