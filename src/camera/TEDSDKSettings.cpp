// Settings of the session: reading and writing the shooting settings, and
// probing which values the camera accepts.

#include <algorithm>
#include <cmath>

#include "camera/EdsCodes.h"
#include "camera/RemoteParamsFile.h"
#include "camera/SdkHelpers.h"
#include "camera/TEDSDK.h"
#include "platform/Clock.h"

namespace vx {

namespace {

// Word that marks a white balance shift, saturation or colour tone the camera does not offer.
// Readers must test for it before they narrow the word to a byte: 0x7FFFFFFF & 0xFF is 0xFF, which
// as a qint8 is -1 and would pass for a real setting.
constexpr qint32 kNotAvailable = 0x7FFFFFFF;
// Plays the same part for the monochrome filter and tone words, where 0 to 4 are values and -1
// means that the word does not apply.
constexpr qint32 kNotUsed = -1;
constexpr qint64 kRetryBudgetMs = 5000;
constexpr int kRetryPauseMs = 100;
// Has to equal the steps that probe() counts, or the last report is not 100 percent: 1 at the
// start, 3 for the image quality and 13 for the other settings.
constexpr int kProbeSteps = 17;

// Sets a property; while it fails and less than the budget has been spent
// waiting, pauses and tries again (at most 51 calls). A final failure is
// ignored. The budget counts the pauses, not the time the calls take.
void setWithRetry(EdsBaseRef camera, EdsUInt32 propertyID, const void* data, EdsUInt32 size) {
  // A value the camera keeps refusing costs its caller some 5000 ms of pauses before the next
  // setting is sent, so callers leave out what is known to be unsettable.
  qint64 waited = 0;
  while (eds().EdsSetPropertyData(camera, propertyID, 0, size, data) != EDS_ERR_OK) {
    if (waited >= kRetryBudgetMs) return;
    clock().sleepMs(kRetryPauseMs);
    waited += kRetryPauseMs;
  }
}

void setWithRetry(EdsBaseRef camera, EdsUInt32 propertyID, EdsUInt32 value) {
  setWithRetry(camera, propertyID, &value, sizeof value);
}

// Sets a value's code with retry; values without code are skipped.
void setCode(EdsBaseRef camera, EdsUInt32 propertyID, std::optional<quint32> code) {
  if (code) setWithRetry(camera, propertyID, *code);
}

// A failed read gives 0 in the decoder's own result type, the same 0 that settleUnmarked stores
// for a setting without a value. The caller cannot tell a failed read from a code that decodes to
// 0.
template <typename Decode>
auto readDecoded(EdsBaseRef camera, EdsUInt32 propertyID, Decode decode) -> decltype(decode(0u)) {
  EdsUInt32 code = 0;
  if (readProperty(camera, propertyID, code) != EDS_ERR_OK) return decltype(decode(0u))(0);
  return decode(code);
}

// The byte count comes from the array, so its length must suit the property: two words for the
// shift, six for the picture style. The words count only when the result is true.
template <size_t N>
bool readWords(EdsBaseRef camera, EdsUInt32 propertyID, qint32 (&words)[N]) {
  return eds().EdsGetPropertyData(camera, propertyID, 0, sizeof words, words) == EDS_ERR_OK;
}

// With the default start, index 0 counts too: one listed code that decodes to 0 is enough for a
// setting to count as marked.
template <size_t N>
bool anyMarked(const std::array<bool, N>& flags, size_t from = 0) {
  return std::any_of(flags.begin() + from, flags.end(), [](bool b) { return b; });
}

// Values outside the array are dropped. A negative value is covered by the same test, because as
// size_t it becomes far larger than N.
template <size_t N, typename E>
void mark(std::array<bool, N>& flags, E value) {
  if (static_cast<size_t>(value) < N) flags[static_cast<size_t>(value)] = true;
}

// Marks nothing-marked settings as unchangeable and keeps them from being written back.
template <size_t N, typename E>
void settleUnmarked(std::array<bool, N>& flags, E& saved) {
  // Index 0 stands for "cannot be changed" in the flags, and 0 in saved is the matching "no
  // value". One mark anywhere leaves both as they are.
  if (anyMarked(flags)) return;
  flags[0] = true;
  saved = E(0);
}

}  // namespace

// Takes a snapshot property by property and raises nothing for a failed read: that field gets 0 or
// keeps its default, and the others are still read. probe() relies on this snapshot to put the
// camera back after its tries.
RemoteReleaseParametersType TEDSDK::RemoteGetRemoteParams() {
  RemoteReleaseParametersType r;
  const bool newer = newerProtocol();
  const EdsBaseRef cam = mCameraDevice;
  EdsUInt32 quality = 0;
  if (readProperty(cam, kEdsPropImageQuality, quality) == EDS_ERR_OK) {
    // One code packs quality and size of both pictures, and its layout depends on the protocol.
    // RemoteSetRemoteParams must encode with the same newerProtocol() answer for the round trip to
    // hold.
    const ImageQualityFields f = DecodeImageQuality(quality, newer);
    r.CompQuality = f.CompQuality;
    r.CompQualityPic2RAW = f.CompQualityPic2RAW;
    r.ImageSize = f.ImageSize;
    r.ImageSizePic2RAW = f.ImageSizePic2RAW;
  }
  r.ImageMode = readDecoded(cam, kEdsPropShootingMode, DecodeShootingMode);
  r.Av = readDecoded(cam, kEdsPropAv, DecodeAV);
  r.Tv = readDecoded(cam, kEdsPropTv, DecodeTV);
  r.ExposureCompensation = readDecoded(cam, kEdsPropExposureComp, DecodeExpComp);
  r.WhiteBalanceSetting = readDecoded(cam, kEdsPropWhiteBalance, DecodeWB);
  EdsUInt32 kelvin = 0;
  // The colour temperature is read only under the Kelvin setting; with another white balance the
  // field keeps its default.
  if (r.WhiteBalanceSetting == RemoteFormatWBKelvin &&
      readProperty(cam, kEdsPropColorTemperature, kelvin) == EDS_ERR_OK) {
    r.WhiteBalanceKelvin = static_cast<qint32>(kelvin);
  }
  qint32 shift[2] = {};
  if (readWords(cam, kEdsPropWhiteBalanceShift, shift) && shift[0] != kNotAvailable &&
      shift[1] != kNotAvailable) {
    // Each word is cut to its low byte and read as signed: -3 arrives as 0xFFFFFFFD, becomes 0xFD
    // and is -3 again. If either word is unavailable, the whole shift keeps its default.
    r.WhiteBalanceShift = {true, static_cast<qint8>(shift[0] & 0xFF),
                           static_cast<qint8>(shift[1] & 0xFF)};
  }
  r.AFMode = readDecoded(cam, kEdsPropAFMode, DecodeAFMode);
  r.DriveMode = readDecoded(cam, kEdsPropDriveMode, DecodeDriveMode);
  r.MLWeiMode = readDecoded(cam, kEdsPropMetering, DecodeMeteringMode);
  r.ColorSpace = readDecoded(cam, kEdsPropColorSpace, DecodeColorSpace);
  r.ISO = readDecoded(cam, kEdsPropISO, DecodeISO);
  readPictureStyle(r.PictureStyle);
  r.PhotoEffect = readDecoded(cam, kEdsPropPhotoEffect, DecodePhotoEffect);
  return r;
}

void TEDSDK::readPictureStyle(PictureStyleType& s) {
  EdsUInt32 style = 0;
  // The style number and its parameters are read independently, and either one is enough to enable
  // the style. When the parameters fail, their fields in s stay untouched.
  if (readProperty(mCameraDevice, kEdsPropPictureStyle, style) == EDS_ERR_OK) {
    s.PictureStyleEnabled = true;
    s.PictureStyle = DecodePictureStyle(style);
  }
  qint32 v[6] = {};
  if (!readWords(mCameraDevice, kEdsPropPictureStyleParams, v)) return;
  s.PictureStyleEnabled = true;
  s.Contrast = static_cast<qint8>(v[0] & 0xFF);
  s.Sharpness = static_cast<quint8>(v[1] & 0xFF);
  s.SaturationUsed = v[2] != kNotAvailable;
  s.Saturation = s.SaturationUsed ? static_cast<qint8>(v[2] & 0xFF) : 0;
  s.ColorToneUsed = v[3] != kNotAvailable;
  s.ColorTone = s.ColorToneUsed ? static_cast<qint8>(v[3] & 0xFF) : 0;
  s.MonochromeFilterUsed = v[4] != kNotUsed;
  // A word outside 0 to 4 other than -1, such as 7, still counts as used but is stored as None, so
  // that no value outside the range is cast to the enumeration.
  s.MonochromeFilter = s.MonochromeFilterUsed && v[4] >= 0 && v[4] <= 4 ? MonochromeFilterType(v[4])
                                                                        : MonochromeFilterNone;
  s.MonochromeToneUsed = v[5] != kNotUsed;
  s.MonochromeTone = s.MonochromeToneUsed && v[5] >= 0 && v[5] <= 4 ? MonochromeToneType(v[5])
                                                                    : MonochromeToneNone;
}

// Writes the settings one by one, and one refusal does not stop the rest. The shooting mode goes
// before Av, Tv and exposure compensation because on these cameras the mode decides which of them
// can be set.
void TEDSDK::RemoteSetRemoteParams(const RemoteReleaseParametersType& p) {
  const EdsBaseRef cam = mCameraDevice;
  // Quality and size share one code, so a half-known pair is not sent. RAW is the exception and
  // goes out without a size. After settleProbe has zeroed both fields, nothing is written here.
  if ((p.CompQuality != 0 && p.ImageSize != 0) || p.CompQuality == RemoteFormatQualityRAW) {
    const bool newer = newerProtocol();
    setWithRetry(cam, kEdsPropImageQuality,
                 EncodeImageQuality(p.CompQuality, p.CompQualityPic2RAW, p.ImageSize,
                                    p.ImageSizePic2RAW, newer));
  }
  setCode(cam, kEdsPropShootingMode, EncodeShootingMode(p.ImageMode));
  setCode(cam, kEdsPropAv, EncodeAV(p.Av));
  setCode(cam, kEdsPropTv, EncodeTV(p.Tv));
  setCode(cam, kEdsPropExposureComp, EncodeExpComp(p.ExposureCompensation));
  const std::optional<quint32> wb = EncodeWB(p.WhiteBalanceSetting);
  setCode(cam, kEdsPropWhiteBalance, wb);
  // Live view has a white balance property of its own; it gets the same code so that the live
  // picture follows the shooting setting.
  if (mSupportViewfinder) setCode(cam, kEdsPropEvfWhiteBalance, wb);
  if (p.WhiteBalanceSetting == RemoteFormatWBKelvin) {
    // Integer division cuts the temperature down to full hundreds: 5250 / 100 * 100 gives 5200.
    setWithRetry(cam, kEdsPropColorTemperature,
                 static_cast<EdsUInt32>(p.WhiteBalanceKelvin / 100 * 100));
  }
  if (p.WhiteBalanceShift.WBShiftEnabled) {
    const qint32 shift[2] = {p.WhiteBalanceShift.AmberBlue, p.WhiteBalanceShift.GreenMagenta};
    setWithRetry(cam, kEdsPropWhiteBalanceShift, shift, sizeof shift);
  }
  setCode(cam, kEdsPropAFMode, EncodeAFMode(p.AFMode));
  setCode(cam, kEdsPropDriveMode, EncodeDriveMode(p.DriveMode));
  setCode(cam, kEdsPropMetering, EncodeMeteringMode(p.MLWeiMode));
  setCode(cam, kEdsPropColorSpace, EncodeColorSpace(p.ColorSpace));
  setCode(cam, kEdsPropISO, EncodeISO(p.ISO));
  const PictureStyleType& s = p.PictureStyle;
  if (s.PictureStyleEnabled) {
    setWithRetry(cam, kEdsPropPictureStyle, EncodePictureStyle(s.PictureStyle));
    // The words stand in the order in which readPictureStyle takes them. Unused entries get their
    // markers back instead of 0, which would be a real value for them.
    const qint32 params[6] = {
        s.Contrast,
        s.Sharpness,
        s.SaturationUsed ? s.Saturation : kNotAvailable,
        s.ColorToneUsed ? s.ColorTone : kNotAvailable,
        s.MonochromeFilterUsed ? qint32(s.MonochromeFilter) : kNotUsed,
        s.MonochromeToneUsed ? qint32(s.MonochromeTone) : kNotUsed,
    };
    setWithRetry(cam, kEdsPropPictureStyleParams, params, sizeof params);
  }
  setCode(cam, kEdsPropPhotoEffect, EncodePhotoEffect(p.PhotoEffect));
}

// --- Probing ---------------------------------------------------------------------

void TEDSDK::reportProbe(int step) {
  // Step 4 of 17 is 23.5 and is reported as 24; step 17 gives exactly 100. The callback is
  // optional.
  const int percent = static_cast<int>(std::nearbyint(step * 100.0 / kProbeSteps));
  if (mProbeProgress) mProbeProgress(percent);
}

// Marks what the camera itself lists for the property, without changing the setting. The decoder
// may mark further arrays on the way, as the image quality call in probe() does.
template <size_t N, typename Decode>
void TEDSDK::markListed(EdsUInt32 propertyID, std::array<bool, N>& flags, Decode decode) {
  EdsPropertyDesc desc{};
  EDSDKCheck(eds().EdsGetPropertyDesc(mCameraDevice, propertyID, &desc),
             QStringLiteral("EdsGetPropertyDesc"));
  // The descriptor has room for 128 entries, so the count is held to 0 to 128 before it is used as
  // a loop limit; a negative count gives no rounds.
  const int count = std::clamp(desc.numElements, 0, 128);
  for (int i = 0; i < count; ++i) mark(flags, decode(static_cast<quint32>(desc.elements[i])));
}

// Sets a value's code (no retry) and tells whether the camera took it.
bool TEDSDK::tryCode(EdsUInt32 propertyID, std::optional<quint32> code) {
  // A missing code counts as refused without a call. An accepted code stays set in the camera, so
  // whoever tries values has to restore the old one afterwards.
  return code && writeProperty(mCameraDevice, propertyID, *code) == EDS_ERR_OK;
}

// Finds the accepted qualities by setting each combination: 5 x 6 for the first picture, then 4 x
// 6 for a second picture beside RAW. It adds 3 to step, as the listing branch of probe() does, and
// leaves the last report to its caller.
void TEDSDK::probeQualityOlder(RemoteReleaseAvailParametersType& a, int& step) {
  // A successful write alone is no proof here. After 50 ms the code is read back, and only the
  // identical code counts as accepted.
  const auto accepted = [&](quint32 code) {
    if (writeProperty(mCameraDevice, kEdsPropImageQuality, code) != EDS_ERR_OK) return false;
    clock().sleepMs(50);
    EdsUInt32 back = 0;
    return readProperty(mCameraDevice, kEdsPropImageQuality, back) == EDS_ERR_OK && back == code;
  };
  for (int q = 1; q <= 5; ++q) {
    for (int s = 1; s <= 6; ++s) {
      const auto quality = RemoteFormatQualityType(q);
      if (!accepted(EncodeImageQuality(quality, RemoteFormatQualityNotUsed, RemoteFormatSizeType(s),
                                       RemoteFormatSizeNotUsed, false))) {
        continue;
      }
      mark(a.CompQuality, quality);
      // An accepted RAW code says nothing about the sizes of the other qualities, so only those
      // mark a size.
      if (quality != RemoteFormatQualityRAW) mark(a.ImageSize, s);
    }
  }
  step += 2;
  reportProbe(step);
  for (int q = 1; q <= 4; ++q) {
    for (int s = 1; s <= 6; ++s) {
      if (accepted(EncodeImageQuality(RemoteFormatQualityRAW, RemoteFormatQualityType(q),
                                      RemoteFormatSizeLarge, RemoteFormatSizeType(s), false))) {
        mark(a.CompQualityPic2RAW, q);
        mark(a.ImageSizePic2RAW, s);
      }
    }
  }
  step += 1;
}

// Fills the supported values from the cache or by asking and trying. Tries alter the camera's
// settings, so the order matters: take the snapshot, probe, settle, write the snapshot back, then
// store the result.
void TEDSDK::probe(RemoteFuncType& result, const QString& cacheDir) {
  RemoteReleaseAvailParametersType& a = result.RemoteParamSupported;
  QString cacheFile;
  if (!cacheDir.isEmpty()) {
    EdsUInt32 code = 0;
    // The mode is part of the cache name because the accepted values depend on it; a failed read
    // files the result under 0. With an empty cacheDir the name stays empty, and the cache is
    // neither read nor written.
    const int mode = readProperty(mCameraDevice, kEdsPropShootingMode, code) == EDS_ERR_OK
                         ? static_cast<int>(DecodeShootingMode(code))
                         : 0;
    cacheFile = ProbeCacheFileName(cacheDir, mCameraInfo.CameraModelName, mode);
    // A cache hit ends here, before a setting is tried and without a progress report.
    if (ReadProbeCache(cacheFile, a)) return;
  }
  RemoteReleaseParametersType saved = RemoteGetRemoteParams();
  int step = 1;
  reportProbe(step);
  if (newerProtocol()) {
    // Each listed code carries four fields. The lambda marks three of them itself and returns the
    // fourth, which markListed marks in CompQuality.
    markListed(kEdsPropImageQuality, a.CompQuality, [&](quint32 code) {
      const ImageQualityFields f = DecodeImageQuality(code, true);
      mark(a.ImageSize, f.ImageSize);
      mark(a.CompQualityPic2RAW, f.CompQualityPic2RAW);
      mark(a.ImageSizePic2RAW, f.ImageSizePic2RAW);
      return f.CompQuality;
    });
    step += 3;
  } else {
    probeQualityOlder(a, step);
  }
  reportProbe(step);
  const auto next = [&] { reportProbe(++step); };
  markListed(kEdsPropShootingMode, a.ImageMode, DecodeShootingMode);
  next();
  markListed(kEdsPropAv, a.Av, DecodeAV);
  next();
  markListed(kEdsPropTv, a.Tv, DecodeTV);
  next();
  markListed(kEdsPropExposureComp, a.ExposureCompensation, DecodeExpComp);
  next();
  // White balance is tried by setting it, so the camera holds the last accepted value until the
  // snapshot is written back.
  for (int v = 1; v <= 16; ++v) {
    if (tryCode(kEdsPropWhiteBalance, EncodeWB(RemoteFormatWBType(v))))
      mark(a.WhiteBalanceSetting, v);
  }
  next();
  qint32 shift[2] = {};
  // The shift is judged by reading alone: it counts as supported when both words can be read and
  // neither is marked unavailable.
  a.WhiteBalanceShift = readWords(mCameraDevice, kEdsPropWhiteBalanceShift, shift) &&
                        shift[0] != kNotAvailable && shift[1] != kNotAvailable;
  next();
  for (int v = 1; v <= 3; ++v) {
    if (tryCode(kEdsPropAFMode, EncodeAFMode(RemoteFormatAFModeType(v)))) mark(a.AFMode, v);
  }
  mark(a.AFMode, RemoteFormatAFModeManual);
  next();
  for (int v = 1; v <= 7; ++v) {
    if (tryCode(kEdsPropDriveMode, EncodeDriveMode(RemoteFormatDriveModeType(v)))) {
      mark(a.DriveMode, v);
    }
    // Returns to single frame after each try, so that the next mode is tried from the same
    // starting point. The result does not matter.
    tryCode(kEdsPropDriveMode, EncodeDriveMode(RemoteFormatDriveModeSingleFrame));
  }
  next();
  markListed(kEdsPropMetering, a.MLWeiMode, DecodeMeteringMode);
  next();
  for (int v = 1; v <= 2; ++v) {
    if (tryCode(kEdsPropColorSpace, EncodeColorSpace(RemoteFormatColorSpaceType(v)))) {
      mark(a.ColorSpace, v);
    }
  }
  next();
  markListed(kEdsPropISO, a.ISO, DecodeISO);
  next();
  qint32 style[6] = {};
  a.PictureStyle = readWords(mCameraDevice, kEdsPropPictureStyleParams, style);
  // Counts as step 16; the photo effect that follows is step 17 and brings the progress to 100
  // percent.
  ++step;
  reportProbe(step);  // contrast, colour gain and sharpness: nothing is tried
  for (int v = 1; v <= 6; ++v) {
    if (tryCode(kEdsPropPhotoEffect, EncodePhotoEffect(RemoteFormatPhotoEffectType(v)))) {
      mark(a.PhotoEffect, v);
    }
  }
  next();
  // Must run before the restore: it zeroes the saved values of unchangeable settings, which would
  // otherwise each run through the whole retry budget. The cached flags are the settled ones too.
  settleProbe(a, saved);
  RemoteSetRemoteParams(saved);
  if (!cacheFile.isEmpty()) WriteProbeCache(cacheFile, a);
}

void TEDSDK::settleProbe(RemoteReleaseAvailParametersType& a, RemoteReleaseParametersType& saved) {
  // The pair is settled only when both arrays are empty. If only RAW was accepted, CompQuality is
  // marked but ImageSize is not; the saved quality then survives, and RAW can be written back
  // without a size.
  if (!anyMarked(a.CompQuality) && !anyMarked(a.ImageSize)) {
    a.CompQuality[0] = a.ImageSize[0] = true;
    saved.CompQuality = RemoteFormatQualityNotUsed;
    saved.ImageSize = RemoteFormatSizeNotUsed;
  }
  if (!anyMarked(a.CompQualityPic2RAW) && !anyMarked(a.ImageSizePic2RAW)) {
    a.CompQualityPic2RAW[0] = a.ImageSizePic2RAW[0] = true;
    saved.CompQualityPic2RAW = RemoteFormatQualityNotUsed;
    saved.ImageSizePic2RAW = RemoteFormatSizeNotUsed;
  }
  settleUnmarked(a.ImageMode, saved.ImageMode);
  settleUnmarked(a.Av, saved.Av);
  settleUnmarked(a.Tv, saved.Tv);
  settleUnmarked(a.ExposureCompensation, saved.ExposureCompensation);
  settleUnmarked(a.WhiteBalanceSetting, saved.WhiteBalanceSetting);
  // Manual autofocus is marked without a try and does not count.
  const bool afTried = a.AFMode[0] || a.AFMode[1] || a.AFMode[2] || a.AFMode[3];
  // settleUnmarked cannot serve here, since the manual mark would make it return at once.
  if (!afTried) {
    a.AFMode[0] = true;
    saved.AFMode = RemoteFormatAFModeType(0);
  }
  settleUnmarked(a.DriveMode, saved.DriveMode);
  settleUnmarked(a.MLWeiMode, saved.MLWeiMode);
  settleUnmarked(a.ColorSpace, saved.ColorSpace);
  settleUnmarked(a.ISO, saved.ISO);
  settleUnmarked(a.PhotoEffect, saved.PhotoEffect);
  // Settings that are never tried.
  a.Contrast = {};
  a.ColorGain = {};
  a.Sharpness = {};
  a.AFDistance = {};
  a.AFFocusingPoint = {};
  a.AFAssistLight = {};
  a.StrobeSetting = {};
  a.StrobeCompSetting = {};
  a.Beep = {};
  // With the flags just cleared, each of these calls marks index 0 and zeroes the saved value,
  // whatever the arrays held on entry.
  settleUnmarked(a.Contrast, saved.Contrast);
  settleUnmarked(a.ColorGain, saved.ColorGain);
  settleUnmarked(a.Sharpness, saved.Sharpness);
  settleUnmarked(a.AFDistance, saved.AFDistance);
  settleUnmarked(a.AFFocusingPoint, saved.AFFocusingPoint);
  settleUnmarked(a.AFAssistLight, saved.AFAssistLight);
  settleUnmarked(a.StrobeSetting, saved.StrobeSetting);
  settleUnmarked(a.StrobeCompSetting, saved.StrobeCompSetting);
  settleUnmarked(a.Beep, saved.Beep);
}

}  // namespace vx
