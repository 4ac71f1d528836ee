// One table per property: the vendor code of a setting and the choice text the
// ptp2 driver shows for the same camera value. The texts are those of the
// driver's published choice lists (camlibs/ptp2/config.c); a value the driver
// has no text for is shown by it as "Unknown value 00xx" and read back the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace gp2 {

struct ChoiceRow {
  uint32_t code;
  const char* text;
};

struct ChoiceTable {
  const char* setting;  // the driver's name of the setting
  std::span<const ChoiceRow> rows;
  bool unknownValues;  // the driver names values outside its list "Unknown value 00xx"
};

// The code of a choice text; where several codes share a text, the first row wins.
std::optional<uint32_t> codeOfChoice(const ChoiceTable& table, const std::string& text);
// The text the driver shows for a code.
std::optional<std::string> choiceOfCode(const ChoiceTable& table, uint32_t code);

// The tables by vendor property id; null for a property without one.
const ChoiceTable* choiceTableFor(uint32_t propertyId, bool newerProtocol);

}  // namespace gp2
