#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace vx {

// The cascade file of OpenCV's frontal face detector: VX_FACE_CASCADE when
// set, else the file in the folder opencv-data installs to; empty when none
// can be read.
QString FaceCascadeFile();

// Finds frontal faces in pictures with OpenCV's cascade detector. The search
// runs on a grey copy reduced to at most kFaceSearchSide pixels on its longer
// side, so its cost hardly depends on the picture's size. One finder serves
// one thread at a time.
inline constexpr int kFaceSearchSide = 320;

class FaceFinder {
 public:
  explicit FaceFinder(const QString& cascadeFile = FaceCascadeFile());
  ~FaceFinder();
  FaceFinder(const FaceFinder&) = delete;
  FaceFinder& operator=(const FaceFinder&) = delete;

  // False when the detector is missing or its cascade could not be loaded;
  // Problem() then says why.
  bool Ready() const;
  const QString& Problem() const { return problem_; }

  // The faces of the picture in its own pixels, largest first; none when not Ready.
  std::vector<QRect> Find(const QImage& picture);

 private:
  struct Detector;
  std::unique_ptr<Detector> detector_;
  QString problem_;
};

}  // namespace vx
