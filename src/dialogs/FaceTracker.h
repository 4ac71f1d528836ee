#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <future>
#include <memory>

namespace vx {

class FaceFinder;
struct FaceFraming;

// Follows the face in live view for the photo box: now and then a frame is
// searched for faces on a worker thread, never on the one that shows live
// view, and the box placed on the face moves smoothly towards each new place.
class FaceTracker : public QObject {
  Q_OBJECT
 public:
  // The least time between the starts of two searches.
  static constexpr int kSearchIntervalMs = 200;
  // Searches in a row without a face before the box goes back to the centre.
  static constexpr int kMissesBeforeCentre = 3;

  explicit FaceTracker(double aspect, QObject* parent = nullptr);
  ~FaceTracker() override;  // waits for a running search

  // A live-view frame in the camera's orientation, shown turned clockwise and
  // mirrored as given. Starts a search when none runs and the last one
  // started long enough ago; otherwise the frame is left alone.
  void Offer(const QImage& frame, int clockwise, bool mirror);

  // The box on the face as fractions of the view; empty while it is centred.
  QRectF Frame() const { return frame_; }
  // Faces the last search found; -1 before the first one ended.
  int Faces() const { return faces_; }
  // Why no search can run; empty while searches run.
  const QString& Problem() const { return problem_; }

 signals:
  void Changed();

 private:
  void Found(const FaceFraming& framing, int clockwise, bool mirror);
  void MoveTowards(const QRectF& target);

  double aspect_;
  std::unique_ptr<FaceFinder> finder_;  // made and used on the worker only
  std::future<void> search_;
  QElapsedTimer sinceSearch_;
  QRectF frame_;
  int faces_ = -1;
  int misses_ = 0;
  int clockwise_ = 0;
  bool mirror_ = false;
  QString problem_;
};

}  // namespace vx
