/*
 * Reads and writes one named camera setting at a time through a libgphoto2 widget. A change is a
 * round trip: putSetting fetches the widget with readSetting, stores the new value in it using the
 * C type that its kind demands, and hands it to writeSetting. Traffic with the camera goes through
 * driver() and so into the journal, while plain widget accessors are called directly. Status
 * results stay libgphoto2's own codes, where negative means failure.
 */
#include "Config.h"

#include <cstdlib>

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-result.h>

#include "Driver.h"
#include "Library.h"

namespace gp2 {

int readSetting(Device& device, const std::string& name, WidgetPtr& out) {
  CameraWidget* widget = nullptr;
  const int r =
      driver("gp_camera_get_single_config(" + name + ")",
             gp_camera_get_single_config(device.session, name.c_str(), &widget, lib().context));
  // Resetting on failure too means a widget left in out by an earlier read does not survive a
  // failed one.
  out.reset(r >= GP_OK ? widget : nullptr);
  // The driver answers a name the camera does not have as a bad parameter.
  return r == GP_ERROR_BAD_PARAMETERS ? GP_ERROR_NOT_SUPPORTED : r;
}

int writeSetting(Device& device, const std::string& name, CameraWidget* widget) {
  const auto shown = valueText(widget);
  return driver("gp_camera_set_single_config(" + name + " = \"" + shown.value_or("?") + "\")",
                gp_camera_set_single_config(device.session, name.c_str(), widget, lib().context));
}

std::optional<std::string> valueText(CameraWidget* widget) {
  CameraWidgetType type{};
  if (gp_widget_get_type(widget, &type) < GP_OK) return std::nullopt;
  // gp_widget_get_value writes through an untyped pointer, so the variable must match the widget's
  // kind: int here, float for a range, a char pointer for the rest.
  if (type == GP_WIDGET_TOGGLE || type == GP_WIDGET_DATE) {
    int number = 0;
    if (gp_widget_get_value(widget, &number) < GP_OK) return std::nullopt;
    return std::to_string(number);
  }
  if (type == GP_WIDGET_RANGE) {
    float number = 0;
    if (gp_widget_get_value(widget, &number) < GP_OK) return std::nullopt;
    // The fraction is cut off, not rounded: 2.7 becomes "2".
    return std::to_string(static_cast<long>(number));
  }
  const char* text = nullptr;
  if (gp_widget_get_value(widget, &text) < GP_OK || !text) return std::nullopt;
  return std::string(text);
}

std::vector<std::string> choicesOf(CameraWidget* widget) {
  std::vector<std::string> out;
  // On an error the count is negative, so the loop does not run and the list stays empty.
  const int count = gp_widget_count_choices(widget);
  for (int i = 0; i < count; ++i) {
    const char* choice = nullptr;
    if (gp_widget_get_choice(widget, i, &choice) >= GP_OK && choice) out.emplace_back(choice);
  }
  return out;
}

bool isReadOnly(CameraWidget* widget) {
  int readOnly = 0;
  return gp_widget_get_readonly(widget, &readOnly) >= GP_OK && readOnly != 0;
}

int putSetting(Device& device, const std::string& name, const std::string& value) {
  WidgetPtr widget;
  int r = readSetting(device, name, widget);
  if (r < GP_OK) return r;
  CameraWidgetType type{};
  r = gp_widget_get_type(widget.get(), &type);
  if (r < GP_OK) return r;
  if (type == GP_WIDGET_TOGGLE || type == GP_WIDGET_DATE) {
    const int number = std::atoi(value.c_str());
    r = gp_widget_set_value(widget.get(), &number);
  } else if (type == GP_WIDGET_RANGE) {
    const float number = static_cast<float>(std::atof(value.c_str()));
    r = gp_widget_set_value(widget.get(), &number);
  } else {
    r = gp_widget_set_value(widget.get(), value.c_str());
  }
  if (r < GP_OK) return driver("gp_widget_set_value(" + name + ", \"" + value + "\")", r);
  return writeSetting(device, name, widget.get());
}

}  // namespace gp2
