// The photo box applied to a stored picture file: the frame found, the file
// cut in place only when asked, and a file that is no JPEG left as it came.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "capture/PhotoBox.h"
#include "fixtures/FacePicture.h"
#include "fixtures/ScopedEnv.h"
#include "imaging/FaceFinder.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegCrop.h"
#include "util/PrintQString.h"

namespace {

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

class PhotoBoxFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QImage image(960, 640, QImage::Format_RGB888);
    image.fill(QColor(90, 140, 200));
    picture_ = vx::encodeJpeg(image, 90);
    WriteFile(path_, picture_);
  }
  QTemporaryDir dir_;
  QString path_ = dir_.filePath(QStringLiteral("picture.jpg"));
  QByteArray picture_;
};

TEST_F(PhotoBoxFileTest, FrameWithoutCropLeavesTheFileAlone) {
  vx::PhotoBoxOptions options;
  options.aspect = 35.0 / 45;
  const vx::PhotoBoxOutcome outcome = vx::FramePictureFile(path_, options, 0, false);
  EXPECT_EQ(outcome.frame, QRect(231, 0, 498, 640));
  EXPECT_FALSE(outcome.cut);
  EXPECT_TRUE(outcome.problem.isEmpty());
  EXPECT_EQ(ReadFile(path_), picture_);
  // No box at all: nothing is read or found.
  EXPECT_TRUE(vx::FramePictureFile(path_, {}, 0, false).frame.isEmpty());
}

TEST_F(PhotoBoxFileTest, CropCutsTheFileInPlace) {
  vx::PhotoBoxOptions options;
  options.aspect = 35.0 / 45;
  options.crop = true;
  const vx::PhotoBoxOutcome outcome = vx::FramePictureFile(path_, options, 90, true);
  EXPECT_EQ(outcome.frame, QRect(68, 0, 823, 640));
  ASSERT_TRUE(outcome.cut);
  EXPECT_EQ(*outcome.cut, QRect(64, 0, 823, 640));  // 16-pixel blocks
  EXPECT_EQ(vx::JpegPictureSize(ReadFile(path_)), QSize(823, 640));
}

TEST_F(PhotoBoxFileTest, PictureThatIsNoJpegStaysAsItCame) {
  const QByteArray raw("II*\0not a JPEG picture", 22);
  WriteFile(path_, raw);
  vx::PhotoBoxOptions options;
  options.aspect = 1.0;
  options.crop = true;
  const vx::PhotoBoxOutcome outcome = vx::FramePictureFile(path_, options, 0, false);
  EXPECT_TRUE(outcome.frame.isEmpty());
  EXPECT_FALSE(outcome.cut);
  EXPECT_TRUE(outcome.problem.startsWith(QStringLiteral("the picture is no JPEG")))
      << outcome.problem.toStdString();
  EXPECT_EQ(ReadFile(path_), raw);
}

// A picture of a face, turned and mirrored as the operator sees it: the frame
// and the cut lie on the face, not in the middle.
TEST_F(PhotoBoxFileTest, FaceMovesTheFrameAndTheCutOntoTheFace) {
  if (!vx::FaceFinder().Ready()) GTEST_SKIP() << "no face detector";
  const QSize view(640, 960);  // turned a quarter
  const QRectF head(60, 300, 220, 308);
  const QImage camera = vxtest::CameraPictureOf(vxtest::DrawFaceScene(view, head), 90, true);
  WriteFile(path_, vx::encodeJpeg(camera, 92));
  vx::PhotoBoxOptions options;
  options.aspect = 35.0 / 45;
  options.crop = true;
  options.face = true;
  const vx::PhotoBoxOutcome outcome = vx::FramePictureFile(path_, options, 90, true);
  ASSERT_TRUE(outcome.face);
  EXPECT_TRUE(*outcome.face);
  const QRect want = vx::ViewToPicture(
      vx::FaceFrameInView(view, *options.aspect, vxtest::FoundFaceOf(head).toRect()), camera.size(),
      90, true);
  const int tolerance = vxtest::FaceFrameTolerance(want);
  EXPECT_NEAR(outcome.frame.x(), want.x(), tolerance);
  EXPECT_NEAR(outcome.frame.y(), want.y(), tolerance);
  EXPECT_NEAR(outcome.frame.width(), want.width(), tolerance);
  EXPECT_NEAR(outcome.frame.height(), want.height(), tolerance);
  ASSERT_TRUE(outcome.cut);
  EXPECT_EQ(outcome.cut->size(), outcome.frame.size());
  EXPECT_LE((outcome.cut->topLeft() - outcome.frame.topLeft()).manhattanLength(), 30);
  EXPECT_EQ(vx::JpegPictureSize(ReadFile(path_)), outcome.frame.size());
}

// No face, or no detector: the centred frame, and the answer will say so.
TEST_F(PhotoBoxFileTest, NoFaceFallsBackToTheCentredFrame) {
  vx::PhotoBoxOptions options;
  options.aspect = 35.0 / 45;
  options.face = true;
  const vx::PhotoBoxOutcome outcome = vx::FramePictureFile(path_, options, 0, false);
  EXPECT_EQ(outcome.frame, QRect(231, 0, 498, 640));
  ASSERT_TRUE(outcome.face);
  EXPECT_FALSE(*outcome.face);
  EXPECT_EQ(ReadFile(path_), picture_);
  {
    vxtest::ScopedEnv noCascade("VX_FACE_CASCADE", "/nonexistent/cascade.xml");
    const vx::PhotoBoxOutcome blind = vx::FramePictureFile(path_, options, 0, false);
    EXPECT_EQ(blind.frame, QRect(231, 0, 498, 640));
    EXPECT_EQ(blind.face, false);
    EXPECT_TRUE(blind.problem.startsWith(QStringLiteral("no face search:")))
        << blind.problem.toStdString();
  }
  // Without Face the answer says nothing of faces.
  options.face = false;
  EXPECT_FALSE(vx::FramePictureFile(path_, options, 0, false).face);
}

}  // namespace
