/*
 * Carries PTP/IP packets between a host and the body over TCP. Listener accepts a connection, and
 * CommandChannel works on the bare descriptor, which it does not close, so the descriptor must
 * stay open while the channel is in use. nextRequest() gathers an operation and its incoming data,
 * and send() answers it with optional data and then the response. Reads wait in short poll slices
 * so that the shared g_stopRequested is noticed. A false or empty result from the channel means
 * that the exchange is over.
 */
#include "PtpIpTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "PtpCodes.h"

namespace vxeosbody {

volatile std::sig_atomic_t g_stopRequested = 0;

namespace {

// The longest a wait goes without looking at g_stopRequested; a signal arriving between the check
// and poll() is noticed after about this time at most.
constexpr int kPollSliceMs = 200;
constexpr uint32_t kMaxPacketBytes = 64u * 1024 * 1024;
constexpr size_t kDataChunkBytes = 64 * 1024;

// Waits until fd is readable; false on a stop request or when the timeout passes.
bool waitReadable(int fd, int timeoutMs) {
  int waited = 0;
  while (!g_stopRequested) {
    pollfd p{fd, POLLIN, 0};
    // A timeout of 500 ms polls for 200, 200 and 100 ms, a negative one repeats full slices, and 0
    // polls once without waiting.
    const int slice = timeoutMs < 0 ? kPollSliceMs : std::min(kPollSliceMs, timeoutMs - waited);
    const int n = ::poll(&p, 1, slice);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
    waited += slice;
    if (timeoutMs >= 0 && waited >= timeoutMs) return false;
  }
  return false;
}

bool readExactly(int fd, uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    if (!waitReadable(fd, -1)) return false;
    const ssize_t r = ::recv(fd, out + got, n - got, 0);
    if (r == 0) return false;
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    got += static_cast<size_t>(r);
  }
  return true;
}

bool writeAll(int fd, const uint8_t* data, size_t n) {
  size_t sent = 0;
  while (sent < n) {
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it SIGPIPE
    // would by default end the process.
    const ssize_t r = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    sent += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this check a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int Socket::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Socket::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Listener::Listener(uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (!socket_.valid()) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int on = 1;
  ::setsockopt(socket_.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket_.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind 127.0.0.1:" + std::to_string(port) + ": " +
                             std::strerror(errno));
  if (::listen(socket_.fd(), 4) != 0)
    throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
  // Asks the kernel for the bound address, because port 0 lets it pick the port that port() must
  // report.
  socklen_t length = sizeof address;
  ::getsockname(socket_.fd(), reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

Socket Listener::accept(int timeoutMs) {
  if (!waitReadable(socket_.fd(), timeoutMs)) return Socket();
  Socket client(::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
  if (client.valid()) {
    // writePacket() sends header and payload separately; with Nagle's algorithm on, the small
    // second write could wait for the peer's acknowledgement.
    const int on = 1;
    ::setsockopt(client.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  return client;
}

std::optional<Packet> readPacket(int fd) {
  uint8_t header[8];
  if (!readExactly(fd, header, sizeof header)) return std::nullopt;
  ByteReader reader(header);
  const uint32_t length = reader.u32();
  Packet packet;
  packet.type = reader.u32();
  // Below 8 the subtraction would wrap round to a huge size, and the upper limit bounds the
  // allocation a peer can request.
  if (length < 8 || length > kMaxPacketBytes) return std::nullopt;
  packet.payload.resize(length - 8);
  if (!readExactly(fd, packet.payload.data(), packet.payload.size())) return std::nullopt;
  return packet;
}

bool writePacket(int fd, uint32_t type, const Bytes& payload) {
  ByteWriter header;
  header.u32(static_cast<uint32_t>(payload.size() + 8)).u32(type);
  return writeAll(fd, header.bytes().data(), header.size()) &&
         writeAll(fd, payload.data(), payload.size());
}

std::optional<Request> CommandChannel::nextRequest() {
  for (;;) {
    auto packet = readPacket(fd_);
    if (!packet) return std::nullopt;
    if (packet->type != packet::kOperationRequest) continue;  // stray data or cancel: ignore
    ByteReader reader(packet->payload);
    Request request;
    request.hostSendsData = reader.u32() == 2;
    request.code = reader.u16();
    request.transaction = reader.u32();
    while (reader.remaining() >= 4) request.params.push_back(reader.u32());
    if (!request.hostSendsData) return request;

    auto start = readPacket(fd_);
    if (!start || start->type != packet::kStartData) return std::nullopt;
    ByteReader startReader(start->payload);
    startReader.u32();  // transaction
    const uint64_t total = startReader.u64();
    // An end packet may stop the loop before the total is reached. With a total of 0 nothing is
    // read, and a following end packet is skipped as stray by the next call.
    while (request.data.size() < total) {
      auto chunk = readPacket(fd_);
      if (!chunk || (chunk->type != packet::kData && chunk->type != packet::kEndData))
        return std::nullopt;
      request.data.insert(request.data.end(), chunk->payload.begin() + 4, chunk->payload.end());
      if (chunk->type == packet::kEndData) break;
    }
    return request;
  }
}

bool CommandChannel::sendData(uint32_t transaction, const Bytes& data,
                              std::optional<size_t> cutAfter) {
  ByteWriter start;
  start.u32(transaction).u64(data.size());
  if (!writePacket(fd_, packet::kStartData, start.bytes())) return false;
  size_t offset = 0;
  do {
    size_t n = std::min(kDataChunkBytes, data.size() - offset);
    // For 200000 bytes cut after 100000, the first chunk of 65536 goes out whole, the second
    // shrinks to 34464, and the call returns false. A limit at or beyond the data size cuts
    // nothing.
    const bool cut = cutAfter && *cutAfter < data.size() && offset + n >= *cutAfter;
    if (cut) n = *cutAfter - offset;
    ByteWriter chunk;
    chunk.u32(transaction).raw({data.data() + offset, n});
    offset += n;
    const uint32_t type = offset == data.size() ? packet::kEndData : packet::kData;
    if (!writePacket(fd_, type, chunk.bytes()) || cut) return false;
  } while (offset < data.size());
  return true;
}

bool CommandChannel::send(const Request& request, const Reply& reply) {
  if (!reply.data && reply.disconnectAfterBytes) return false;  // gone before answering
  if (reply.data && !sendData(request.transaction, *reply.data, reply.disconnectAfterBytes))
    return false;
  ByteWriter response;
  response.u16(reply.code).u32(request.transaction);
  for (uint32_t p : reply.params) response.u32(p);
  return writePacket(fd_, packet::kOperationResponse, response.bytes());
}

}  // namespace vxeosbody
