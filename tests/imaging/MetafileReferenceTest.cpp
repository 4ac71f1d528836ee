// WMF pictures of text, bitmaps, clip rectangles and saved states drawn by
// this reader and by libwmf's renderer (wmf2gd), compared cell by cell.
// libwmf leaves out raster operations, excluded rectangles and right-aligned
// text; those are checked pixel by pixel in the other metafile tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <initializer_list>

#include "imaging/ImageFiles.h"
#include "imaging/Metafile.h"
#include "imaging/MetafileWriter.h"

namespace {

using vxtest::LittleEndianWriter;
using vxtest::wmfRecord;

// Plays the same WMF bytes through two renderers and compares the results. Small helpers build one
// record each; a case joins them, and the test puts frame() in front and wraps the whole in a 200
// x 100 picture. referenceDrawing() hands it to wmf2gd through a temporary directory, ourDrawing()
// renders it in process, and both return a null image on failure, so sizes are checked before
// worstCellDifference() reads pixels. Objects are numbered in creation order: frame() takes slots
// 0 and 1, so a case selects its first object as 2 and the next as 3.
constexpr QSize kSize(200, 100);

// Parameters of WMF records are 16-bit words, so a value must fit in 16 bits; -1 is written as FF
// FF, which the restore record in stateCases() relies on.
QByteArray words(std::initializer_list<int> values) {
  LittleEndianWriter writer;
  for (int value : values) writer.i16(value);
  return writer.bytes;
}

// The value is laid out as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue, the reverse of
// QRgb.
QByteArray colour(quint16 function, quint32 value) {
  LittleEndianWriter writer;
  writer.u32(value);
  return wmfRecord(function, writer.bytes);
}
QByteArray textColour(quint32 value) { return colour(0x0209, value); }
QByteArray backgroundColour(quint32 value) { return colour(0x0201, value); }
QByteArray backgroundMode(int mode) { return wmfRecord(0x0102, words({mode})); }
QByteArray textAlign(int align) { return wmfRecord(0x012E, words({align})); }
QByteArray select(int slot) { return wmfRecord(0x012D, words({slot})); }

// Only creates a solid brush; nothing is painted with it until select() names its slot.
QByteArray brush(quint32 value) {
  LittleEndianWriter writer;
  writer.u16(0).u32(value).u16(0);
  return wmfRecord(0x02FC, writer.bytes);
}

// WMF stores these edges backwards, bottom first, with right and bottom just outside the shape.
// QRect's own right() and bottom() are inside it, hence the + 1: QRect(0, 0, 200, 100) writes 100,
// 200, 0, 0.
QByteArray rectangle(QRect rect) {
  return wmfRecord(0x041B, words({rect.bottom() + 1, rect.right() + 1, rect.top(), rect.left()}));
}

QByteArray textOut(int x, int y, const QByteArray& text) {
  QByteArray parameters = words({int(text.size())}) + text;
  // Records are whole words, so an odd string gets a zero byte that its count leaves out: "Mid" is
  // written as count 3 and four bytes. Without it y and x would be read one byte off.
  if (text.size() % 2) parameters.append('\0');
  return wmfRecord(0x0521, parameters + words({y, x}));
}

// The frame every case draws on: a white rectangle without outline over the
// whole picture (libwmf maps the drawing's extent onto its output), then
// objects from slot 2 on.
QByteArray frame() {
  LittleEndianWriter nullPen;
  nullPen.u16(5).i16(0).i16(0).u32(0);
  // The pen must go before the rectangle, or the frame gets an outline. The white brush stays
  // selected until a case selects its own.
  return wmfRecord(0x02FA, nullPen.bytes) + select(0) + brush(0xFFFFFF) + select(1) +
         rectangle(QRect(QPoint(0, 0), kSize));
}

QByteArray stretchDib(QRect target, QSize source, const QByteArray& dib) {
  return vxtest::wmfStretchedDib(0x0F43, target, source, dib);
}

QByteArray dibStretchBlt(QRect target, QSize source, const QByteArray& dib) {
  return vxtest::wmfStretchedDib(0x0B41, target, source, dib);
}

// RGB32 has no alpha, so a transparent pixel has to be blended onto white here to compare as
// white. A null image gives a null result, which the size check in the test then reports.
QImage onWhite(const QImage& image) {
  QImage result(image.size(), QImage::Format_RGB32);
  result.fill(Qt::white);
  QPainter painter(&result);
  painter.drawImage(0, 0, image);
  return result;
}

// The temporary directory is deleted on return; QImage has read the picture into memory by then.
QImage referenceDrawing(const QByteArray& wmf) {
  const QString renderer = QStandardPaths::findExecutable("wmf2gd");
  if (renderer.isEmpty()) return {};
  QTemporaryDir dir;
  QFile file(dir.filePath("picture.wmf"));
  if (!file.open(QIODevice::WriteOnly) || file.write(wmf) != wmf.size()) return {};
  // Closing flushes the buffered bytes, so the renderer, a separate process, finds the whole file.
  file.close();
  QProcess process;
  process.start(renderer, {QStringLiteral("--maxwidth=%1").arg(kSize.width()),
                           QStringLiteral("--maxheight=%1").arg(kSize.height()), "--maxsize", "-t",
                           "png", "-o", dir.filePath("picture.png"), file.fileName()});
  // False covers a renderer that did not start as well as one still running after 30 seconds.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return onWhite(QImage(dir.filePath("picture.png")));
}

QImage ourDrawing(const QByteArray& wmf) {
  QImage bitmap;
  const auto metafile = vx::Metafile::fromData(wmf);
  if (!metafile || !vx::MetafileToBitmap(metafile.get(), bitmap)) return {};
  return bitmap.convertToFormat(QImage::Format_RGB32);
}

// The cell must be non-empty and lie inside the image. Callers ensure this: the loops below stay
// within `ours`, and a moved cell is tested against the reference bounds first.
double meanOf(const QImage& image, QRect cell, int channel) {
  long sum = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      sum += channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel);
    }
  return double(sum) / (cell.width() * cell.height());
}

// The largest difference (0..255, the worst channel) between the mean colour
// of a cell of `ours` and the nearest mean of the same cell in `reference`
// moved by up to `slack` pixels. Other fonts' metrics and smoothing move a
// little ink; a missing word or bitmap leaves a cell far from any.
int worstCellDifference(const QImage& reference, const QImage& ours, int cell, int slack) {
  int worst = 0;
  const QRect bounds = reference.rect();
  // Only whole cells are compared, so a strip narrower than `cell` at the right or bottom would be
  // ignored. 200 x 100 with cells of 10 gives 20 x 10 cells and no strip.
  for (int top = 0; top + cell <= ours.height(); top += cell) {
    for (int left = 0; left + cell <= ours.width(); left += cell) {
      const QRect at(left, top, cell, cell);
      // Starts at the largest possible difference, so a cell for which no moved position fits
      // counts as a full mismatch.
      double nearest = 255;
      for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
          const QRect moved = at.translated(dx, dy);
          // Near an edge fewer moves are tried: with a slack of 3 an inner cell has 7 x 7
          // positions, the top left one only 4 x 4.
          if (!bounds.contains(moved)) continue;
          double difference = 0;
          for (int c = 0; c < 3; ++c)
            difference =
                std::max(difference, std::abs(meanOf(ours, at, c) - meanOf(reference, moved, c)));
          nearest = std::min(nearest, difference);
        }
      // The fraction is dropped, so a difference of 60.9 still passes a limit of 60.
      worst = std::max(worst, int(nearest));
    }
  }
  return worst;
}

struct Case {
  const char* what;
  QByteArray records;
};

// Negative heights give the em size rather than the cell height, and escapement counts tenths of a
// degree, so 900 is a quarter turn. Alignment 6 | 24 is centre and baseline; the later 8 replaces
// both, so "Low" starts at its x and stands on its y.
std::vector<Case> textCases() {
  vxtest::LogFont bold;
  bold.height = -30;
  bold.weight = 700;
  vxtest::LogFont times;
  times.face = "Times New Roman";
  times.italic = true;
  times.height = -24;
  vxtest::LogFont turned;
  turned.escapement = 900;
  turned.height = -30;
  turned.weight = 700;
  return {
      {"bold text in the text colour, transparent", vxtest::wmfFont(bold) + select(2) +
                                                        textColour(0x0000FF) + backgroundMode(1) +
                                                        textOut(10, 10, "Hello")},
      {"italic serif text on its opaque background",
       vxtest::wmfFont(times) + select(2) + backgroundColour(0x00FF00) + backgroundMode(2) +
           textOut(20, 40, "Logo")},
      {"centred on the baseline, and by the bottom",
       vxtest::wmfFont(bold) + select(2) + backgroundMode(1) + textAlign(6 | 24) +
           textOut(100, 40, "Mid") + textAlign(8) + textOut(20, 70, "Low")},
      {"text turned a quarter counter-clockwise", vxtest::wmfFont(turned) + select(2) +
                                                      backgroundMode(1) + textColour(0xFF0000) +
                                                      textOut(90, 95, "Up")},
  };
}

// A bitmap of square blocks of `block` pixels, each a value of `blocks`
// (rows top first) written in `bitCount` bits.
QByteArray blockDib(int bitCount, const std::vector<std::vector<quint32>>& blocks, int block,
                    const std::vector<quint32>& palette = {}) {
  // Needs at least one row of blocks, all as long as the first. Blocks {0, 1, 0} of 8 pixels make
  // a width of 24.
  const int width = int(blocks[0].size()) * block;
  std::vector<QByteArray> rows;
  for (const std::vector<quint32>& blockRow : blocks) {
    for (int y = 0; y < block; ++y) {
      QByteArray row((width * bitCount + 7) / 8, '\0');
      for (int x = 0; x < width; ++x) {
        const quint32 value = blockRow[size_t(x / block)];
        if (bitCount >= 8) {
          // The low byte goes first, and 24-bit pixels are stored blue, green, red. So 0xFF0000
          // becomes 00 00 FF and is red here, though the same number is blue in brush().
          for (int byte = 0; byte < bitCount / 8; ++byte)
            row[x * bitCount / 8 + byte] = char(value >> (8 * byte));
        } else {
          // Below 8 bits the leftmost pixel takes the highest bits: at 1 bit, x = 0 shifts by 7
          // and x = 10 by 5 in the second byte. Values must fit in `bitCount` bits or they spill
          // into a neighbour; the OR relies on the row starting as zeros.
          const int shift = 8 - bitCount - (x * bitCount) % 8;
          row[x * bitCount / 8] = char(uchar(row[x * bitCount / 8]) | value << shift);
        }
      }
      rows.push_back(row);
    }
  }
  return vxtest::packedDib(width, bitCount, rows, palette);
}

// The source sizes must agree with what blockDib() builds: 4 x 2 blocks of 4 pixels are 16 x 8, 2
// x 2 of 4 are 8 x 8, and 3 x 2 of 8 are 24 x 16.
std::vector<Case> bitmapCases() {
  const QByteArray eightBit =
      blockDib(8, {{0, 1, 0, 1}, {1, 2, 1, 2}}, 4, {0x0000FF, 0xFFFF00, 0xFF0000});
  const QByteArray trueColour = blockDib(24, {{0xFF0000, 0x00FF00}, {0x0000FF, 0x000000}}, 4);
  const QByteArray mono = blockDib(1, {{0, 1, 0}, {1, 0, 1}}, 8, {0x000000, 0xFF8000});
  return {
      {"8-bit bitmap stretched (STRETCHDIB)", stretchDib(QRect(10, 10, 80, 40), {16, 8}, eightBit)},
      {"24-bit bitmap stretched (DIBSTRETCHBLT)",
       dibStretchBlt(QRect(110, 10, 80, 80), {8, 8}, trueColour)},
      {"1-bit bitmap at its size (DIBBITBLT)", vxtest::wmfDibBitBlt({20, 60}, {24, 16}, mono)},
  };
}

QByteArray intersectClip(QRect rect) {
  return wmfRecord(0x0416, words({rect.bottom() + 1, rect.right() + 1, rect.top(), rect.left()}));
}

// In the second case a red square of 100 x 100 is expected. A clip that survived the restore would
// leave only x 50 to 99, y 20 to 59, and a brush that survived would make it green.
std::vector<Case> stateCases() {
  return {
      {"a clip rectangle", intersectClip(QRect(50, 20, 100, 40)) + brush(0x0000FF) + select(2) +
                               rectangle(QRect(0, 0, 200, 100))},
      {"a brush and a clip rectangle restored away",
       brush(0x0000FF) + select(2) + wmfRecord(0x001E) + brush(0x00FF00) + select(3) +
           intersectClip(QRect(50, 20, 100, 40)) + wmfRecord(0x0127, words({-1})) +
           rectangle(QRect(0, 0, 100, 100))},
  };
}

TEST(ImagingMetafileReference, TextBitmapsClipsAndSavedStatesDrawAsLibwmfDrawsThem) {
  // Without the tool the test fails instead of being skipped, with a message that says how to
  // install it.
  ASSERT_FALSE(QStandardPaths::findExecutable("wmf2gd").isEmpty())
      << "wmf2gd (libwmf-bin) is missing: run scripts/install-deps.sh";
  std::vector<Case> cases = textCases();
  for (Case& c : bitmapCases()) cases.push_back(std::move(c));
  for (Case& c : stateCases()) cases.push_back(std::move(c));
  for (const Case& c : cases) {
    const QByteArray wmf = vxtest::makeWmfOf(kSize.width(), kSize.height(), frame() + c.records);
    const QImage reference = referenceDrawing(wmf);
    const QImage ours = ourDrawing(wmf);
    // Both sizes must match before cells are compared, since the cell loops and bounds assume
    // equal images. A wrong size ends the test; a wrong cell only reports its case and lets the
    // rest run.
    ASSERT_EQ(reference.size(), kSize) << c.what;
    ASSERT_EQ(ours.size(), kSize) << c.what;
    // In a cell of 100 pixels, 23 black ones where the other picture is white change the mean by
    // 58 and pass; 24 change it by 61 and fail.
    EXPECT_LE(worstCellDifference(reference, ours, 10, 3), 60) << c.what;
  }
}

}  // namespace
