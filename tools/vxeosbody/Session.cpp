/*
 * Turns each accepted connection into a session in three steps: the init exchange on the command
 * socket, a second one on the event socket, then requests that the shared Body handles and the
 * channel answers in turn. A handshake that fails at either stage drops that connection and goes
 * back to waiting for a host. The loop in serveSessions() tests the stop flag between connections.
 */
#include "Session.h"

#include <cstdio>
#include <stdexcept>

#include "PtpCodes.h"

namespace vxeosbody {

namespace {

constexpr uint32_t kConnectionNumber = 1;
constexpr uint32_t kProtocolVersion = 0x00010000;  // 1.0
constexpr int kEventChannelWaitMs = 10000;

// Answers the init command request of a new host; false when it was something else.
bool acceptCommandChannel(int fd, const BodyIdentity& identity, Journal& journal) {
  const auto packet = readPacket(fd);
  if (!packet) return false;
  if (packet->type != packet::kInitCommandRequest) {
    ByteWriter failure;
    failure.u32(1);  // reason: rejected
    writePacket(fd, packet::kInitFail, failure.bytes());
    journal.line("init refused: packet type " + std::to_string(packet->type));
    return false;
  }
  ByteReader request(packet->payload);
  request.skip(16);  // the host's GUID
  journal.line("init host " + request.ucs2UntilZero());

  ByteWriter ack;
  ack.u32(kConnectionNumber).raw(identity.guid);
  // The cast prevents sign extension: a char of 0xE9 goes out as 0x00E9, not 0xFFE9.
  for (char c : identity.name) ack.u16(static_cast<unsigned char>(c));
  ack.u16(0).u32(kProtocolVersion);
  return writePacket(fd, packet::kInitCommandAck, ack.bytes());
}

bool acceptEventChannel(int fd) {
  const auto packet = readPacket(fd);
  if (!packet || packet->type != packet::kInitEventRequest) return false;
  ByteReader request(packet->payload);
  if (request.u32() != kConnectionNumber) return false;
  return writePacket(fd, packet::kInitEventAck, {});
}

void runSession(int commandFd, Body& body) {
  CommandChannel channel(commandFd);
  body.sessionStarted();
  while (auto request = channel.nextRequest()) {
    // Each answer goes out before the next request is read. A failed send leaves the loop just as
    // a missing request does, so sessionEnded() follows either way.
    if (!channel.send(*request, body.handle(*request))) break;
  }
  body.sessionEnded();
}

}  // namespace

std::array<uint8_t, 16> parseGuid(const std::string& text) {
  std::array<uint8_t, 16> guid{};
  unsigned values[16];
  int used = 0;
  const int n =
      std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x:%2x%n",
                  &values[0], &values[1], &values[2], &values[3], &values[4], &values[5],
                  &values[6], &values[7], &values[8], &values[9], &values[10], &values[11],
                  &values[12], &values[13], &values[14], &values[15], &used);
  // The %n stores the characters consumed but is not counted in n: sixteen two-digit bytes and
  // fifteen colons give 47. Text after a complete GUID still leaves n at 16, so only the length
  // comparison catches it.
  if (n != 16 || static_cast<size_t>(used) != text.size())
    throw std::runtime_error("guid must be 16 hex bytes separated by ':', got \"" + text + "\"");
  for (int i = 0; i < 16; ++i) guid[i] = static_cast<uint8_t>(values[i]);
  return guid;
}

void serveSessions(Listener& commandListener, Listener& eventListener, Body& body,
                   const BodyIdentity& identity, Journal& journal) {
  while (!g_stopRequested) {
    Socket command = commandListener.accept();
    if (!command.valid()) continue;
    if (!acceptCommandChannel(command.fd(), identity, journal)) continue;
    // The wait is bounded because hosts take turns: one that never connects its event channel
    // loses its turn after 10 seconds.
    Socket event = eventListener.accept(kEventChannelWaitMs);
    if (!event.valid() || !acceptEventChannel(event.fd())) {
      journal.line("init failed: no event channel");
      continue;
    }
    runSession(command.fd(), body);
  }
}

}  // namespace vxeosbody
