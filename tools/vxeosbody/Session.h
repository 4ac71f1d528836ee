// The PTP/IP session life cycle: the init handshake of the command and event
// channels, then operations until the host goes away; hosts are served one
// after another.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Body.h"
#include "PtpIpTransport.h"

namespace vxeosbody {

struct BodyIdentity {
  std::array<uint8_t, 16> guid{};
  std::string name;  // the body's name in the init acknowledgement
};

// Parses "xx:xx:...:xx" (16 bytes); throws std::runtime_error when malformed.
std::array<uint8_t, 16> parseGuid(const std::string& text);

// Serves until a stop is requested. The event channel is accepted on
// `eventListener` (the command listener itself when both are the same).
void serveSessions(Listener& commandListener, Listener& eventListener, Body& body,
                   const BodyIdentity& identity, Journal& journal);

}  // namespace vxeosbody
