// A library behind the SDK interface that the contract cases run against: the
// stand-in, the libgphoto2 library on the fake of libgphoto2, or the
// libgphoto2 library on the real driver and a virtual EOS body. Each test
// program links one backend; what it cannot do it declares with the reason.
#pragma once

#include <QTemporaryDir>
#include <optional>
#include <string>

#include "EdsLibrary.h"

namespace edstest {

// What a case needs beyond the interface every backend serves.
enum class Feature {
  FormatCard,        // EdsFormatVolume empties the card
  LiveViewMetadata,  // zoom, zoom rectangle and histogram read from an evf image
  Thumbnails,        // EdsDownloadThumbnail of a picture on the card
  RawPlusJpeg,       // one shot in RAW + JPEG quality makes two pictures
  ListFollowsTheBus  // an unplugged camera leaves the camera list
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual EdsLibrary& library() = 0;
  // Why the backend cannot do this, or nothing when it can.
  virtual std::optional<std::string> lacks(Feature) const { return std::nullopt; }
  // Before each case: a fresh camera (scenario, script or body) with a JPEG
  // picture in DCIM/100CANON on its card, and the journal in the folder.
  virtual void startCase(const QTemporaryDir& folder) = 0;
  virtual void endCase() {}
  // Every journal line of the case so far.
  virtual std::string journal() = 0;
  // Takes the camera away during a session, as a cable pulled out.
  virtual void unplug() {}
};

Backend& backend();

}  // namespace edstest
