#include "dialogs/FaceTracker.h"

#include <QMetaObject>
#include <cmath>

#include "imaging/FaceFinder.h"
#include "imaging/FaceFrame.h"

namespace vx {

namespace {

// How far the box moves towards a new place at each search, and the change,
// as a fraction of the view, below which it stays where it is.
constexpr double kSmoothing = 0.4;
constexpr double kStillBelow = 0.01;

QRectF AsFractions(const QRect& r, const QSize& view) {
  return {double(r.x()) / view.width(), double(r.y()) / view.height(),
          double(r.width()) / view.width(), double(r.height()) / view.height()};
}

bool Near(const QRectF& a, const QRectF& b) {
  return std::abs(a.x() - b.x()) < kStillBelow && std::abs(a.y() - b.y()) < kStillBelow &&
         std::abs(a.width() - b.width()) < kStillBelow &&
         std::abs(a.height() - b.height()) < kStillBelow;
}

}  // namespace

FaceTracker::FaceTracker(double aspect, QObject* parent) : QObject(parent), aspect_(aspect) {}

FaceTracker::~FaceTracker() {
  if (search_.valid()) search_.wait();
}

void FaceTracker::Offer(const QImage& frame, int clockwise, bool mirror) {
  if (frame.isNull() || !problem_.isEmpty()) return;
  if (search_.valid() && search_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  if (sinceSearch_.isValid() && sinceSearch_.elapsed() < kSearchIntervalMs) return;
  sinceSearch_.start();
  // The frame is shared, not copied: the decoder never writes a buffer still in use.
  search_ = std::async(std::launch::async, [this, frame, clockwise, mirror] {
    if (!finder_) finder_ = std::make_unique<FaceFinder>();
    if (!finder_->Ready()) {
      const QString problem = finder_->Problem();
      QMetaObject::invokeMethod(
          this,
          [this, problem] {
            problem_ = problem;
            emit Changed();
          },
          Qt::QueuedConnection);
      return;
    }
    const FaceFraming framing = FrameOnFace(*finder_, frame, aspect_, clockwise, mirror);
    QMetaObject::invokeMethod(
        this, [this, framing, clockwise, mirror] { Found(framing, clockwise, mirror); },
        Qt::QueuedConnection);
  });
}

void FaceTracker::Found(const FaceFraming& framing, int clockwise, bool mirror) {
  // A turn or a mirror since the last search: the old place means nothing now.
  if (clockwise != clockwise_ || mirror != mirror_) frame_ = {};
  clockwise_ = clockwise;
  mirror_ = mirror;
  faces_ = framing.faces;
  if (framing.frameInView.isEmpty()) {
    if (++misses_ >= kMissesBeforeCentre) frame_ = {};
  } else {
    misses_ = 0;
    MoveTowards(AsFractions(framing.frameInView, framing.view));
  }
  emit Changed();
}

void FaceTracker::MoveTowards(const QRectF& target) {
  if (frame_.isEmpty()) {
    frame_ = target;
    return;
  }
  if (Near(frame_, target)) return;
  frame_ = QRectF(frame_.x() + (target.x() - frame_.x()) * kSmoothing,
                  frame_.y() + (target.y() - frame_.y()) * kSmoothing,
                  frame_.width() + (target.width() - frame_.width()) * kSmoothing,
                  frame_.height() + (target.height() - frame_.height()) * kSmoothing);
}

}  // namespace vx
