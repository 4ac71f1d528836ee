// Single settings of the camera's configuration tree, by the ptp2 driver's names.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gphoto2/gphoto2-widget.h>

#include "Device.h"

namespace gp2 {

struct WidgetFree {
  void operator()(CameraWidget* w) const { gp_widget_free(w); }
};
using WidgetPtr = std::unique_ptr<CameraWidget, WidgetFree>;

// The named setting; GP_ERROR_NOT_SUPPORTED when the camera has none.
int readSetting(Device& device, const std::string& name, WidgetPtr& out);
int writeSetting(Device& device, const std::string& name, CameraWidget* widget);

// A radio, menu or text setting's text; a toggle's or date's number as text.
std::optional<std::string> valueText(CameraWidget* widget);
std::vector<std::string> choicesOf(CameraWidget* widget);
bool isReadOnly(CameraWidget* widget);

// Reads the setting, puts in the text (or number for toggles and dates) and writes it back.
int putSetting(Device& device, const std::string& name, const std::string& value);

}  // namespace gp2
