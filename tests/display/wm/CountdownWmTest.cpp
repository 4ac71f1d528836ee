// The countdown digits over the picture, as the screen shows them: readable
// over any picture, also one in the digits' own colour. Readable means the
// glyph's edge stands out: the contrast ratio (as for text on screens,
// 1 to 21) between the digit's face and what lies just outside it, measured
// in a grab of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WmSupport.h"
#include "dialogs/RotateImage.h"

namespace vxtest {
namespace {

double Luminance(QRgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double ContrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool Near(QRgb a, QRgb b, int within) {
  return qAbs(qRed(a) - qRed(b)) <= within && qAbs(qGreen(a) - qGreen(b)) <= within &&
         qAbs(qBlue(a) - qBlue(b)) <= within;
}

// Pixels within distance (Chebyshev) of a set pixel.
QImage Dilated(const QImage& mask, int distance) {
  QImage out(mask.size(), QImage::Format_Grayscale8);
  out.fill(0);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) {
      if (!qGray(mask.pixel(x, y))) continue;
      for (int dy = -distance; dy <= distance; ++dy)
        for (int dx = -distance; dx <= distance; ++dx)
          if (out.rect().contains(x + dx, y + dy)) out.setPixel(x + dx, y + dy, 255);
    }
  return out;
}

// The digit's face: pixels in the face colour where the grab with the digit
// differs from the grab without it (taken over a background far from that colour).
QImage FaceMask(const QImage& with, const QImage& without, QRgb face) {
  QImage mask(with.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (!Near(with.pixel(x, y), without.pixel(x, y), 32) && Near(with.pixel(x, y), face, 40))
        mask.setPixel(x, y, 255);
  return mask;
}

// The median contrast between the face's inside (one pixel in from its edge)
// and the ring two pixels outside it, in a grab; 0 without a face.
double EdgeContrast(const QImage& grab, const QImage& face) {
  const QImage inner = Dilated(face, 0), ring1 = Dilated(face, 1), ring2 = Dilated(face, 2);
  double faceLuminance = 0;
  int faceCount = 0;
  QList<double> ratios;
  for (int y = 1; y + 1 < grab.height(); ++y)
    for (int x = 1; x + 1 < grab.width(); ++x) {
      const bool in = qGray(inner.pixel(x, y)) && qGray(inner.pixel(x - 1, y)) &&
                      qGray(inner.pixel(x + 1, y)) && qGray(inner.pixel(x, y - 1)) &&
                      qGray(inner.pixel(x, y + 1));
      if (in) faceLuminance += Luminance(grab.pixel(x, y)), ++faceCount;
    }
  if (!faceCount) return 0;
  faceLuminance /= faceCount;
  for (int y = 0; y < grab.height(); ++y)
    for (int x = 0; x < grab.width(); ++x)
      if (qGray(ring2.pixel(x, y)) && !qGray(ring1.pixel(x, y)))
        ratios << ContrastRatio(faceLuminance, Luminance(grab.pixel(x, y)));
  if (ratios.isEmpty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

class CountdownWmTest : public DialogFixture {
 protected:
  // The live view shows a picture of one colour.
  void Behind(QColor colour) {
    QImage picture(form().Image1()->size(), QImage::Format_RGB32);
    picture.fill(colour);
    form().Image1()->SetPicture(picture);
  }
  // What the screen shows of the picture with the digit, once it has settled
  // (two grabs alike in a row).
  QImage GrabDigits(const XProbe& x, int digit) {
    dialog->UpdateValueDelay(digit);
    QImage last, shot;
    WaitFor([&] {
      last = shot;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      shot = x.Grab(area_);
      return !last.isNull() && shot == last;
    });
    return shot;
  }
  QRect area_;
};

TEST_F(CountdownWmTest, TheDigitsStandOutOfAnyPicture) {
  const XProbe x;
  ASSERT_TRUE(x.ok());
  struct Case {
    const char* skin;
    QRgb face;  // the digits' colour
  };
  const Case cases[] = {{"", qRgb(0, 128, 0)}, {"Slate", qRgb(255, 204, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    // Worn as a person chooses it, on the shown dialog.
    dialog->show();
    dialog->Skin().Load(QString::fromLatin1(c.skin));
    ASSERT_FALSE(WaitFramed(x, dialog.get()).isEmpty());
    const QWidget* view = form().Image1();
    area_ = QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    // Where the face is, seen over a background far from its colour.
    const QColor far = qGray(c.face) > 128 ? QColor(20, 20, 20) : QColor(235, 235, 235);
    Behind(far);
    const QImage face = FaceMask(GrabDigits(x, 8), GrabDigits(x, -1), c.face);
    int facePixels = 0;
    for (int y = 0; y < face.height(); ++y)
      for (int x0 = 0; x0 < face.width(); ++x0) facePixels += qGray(face.pixel(x0, y)) != 0;
    ASSERT_GT(facePixels, 200) << "no digit found on the screen";
    for (const QColor& picture :
         {QColor(c.face), QColor(255, 251, 240), QColor(0, 0, 0), QColor(255, 255, 255)}) {
      Behind(picture);
      const double contrast = EdgeContrast(GrabDigits(x, 8), face);
      Measured(QStringLiteral("countdown skin '%1' over %2: edge contrast %3")
                   .arg(QString::fromLatin1(c.skin), picture.name())
                   .arg(contrast, 0, 'f', 2));
      EXPECT_GE(contrast, 3.0) << "over " << picture.name().toStdString();
    }
    dialog->UpdateValueDelay(-1);
  }
}

}  // namespace
}  // namespace vxtest
