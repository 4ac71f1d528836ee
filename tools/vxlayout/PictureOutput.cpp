#include "PictureOutput.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>
#include <optional>

#include "platform/BinaryOutput.h"

namespace vxlayout {
namespace {

// A system message as the tail of ours: "No space left on device" reads
// "no space left on device".
QString Reason(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toLower();
  return text;
}

QString Failure(const char* what, const QString& output, const QString& reason) {
  const QString where = output == kStandardOutput ? QStringLiteral("to standard output") : output;
  return QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(what), where, reason);
}

std::optional<QByteArray> Encode(const QImage& picture, const QByteArray& format, QString& reason) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(picture)) {
    reason = Reason(writer.errorString());
    return std::nullopt;
  }
  return bytes;
}

// Writes every byte: a large write that the system cuts short (a full disk,
// a file size limit) comes back short without an error, and only writing the
// rest reports why.
bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) return false;
    written += n;
  }
  return file.flush();
}

// Writes bytes to a file opened already (standard output, a device, a pipe),
// where nothing can be replaced.
QString WriteThrough(QFile& file, const QByteArray& bytes, const QString& output) {
  if (!WriteAll(file, bytes)) return Failure("write", output, Reason(file.errorString()));
  return {};
}

QString WriteToStandardOutput(const QByteArray& bytes) {
  std::fflush(stdout);
  vx::useBinaryMode(stdout);
  QFile out;
  if (!out.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
    return Failure("open", kStandardOutput, Reason(out.errorString()));
  return WriteThrough(out, bytes, kStandardOutput);
}

// A device or pipe is written to itself: a temporary file beside it would
// replace it.
QString WriteToDevice(const QByteArray& bytes, const QString& output) {
  QFile device(output);
  if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return Failure("open", output, Reason(device.errorString()));
  return WriteThrough(device, bytes, output);
}

// A file is replaced only by a complete picture. Unbuffered, a failing write
// keeps the system's reason.
QString WriteToFile(const QByteArray& bytes, const QString& output) {
  QSaveFile file(output);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return Failure("open", output, Reason(file.errorString()));
  if (!WriteAll(file, bytes)) {
    const QString reason = Reason(file.errorString());
    file.cancelWriting();
    return Failure("write", output, reason);
  }
  if (!file.commit()) return Failure("write", output, Reason(file.errorString()));
  return {};
}

}  // namespace

QByteArray OutputFormat(const QString& output) {
  if (output == kStandardOutput) return "png";
  const QString extension = QFileInfo(output).suffix().toLower();
  if (extension == QLatin1String("png") || extension == QLatin1String("bmp"))
    return extension.toLatin1();
  if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) return "jpg";
  return {};
}

QString CheckOutput(const QString& output) {
  if (output != kStandardOutput && QFileInfo(output).isDir())
    return Failure("open", output, QStringLiteral("is a folder"));
  if (OutputFormat(output).isEmpty())
    return Failure("write", output,
                   QStringLiteral("its extension names no picture format (.png, .jpg, .bmp)"));
  return {};
}

QString WritePicture(const QImage& picture, const QString& output) {
  if (const QString refused = CheckOutput(output); !refused.isEmpty()) return refused;
  QString reason;
  const std::optional<QByteArray> bytes = Encode(picture, OutputFormat(output), reason);
  if (!bytes) return Failure("write", output, reason);
  if (output == kStandardOutput) return WriteToStandardOutput(*bytes);
  const QFileInfo target(output);
  if (target.exists() && !target.isFile()) return WriteToDevice(*bytes, output);
  return WriteToFile(*bytes, output);
}

}  // namespace vxlayout
