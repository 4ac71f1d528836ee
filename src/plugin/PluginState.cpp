/*
 * Holds the one shared state, built on the first call to pluginState().
 */
#include "plugin/PluginState.h"

namespace vx {

PluginState& pluginState() {
  static PluginState state;
  return state;
}

}  // namespace vx
