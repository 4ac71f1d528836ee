// Bytes into a client's stream in tenths, with the stream's progress reports.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "edscommon/CallRecord.h"
#include "edscommon/Streams.h"

namespace edscommon {

// Writes size bytes to the stream in ten parts (write(from, count) does one
// part) and calls its progress callback, with the library unlocked, as it
// asks: option 2 with 0, 10, 20 ... 100, option 1 with 100.
EdsError writeWithProgress(CallRecord& c, Stream& stream, uint64_t size,
                           const std::function<EdsError(uint64_t from, uint64_t count)>& write);

// The bytes written to the stream in ten parts, with its progress reports.
EdsError writeWithProgress(CallRecord& c, Stream& stream, const std::vector<uint8_t>& bytes);

}  // namespace edscommon
