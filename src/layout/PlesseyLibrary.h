#pragma once

// The run-time Plessey check library of one folder, loaded once when built.

#include <QString>

namespace vx {

class PlesseyLibrary {
 public:
  // Loads folder + "vxPlessey.dll" when it and "Plessey_redist/Dlsbarun.dll"
  // exist, after putting folder in front of PATH.
  explicit PlesseyLibrary(const QString& folder);
  PlesseyLibrary(const PlesseyLibrary&) = delete;
  PlesseyLibrary& operator=(const PlesseyLibrary&) = delete;

  bool loaded() const { return entry_ != nullptr; }

  // The check characters of text (cut to 255 characters); empty when the
  // library is not loaded.
  QString Check(const QString& text) const;

 private:
  void* entry_ = nullptr;
};

}  // namespace vx
