// The body's journal: one line per event, written and flushed at once so a
// test can read it while the body runs. Lines start with a keyword:
//   session open|close            a host connected / went away
//   op 0xCODE NAME p1 p2 ...      an operation received, with its parameters (hex)
//   rc 0xCODE 0xRESPONSE          the response sent to it
//   set 0xPROP NAME VALUE         a property written with SetDevicePropValueEx
//   release half|full|off-half|off-full   shutter button state changes
//   focus ok|fail                 the autofocus result of a half press
//   capture NAME card|ram SIZE    a picture taken
//   lens near|far STEP            one lens drive (STEP 1..3); counted by tests
//   frame N WxH SIZE              a live-view frame served
//   transfer NAME SIZE            an object download completed
//   fault WHAT                    a scripted fault played
#pragma once

#include <cstdio>
#include <string>

namespace vxeosbody {

class Journal {
 public:
  Journal() = default;
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  // Opens (truncates) the file; throws std::runtime_error when it cannot.
  void open(const std::string& path);
  void line(const std::string& text);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace vxeosbody
