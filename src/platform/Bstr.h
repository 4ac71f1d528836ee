#pragma once

#include <QString>

#include "vxbstr.h"

namespace vx {

// Text of a BSTR-layout string; a null string reads as empty.
QString fromBstr(const VXOLECHAR* bstr);

// A newly allocated BSTR-layout copy (free it with vxSysFreeString).
VXBSTR toBstr(const QString& text);

// Owns a BSTR-layout string and frees it once.
class BstrHolder {
 public:
  explicit BstrHolder(VXBSTR bstr = nullptr) : bstr_(bstr) {}
  ~BstrHolder() { vxSysFreeString(bstr_); }
  BstrHolder(const BstrHolder&) = delete;
  BstrHolder& operator=(const BstrHolder&) = delete;
  VXBSTR get() const { return bstr_; }
  VXBSTR* address() { return &bstr_; }

 private:
  VXBSTR bstr_;
};

}  // namespace vx
