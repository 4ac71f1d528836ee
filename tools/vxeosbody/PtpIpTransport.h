// PTP/IP over TCP on the loopback address: the listening socket, whole
// packets (32-bit length, 32-bit type, payload), and the operation phases of
// the command channel (request, optional data in either direction, response).
#pragma once

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Bytes.h"

namespace vxeosbody {

// Set from the SIGTERM/SIGINT handler; every wait of the transport gives up once it is set.
extern volatile std::sig_atomic_t g_stopRequested;

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& other) noexcept : fd_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { close(); }

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  void close();

 private:
  int fd_ = -1;
};

// A TCP socket listening on 127.0.0.1 only.
class Listener {
 public:
  // Binds 127.0.0.1:port (0 picks a free port); throws std::runtime_error on failure.
  explicit Listener(uint16_t port);
  uint16_t port() const { return port_; }
  // Waits for a connection until one arrives, the timeout (ms, -1 = none) passes or a stop is
  // asked.
  Socket accept(int timeoutMs = -1);

 private:
  Socket socket_;
  uint16_t port_ = 0;
};

struct Packet {
  uint32_t type = 0;
  Bytes payload;
};

// Reads one whole packet; nullopt at end of stream, on an error, a malformed length or a stop.
std::optional<Packet> readPacket(int fd);
bool writePacket(int fd, uint32_t type, const Bytes& payload);

struct Request {
  uint16_t code = 0;
  uint32_t transaction = 0;
  std::vector<uint32_t> params;
  // The host announced a data phase towards the body; `data` holds what it sent.
  bool hostSendsData = false;
  Bytes data;
};

struct Reply {
  uint16_t code = 0;
  std::vector<uint32_t> params;
  // Data towards the host, sent before the response when present.
  std::optional<Bytes> data;
  // Drop the connection after this many bytes of data (a body that goes away mid-transfer).
  std::optional<size_t> disconnectAfterBytes;
};

// The command channel of one session.
class CommandChannel {
 public:
  explicit CommandChannel(int fd) : fd_(fd) {}
  // The next operation with its data phase; nullopt when the host went away.
  std::optional<Request> nextRequest();
  // Sends the data phase and the response; false when the connection is gone or was dropped on
  // purpose.
  bool send(const Request& request, const Reply& reply);

 private:
  bool sendData(uint32_t transaction, const Bytes& data, std::optional<size_t> cutAfter);
  int fd_;
};

}  // namespace vxeosbody
