/*
 * Exercises the layout reader from a single record up to a whole file. A record is a run of
 * tab-separated fields, a three-letter key followed directly by its value, and the tests read and
 * edit such fields, turn lengths into pixels, decode bytes into records and split containers into
 * records and embedded files. LayoutStore then does the same from disk and keeps the embedded
 * files for lookup. Malformed content throws LayoutError, while a file that cannot be opened is
 * reported in a message box. The zoom is shared by the whole process, so a test that changes it
 * must put it back to 100.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "layout/LayoutReader.h"
#include "layout/LayoutTestSupport.h"

namespace {

using vx::GetRecordValue;
using vx::LayoutToPixels;

TEST(LayoutRecords, KeysAndValues) {
  // Geometry values come back normalized: a decimal comma becomes a point and trailing zeros go,
  // so "50,50" reads "50.5" and "1,00" reads "1".
  const QString record = "typftx\tlft50,50\ttop1,00\tdatHello world\tdatsecond\tlft";
  EXPECT_EQ(GetRecordValue("typ", record), "ftx");
  EXPECT_EQ(GetRecordValue("dat", record), "Hello world");  // first occurrence counts
  EXPECT_EQ(GetRecordValue("lft", record), "50.5");
  EXPECT_EQ(GetRecordValue("top", record), "1");
  EXPECT_EQ(GetRecordValue("ang", record), "");
  EXPECT_EQ(GetRecordValue("TYP", record), "");  // keys are case-sensitive
  // A leading tab makes an empty first field, which must not hide the keys after it.
  EXPECT_EQ(GetRecordValue("typ", "\t" + record), "ftx");
  // Absent zoomed key reads empty; present but empty reads "0".
  EXPECT_EQ(GetRecordValue("lft", "typftx"), "");
  EXPECT_EQ(GetRecordValue("lft", "typftx\tlft"), "0");
  EXPECT_THROW(GetRecordValue("wid", "widabc"), vx::LayoutError);
  EXPECT_EQ(GetRecordValue("dat", "databc"), "abc");  // not zoomed, not parsed
}

TEST(LayoutRecords, ZoomScalesGeometryKeysOnly) {
  // At zoom 50 a length is multiplied by 50/100, so wid10 reads "5" and fsz3 reads "1.5", while
  // dat10 is text and stays "10".
  vx::SetLayoutZoom(50);
  EXPECT_EQ(GetRecordValue("wid", "wid10\tdat10"), "5");
  EXPECT_EQ(GetRecordValue("fsz", "fsz3"), "1.5");
  EXPECT_EQ(GetRecordValue("dat", "wid10\tdat10"), "10");
  // The zoom outlives this test; left at 50 it would halve the lengths other tests in the process
  // read.
  vx::SetLayoutZoom(100);
}

// A value replaces the field in place, an empty value removes the field together with its tab, and
// a key not yet present is appended. A record ending in a tab still ends in one after the append,
// and removing an absent key changes nothing.
TEST(LayoutRecords, SetRecordValue) {
  const struct {
    const char* key;
    const char* value;
    const char* record;
    const char* expected;
  } cases[] = {
      {"dat", "new", "typfim\tdatold\tang90", "typfim\tdatnew\tang90"},
      {"typ", "ftx", "typfim\tdatold", "typftx\tdatold"},
      {"dat", "", "typfim\tdatold\tang90", "typfim\tang90"},
      {"typ", "", "typfim\tdatold", "datold"},
      {"dsp", "a.jpg", "typpho\t", "typpho\tdspa.jpg\t"},
      {"dsp", "", "typpho\t", "typpho\t"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx::SetRecordValue(c.key, c.value, c.record), QString(c.expected)) << c.record;
}

TEST(LayoutRecords, NumbersAndPixels) {
  const struct {
    const char* text;
    int pixels;
  } cases[] = {{"4,50", 18}, {"4.50", 18}, {"0,125", 0}, {"0,375", 2},
               {"", 0},      {"-2", -8},   {"0.625", 2}, {"1e1", 40}};
  for (const auto& c : cases) EXPECT_EQ(LayoutToPixels(c.text), c.pixels) << c.text;
  // The whole text has to be one finite number with at most one decimal sign; 9e300 is well formed
  // but far out of range.
  for (const char* bad : {"abc", "1,2,3", "4.5.", "inf", "nan", "1 000", "9e300"})
    EXPECT_THROW(LayoutToPixels(bad), vx::LayoutError) << bad;
  // Lengths stay within the coordinates a control can take, so that a box's
  // left plus its width never overflows.
  EXPECT_EQ(LayoutToPixels("4194303,75"), vx::kMaxLayoutPixels);
  // The bound is the same in both directions: 4194303.75 * 4 = 16777215 is still accepted, while
  // 4194304 * 4 = 16777216 is one pixel too many.
  EXPECT_EQ(LayoutToPixels("-4194303,75"), -vx::kMaxLayoutPixels);
  for (const char* beyond : {"4194304", "-4194304", "500000000"})
    EXPECT_THROW(LayoutToPixels(beyond), vx::LayoutError) << beyond;
  EXPECT_DOUBLE_EQ(vx::StrToLayoutFloat("4,5"), 4.5);
  int value = 0;
  EXPECT_TRUE(vx::TryLayoutInt("-12", value));
  EXPECT_EQ(value, -12);
  // Integers are stricter than lengths: digits with an optional minus, no plus sign, blank or
  // fraction. Text that does not fit an int gives false, not an exception.
  for (const char* bad : {"", "-", "1.0", "+3", " 3", "99999999999"})
    EXPECT_FALSE(vx::TryLayoutInt(bad, value)) << bad;
}

TEST(LayoutRecords, RecordTextEncodings) {
  // The blank line in the middle is kept as an empty record, so record positions follow the lines
  // of the text.
  const QStringList expected = {"typcsz", "", QString::fromUtf8("dat\xC3\xA5\xC3\xBF")};
  // Windows-1252 with CR LF, CR and LF endings; a final break adds no line.
  EXPECT_EQ(vx::DecodeRecordText("typcsz\r\n\rdat\xE5\xFF\n"), expected);
  // The UTF-8 mark selects the decoding and is dropped from the first record; C3 A5 and C3 BF then
  // give the same two characters as the single bytes E5 and FF above.
  EXPECT_EQ(vx::DecodeRecordText("\xEF\xBB\xBFtypcsz\r\n\r\ndat\xC3\xA5\xC3\xBF"), expected);
  QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
  // Each character is written low byte first for one text and high byte first for the other, so
  // the byte-order mark alone tells them apart.
  for (QChar c : QString("typcsz\r\n\r\ndat") + QChar(0xE5) + QChar(0xFF)) {
    le += char(c.unicode() & 0xFF);
    le += char(c.unicode() >> 8);
    be += char(c.unicode() >> 8);
    be += char(c.unicode() & 0xFF);
  }
  EXPECT_EQ(vx::DecodeRecordText(le), expected);
  EXPECT_EQ(vx::DecodeRecordText(be), expected);
  // Empty input gives no records at all, not one empty record.
  EXPECT_TRUE(vx::DecodeRecordText("").isEmpty());
}

// The container holds no names: the files are matched in order with the dat values of the typfim
// records. The type is case-sensitive, so typFIM uses up no file and the second one becomes b.wmf.
TEST(LayoutContainer, EmbeddedFilesTakeTheirNamesFromFimRecords) {
  QByteArray records =
      "typcsz\twid10\r\ntypfim\tdatlogo.jpg\r\ntypFIM\tdatskipped.bmp\r\ntypfim\tdatb.wmf\r\n";
  records.append(QByteArray(1234 - records.size(), ' '));
  const QByteArray logo(5000, 'L');
  const auto content =
      vx::ParseLayoutContainer(vxtest::makeContainer(records, {logo, "xyz"}, false));
  // Four records and the blanks used as padding after the last line break, which count as a fifth.
  ASSERT_EQ(content.records.size(), 5);
  ASSERT_EQ(content.embeddedFiles.size(), 2);
  EXPECT_EQ(content.embeddedFiles[0].first, "logo.jpg");
  EXPECT_EQ(content.embeddedFiles[0].second, logo);
  EXPECT_EQ(content.embeddedFiles[1].first, "b.wmf");

  vx::LayoutStore store;
  for (const auto& [name, bytes] : content.embeddedFiles) store.AddEmbeddedFile(name, bytes);
  // An index entry is name, offset and size, with the files counted end to end: logo.jpg fills 0
  // to 4999, so b.wmf starts at 5000.
  EXPECT_EQ(store.embeddedIndex(), QStringList({"logo.jpg\t0\t5000", "b.wmf\t5000\t3"}));
  // A lookup ignores case and makes its hit the current file; a miss returns false and leaves the
  // current file alone.
  ASSERT_TRUE(store.FindEmbeddedFile("LOGO.JPG"));
  EXPECT_EQ(store.currentEmbeddedFile(), logo);
  ASSERT_TRUE(store.FindEmbeddedFile("b.wmf"));
  EXPECT_FALSE(store.FindEmbeddedFile("c.wmf"));
  EXPECT_EQ(store.currentEmbeddedFile(), "xyz");  // kept
}

TEST(LayoutContainer, BadContainersFail) {
  // The one fim record here provides a name for one embedded file, which the case with two files
  // relies on.
  const QByteArray records = "typcsz\r\ntypfim\tdata.jpg";
  const QByteArray cases[] = {
      QByteArray("\xFE") + records,                         // no size
      QByteArray("-5\t\xFE") + records,                     // sign
      QByteArray("12a\xFE") + records,                      // not decimal
      QByteArray("3\t\t4\xFE") + records,                   // empty size
      QByteArray("99999999999999999999999\xFE") + records,  // overflow
      QByteArray("500\xFE") + records,                      // past the end
      vxtest::makeContainer(records, {"abc", "def"}),       // more files than fim records
      vxtest::makeContainer(records, {"abc"}).chopped(1),   // truncated file
  };
  for (const QByteArray& bytes : cases)
    EXPECT_THROW(vx::ParseLayoutContainer(bytes), vx::LayoutError) << bytes.toStdString();
  // A file without 0xFE is plain text; 0xFE in a text makes it a container.
  EXPECT_EQ(vx::ParseLayoutContainer("typcsz\r\ntypftx\tdat\xE5").records.size(), 2);
  EXPECT_THROW(vx::ParseLayoutContainer("typcsz\r\ntypftx\tdat\xFE"), vx::LayoutError);
  // Fewer files than fim records is accepted, unlike the reverse: a.jpg is named here but not
  // embedded.
  EXPECT_EQ(vx::ParseLayoutContainer(vxtest::makeContainer(records, {})).records.size(), 2);
}

// Records beyond the bound refuse the layout in both forms.
TEST(LayoutContainer, LayoutsOfMoreRecordsThanTheBoundFail) {
  // The first record is the card and the loop adds count - 1 more. No line break follows the last
  // one, so the text holds exactly count records.
  const auto records = [](qsizetype count) {
    QByteArray text = "typcsz\twid86\thei54";
    for (qsizetype i = 1; i < count; ++i) text += "\r\ntypshp\tlft1\ttop1\twid5\thei5";
    return text;
  };
  const QByteArray most = records(vx::kMaxLayoutRecords);
  const QByteArray tooMany = records(vx::kMaxLayoutRecords + 1);
  EXPECT_EQ(vx::ParseLayoutContainer(most).records.size(), vx::kMaxLayoutRecords);
  EXPECT_EQ(vx::ParseLayoutContainer(vxtest::makeContainer(most, {})).records.size(),
            vx::kMaxLayoutRecords);
  EXPECT_THROW(vx::ParseLayoutContainer(tooMany), vx::LayoutError);
  EXPECT_THROW(vx::ParseLayoutContainer(vxtest::makeContainer(tooMany, {})), vx::LayoutError);
}

TEST(LayoutContainer, StoreReadsFilesAndReportsMissingOnes) {
  QTemporaryDir dir;
  vxtest::RecordingBoxes boxes;
  vx::ScopedMessageBoxService scoped(boxes);
  vx::LayoutStore store;
  QStringList list = {"kept"};
  const QString missing = dir.filePath("none.vxb");
  // A file that cannot be opened raises a box instead of an exception, and the caller's list stays
  // as it was.
  store.ReadLayoutFile(missing, list);
  EXPECT_EQ(list, QStringList({"kept"}));
  EXPECT_EQ(boxes.texts(), QStringList({"Failed to open " + missing}));

  const QString empty = vxtest::writeFile(dir.filePath("empty.vxl"), {});
  // An empty file is a valid layout without records, so it clears the list.
  store.ReadLayoutFile(empty, list);
  EXPECT_TRUE(list.isEmpty());

  const QString container = vxtest::writeFile(
      dir.filePath("a.VXB"), vxtest::makeContainer("typcsz\r\ntypfim\tdatpic.bmp", {"BMdata"}));
  store.ReadLayoutFile(container, list);
  EXPECT_EQ(list.size(), 2);
  EXPECT_TRUE(store.FindEmbeddedFile("Pic.BMP"));

  // A UTF-16 record text in a container: its byte-order mark follows the 0xFE.
  QByteArray utf16("\xFF\xFE", 2);
  for (QChar c : QString("typcsz\r\ntypftx\tdat") + QChar(0xE5)) {
    utf16 += char(c.unicode() & 0xFF);
    utf16 += char(c.unicode() >> 8);
  }
  store.ReadLayoutFile(vxtest::writeFile(dir.filePath("u.vxm"), vxtest::makeContainer(utf16, {})),
                       list);
  EXPECT_EQ(list, QStringList({"typcsz", QString("typftx\tdat") + QChar(0xE5)}));
  // Only the layout extensions are read.
  const QString text = vxtest::writeFile(dir.filePath("layout.txt"), "typcsz");
  EXPECT_THROW(store.ReadLayoutFile(text, list), vx::LayoutError);

  // The header promises 7 bytes but 6 follow.
  const QString broken = vxtest::writeFile(dir.filePath("b.vxc"), "7\xFEtypcsz");
  list = QStringList{"kept"};
  EXPECT_THROW(store.ReadLayoutFile(broken, list), vx::LayoutError);
  // The list is replaced only after the whole file has parsed, so a failure leaves the caller's
  // records intact.
  EXPECT_EQ(list, QStringList({"kept"}));
}

}  // namespace
