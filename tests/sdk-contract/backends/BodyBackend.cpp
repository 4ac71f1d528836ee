// The libgphoto2 library of <build>/bin-camera/ on Debian's real libgphoto2
// (ptpip and ptp2 drivers) and a virtual EOS body of its own for each case.
#include <QDir>
#include <QImage>

#include "Gp2Backend.h"
#include "real-driver/BodyRun.h"

namespace edstest {
namespace {

class BodyBackend : public Gp2Backend {
 public:
  const char* name() const override { return "real libgphoto2 and vxeosbody"; }
  EdsLibrary& library() override { return library_; }
  void startCase(const QTemporaryDir& folder) override {
    body_ = std::make_unique<gp2test::BodyRun>();
    const QString pictures = body_->cardDir() + QStringLiteral("/DCIM/100CANON");
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(320, 213, QImage::Format_RGB888);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(pictures + QStringLiteral("/IMG_0001.JPG"), "JPG"));
    // A failed start fails the case: the real driver is never skipped silently.
    ASSERT_GT(body_->start(), 0) << "vxeosbody did not start";
    useFolder(folder);
    setEnv("EDSDK_GP2_CAMERA", body_->camera().toUtf8());
  }
  void unplug() override { body_->stop(); }
  void endCase() override {
    body_.reset();
    dropEnv();
  }
  std::optional<std::string> lacks(Feature feature) const override {
    if (feature == Feature::Thumbnails)
      return "vxeosbody serves no thumbnails (GetThumb answers 0x2010), so the driver has none";
    if (feature == Feature::RawPlusJpeg)
      return "vxeosbody makes one picture a press, whatever the quality";
    if (feature == Feature::ListFollowsTheBus)
      return "the body on PTP/IP is the camera EDSDK_GP2_CAMERA names, which the list always "
             "holds; only autodetected cameras leave it";
    return Gp2Backend::lacks(feature);
  }

 private:
  EdsLibrary library_{VX_CAMERA_MODULE_DIR "/Canon_EOS_SDK_redist/EDSDK.DLL"};
  std::unique_ptr<gp2test::BodyRun> body_;
};

}  // namespace

Backend& backend() {
  static BodyBackend instance;
  return instance;
}

}  // namespace edstest
