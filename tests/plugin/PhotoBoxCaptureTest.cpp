// The photo box on the capture road against the stand-in camera: no change at
// all without its keys, the guide over live view, the frame in the answer, the
// picture cut to the box, and a shape that cannot be a box refused up front.
#include <QTimer>

#include "CaptureRoad.h"
#include "PluginTestSupport.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegCrop.h"
#include "util/PrintQString.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

using vxtest::CaptureRoad;
using vxtest::ShownCaptureDialog;

class PhotoBoxCapture : public CaptureRoad {
 protected:
  // Runs command 1 with the keys after the file, watching the shown dialog
  // for guides on its live view.
  QString Capture(const QString& keys, const QString& path) {
    QString text = QStringLiteral("File=") + path + QStringLiteral("\tAuto=1") + keys;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this] {
      if (TdlgCanonEosSDK* dialog = ShownCaptureDialog())
        sawGuide_ = sawGuide_ || !dialog->findChildren<PhotoGuideOverlay*>().isEmpty();
    });
    watch.start(5);
    sawGuide_ = false;
    result_ = Run(1, text);
    return text;
  }
  QSize PictureSize(const QString& path) const {
    return JpegPictureSize(plugintest::readAll(path)).value_or(QSize());
  }

  bool sawGuide_ = false;
  int result_ = -2;
};

TEST_F(PhotoBoxCapture, WithoutItsKeysNothingChanges) {
  StoreSettingsOnce();
  const QString path = picture();
  EXPECT_EQ(Capture({}, path), QStringLiteral("Fil=") + path + QStringLiteral("\t"));
  EXPECT_EQ(result_, 0);
  EXPECT_FALSE(sawGuide_);
  EXPECT_EQ(PictureSize(path), QSize(1920, 1280));
  // Guide and Crop alone have no box to show or cut.
  const QString second = picture(QStringLiteral("b.jpg"));
  EXPECT_EQ(Capture(QStringLiteral("\tGuide=1\tCrop=1"), second),
            QStringLiteral("Fil=") + second + QStringLiteral("\t"));
  EXPECT_FALSE(sawGuide_);
  EXPECT_EQ(PictureSize(second), QSize(1920, 1280));
}

TEST_F(PhotoBoxCapture, AspectShowsTheGuideAndAnswersTheFrame) {
  StoreSettingsOnce();
  const QString path = picture();
  EXPECT_EQ(Capture(QStringLiteral("\tAspect=35:45"), path),
            QStringLiteral("Fil=") + path + QStringLiteral("\tFrame=462,0,996,1280\t"));
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(sawGuide_);
  // Without Crop the file is the camera's whole picture.
  EXPECT_EQ(PictureSize(path), QSize(1920, 1280));
  // Guide=0: the frame is answered, live view stays clear.
  EXPECT_EQ(Capture(QStringLiteral("\tAspect=35:45\tGuide=0"), path),
            QStringLiteral("Fil=") + path + QStringLiteral("\tFrame=462,0,996,1280\t"));
  EXPECT_FALSE(sawGuide_);
}

TEST_F(PhotoBoxCapture, CropCutsThePictureToTheBox) {
  StoreSettingsOnce();
  const QString plain = picture(QStringLiteral("plain.jpg"));
  Capture({}, plain);
  const QString path = picture();
  const QString text = Capture(QStringLiteral("\tAspect=35:45\tCrop=1"), path);
  EXPECT_EQ(result_, 0);
  const QString frame = GetValue(QStringLiteral("Frame"), text);
  const QStringList cut = GetValue(QStringLiteral("Crop"), text).split(u',');
  EXPECT_EQ(frame, QStringLiteral("462,0,996,1280"));
  ASSERT_EQ(cut.size(), 4) << text.toStdString();
  // The cut starts on a block boundary near the frame and keeps its size.
  const QRect rect(cut[0].toInt(), cut[1].toInt(), cut[2].toInt(), cut[3].toInt());
  EXPECT_LE(std::abs(rect.x() - 462), 8) << text.toStdString();
  EXPECT_EQ(rect.size(), QSize(996, 1280));
  EXPECT_EQ(PictureSize(path), QSize(996, 1280));
  // The cut holds that part of the camera's picture.
  const QImage whole = decodeJpeg(plugintest::readAll(plain));
  const QImage stored = decodeJpeg(plugintest::readAll(path));
  ASSERT_EQ(stored.size(), rect.size());
  for (const QPoint p : {QPoint(10, 10), QPoint(500, 640), QPoint(980, 1270)})
    EXPECT_LT(qAbs(qGray(stored.pixel(p)) - qGray(whole.pixel(p + rect.topLeft()))), 12) << p.x();
}

// The box as the operator saw it in live view, at every angle and mirror of
// the settings: upright it spans the picture's height, turned a quarter its width.
TEST_F(PhotoBoxCapture, FrameFollowsTheAngleAndMirrorOfTheLiveView) {
  struct Case {
    int angle;
    bool mirror;
    QString frame;
  };
  const Case cases[] = {
      {0, false, "462,0,996,1280"},    {0, true, "462,0,996,1280"},
      {90, false, "137,0,1646,1280"},  {90, true, "137,0,1646,1280"},
      {180, false, "462,0,996,1280"},  {180, true, "462,0,996,1280"},
      {270, false, "137,0,1646,1280"}, {270, true, "137,0,1646,1280"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << (c.mirror ? " mirrored" : ""));
    QString settings = QStringLiteral("Angle=%1\tMirror=%2").arg(c.angle).arg(int(c.mirror));
    ASSERT_EQ(Run(4, settings), 0);
    const QString path = picture();
    const QString text = Capture(QStringLiteral("\tAspect=35:45\tCrop=1"), path);
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(GetIntValue(QStringLiteral("Angle"), text, 0), c.angle) << text.toStdString();
    EXPECT_EQ(GetValue(QStringLiteral("Frame"), text), c.frame);
    const QStringList cut = GetValue(QStringLiteral("Crop"), text).split(u',');
    ASSERT_EQ(cut.size(), 4) << text.toStdString();
    EXPECT_EQ(cut.mid(1), c.frame.split(u',').mid(1));  // the start may move onto a block
    EXPECT_TRUE(sawGuide_);
    EXPECT_EQ(PictureSize(path).width(), c.frame.section(u',', 2, 2).toInt());
  }
}

TEST_F(PhotoBoxCapture, AspectThatIsNoShapeIsRefusedBeforeTheCamera) {
  for (const QString value : {"0:45", "35", "1:20", "x:y"}) {
    const QString text = Capture(QStringLiteral("\tAspect=") + value, picture());
    EXPECT_EQ(result_, -1) << value.toStdString();
    EXPECT_EQ(text,
              QStringLiteral(
                  "Aspect måste vara B:H, två positiva tal som skiljer sig högst tio gånger: ") +
                  value);
  }
  EXPECT_TRUE(sim_.Calls(QStringLiteral("EdsInitializeSDK")).isEmpty());
  EXPECT_FALSE(QFile::exists(picture()));
}

}  // namespace
