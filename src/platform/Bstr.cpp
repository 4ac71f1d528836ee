/*
 * Converts between QString and BSTR-layout strings by passing explicit lengths both ways instead
 * of searching for a terminator.
 */
#include "platform/Bstr.h"

#include <new>

namespace vx {

QString fromBstr(const VXOLECHAR* bstr) {
  if (!bstr) return QString();
  return QString(reinterpret_cast<const QChar*>(bstr),
                 static_cast<qsizetype>(vxSysStringLen(bstr)));
}

VXBSTR toBstr(const QString& text) {
  VXBSTR result = vxSysAllocStringLen(reinterpret_cast<const VXOLECHAR*>(text.utf16()),
                                      static_cast<uint32_t>(text.size()));
  // Callers can rely on a non-null result, as failure is thrown.
  if (!result) throw std::bad_alloc();
  return result;
}

}  // namespace vx
