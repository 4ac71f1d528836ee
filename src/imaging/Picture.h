#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>

#include "imaging/Metafile.h"

namespace vx {

// What an image control shows: a 24-bit bitmap or a metafile (or nothing).
struct Picture {
  QImage bitmap;
  std::shared_ptr<const Metafile> metafile;
  // Colour not drawn when the control is transparent; unset means the
  // bitmap's bottom-left pixel.
  std::optional<QRgb> transparentColor;

  bool isEmpty() const { return bitmap.isNull() && !metafile; }
  bool hasMetafile() const { return metafile != nullptr; }
  QSize size() const { return metafile ? metafile->size() : bitmap.size(); }
  void setBitmap(const QImage& image) {
    bitmap = image;
    metafile.reset();
    transparentColor.reset();
  }
  void setMetafile(std::shared_ptr<const Metafile> file) {
    bitmap = QImage();
    metafile = std::move(file);
    transparentColor.reset();
  }
  void clear() { setBitmap(QImage()); }
};

// What the picture routines need of an image control.
class ImageControl {
 public:
  virtual ~ImageControl() = default;
  virtual QSize controlSize() const = 0;
  virtual Picture& picture() = 0;
  virtual void setTransparent(bool on) = 0;
  virtual void setStretch(bool on) = 0;
  // Called after the routines changed the picture.
  virtual void pictureChanged() {}
};

}  // namespace vx
