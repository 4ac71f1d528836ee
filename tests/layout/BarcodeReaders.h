#pragma once

// Test support for barcodes: run lengths of drawn bitmaps, zint's module
// patterns, and decoding through the barcode readers of the system.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <zint.h>

namespace vxtest {

using Runs = std::vector<std::pair<bool, int>>;  // (bar, length)

inline bool IsDark(QRgb p) { return qGray(p) < 128; }

// Runs along row y (or column x when vertical) of a bitmap, white margins
// included.
inline Runs RunsAlong(const QImage& image, bool vertical, int at) {
  Runs runs;
  const int n = vertical ? image.height() : image.width();
  for (int i = 0; i < n; ++i) {
    const bool dark = IsDark(vertical ? image.pixel(at, i) : image.pixel(i, at));
    if (!runs.empty() && runs.back().first == dark)
      ++runs.back().second;
    else
      runs.push_back({dark, 1});
  }
  return runs;
}

// Runs without the white margins at both ends.
inline Runs InnerRuns(Runs runs) {
  if (!runs.empty() && !runs.front().first) runs.erase(runs.begin());
  if (!runs.empty() && !runs.back().first) runs.pop_back();
  return runs;
}

// zint's modules of the first row of a symbol, as runs.
inline std::optional<Runs> ZintRuns(int symbology, const QByteArray& data, int option2 = 0) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
  s->symbology = symbology;
  s->option_2 = option2;
  if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                      int(data.size())) >= ZINT_ERROR)
    return std::nullopt;
  Runs runs;
  for (int c = 0; c < s->width; ++c) {
    const bool dark = (s->encoded_data[0][c >> 3] >> (c & 7)) & 1;
    if (!runs.empty() && runs.back().first == dark)
      ++runs.back().second;
    else
      runs.push_back({dark, 1});
  }
  return runs;
}

inline bool HaveTool(const QString& tool) {
  return !QStandardPaths::findExecutable(tool).isEmpty();
}

// The bytes a reader tool decodes from image, without the line feeds after
// them; nullopt when the tool failed or found nothing.
inline std::optional<QByteArray> DecodeBytesWith(const QString& tool, const QStringList& args,
                                                 const QImage& image) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("code.png"));
  if (!image.save(file)) return std::nullopt;
  QProcess p;
  p.start(tool, QStringList(args) << file);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return std::nullopt;
  QByteArray out = p.readAllStandardOutput();
  while (out.endsWith('\n')) out.chop(1);
  return out;
}

// The decoded text, read as UTF-8.
inline std::optional<QString> DecodeWith(const QString& tool, const QStringList& args,
                                         const QImage& image) {
  const auto bytes = DecodeBytesWith(tool, args, image);
  if (!bytes) return std::nullopt;
  return QString::fromUtf8(*bytes);
}

// zbarimg for the linear codes and QR.
inline std::optional<QString> ZbarDecode(const QImage& image) {
  return DecodeWith(
      QStringLiteral("zbarimg"),
      {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Si25.min-length=2"),
       QStringLiteral("-Scode39.min-length=1"), QStringLiteral("-Scode128.min-length=1")},
      image);
}

// dmtxread for DataMatrix.
inline std::optional<QString> DmtxDecode(const QImage& image) {
  return DecodeWith(QStringLiteral("dmtxread"), {QStringLiteral("-N1")}, image);
}

}  // namespace vxtest

#define VX_REQUIRE_TOOL(tool) \
  if (!vxtest::HaveTool(QStringLiteral(tool))) GTEST_SKIP() << tool " is not installed"
