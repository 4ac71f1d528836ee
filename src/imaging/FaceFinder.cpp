/*
 * Finds faces with OpenCV's cascade classifier and reports them as rectangles in the picture's own
 * pixels. FaceCascadeFile supplies the path, the constructor loads it, and detector_ is set only
 * after a successful load, so Ready and Find need no other flag. Find shrinks a large picture,
 * searches a grey copy and scales the hits back. Without VX_FACE_DETECTOR the same class compiles
 * to a stub that is never ready and finds nothing.
 */
#include "imaging/FaceFinder.h"

#include <QFileInfo>
#include <algorithm>

#ifdef VX_FACE_DETECTOR
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#endif

namespace vx {

namespace {

const char kCascadeName[] = "haarcascade_frontalface_default.xml";

QString ReadableOrEmpty(const QString& file) {
  return !file.isEmpty() && QFileInfo(file).isReadable() ? file : QString();
}

}  // namespace

QString FaceCascadeFile() {
  const QString chosen = qEnvironmentVariable("VX_FACE_CASCADE");
  // A path set in the environment is final: when it cannot be read the result is empty, and the
  // standard folders are not tried.
  if (!chosen.isEmpty()) return ReadableOrEmpty(chosen);
  QStringList folders;
#ifdef VX_FACE_CASCADE_DIR
  folders << QStringLiteral(VX_FACE_CASCADE_DIR);
#endif
  folders << QStringLiteral("/usr/share/opencv4/haarcascades")
          << QStringLiteral("/usr/local/share/opencv4/haarcascades");
  for (const QString& folder : folders) {
    const QString file = ReadableOrEmpty(folder + u'/' + QLatin1String(kCascadeName));
    if (!file.isEmpty()) return file;
  }
  return {};
}

#ifdef VX_FACE_DETECTOR

struct FaceFinder::Detector {
  cv::CascadeClassifier cascade;
};

FaceFinder::FaceFinder(const QString& cascadeFile) {
  if (cascadeFile.isEmpty()) {
    problem_ = QStringLiteral("no face cascade file (install opencv-data or set VX_FACE_CASCADE)");
    return;
  }
  auto detector = std::make_unique<Detector>();
  try {
    if (!detector->cascade.load(cascadeFile.toStdString())) {
      problem_ = QStringLiteral("the face cascade could not be loaded: ") + cascadeFile;
      return;
    }
  } catch (const cv::Exception& e) {
    problem_ =
        QStringLiteral("the face cascade could not be loaded: ") + QString::fromUtf8(e.what());
    return;
  }
  detector_ = std::move(detector);
}

std::vector<QRect> FaceFinder::Find(const QImage& picture) {
  if (!detector_ || picture.isNull()) return {};
  const int longer = std::max(picture.width(), picture.height());
  const double scale = longer > kFaceSearchSide ? double(kFaceSearchSide) / longer : 1.0;
  const QImage grey = (scale < 1.0 ? picture.scaled(picture.size() * scale, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation)
                                   : picture)
                          .convertToFormat(QImage::Format_Grayscale8);
  // The matrix borrows grey's memory, so grey must outlive it. Passing bytesPerLine matters
  // because QImage pads rows to four bytes: a 318 pixel row takes 320.
  const cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                     size_t(grey.bytesPerLine()));
  cv::Mat equalised;
  std::vector<cv::Rect> found;
  try {
    cv::equalizeHist(view, equalised);
    // A 1600 x 1200 picture is searched at 320 x 240, so the smallest face is 30 pixels there, 150
    // in the original; 24 is the floor for small or narrow pictures.
    const int smallest = std::max(24, std::min(grey.width(), grey.height()) / 8);
    detector_->cascade.detectMultiScale(equalised, found, 1.1, 5, 0, cv::Size(smallest, smallest));
  } catch (const cv::Exception& e) {
    problem_ = QStringLiteral("the face search failed: ") + QString::fromUtf8(e.what());
    return {};
  }
  const double back = 1.0 / scale;
  std::vector<QRect> faces;
  for (const cv::Rect& r : found)
    faces.emplace_back(int(r.x * back), int(r.y * back), int(r.width * back), int(r.height * back));
  std::sort(faces.begin(), faces.end(), [](const QRect& a, const QRect& b) {
    return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
  });
  return faces;
}

#else

struct FaceFinder::Detector {};

FaceFinder::FaceFinder(const QString&) {
  problem_ = QStringLiteral("built without OpenCV's face detector");
}

std::vector<QRect> FaceFinder::Find(const QImage&) { return {}; }

#endif

// Defined here because unique_ptr needs the complete Detector to delete it.
FaceFinder::~FaceFinder() = default;

bool FaceFinder::Ready() const { return detector_ != nullptr; }

}  // namespace vx
