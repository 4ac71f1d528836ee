// A test of one EDSDK.DLL with a recorder of its events: the loader's helpers
// as the fixture's own.
#pragma once

#include <gtest/gtest.h>

#include "EdsLibrary.h"
#include "EventRecorder.h"

namespace edstest {

class LibraryTest : public ::testing::Test {
 protected:
  explicit LibraryTest(EdsLibrary& library) : library_(library) {}
  // Outlives TearDown, which ends the library's thread: no handler reaches a dead recorder.
  EventRecorder rec;

  EdsBaseRef firstCamera() { return library_.firstCamera(); }
  // Initialise, take the first camera, listen to all its events, open its session.
  EdsBaseRef openCamera() {
    EXPECT_EQ(library_.EdsInitializeSDK(), 0u);
    return library_.openCamera(&rec);
  }
  uint32_t getU32(EdsBaseRef ref, uint32_t id) { return library_.getU32(ref, id); }
  EdsError setU32(EdsBaseRef ref, uint32_t id, uint32_t v) { return library_.setU32(ref, id, v); }
  EdsBaseRef memoryStream() { return library_.memoryStream(); }
  std::vector<uint8_t> streamBytes(EdsBaseRef stream) { return library_.bytesOf(stream); }

 private:
  EdsLibrary& library_;
};

}  // namespace edstest
