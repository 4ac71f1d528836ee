// One table per property: the vendor code of a setting and the choice text the
// ptp2 driver shows for the same camera value. The texts are those of
// libgphoto2 2.5.30's choice lists, untranslated; a value the driver has no
// text for is shown by it as "Unknown value 00xx" and read back the same way.
// Where the driver has two texts for one value it shows the first.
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

enum class Protocols { Both, Newer, Older };

struct ChoiceTable {
  uint32_t propertyId;  // the vendor's
  const char* setting;  // the driver's name of the setting
  std::span<const ChoiceRow> rows;
  bool unknownValues;  // the driver names values outside its list "Unknown value 00xx"
  Protocols protocols;
};

// The code of a choice text; where several codes share a text, the first row wins.
std::optional<uint32_t> codeOfChoice(const ChoiceTable& table, const std::string& text);
// The text the driver shows for a code.
std::optional<std::string> choiceOfCode(const ChoiceTable& table, uint32_t code);

// The tables by vendor property id; null for a property without one.
const ChoiceTable* choiceTableFor(uint32_t propertyId, bool newerProtocol);
// Every table, of both protocols.
std::span<const ChoiceTable> choiceTables();

}  // namespace gp2
