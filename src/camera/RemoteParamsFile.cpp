/*
 * Turns the settings record and the availability record into fixed byte sequences and back, and
 * keeps each in a file behind a four-byte little-endian mark. Each record has one field list, a
 * template that runs with either a Writer or a Reader, so both directions share the same order.
 * The file readers check the mark and the body length before the Reader sees the body, and the
 * file writers go through writeReplacing. A change to a field list changes the stored layout and
 * has to agree with kRemoteParamsSize or kRemoteAvailSize.
 */
#include "camera/RemoteParamsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include "camera/CamException.h"

namespace vx {
namespace {

// Writes a record's fields in the order a field list visits them.
class Writer {
 public:
  // The count is there so that Writer and Reader accept the same calls. Nothing is checked here:
  // an out-of-range value is stored as it is, and the Reader turns it into 0 later.
  template <typename E>
  void enumeration(const E& value, int /*count*/ = 0) {
    byte(static_cast<quint8>(value));
  }
  template <typename N>
  void number(const N& value, int /*low*/, int /*high*/) {
    // A negative number is stored in two's complement, so -9 becomes the byte 0xF7.
    byte(static_cast<quint8>(value));
  }
  void flag(const bool& b) { byte(b ? 1 : 0); }
  void int32(const qint32& v) {
    char le[4];
    // The byte order is fixed whatever the machine: 5200 (0x1450) is stored as 50 14 00 00.
    qToLittleEndian(v, le);
    mBytes.append(le, 4);
  }
  void padding(int n) {
    for (int i = 0; i < n; ++i) byte(0);
  }
  template <size_t N>
  void flags(const std::array<bool, N>& a) {
    for (bool b : a) flag(b);
  }
  QByteArray bytes() const { return mBytes; }

 private:
  void byte(quint8 b) { mBytes.append(static_cast<char>(b)); }
  QByteArray mBytes;
};

// Reads a record's fields in the same order. Bytes past the end read as 0; an
// enumeration or number outside its range reads as 0.
class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : mBytes(bytes) {}
  template <typename E>
  void enumeration(E& value, int count = kValueCount<E>) {
    const quint8 b = byte();
    // With a count of 5, bytes 0 to 4 are kept and 5 or more becomes 0.
    value = static_cast<E>(b < count ? b : 0);
  }
  template <typename N>
  void number(N& value, int low, int high) {
    // The byte must become signed before the range test: 0xF7 has to compare as -9, not as 247.
    const auto signedByte = static_cast<qint8>(byte());
    value = static_cast<N>(signedByte >= low && signedByte <= high ? signedByte : 0);
  }
  void flag(bool& b) { b = byte() != 0; }
  void int32(qint32& v) {
    v = 0;
    if (mAt + 4 <= mBytes.size()) v = qFromLittleEndian<qint32>(mBytes.data() + mAt);
    // The position moves on even when fewer than four bytes were left, so the fields after it read
    // as 0 instead of picking up the leftover bytes.
    mAt += 4;
  }
  void padding(int n) { mAt += n; }
  template <size_t N>
  void flags(std::array<bool, N>& a) {
    for (bool& b : a) flag(b);
  }

 private:
  quint8 byte() { return mAt < mBytes.size() ? static_cast<quint8>(mBytes[mAt++]) : 0; }
  QByteArrayView mBytes;
  qsizetype mAt = 0;
};

// The remote parameters record, field by field (Params is const for writing).
template <typename Params, typename Io>
void remoteParamsFields(Params& p, Io& io) {
  io.enumeration(p.CompQuality);
  io.enumeration(p.CompQualityPic2RAW);
  io.enumeration(p.ImageSize);
  io.enumeration(p.ImageSizePic2RAW);
  io.enumeration(p.StrobeSetting);
  io.enumeration(p.StrobeCompSetting);
  io.enumeration(p.ImageMode);
  io.enumeration(p.DriveMode);
  io.enumeration(p.MLWeiMode);
  io.enumeration(p.AFMode);
  io.enumeration(p.AFDistance);
  io.enumeration(p.AFFocusingPoint);
  io.enumeration(p.AFAssistLight);
  io.enumeration(p.WhiteBalanceSetting);
  // The fourteen one-byte enumerations above end at offset 14; two bytes of padding put the 32-bit
  // Kelvin value at offset 16.
  io.padding(2);
  io.int32(p.WhiteBalanceKelvin);
  io.flag(p.WhiteBalanceShift.WBShiftEnabled);
  io.number(p.WhiteBalanceShift.AmberBlue, -9, 9);
  io.number(p.WhiteBalanceShift.GreenMagenta, -9, 9);
  // The reference becomes const when Params is const, which lets the same list serve the Writer.
  auto& s = p.PictureStyle;
  io.flag(s.PictureStyleEnabled);
  io.enumeration(s.PictureStyle);
  io.number(s.Contrast, -4, 4);
  io.number(s.Sharpness, 0, 7);
  io.number(s.Saturation, -4, 4);
  io.flag(s.SaturationUsed);
  io.number(s.ColorTone, -4, 4);
  io.flag(s.ColorToneUsed);
  // The count is passed by hand here, 5 for the enumerators 0 to 4, in place of the kValueCount
  // default.
  io.enumeration(s.MonochromeFilter, 5);
  io.flag(s.MonochromeFilterUsed);
  io.enumeration(s.MonochromeTone, 5);
  io.flag(s.MonochromeToneUsed);
  io.enumeration(p.Contrast);
  io.enumeration(p.ColorGain);
  io.enumeration(p.Sharpness);
  io.enumeration(p.ColorSpace);
  io.enumeration(p.ISO);
  io.enumeration(p.Av);
  io.enumeration(p.Tv);
  io.enumeration(p.ExposureCompensation);
  io.enumeration(p.PhotoEffect);
  io.enumeration(p.Beep);
  // The fields end at 45 bytes (20 up to Kelvin, 3 for the shift, 12 for the picture style, 10
  // settings), and the padding brings the record to 48.
  io.padding(3);
}

// The availability record of the probe cache, field by field.
template <typename Avail, typename Io>
void remoteAvailFields(Avail& a, Io& io) {
  io.flags(a.CompQuality);
  io.flags(a.CompQualityPic2RAW);
  io.flags(a.ImageSize);
  io.flags(a.ImageSizePic2RAW);
  io.flags(a.StrobeSetting);
  io.flags(a.StrobeCompSetting);
  // DriveMode comes before ImageMode here, the reverse of the settings record. Swapping them would
  // misread existing cache files, because the arrays have 8 and 45 entries.
  io.flags(a.DriveMode);
  io.flags(a.ImageMode);
  io.flags(a.MLWeiMode);
  io.flags(a.AFMode);
  io.flags(a.AFDistance);
  io.flags(a.AFFocusingPoint);
  io.flags(a.AFAssistLight);
  io.flags(a.WhiteBalanceSetting);
  io.flag(a.WhiteBalanceShift);
  io.flag(a.PictureStyle);
  io.flags(a.Contrast);
  io.flags(a.ColorGain);
  io.flags(a.Sharpness);
  io.flags(a.ColorSpace);
  io.flags(a.ISO);
  io.flags(a.Av);
  io.flags(a.Tv);
  io.flags(a.ExposureCompensation);
  io.flags(a.PhotoEffect);
  io.flags(a.Beep);
}

}  // namespace

QByteArray SerializeRemoteParams(const RemoteReleaseParametersType& params) {
  Writer w;
  remoteParamsFields(params, w);
  return w.bytes();
}

RemoteReleaseParametersType DeserializeRemoteParams(QByteArrayView bytes) {
  Reader r(bytes);
  RemoteReleaseParametersType params;
  remoteParamsFields(params, r);
  return params;
}

QByteArray SerializeRemoteAvail(const RemoteReleaseAvailParametersType& avail) {
  Writer w;
  remoteAvailFields(avail, w);
  return w.bytes();
}

// A short input raises nothing: flags past its end come back false. ReadProbeCache therefore
// checks the length itself.
RemoteReleaseAvailParametersType DeserializeRemoteAvail(QByteArrayView bytes) {
  Reader r(bytes);
  RemoteReleaseAvailParametersType avail;
  remoteAvailFields(avail, r);
  return avail;
}

QString SafeModelName(const QString& modelName) {
  QString safe = modelName;
  // Characters are replaced one for one, so "A/B:C" becomes "A_B_C". Different names can end up
  // the same, and an empty name stays empty.
  for (QChar& c : safe) {
    const bool invalid = c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                         c == QLatin1Char(':') || c == QLatin1Char('*') || c == QLatin1Char('?') ||
                         c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
                         c == QLatin1Char('|') || c.unicode() == 0x7F;
    if (invalid) c = QLatin1Char('_');
  }
  // These two consist of permitted characters but would name a directory, so they are tested as
  // whole names after the replacement.
  if (safe == QLatin1String(".") || safe == QLatin1String("..")) safe = QStringLiteral("_");
  return safe;
}

// The model "A/B" in mode 2 gives "<dir>/A_B Mode2"; dir itself is used as passed.
QString ProbeCacheFileName(const QString& dir, const QString& modelName, int mode) {
  return dir + QLatin1Char('/') + SafeModelName(modelName) + QStringLiteral(" Mode") +
         QString::number(mode);
}

// Failures are reported by false alone, and avail keeps its old contents then, because it is
// assigned only after all checks. Bytes after the record are ignored.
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

// QSaveFile writes to a temporary file and puts it in place of the target only in commit(). If any
// step before that fails, the chain stops, the exception leaves the scope and the previous file
// remains.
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
  // The result is not tested: if the folder could not be made, opening the file below fails and
  // raises EInOutError.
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
  // A file too short to hold the mark counts as a wrong format, while one cut off inside the
  // record raises the read error below.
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
