// Images as the plug-in opens a picture: a JPEG stream's size, saved again as
// JPEG and TIFF, scaled to RGB; other data is no picture.
#include <vector>

#include "ContractTest.h"

namespace edstest {
namespace {

class ImageContract : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // set-up would go on with a library that may not have loaded.
    if (HasFatalFailure()) return;
    ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  }
  // The caller owns the stream. It is not rewound after the write, so EdsCreateImageRef gets it as
  // the write left it.
  EdsBaseRef streamOf(const std::vector<uint8_t>& bytes) {
    EdsBaseRef stream = memoryStream();
    uint64_t written = 0;
    EXPECT_EQ(s.EdsWrite(stream, bytes.size(), bytes.data(), &written), 0u);
    return stream;
  }
  // The bytes are copied out before the stream is released, because bytesOf reads through a
  // pointer into the stream's own memory.
  std::vector<uint8_t> saved(EdsBaseRef image, uint32_t type) {
    EdsBaseRef out = memoryStream();
    EXPECT_EQ(s.EdsSaveImage(image, type, EdsSaveImageSetting{90, nullptr, 0}, out), 0u);
    auto bytes = s.bytesOf(out);
    s.EdsRelease(out);
    return bytes;
  }
};

TEST_F(ImageContract, JpegPictureOpensWithItsSizeAndSavesAsJpegAndTiff) {
  EdsBaseRef stream = streamOf(jpegPicture(96, 64));
  EdsBaseRef image = nullptr;
  ASSERT_EQ(s.EdsCreateImageRef(stream, &image), 0u);
  EdsImageInfo info{};
  ASSERT_EQ(s.EdsGetImageInfo(image, 0, &info), 0u);
  EXPECT_EQ(info.width, 96u);
  EXPECT_EQ(info.height, 64u);
  const auto jpeg = saved(image, 1);
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const auto tiff = saved(image, 7);
  // 96 x 64 pixels of three bytes are 18432 bytes; an uncompressed TIFF has its header and tags on
  // top, hence strictly greater.
  ASSERT_GT(tiff.size(), 96u * 64 * 3);
  // "II" is the TIFF mark for little-endian byte order.
  EXPECT_EQ(std::vector<uint8_t>(tiff.begin(), tiff.begin() + 2), (std::vector<uint8_t>{'I', 'I'}));
  EdsBaseRef rgb = memoryStream();
  ASSERT_EQ(s.EdsGetImage(image, 0, 0, EdsRect{0, 0, 96, 64}, EdsSize{48, 32}, rgb), 0u);
  // The output size decides the length, not the source rectangle: 48 x 32 x 3 = 4608 bytes.
  EXPECT_EQ(s.bytesOf(rgb).size(), 48u * 32 * 3);
  EXPECT_EQ(s.EdsCacheImage(image, 1), 0u);
  EXPECT_EQ(s.EdsReflectImageProperty(image), 0u);
  for (EdsBaseRef ref : {rgb, image, stream}) EXPECT_EQ(s.EdsRelease(ref), 0u);
  EXPECT_EQ(liveAtTerminate(), "none");
}

TEST_F(ImageContract, OtherDataIsNoPicture) {
  const std::string text = "EDSIMRAW but not really a picture at all";
  EdsBaseRef stream = streamOf(std::vector<uint8_t>(text.begin(), text.end()));
  EdsBaseRef image = nullptr;
  EXPECT_EQ(s.EdsCreateImageRef(stream, &image), 0x2Cu);
  EXPECT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_EQ(liveAtTerminate(), "none") << "no image made by the failed call";
}

}  // namespace
}  // namespace edstest
