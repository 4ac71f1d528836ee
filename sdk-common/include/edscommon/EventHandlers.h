// The client's event handlers of one camera: object, property and state events.
#pragma once

#include <cstdint>

namespace edscommon {

struct HandlerSlot {
  void* fn = nullptr;
  uint32_t event = 0;  // one event, or its class (0x100, 0x200, 0x300) for all of them
  void* context = nullptr;
  bool accepts(uint32_t e) const { return fn && (event == e || event == (e & 0xF00)); }
};

struct EventHandlers {
  HandlerSlot object, property, state;
  // The slot of an event class (0x100 property, 0x200 object, 0x300 state), else null.
  HandlerSlot* slotFor(uint32_t eventClass);
  void clear() { object = property = state = HandlerSlot{}; }
};

}  // namespace edscommon
