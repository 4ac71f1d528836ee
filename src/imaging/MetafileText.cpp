#include "imaging/MetafileText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "platform/CodePage.h"

namespace vx::metafile {
namespace {

constexpr double kDefaultEmHeight = 12;  // logical units, for a height of 0
constexpr int kProbePixels = 256;
// Glyphs larger on the device are drawn scaled up, as outlines: the font
// engine's glyph cache renders them whole and fails on them.
constexpr int kMaxPixels = 4096;
constexpr double kMinPixels = 1;  // smaller glyphs are not drawn (the font engine fails on them)
constexpr int kMaxFaceChars = 32;

QFont::StyleHint styleHintOf(quint8 pitchAndFamily) {
  switch (FontFamily(pitchAndFamily & kFontFamilyMask)) {
    case FontFamily::Roman:
      return QFont::Serif;
    case FontFamily::Swiss:
      return QFont::SansSerif;
    case FontFamily::Modern:
      return QFont::TypeWriter;
    case FontFamily::Script:
      return QFont::Cursive;
    case FontFamily::Decorative:
      return QFont::Decorative;
    default:
      return QFont::AnyStyle;
  }
}

// The face names Windows pictures use resolve through the font configuration
// (Arial to Liberation Sans and so on); unknown faces fall back by family.
QFont qtFont(const FontSpec& spec, int pixelSize) {
  QFont font(spec.face);
  font.setStyleHint(styleHintOf(spec.pitchAndFamily));
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Weight(std::clamp(spec.weight ? spec.weight : 400, 1, 1000)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeOut);
  font.setKerning(false);  // GDI places glyphs by their advances alone
  return font;
}

// The em height in logical units: a positive height is the cell (ascent and
// descent), of which the em is the font's share.
double emHeight(const FontSpec& spec) {
  if (spec.height < 0) return -spec.height;
  if (spec.height == 0) return kDefaultEmHeight;
  const QFontMetricsF metrics(qtFont(spec, kProbePixels));
  const double cell = metrics.ascent() + metrics.descent();
  return cell > 0 ? spec.height * kProbePixels / cell : spec.height;
}

const char* codecOf(quint8 charset) {
  switch (CharacterSet(charset)) {
    case CharacterSet::Symbol:  // the bytes are the glyphs' codes
      return "ISO-8859-1";
    case CharacterSet::ShiftJis:
      return "Shift_JIS";
    case CharacterSet::Hangul:
      return "windows-949";
    case CharacterSet::Gb2312:
      return "GBK";
    case CharacterSet::ChineseBig5:
      return "Big5";
    case CharacterSet::Greek:
      return "windows-1253";
    case CharacterSet::Turkish:
      return "windows-1254";
    case CharacterSet::Vietnamese:
      return "windows-1258";
    case CharacterSet::Hebrew:
      return "windows-1255";
    case CharacterSet::Arabic:
      return "windows-1256";
    case CharacterSet::Baltic:
      return "windows-1257";
    case CharacterSet::Russian:
      return "windows-1251";
    case CharacterSet::Thai:
      return "windows-874";
    case CharacterSet::EastEurope:
      return "windows-1250";
    case CharacterSet::Oem:
      return "IBM437";
    default:
      return nullptr;
  }
}

QString faceName(QString face) {
  const qsizetype end = face.indexOf(QChar(0));
  return end < 0 ? face : face.first(end);
}

// Where a run's glyphs go: the painter transform of a frame whose origin is
// the reference point, whose x axis is the baseline and whose unit is one
// pixel of the font drawn, plus the scale of logical x lengths in it.
struct TextFrame {
  QTransform transform;
  double logicalToFrameX = 1;
  double devicePixels = 0;  // the em on the device
  int pixelSize = 1;
};

TextFrame textFrame(const QTransform& logical, const TextRun& run, QPointF reference, double em) {
  const double angle = -run.font.escapement / 10.0;
  TextFrame frame;
  if (run.upright) {
    // Compatible mode: the reference point is mapped, the glyphs stay upright
    // at the height the vertical mapping gives them.
    const double sx = std::hypot(logical.m11(), logical.m12());
    const double sy = std::hypot(logical.m21(), logical.m22());
    frame.devicePixels = em * sy;
    frame.pixelSize = int(std::clamp(std::lround(em * sy), 1L, long(kMaxPixels)));
    const double unit = em * sy / frame.pixelSize;
    frame.transform =
        QTransform().translate(logical.map(reference).x(), logical.map(reference).y());
    frame.transform.rotate(angle).scale(unit, unit);
    frame.logicalToFrameX = sx / unit;
    return frame;
  }
  const double scale = std::sqrt(std::abs(logical.determinant()));
  frame.devicePixels = em * scale;
  frame.pixelSize = int(std::clamp(std::lround(em * scale), 1L, long(kMaxPixels)));
  const double unit = em / frame.pixelSize;
  frame.transform =
      QTransform().translate(reference.x(), reference.y()).rotate(angle).scale(unit, unit) *
      logical;
  frame.logicalToFrameX = 1 / unit;
  return frame;
}

// x of each character in the frame, and the run's whole advance last.
std::vector<double> glyphPositions(const TextRun& run, const QFontMetricsF& metrics,
                                   double logicalToFrameX) {
  std::vector<double> positions{0};
  if (run.advances.empty()) {
    positions.push_back(metrics.horizontalAdvance(run.text));
    return positions;
  }
  for (double advance : run.advances)
    positions.push_back(positions.back() + advance * logicalToFrameX);
  return positions;
}

double alignedStart(quint32 align, double width) {
  if ((align & kAlignCenter) == kAlignCenter) return -width / 2;
  if (align & kAlignRight) return -width;
  return 0;
}

double baselineOf(quint32 align, const QFontMetricsF& metrics) {
  if ((align & kAlignBaseline) == kAlignBaseline) return 0;
  if (align & kAlignBottom) return -metrics.descent();
  return metrics.ascent();
}

// Calls `draw` with the place and text of each piece drawn at once: the
// whole run, or each character when the record gives advances.
template <typename Draw>
void forEachPiece(const TextRun& run, const std::vector<double>& positions, QPointF start,
                  Draw draw) {
  if (run.advances.empty()) {
    draw(start, run.text);
    return;
  }
  for (qsizetype i = 0; i < run.text.size(); ++i) {
    const bool pair = run.text[i].isHighSurrogate() && i + 1 < run.text.size();
    draw(QPointF(start.x() + positions[size_t(i)], start.y()), run.text.mid(i, pair ? 2 : 1));
    if (pair) ++i;
  }
}

// Glyphs through the font engine, which renders upright and turned text well
// but not every world transform (sheared, squashed) nor glyphs beyond
// kMaxPixels on the device: those runs are filled as outlines, which cost
// no more than the device's pixels whatever their size.
void drawGlyphs(QPainter& painter, const TextRun& run, const TextFrame& frame,
                const std::vector<double>& positions, QPointF start, const QFont& font) {
  if (run.upright && frame.devicePixels <= kMaxPixels) {
    painter.setFont(font);
    painter.setPen(run.colour);
    forEachPiece(run, positions, start,
                 [&](QPointF at, const QString& text) { painter.drawText(at, text); });
    return;
  }
  QPainterPath outline;
  forEachPiece(run, positions, start,
               [&](QPointF at, const QString& text) { outline.addText(at, font, text); });
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(outline, run.colour);
}

double currentPositionMove(quint32 align, double width) {
  if (!(align & kAlignUpdateCp) || (align & kAlignCenter) == kAlignCenter) return 0;
  return align & kAlignRight ? -width : width;
}

}  // namespace

FontSpec ReadWmfLogFont(const Bytes& bytes, qsizetype at, qsizetype end) {
  bytes.need(at, 18);
  FontSpec spec;
  spec.height = bytes.i16(at);
  spec.escapement = bytes.i16(at + 4);
  spec.weight = bytes.i16(at + 8);
  spec.italic = bytes.u8(at + 10);
  spec.underline = bytes.u8(at + 11);
  spec.strikeOut = bytes.u8(at + 12);
  spec.charset = bytes.u8(at + 13);
  spec.pitchAndFamily = bytes.u8(at + 17);
  const qsizetype faceBytes = std::clamp<qsizetype>(end - at - 18, 0, kMaxFaceChars);
  spec.face = faceName(DecodeAnsiText(bytes.slice(at + 18, faceBytes), spec.charset));
  return spec;
}

FontSpec ReadEmfLogFont(const Bytes& bytes, qsizetype at, qsizetype end) {
  bytes.need(at, 28);
  FontSpec spec;
  spec.height = bytes.i32(at);
  spec.escapement = std::clamp(bytes.i32(at + 8), -36000, 36000);
  spec.weight = std::clamp(bytes.i32(at + 16), 0, 1000);
  spec.italic = bytes.u8(at + 20);
  spec.underline = bytes.u8(at + 21);
  spec.strikeOut = bytes.u8(at + 22);
  spec.charset = bytes.u8(at + 23);
  spec.pitchAndFamily = bytes.u8(at + 27);
  const qsizetype faceChars = std::clamp<qsizetype>((end - at - 28) / 2, 0, kMaxFaceChars);
  QString face;
  for (qsizetype i = 0; i < faceChars; ++i) face.append(QChar(bytes.u16(at + 28 + 2 * i)));
  spec.face = faceName(face);
  return spec;
}

QString DecodeAnsiText(QByteArrayView bytes, quint8 charset) {
  if (const char* codec = codecOf(charset)) {
    QStringDecoder decoder(codec);
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  return fromWindows1252(bytes);
}

QPointF DrawTextRun(QPainter& painter, const TextRun& run, QPointF current) {
  const QPointF reference = run.align & kAlignUpdateCp ? current : run.reference;
  const double em = emHeight(run.font);
  const QTransform logical = painter.transform();
  if (!std::isfinite(em) || em <= 0 || !logical.isInvertible()) return current;
  const TextFrame frame = textFrame(logical, run, reference, em);
  const QFont font = qtFont(run.font, frame.pixelSize);
  const QFontMetricsF metrics(font);
  const std::vector<double> positions = glyphPositions(run, metrics, frame.logicalToFrameX);
  const double width = positions.back();
  const QPointF start(alignedStart(run.align, width), baselineOf(run.align, metrics));

  painter.save();
  if (run.fillRect) painter.fillRect(*run.fillRect, run.background);
  if (frame.devicePixels < kMinPixels) {
    painter.restore();
    return current;
  }
  if (run.clipRect)
    painter.setClipRect(*run.clipRect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  painter.setTransform(frame.transform);
  if (run.opaque)
    painter.fillRect(QRectF(start.x(), start.y() - metrics.ascent(), width,
                            metrics.ascent() + metrics.descent()),
                     run.background);
  drawGlyphs(painter, run, frame, positions, start, font);
  painter.restore();
  const QPointF moved = frame.transform.map(QPointF(currentPositionMove(run.align, width), 0));
  return logical.inverted().map(moved);
}

}  // namespace vx::metafile
