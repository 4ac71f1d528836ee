#pragma once

// Tga2of5: a self-drawing interleaved 2 of 5 barcode control with zero
// padding, an optional Luhn check digit and quiet zones.

#include <QString>
#include <QWidget>
#include <functional>
#include <stdexcept>

class QPainter;

namespace vx {

// Raised when a text does not fit the control's maximum number of digits.
class Ga2of5Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class BarcodeOrientation { bcHorizontal, bcVertical };

class Tga2of5 : public QWidget {
  Q_OBJECT
 public:
  // Limits for values that come from layout files: more digits than a code
  // could hold are refused, wider bars are ignored.
  static constexpr int kMaxDigits = 1000;
  static constexpr int kMaxBarPixels = 10000;

  explicit Tga2of5(QWidget* owner = nullptr);
  ~Tga2of5() override;

  void Assign(const Tga2of5& source);

  // Draws the code with its top left at (atLeft, atTop), bars scaled by mult.
  void Draw2of5(int atLeft, int atTop, QPainter& yta, double mult);

  BarcodeOrientation Orientation() const { return FOrientation; }
  void setOrientation(BarcodeOrientation value);
  int ThinBar() const { return FThinBar; }
  void setThinBar(int value);
  int ThickBar() const { return FThickBar; }
  void setThickBar(int value);
  QString Text() const { return FText; }
  void setText(const QString& value);  // throws Ga2of5Error when too long
  int MaxSiffror() const { return FMaxSiffror; }
  void setMaxSiffror(int value);  // throws Ga2of5Error beyond kMaxDigits
  bool NollUtfyll() const { return FNollUtfyll; }
  void setNollUtfyll(bool value);
  bool Check() const { return FCheck; }
  void setCheck(bool value);
  bool QuietZone() const { return FQuietZone; }
  void setQuietZone(bool value);
  bool DesignMode() const { return FDesignMode; }
  void setDesignMode(bool value);

  // The digits as drawn: the text with its check digit, then a leading "0"
  // for an odd count.
  QString DrawnDigits() const;
  // The code's length along its direction at the current bar widths.
  int CodeLength() const;
  // Size of the last drawing.
  int drawWidth() const { return FdrawWidth; }
  int drawHeight() const { return FdrawHeight; }

  std::function<void(Tga2of5&)> FOnBarCodeDraw;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateLength();
  void PadText();
  // Bar widths and drawing size for a drawing enlarged by mult.
  void ScaleDrawSizes(double mult);

  BarcodeOrientation FOrientation = BarcodeOrientation::bcHorizontal;
  int FThinBar = 2;
  int FThickBar = 6;
  int FdrawThinBar = 2;
  int FdrawThickBar = 6;
  int FdrawWidth = 0;
  int FdrawHeight = 0;
  QString FText;
  int FMaxSiffror = 8;
  bool FNollUtfyll = true;
  bool FCheck = true;
  bool FQuietZone = true;
  bool FDesignMode = false;
};

}  // namespace vx
