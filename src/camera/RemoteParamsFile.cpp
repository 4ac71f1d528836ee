#include "camera/RemoteParamsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include "camera/CamException.h"

namespace vx {
namespace {

template <typename E>
quint8 byteOf(E value) {
  return static_cast<quint8>(value);
}

// An enumeration byte from a file: out-of-range values read as 0.
template <typename E>
E enumOf(quint8 byte, int count = kValueCount<E>) {
  return static_cast<E>(byte < count ? byte : 0);
}

qint8 signedOf(quint8 byte, int limit) {
  const auto value = static_cast<qint8>(byte);
  return value >= -limit && value <= limit ? value : 0;
}

class Writer {
 public:
  void byte(quint8 b) { mBytes.append(static_cast<char>(b)); }
  void flag(bool b) { byte(b ? 1 : 0); }
  void int32(qint32 v) {
    char le[4];
    qToLittleEndian(v, le);
    mBytes.append(le, 4);
  }
  template <size_t N>
  void flags(const std::array<bool, N>& a) {
    for (bool b : a) flag(b);
  }
  QByteArray bytes() const { return mBytes; }

 private:
  QByteArray mBytes;
};

class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : mBytes(bytes) {}
  quint8 byte() { return mAt < mBytes.size() ? static_cast<quint8>(mBytes[mAt++]) : 0; }
  bool flag() { return byte() != 0; }
  qint32 int32() {
    qint32 v = 0;
    if (mAt + 4 <= mBytes.size()) v = qFromLittleEndian<qint32>(mBytes.data() + mAt);
    mAt += 4;
    return v;
  }
  void skip(qsizetype n) { mAt += n; }
  template <size_t N>
  void flags(std::array<bool, N>& a) {
    for (bool& b : a) b = flag();
  }

 private:
  QByteArrayView mBytes;
  qsizetype mAt = 0;
};

}  // namespace

QByteArray SerializeRemoteParams(const RemoteReleaseParametersType& p) {
  Writer w;
  for (quint8 b : {byteOf(p.CompQuality), byteOf(p.CompQualityPic2RAW), byteOf(p.ImageSize),
                   byteOf(p.ImageSizePic2RAW), byteOf(p.StrobeSetting),
                   byteOf(p.StrobeCompSetting), byteOf(p.ImageMode), byteOf(p.DriveMode),
                   byteOf(p.MLWeiMode), byteOf(p.AFMode), byteOf(p.AFDistance),
                   byteOf(p.AFFocusingPoint), byteOf(p.AFAssistLight),
                   byteOf(p.WhiteBalanceSetting)}) {
    w.byte(b);
  }
  w.byte(0);
  w.byte(0);
  w.int32(p.WhiteBalanceKelvin);
  w.flag(p.WhiteBalanceShift.WBShiftEnabled);
  w.byte(static_cast<quint8>(p.WhiteBalanceShift.AmberBlue));
  w.byte(static_cast<quint8>(p.WhiteBalanceShift.GreenMagenta));
  const PictureStyleType& s = p.PictureStyle;
  w.flag(s.PictureStyleEnabled);
  w.byte(byteOf(s.PictureStyle));
  w.byte(static_cast<quint8>(s.Contrast));
  w.byte(s.Sharpness);
  w.byte(static_cast<quint8>(s.Saturation));
  w.flag(s.SaturationUsed);
  w.byte(static_cast<quint8>(s.ColorTone));
  w.flag(s.ColorToneUsed);
  w.byte(byteOf(s.MonochromeFilter));
  w.flag(s.MonochromeFilterUsed);
  w.byte(byteOf(s.MonochromeTone));
  w.flag(s.MonochromeToneUsed);
  for (quint8 b : {byteOf(p.Contrast), byteOf(p.ColorGain), byteOf(p.Sharpness),
                   byteOf(p.ColorSpace), byteOf(p.ISO), byteOf(p.Av), byteOf(p.Tv),
                   byteOf(p.ExposureCompensation), byteOf(p.PhotoEffect), byteOf(p.Beep)}) {
    w.byte(b);
  }
  for (int i = 0; i < 3; ++i) w.byte(0);
  return w.bytes();
}

RemoteReleaseParametersType DeserializeRemoteParams(QByteArrayView bytes) {
  Reader r(bytes);
  RemoteReleaseParametersType p;
  p.CompQuality = enumOf<RemoteFormatQualityType>(r.byte());
  p.CompQualityPic2RAW = enumOf<RemoteFormatQualityType>(r.byte());
  p.ImageSize = enumOf<RemoteFormatSizeType>(r.byte());
  p.ImageSizePic2RAW = enumOf<RemoteFormatSizeType>(r.byte());
  p.StrobeSetting = enumOf<RemoteFormatFlashType>(r.byte());
  p.StrobeCompSetting = enumOf<RemoteFormatFlashCompType>(r.byte());
  p.ImageMode = enumOf<RemoteFormatShootingModeType>(r.byte());
  p.DriveMode = enumOf<RemoteFormatDriveModeType>(r.byte());
  p.MLWeiMode = enumOf<RemoteFormatMLWeiType>(r.byte());
  p.AFMode = enumOf<RemoteFormatAFModeType>(r.byte());
  p.AFDistance = enumOf<RemoteFormatAFDistType>(r.byte());
  p.AFFocusingPoint = enumOf<RemoteFormatAFFocusingPointType>(r.byte());
  p.AFAssistLight = enumOf<RemoteFormatAFLightType>(r.byte());
  p.WhiteBalanceSetting = enumOf<RemoteFormatWBType>(r.byte());
  r.skip(2);
  p.WhiteBalanceKelvin = r.int32();
  p.WhiteBalanceShift.WBShiftEnabled = r.flag();
  p.WhiteBalanceShift.AmberBlue = signedOf(r.byte(), 9);
  p.WhiteBalanceShift.GreenMagenta = signedOf(r.byte(), 9);
  PictureStyleType& s = p.PictureStyle;
  s.PictureStyleEnabled = r.flag();
  s.PictureStyle = enumOf<PictureStyleNumberType>(r.byte());
  s.Contrast = signedOf(r.byte(), 4);
  const quint8 sharpness = r.byte();
  s.Sharpness = sharpness <= 7 ? sharpness : 0;
  s.Saturation = signedOf(r.byte(), 4);
  s.SaturationUsed = r.flag();
  s.ColorTone = signedOf(r.byte(), 4);
  s.ColorToneUsed = r.flag();
  s.MonochromeFilter = enumOf<MonochromeFilterType>(r.byte(), 5);
  s.MonochromeFilterUsed = r.flag();
  s.MonochromeTone = enumOf<MonochromeToneType>(r.byte(), 5);
  s.MonochromeToneUsed = r.flag();
  p.Contrast = enumOf<RemoteFormatLevelType>(r.byte());
  p.ColorGain = enumOf<RemoteFormatLevelType>(r.byte());
  p.Sharpness = enumOf<RemoteFormatLevelType>(r.byte());
  p.ColorSpace = enumOf<RemoteFormatColorSpaceType>(r.byte());
  p.ISO = enumOf<RemoteFormatISOType>(r.byte());
  p.Av = enumOf<RemoteFormatAVType>(r.byte());
  p.Tv = enumOf<RemoteFormatTVType>(r.byte());
  p.ExposureCompensation = enumOf<RemoteFormatExposureCompType>(r.byte());
  p.PhotoEffect = enumOf<RemoteFormatPhotoEffectType>(r.byte());
  p.Beep = enumOf<RemoteFormatBeepType>(r.byte());
  return p;
}

QByteArray SerializeRemoteAvail(const RemoteReleaseAvailParametersType& a) {
  Writer w;
  w.flags(a.CompQuality);
  w.flags(a.CompQualityPic2RAW);
  w.flags(a.ImageSize);
  w.flags(a.ImageSizePic2RAW);
  w.flags(a.StrobeSetting);
  w.flags(a.StrobeCompSetting);
  w.flags(a.DriveMode);
  w.flags(a.ImageMode);
  w.flags(a.MLWeiMode);
  w.flags(a.AFMode);
  w.flags(a.AFDistance);
  w.flags(a.AFFocusingPoint);
  w.flags(a.AFAssistLight);
  w.flags(a.WhiteBalanceSetting);
  w.flag(a.WhiteBalanceShift);
  w.flag(a.PictureStyle);
  w.flags(a.Contrast);
  w.flags(a.ColorGain);
  w.flags(a.Sharpness);
  w.flags(a.ColorSpace);
  w.flags(a.ISO);
  w.flags(a.Av);
  w.flags(a.Tv);
  w.flags(a.ExposureCompensation);
  w.flags(a.PhotoEffect);
  w.flags(a.Beep);
  return w.bytes();
}

RemoteReleaseAvailParametersType DeserializeRemoteAvail(QByteArrayView bytes) {
  Reader r(bytes);
  RemoteReleaseAvailParametersType a;
  r.flags(a.CompQuality);
  r.flags(a.CompQualityPic2RAW);
  r.flags(a.ImageSize);
  r.flags(a.ImageSizePic2RAW);
  r.flags(a.StrobeSetting);
  r.flags(a.StrobeCompSetting);
  r.flags(a.DriveMode);
  r.flags(a.ImageMode);
  r.flags(a.MLWeiMode);
  r.flags(a.AFMode);
  r.flags(a.AFDistance);
  r.flags(a.AFFocusingPoint);
  r.flags(a.AFAssistLight);
  r.flags(a.WhiteBalanceSetting);
  a.WhiteBalanceShift = r.flag();
  a.PictureStyle = r.flag();
  r.flags(a.Contrast);
  r.flags(a.ColorGain);
  r.flags(a.Sharpness);
  r.flags(a.ColorSpace);
  r.flags(a.ISO);
  r.flags(a.Av);
  r.flags(a.Tv);
  r.flags(a.ExposureCompensation);
  r.flags(a.PhotoEffect);
  r.flags(a.Beep);
  return a;
}

QString SafeModelName(const QString& modelName) {
  QString safe = modelName;
  for (QChar& c : safe) {
    const bool invalid = c.unicode() < 0x20 || c == QLatin1Char('/') ||
                         c == QLatin1Char('\\') || c == QLatin1Char(':') ||
                         c == QLatin1Char('*') || c == QLatin1Char('?') ||
                         c == QLatin1Char('"') || c == QLatin1Char('<') ||
                         c == QLatin1Char('>') || c == QLatin1Char('|') || c.unicode() == 0x7F;
    if (invalid) c = QLatin1Char('_');
  }
  if (safe == QLatin1String(".") || safe == QLatin1String("..")) safe = QStringLiteral("_");
  return safe;
}

QString ProbeCacheFileName(const QString& dir, const QString& modelName, int mode) {
  return dir + QLatin1Char('/') + SafeModelName(modelName) + QStringLiteral(" Mode") +
         QString::number(mode);
}

bool ReadProbeCache(const QString& fileName, RemoteReleaseAvailParametersType& avail) {
  QFile file(fileName);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray mark = file.read(4);
  if (mark.size() != 4 || qFromLittleEndian<qint32>(mark.constData()) != kProbeCacheMark) {
    return false;
  }
  const QByteArray body = file.read(kRemoteAvailSize);
  if (body.size() != kRemoteAvailSize) return false;  // a short file is no cache
  avail = DeserializeRemoteAvail(body);
  return true;
}

namespace {

void writeReplacing(const QString& fileName, qint32 mark, const QByteArray& body) {
  QSaveFile file(fileName);
  char le[4];
  qToLittleEndian(mark, le);
  if (!file.open(QIODevice::WriteOnly) || file.write(le, 4) != 4 ||
      file.write(body) != body.size() || !file.commit()) {
    throw EInOutError(QStringLiteral("Cannot create file ") + fileName);
  }
}

}  // namespace

void WriteProbeCache(const QString& fileName, const RemoteReleaseAvailParametersType& avail) {
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  writeReplacing(fileName, kProbeCacheMark, SerializeRemoteAvail(avail));
}

void WriteRemoteParamsFile(const QString& fileName, const RemoteReleaseParametersType& params) {
  writeReplacing(fileName, kRemoteParamsMark, SerializeRemoteParams(params));
}

RemoteReleaseParametersType ReadRemoteParamsFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EInOutError(QStringLiteral("Cannot open file ") + fileName);
  }
  const QByteArray mark = file.read(4);
  if (mark.size() != 4 || qFromLittleEndian<qint32>(mark.constData()) != kRemoteParamsMark) {
    throw ECamException(QStringLiteral("Camera remote parameters file ") + fileName +
                        QStringLiteral(" is of invalid data format. Please create a ") +
                        QStringLiteral("new file."));
  }
  const QByteArray body = file.read(kRemoteParamsSize);
  if (body.size() != kRemoteParamsSize) throw EInOutError(QStringLiteral("Stream read error"));
  return DeserializeRemoteParams(body);
}

}  // namespace vx
