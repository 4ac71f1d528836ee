/*
 * Loads a vendor library at run time and asks it for the check characters of a text. The
 * constructor leaves entry_ null when a file, the load or the symbol is missing, and Check then
 * returns an empty text. PlesseyCheck is the shared entry point and keeps one instance for the
 * whole process.
 */
#include "layout/PlesseyLibrary.h"

#include <QDir>
#include <QFileInfo>

#include "layout/Barcodes.h"
#include "layout/vxplessey/PlesseyDll.h"
#include "platform/Environment.h"
#include "platform/LibraryLoader.h"
#include "util/lumutils.h"

namespace vx {
namespace {

// The folder goes in front of the whole PATH, whatever its length.
void PrependToPath(const QString& folder) {
  const QString old = pathVariable();
  const QString native = QDir::toNativeSeparators(folder);
  setPathVariable(old.isEmpty() ? native : native + pathListSeparator() + old);
}

}  // namespace

PlesseyLibrary::PlesseyLibrary(const QString& folder) {
  const QDir dir(folder);
  const QString library = dir.absoluteFilePath(QStringLiteral("vxPlessey.dll"));
  const QString redist = dir.absoluteFilePath(QStringLiteral("Plessey_redist/Dlsbarun.dll"));
  if (folder.isEmpty() || !QFileInfo(library).isFile() || !QFileInfo::exists(redist)) return;
  PrependToPath(dir.absolutePath());
  if (LibraryHandle handle = loadLibrary(library)) {
    entry_ = resolveSymbol(handle, "Dll_GetPlesseyCrc");
    if (!entry_) freeLibrary(handle);
  }
}

QString PlesseyLibrary::Check(const QString& text) const {
  if (!entry_) return {};
  // Each buffer holds a length byte and up to 255 characters, so the cut keeps both the count and
  // the copy within 256 bytes.
  const QByteArray bytes = text.left(255).toLatin1();
  unsigned char in[256] = {}, out[256] = {};
  in[0] = static_cast<unsigned char>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), in + 1);
  reinterpret_cast<GetPlesseyCrcProc>(entry_)(in, out);
  return QString::fromLatin1(reinterpret_cast<const char*>(out + 1), out[0]);
}

QString PlesseyCheck(const QString& text) {
  // Built on the first call, so PATH is changed and loading tried just once.
  static const PlesseyLibrary library(HostFolder() + QStringLiteral("plugin/"));
  return library.Check(text);
}

}  // namespace vx
