// Streams: memory, caller's buffer, file and caller's callbacks; read, write, seek, position,
// length and pointer with 64-bit sizes; copying with progress.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <string>

#include "ContractTest.h"

namespace edstest {
namespace {

// Exercises the library's streams over four kinds of storage: its own memory, a caller's buffer, a
// file and a caller's callbacks. The fixture initialises the SDK and offers helpers that check the
// result of each call they make, so the tests can compare plain values. Reads, writes and seeks
// share one position per stream, which is why a test seeks back before it reads what it has just
// written. Two parameterised suites run tables of seek and file-opening cases, and the last test
// copies from one stream to another.
class StreamTest : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // SDK would be initialised on a broken fixture.
    if (HasFatalFailure()) return;
    ASSERT_EQ(s.EdsInitializeSDK(), 0u);
    dir = folder.path().toStdString();
  }
  // Returns a stream whose position is at the end of the text, as the write left it; callers seek
  // to 0 before reading. The caller releases it.
  EdsBaseRef filled(const std::string& text) {
    EdsBaseRef stream = memoryStream();
    uint64_t written = 0;
    EXPECT_EQ(s.EdsWrite(stream, text.size(), text.data(), &written), 0u);
    EXPECT_EQ(written, text.size());
    return stream;
  }
  // Reads at most n bytes from the current position and cuts the string to what arrived. A short
  // read is therefore no failure here: asking for 100 with 6 left gives 6 characters, and at the
  // end the result is empty.
  std::string readText(EdsBaseRef stream, uint64_t n) {
    std::string out(n, '\0');
    uint64_t got = 0;
    EXPECT_EQ(s.EdsRead(stream, n, out.data(), &got), 0u);
    out.resize(got);
    return out;
  }
  uint64_t position(EdsBaseRef stream) {
    uint64_t p = 0;
    EXPECT_EQ(s.EdsGetPosition(stream, &p), 0u);
    return p;
  }
  uint64_t length(EdsBaseRef stream) {
    uint64_t n = 0;
    EXPECT_EQ(s.EdsGetLength(stream, &n), 0u);
    return n;
  }
  std::string dir;
};

TEST_F(StreamTest, MemoryStreamGrowsAsWrittenAndReadsBack) {
  EdsBaseRef stream = filled("hello world");
  EXPECT_EQ(position(stream), 11u);
  EXPECT_EQ(length(stream), 11u);
  EXPECT_EQ(readText(stream, 4), "") << "at the end a read gives 0 bytes and succeeds";
  ASSERT_EQ(s.EdsSeek(stream, 0, 1), 0u);
  EXPECT_EQ(readText(stream, 5), "hello");
  EXPECT_EQ(readText(stream, 100), " world");
  // The position stands at 11 after the reads, yet the whole content comes back: this view does
  // not depend on it.
  const auto bytes = s.bytesOf(stream);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello world");
  // The layer's way: one byte at a time until a read delivers none.
  ASSERT_EQ(s.EdsSeek(stream, 0, 1), 0u);
  // Eleven reads give one byte each and the twelfth gives 0, which ends the loop. The ASSERT
  // leaves the test on an error, so a failing read cannot keep it spinning.
  std::string slow;
  for (;;) {
    char c = 0;
    uint64_t got = 0;
    ASSERT_EQ(s.EdsRead(stream, 1, &c, &got), 0u);
    if (got == 0) break;
    slow += c;
  }
  EXPECT_EQ(slow, "hello world");
  EXPECT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_EQ(liveAtTerminate(), "none");
}

struct SeekCase {
  int64_t offset;
  // As the cases show, 0 counts from the current position, 1 from the beginning and 2 from the
  // end; 3 is refused as unknown.
  uint32_t origin;
  EdsError result;
  uint64_t position;  // afterwards; the stream starts at 5 of 11
};

class StreamSeekTest : public StreamTest, public ::testing::WithParamInterface<SeekCase> {};

// Each case starts at position 5 of 11, so the three origins lead to different places and a
// refused seek can be told from one that moved to 0 or to the end.
TEST_P(StreamSeekTest, SeeksFromBeginCurrentOrEnd) {
  const SeekCase& c = GetParam();
  EdsBaseRef stream = filled("hello world");
  ASSERT_EQ(s.EdsSeek(stream, 5, 1), 0u);
  EXPECT_EQ(s.EdsSeek(stream, c.offset, c.origin), c.result);
  EXPECT_EQ(position(stream), c.position);
}

// Targets from 0 to 11 are allowed, the end included: 5 + 2 gives 7 and 11 - 11 gives 0. Targets
// outside that range, such as 5 - 6 = -1 or 11 + 1 = 12, answer 0xA5 and leave the position at 5.
// An unknown origin has its own code, 0x60.
INSTANTIATE_TEST_SUITE_P(Memory, StreamSeekTest,
                         ::testing::Values(SeekCase{0, 1, 0, 0}, SeekCase{11, 1, 0, 11},
                                           SeekCase{12, 1, 0xA5, 5}, SeekCase{-1, 1, 0xA5, 5},
                                           SeekCase{2, 0, 0, 7}, SeekCase{-5, 0, 0, 0},
                                           SeekCase{-6, 0, 0xA5, 5}, SeekCase{0, 2, 0, 11},
                                           SeekCase{-11, 2, 0, 0}, SeekCase{1, 2, 0xA5, 5},
                                           SeekCase{0, 3, 0x60, 5}));

TEST_F(StreamTest, SizesAreSixtyFourBitsWide) {
  EdsBaseRef stream = filled("hello world");
  ASSERT_EQ(s.EdsSeek(stream, 0, 1), 0u);
  // A size whose low 32 bits are 3: a 32-bit library would read 3 bytes.
  char buffer[64] = {};
  uint64_t got = 0;
  // The size asked for is far larger than the buffer. That works because the stream holds only 11
  // bytes, which fit in the 64.
  ASSERT_EQ(s.EdsRead(stream, (1ull << 32) + 3, buffer, &got), 0u);  // stops at the end
  EXPECT_EQ(std::string(buffer, got), "hello world");
  // The low 32 bits of this offset are 0, so a truncated offset would be a seek by nothing and
  // would succeed.
  EXPECT_EQ(s.EdsSeek(stream, int64_t(1) << 32, 0), 0xA5u) << "not truncated to 0";

  EdsBaseRef file = nullptr;
  ASSERT_EQ(s.EdsCreateFileStream(path("big.bin").c_str(), 1, 2, &file), 0u);
  const int64_t far = (int64_t(5) << 30) + 7;  // past 4 GiB, a sparse file
  // A file stream may seek past its end, while a memory stream refuses it with 0xA5. The one byte
  // written at 5368709127 then makes the file 5368709128 bytes long, most of it a hole.
  ASSERT_EQ(s.EdsSeek(file, far, 1), 0u);
  uint64_t written = 0;
  ASSERT_EQ(s.EdsWrite(file, 1, "x", &written), 0u);
  EXPECT_EQ(position(file), uint64_t(far) + 1);
  EXPECT_EQ(length(file), uint64_t(far) + 1);
  // One byte before the end is exactly the offset written to, so reading back the x proves that
  // the write did not land at a truncated offset.
  ASSERT_EQ(s.EdsSeek(file, -1, 2), 0u);
  EXPECT_EQ(readText(file, 1), "x");
  EXPECT_EQ(s.EdsRelease(file), 0u);
}

TEST_F(StreamTest, StreamOverCallersBufferWritesThereAndCannotGrow) {
  char buffer[8] = {};
  EdsBaseRef stream = nullptr;
  ASSERT_EQ(s.EdsCreateMemoryStreamFromPointer(buffer, sizeof buffer, &stream), 0u);
  EXPECT_EQ(length(stream), 8u) << "the buffer is the content";
  uint64_t written = 0;
  ASSERT_EQ(s.EdsWrite(stream, 6, "abcdef", &written), 0u);
  EXPECT_EQ(std::string(buffer, 6), "abcdef") << "no copy";
  // Six of the eight bytes are used, so three more would end at 9. The write is refused rather
  // than growing the buffer, which belongs to the caller and has to outlive the stream.
  EXPECT_EQ(s.EdsWrite(stream, 3, "ghi", &written), 0xA8u);
  void* p = nullptr;
  ASSERT_EQ(s.EdsGetPointer(stream, &p), 0u);
  EXPECT_EQ(p, buffer);
  EXPECT_EQ(s.EdsRelease(stream), 0u);
}

struct FileCase {
  const char* what;
  bool exists;  // the file exists with 5 bytes before the call
  // In the cases below, 0 creates a new file, 1 always creates, 2 opens an existing one, 3 opens
  // or creates, and 4 truncates an existing one.
  uint32_t disposition;
  // 0 reads, 1 writes and 2 does both.
  uint32_t access;
  EdsError result;
  int64_t lengthAfter;  // -1: the file does not exist afterwards
};

class FileStreamTest : public StreamTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileStreamTest, OpensAsDispositionAndAccessSay) {
  const FileCase& c = GetParam();
  const QString name = QString::fromStdString(path("f.bin"));
  if (c.exists) {
    // The QFile lives only in this block: its destructor flushes and closes it, so the five bytes
    // are on disk before the library opens the file.
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
  }
  EdsBaseRef stream = nullptr;
  EXPECT_EQ(s.EdsCreateFileStream(name.toUtf8().constData(), c.disposition, c.access, &stream),
            c.result)
      << c.what;
  // A refused call leaves the handle null, and then there is nothing to release.
  if (stream) {
    EXPECT_EQ(s.EdsRelease(stream), 0u);
  }
  EXPECT_EQ(QFileInfo::exists(name) ? QFileInfo(name).size() : -1, c.lengthAfter) << c.what;
  EXPECT_EQ(liveAtTerminate(), "none");
}

// The length afterwards tells apart dispositions that all succeed: 0 means the old content was
// dropped, 5 that it was kept. A refused call must not change the disk either. The unknown access
// comes with disposition 1, which would otherwise create the file, and still no file may be there
// afterwards.
INSTANTIATE_TEST_SUITE_P(Files, FileStreamTest,
                         ::testing::Values(FileCase{"create always replaces", true, 1, 1, 0, 0},
                                           FileCase{"create always makes", false, 1, 1, 0, 0},
                                           FileCase{"open existing reads", true, 2, 0, 0, 5},
                                           FileCase{"open existing missing", false, 2, 0, 0x22, -1},
                                           FileCase{"create new on an existing file", true, 0, 1,
                                                    0x2B, 5},
                                           FileCase{"create new", false, 0, 1, 0, 0},
                                           FileCase{"open always keeps", true, 3, 2, 0, 5},
                                           FileCase{"truncate existing", true, 4, 1, 0, 0},
                                           FileCase{"truncate missing", false, 4, 1, 0x22, -1},
                                           FileCase{"unknown disposition", false, 5, 1, 0x60, -1},
                                           FileCase{"unknown access", false, 1, 3, 0x60, -1}));

TEST_F(StreamTest, FileStreamHonoursItsAccessAndNameLimits) {
  EdsBaseRef reader = nullptr, writer = nullptr, stream = nullptr;
  ASSERT_EQ(s.EdsCreateFileStream(path("a.txt").c_str(), 1, 1, &writer), 0u);
  uint64_t n = 0;
  char c;
  EXPECT_EQ(s.EdsRead(writer, 1, &c, &n), 0x29u) << "write only";
  ASSERT_EQ(s.EdsWrite(writer, 3, "abc", &n), 0u);
  // The writer is still open here, so the size on disk shows that the bytes do not wait for the
  // release. The reader opened next depends on that to see abc.
  EXPECT_EQ(QFileInfo(QString::fromStdString(path("a.txt"))).size(), 3)
      << "written straight through";
  ASSERT_EQ(s.EdsCreateFileStream(path("a.txt").c_str(), 2, 0, &reader), 0u);
  EXPECT_EQ(s.EdsWrite(reader, 1, "x", &n), 0x29u) << "read only";
  EXPECT_EQ(readText(reader, 10), "abc");
  EXPECT_EQ(s.EdsGetPointer(reader, reinterpret_cast<void**>(&n)), 0x07u)
      << "no pointer into a file";
  EXPECT_EQ(s.EdsCreateFileStream(dir.c_str(), 2, 0, &stream), 0x23u) << "a folder";

  std::string name = dir + "/";
  // Pads the whole path to 255 bytes: a folder of 20 bytes plus the slash gets 234 letters. The
  // folder has to be shorter than 255 bytes, or the subtraction wraps. The last component alone
  // stays below 255, so the refusal at 256 is about the length of the whole path.
  name += std::string(255 - name.size(), 'n');
  ASSERT_EQ(name.size(), 255u);
  EXPECT_EQ(s.EdsCreateFileStream(name.c_str(), 1, 1, &stream), 0u) << "255 bytes";
  EXPECT_EQ(s.EdsRelease(stream), 0u);
  name += 'n';
  EXPECT_EQ(s.EdsCreateFileStream(name.c_str(), 1, 1, &stream), 0x60u) << "256 bytes";
  EXPECT_EQ(s.EdsRelease(reader), 0u);
  EXPECT_EQ(s.EdsRelease(writer), 0u);
}

TEST_F(StreamTest, WideNamedFileStreamTakesUtf16) {
  // The two escaped bytes are one character in UTF-8 and become a single UTF-16 unit, so a library
  // that took the name byte by byte would create a differently named file.
  const std::u16string name = QString::fromStdString(path("bild-\xC3\xA5.jpg")).toStdU16String();
  EdsBaseRef stream = nullptr;
  ASSERT_EQ(s.EdsCreateFileStreamEx(name.c_str(), 1, 1, &stream), 0u);
  EXPECT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdU16String(name)));
}

// The storage behind a caller's stream: each callback gets the Buffer back as ctx and returns 0
// for success. read and write rely on pos being no greater than data.size().
struct Buffer {
  std::string data;
  uint64_t pos = 0;
  static EdsError read(void* ctx, uint64_t size, void* buf, uint64_t* got) {
    // Gives what is left when less than size remains: with photo and pos 1, a request for 10 bytes
    // yields 4.
    auto* b = static_cast<Buffer*>(ctx);
    *got = std::min<uint64_t>(size, b->data.size() - b->pos);
    std::memcpy(buf, b->data.data() + b->pos, *got);
    b->pos += *got;
    return 0;
  }
  static EdsError write(void* ctx, uint64_t size, const void* buf, uint64_t* written) {
    auto* b = static_cast<Buffer*>(ctx);
    // Overwrites what lies under the new bytes and appends the rest, so a write at the end simply
    // extends the string.
    b->data.replace(b->pos, size, static_cast<const char*>(buf), size);
    b->pos += size;
    *written = size;
    return 0;
  }
  static EdsError seek(void* ctx, int64_t offset, uint32_t origin) {
    auto* b = static_cast<Buffer*>(ctx);
    // Origins are numbered as in the library's own EdsSeek; a value other than 0 or 2 counts from
    // the beginning.
    b->pos = static_cast<uint64_t>(offset + (origin == 2   ? int64_t(b->data.size())
                                             : origin == 0 ? int64_t(b->pos)
                                                           : 0));
    return 0;
  }
  static EdsError tell(void* ctx, uint64_t* p) {
    *p = static_cast<Buffer*>(ctx)->pos;
    return 0;
  }
  static EdsError length(void* ctx, uint64_t* n) {
    *n = static_cast<Buffer*>(ctx)->data.size();
    return 0;
  }
};

TEST_F(StreamTest, CallerStreamGoesThroughItsCallbacks) {
  Buffer buffer;
  // The stream works on this Buffer through the context pointer, so the Buffer has to stay alive
  // until the stream is released.
  EdsIStream callbacks{&buffer,       &Buffer::read, &Buffer::write,
                       &Buffer::seek, &Buffer::tell, &Buffer::length};
  EdsBaseRef stream = nullptr;
  ASSERT_EQ(s.EdsCreateStream(&callbacks, &stream), 0u);
  uint64_t n = 0;
  ASSERT_EQ(s.EdsWrite(stream, 5, "photo", &n), 0u);
  EXPECT_EQ(buffer.data, "photo");
  EXPECT_EQ(length(stream), 5u);
  ASSERT_EQ(s.EdsSeek(stream, 1, 1), 0u);
  EXPECT_EQ(readText(stream, 10), "hoto");
  void* p = nullptr;
  EXPECT_EQ(s.EdsGetPointer(stream, &p), 0x07u);
  EXPECT_EQ(s.EdsRelease(stream), 0u);
}

TEST_F(StreamTest, CopyDataMovesBytesWithProgress) {
  std::string text(1000, '\0');
  // The repeating alphabet makes a lost or shifted byte visible in the comparison, which a
  // constant filling would hide.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  EdsBaseRef in = filled(text);
  EdsBaseRef out = memoryStream();
  ASSERT_EQ(s.EdsSetProgressCallback(out, &EventRecorder::onProgress, 2, &rec), 0u);
  // The source was left at its end by the writing, and a copy starts at the current position.
  // Without this seek there would be nothing to copy.
  ASSERT_EQ(s.EdsSeek(in, 0, 1), 0u);
  ASSERT_EQ(s.EdsCopyData(in, text.size(), out), 0u);
  const auto bytes = s.bytesOf(out);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
  std::vector<uint32_t> percents;
  for (const auto& e : rec.of('g')) percents.push_back(e.code);
  // The list is compared whole: one report for each tenth, with 0 and 100 included, none repeated
  // and none out of order.
  EXPECT_EQ(percents, (std::vector<uint32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(rec.of('g')[0].thread, std::this_thread::get_id()) << "on the copying thread";
  // Ten bytes remain after position 990, so the request for 20 cannot be met and the copy reports
  // 0xA7.
  ASSERT_EQ(s.EdsSeek(in, 990, 1), 0u);
  EXPECT_EQ(s.EdsCopyData(in, 20, out), 0xA7u) << "more than the source holds";
  EXPECT_EQ(s.EdsRelease(in), 0u);
  EXPECT_EQ(s.EdsRelease(out), 0u);
}

}  // namespace
}  // namespace edstest
