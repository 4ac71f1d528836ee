// Live view of the session: switching it on and off and the operations that
// act on a running live view.

#include <algorithm>
#include <cstring>

#include "camera/EdsCodes.h"
#include "camera/SdkHelpers.h"
#include "camera/TEDSDK.h"
#include "platform/Clock.h"

namespace vx {

namespace {

// Large enough for every frame read below: 128 frames of 32 bytes after the first 20 bytes end at
// 20 + 4096 = 4116.
constexpr int kFocusInfoSize = 4120;
constexpr int kFocusPoints = 128;

qint32 wordAt(const std::vector<char>& bytes, size_t offset) {
  qint32 value = 0;
  // Copying avoids an unaligned read through a cast pointer. The offset is not checked, so the
  // caller must leave four bytes after it inside the buffer.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

void TEDSDK::RemoteStartViewfinder() {
  EDSDKCheck(writeProperty(mCameraDevice, kEdsPropEvfMode, 1),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_Mode"));
  const auto output = [&] {
    return writeProperty(mCameraDevice, kEdsPropEvfOutputDevice, kEdsEvfOutputComputer);
  };
  // A refusal is retried five times, one second apart. With the first and the checked last attempt
  // that makes up to seven writes and five seconds of blocking.
  if (output() != EDS_ERR_OK) {
    bool done = false;
    for (int i = 0; i < 5 && !done; ++i) {
      clock().sleepMs(1000);
      done = output() == EDS_ERR_OK;
    }
    if (!done) {
      // The loop keeps no error code, so one more write supplies the error to raise; if it
      // succeeds, the start counts as successful.
      EDSDKCheck(output(), QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_OutputDevice"));
    }
  }
  eds().EdsSendStatusCommand(mCameraDevice, kEdsStatusCommandUIUnLock, 0);
}

void TEDSDK::RemoteStopViewfinder() {
  // Undoes the start in reverse order, output before mode. Both results are ignored, so a refused
  // write does not raise and the second is still tried.
  writeProperty(mCameraDevice, kEdsPropEvfOutputDevice, 0);
  writeProperty(mCameraDevice, kEdsPropEvfMode, 0);
}

void TEDSDK::RemoteSetViewfinderOutput(RemoteViewFinderOutputType ViewfinderOutput) {
  const QString setName = QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_OutputDevice");
  switch (ViewfinderOutput) {
    case RemoteViewFinderOutputLCD: {
      EdsUInt32 output = 0;
      EDSDKCheck(readProperty(mCameraDevice, kEdsPropEvfOutputDevice, output),
                 QStringLiteral("EdsGetPropertyData, kEdsPropID_Evf_OutputDevice"));
      // The flag is added arithmetically, so it must be clear first; adding it twice would carry
      // into another bit. Outputs that are already on stay on.
      if ((output & kEdsEvfOutputLcd) == 0) {
        EDSDKCheck(writeProperty(mCameraDevice, kEdsPropEvfOutputDevice, output + kEdsEvfOutputLcd),
                   setName);
      }
      break;
    }
    case RemoteViewFinderOutputOff:
      // Writes the computer output alone, which drops the LCD flag but keeps the live view running
      // on the computer.
      EDSDKCheck(writeProperty(mCameraDevice, kEdsPropEvfOutputDevice, kEdsEvfOutputComputer),
                 setName);
      break;
    case RemoteViewFinderOutputVideo:
      break;
  }
}

void TEDSDK::RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensType DriveLens) {
  const auto code = static_cast<EdsInt32>(EncodeViewFinderDriveLens(DriveLens));
  EDSDKCheck(eds().EdsSendCommand(mCameraDevice, kEdsCommandDriveLens, code),
             QStringLiteral("EdsSendCommand"));
}

void TEDSDK::RemoteSetViewfinderWhitebalance(int XCoord, int YCoord) {
  // Packs both coordinates into one parameter, X in the upper 16 bits and Y in the lower: X 100
  // and Y 50 give 6553650. Y has to lie within 0 to 65535, or it changes the X half.
  const auto point =
      static_cast<EdsInt32>(static_cast<quint32>(XCoord) * 65536u + static_cast<quint32>(YCoord));
  EDSDKCheck(eds().EdsSendCommand(mCameraDevice, kEdsCommandClickWhiteBalance, point),
             QStringLiteral("EdsSendCommand"));
}

void TEDSDK::RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeType AFMode) {
  EDSDKCheck(writeProperty(mCameraDevice, kEdsPropEvfAFMode, EncodeViewFinderAFMode(AFMode)),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_AFMode"));
}

RemoteViewFinderAFModeType TEDSDK::RemoteGetViewfinderAutofocusMode() {
  EdsUInt32 code = 0;
  // A failed read is reported as "not used" instead of raising, unlike the setter above.
  if (readProperty(mCameraDevice, kEdsPropEvfAFMode, code) != EDS_ERR_OK) {
    return RemoteViewFinderAFModeNotUsed;
  }
  return DecodeViewFinderAFMode(code);
}

AFFocusInfoType TEDSDK::RemoteGetViewfinderAutofocusInfo() {
  std::vector<char> bytes(kFocusInfoSize, '\0');
  const EdsError read =
      eds().EdsGetPropertyData(mCameraDevice, kEdsPropFocusInfo, 0, kFocusInfoSize, bytes.data());
  AFFocusInfoType info;
  if (read != EDS_ERR_OK) return info;
  info.PictureSize = {wordAt(bytes, 8), wordAt(bytes, 12)};
  // The camera's own count is passed on unchanged; only the loop is limited, so NrOfFrames can
  // exceed the number of frames filled in.
  info.NrOfFrames = wordAt(bytes, 16);
  const int frames = std::clamp(info.NrOfFrames, 0, kFocusPoints);
  for (int i = 0; i < frames; ++i) {
    // Frame 2 starts at 20 + 64 = 84, and its rectangle is read from offsets 96 to 108.
    const size_t at = 20 + static_cast<size_t>(i) * 32;
    AFFrameType& frame = info.Frames[static_cast<size_t>(i)];
    frame.Used = true;
    frame.Selected = wordAt(bytes, at + 4) != 0;
    // Only the lowest bit counts here, while any nonzero word marks a frame as selected.
    frame.JustFocus = (wordAt(bytes, at + 8) & 1) != 0;
    frame.Rect = {wordAt(bytes, at + 12), wordAt(bytes, at + 16), wordAt(bytes, at + 20),
                  wordAt(bytes, at + 24)};
  }
  return info;
}

void TEDSDK::RemoteSetViewfinderZoom(RemoteViewFinderZoomType Zoom) {
  EDSDKCheck(writeProperty(mCameraDevice, kEdsPropEvfZoom, EncodeViewFinderZoom(Zoom)),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_Zoom"));
}

void TEDSDK::RemoteSetViewfinderZoomPosition(int X, int Y) {
  // The position is a pair of 32-bit values that must arrive together, so it is sent as one block
  // of 8 bytes.
  const qint32 point[2] = {X, Y};
  EDSDKCheck(
      eds().EdsSetPropertyData(mCameraDevice, kEdsPropEvfZoomPosition, 0, sizeof point, point),
      QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_ZoomPosition"));
}

void TEDSDK::RemoteSetViewfinderDepthOfFieldPreview(bool Activate) {
  EDSDKCheck(writeProperty(mCameraDevice, kEdsPropEvfDepthOfFieldPreview, Activate ? 1 : 0),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_Evf_DepthOfFieldPreview"));
}

bool TEDSDK::RemoteGetViewfinderDepthOfFieldPreview() {
  EdsUInt32 value = 0;
  EDSDKCheck(readProperty(mCameraDevice, kEdsPropEvfDepthOfFieldPreview, value),
             QStringLiteral("EdsGetPropertyData, kEdsPropID_Evf_DepthOfFieldPreview"));
  // Only the value 1 counts as active, matching what the setter writes; a failed read raises
  // instead of returning false.
  return value == 1;
}

void TEDSDK::RemoteActivateViewfinderAuto(bool EOSLockAF) {
  // False is sent to the camera too, as the same command with parameter 0.
  EDSDKCheck(eds().EdsSendCommand(mCameraDevice, kEdsCommandEvfAutoFocus, EOSLockAF ? 1 : 0),
             QStringLiteral("EdsSendCommand"));
}

}  // namespace vx
