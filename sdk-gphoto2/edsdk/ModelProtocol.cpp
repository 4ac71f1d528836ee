#include "ModelProtocol.h"

#include <array>
#include <string_view>

namespace gp2 {

namespace {

// EOS bodies before the EOS PTP extensions, as libgphoto2 names them.
constexpr std::array<std::string_view, 12> kOlderBodies{
    "Canon EOS 5D",           "Canon EOS 10D",
    "Canon EOS 20D",          "Canon EOS 30D",
    "Canon EOS 300D",         "Canon EOS 350D",
    "Canon Digital Rebel XT", "Canon EOS Kiss Digital N",
    "Canon EOS-1D Mark II",   "Canon EOS-1D Mark II N",
    "Canon EOS-1Ds Mark II",  "Canon EOS D60",
};

// The name without a mode in brackets: "Canon EOS 5D (PTP mode)" -> "Canon EOS 5D".
std::string_view bodyName(std::string_view model) {
  const size_t bracket = model.find(" (");
  return bracket == std::string_view::npos ? model : model.substr(0, bracket);
}

}  // namespace

bool speaksNewerProtocol(const std::string& model) {
  const std::string_view body = bodyName(model);
  if (body.substr(0, 9) != "Canon EOS") return false;
  for (std::string_view older : kOlderBodies)
    if (body == older) return false;
  return true;
}

}  // namespace gp2
