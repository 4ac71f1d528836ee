#pragma once

// The image control of layouts: shows a bitmap or a metafile, stretched to
// its box or at its own size, optionally with one transparent colour.

#include <QWidget>

#include "imaging/Picture.h"

namespace vx {

class LayoutImage : public QWidget, public ImageControl {
  Q_OBJECT
 public:
  explicit LayoutImage(QWidget* parent = nullptr);

  QSize controlSize() const override { return size(); }
  Picture& picture() override { return picture_; }
  const Picture& picture() const { return picture_; }
  void setTransparent(bool on) override;
  void setStretch(bool on) override;
  void pictureChanged() override;
  bool isTransparent() const { return transparent_; }
  bool isStretched() const { return stretch_; }

  // Sets a bitmap as the picture (transparent colour: its bottom-left pixel).
  void setPictureBitmap(const QImage& bitmap);
  void clearPicture();

  // Draws the picture as the control shows it, into a box of its size.
  void drawPicture(QPainter& painter) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage keyedBitmap() const;

  Picture picture_;
  bool transparent_ = false;
  bool stretch_ = false;
  mutable QImage keyed_;  // bitmap with its transparent colour cleared
};

}  // namespace vx
