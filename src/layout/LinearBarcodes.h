#pragma once

// The element sequences of the linear codes that DrawBarcode draws. Widths are
// in units of the code's unit u; DrawBarcode sets u = box length / totalUnits.

#include <QString>
#include <vector>

namespace vx {

struct BarElement {
  bool bar;      // false: a space
  double width;  // in units
};

struct LinearCode {
  double startUnits = 0;          // left quiet zone before the first element
  double totalUnits = 1;          // the whole box length
  bool filledRectangles = false;  // bars as one rectangle rather than single lines
  std::vector<BarElement> elements;
};

LinearCode Code39Layout(const QString& text);
LinearCode Interleaved2of5Layout(const QString& text);
LinearCode Code128Layout(const QString& text, bool ean128);
LinearCode PlesseyLayout(const QString& text);

// Code 128 symbol values from the start character to the check character
// (the stop character is not included).
std::vector<int> Code128Symbols(const QString& text, bool ean128);

// The six element widths (modules, bar first) of a Code 128 symbol value
// 0..105, or the seven of the stop character 106.
const char* Code128Pattern(int value);

}  // namespace vx
