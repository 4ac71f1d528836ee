/*
 * Draws a colour gradient with Qt and returns it encoded as JPEG bytes.
 */
#include "ContractTest.h"

#include <QBuffer>
#include <QImage>

namespace edstest {

std::vector<uint8_t> ContractTest::jpegPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB888);
  // Green wraps at 256 to stay within QColor's range: row 300 gives 44.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.setPixelColor(x, y, QColor(x * 255 / width, y % 256, 90));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPG", 90);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace edstest
