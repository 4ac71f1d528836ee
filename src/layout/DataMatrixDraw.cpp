// DrawDataMatrix: the symbol size from the ECC 200 capacity table, drawn
// through the run-time DataMatrix library, a size up at a time while the
// library finds the text too long for the size.

#include <QFileInfo>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "layout/Barcodes.h"
#include "layout/iec16022/DataMatrixDll.h"
#include "platform/LibraryLoader.h"
#include "util/lumutils.h"

namespace vx {
namespace {

struct DataMatrixCapacity {
  int size, numeric, text, bytes;
};

constexpr DataMatrixCapacity kCapacities[] = {
    {10, 6, 3, 1},           {12, 10, 6, 3},          {14, 16, 10, 6},
    {16, 24, 16, 10},        {18, 36, 25, 16},        {20, 44, 31, 20},
    {22, 60, 43, 28},        {24, 72, 52, 34},        {26, 88, 64, 42},
    {32, 124, 91, 60},       {36, 172, 127, 84},      {40, 228, 169, 112},
    {44, 288, 214, 142},     {48, 348, 259, 172},     {52, 408, 304, 202},
    {64, 560, 418, 277},     {72, 736, 550, 365},     {80, 912, 682, 453},
    {88, 1152, 862, 573},    {96, 1392, 1042, 693},   {104, 1632, 1222, 813},
    {120, 2100, 1573, 1047}, {132, 2608, 1954, 1301}, {144, 3116, 2335, 1555}};

enum class TextKind { Numeric, SingleCaseAscii, Bytes };

TextKind KindOf(const QString& text) {
  bool digitsOnly = true, ascii = true, upper = false, lower = false;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    digitsOnly = digitsOnly && u >= '0' && u <= '9';
    ascii = ascii && u < 128;
    upper = upper || (u >= 'A' && u <= 'Z');
    lower = lower || (u >= 'a' && u <= 'z');
  }
  if (digitsOnly) return TextKind::Numeric;
  if (ascii && !(upper && lower)) return TextKind::SingleCaseAscii;
  return TextKind::Bytes;
}

// The folders searched for the library, in order.
QStringList DataMatrixFolders() {
  return {ModuleFolder(), HostFolder(), HostFolder() + QStringLiteral("Plugin/"), SystemFolder(),
          WindowsFolder()};
}

QString FindDataMatrixLibrary() {
  for (const QString& folder : DataMatrixFolders()) {
    const QString path = folder + QStringLiteral("iec16022.dll");
    if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();
  }
  return {};
}

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const QString& path) : handle_(loadLibrary(path)) {}
  ~LoadedLibrary() { freeLibrary(handle_); }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  void* Resolve(const char* name) const { return handle_ ? resolveSymbol(handle_, name) : nullptr; }

 private:
  LibraryHandle handle_;
};

// The library draws a quiet zone of one module around the symbol.
bool BoxHoldsSymbol(int size, int width, int height) { return std::min(width, height) >= size + 2; }

// Draws from the symbol of firstSize upwards: the table counts a punctuation
// mark of a C40 text as one value, and an ECI takes codewords of its own, so
// the library may refuse the chosen size. A refused symbol leaves the surface
// untouched.
DataMatrixOutcome DrawFromSize(DataMatrix2DCProc draw, const QString& text, int firstSize,
                               QPainter& dc, int width, int height) {
  QImage surface(width, height, QImage::Format_ARGB32);
  if (surface.isNull()) return DataMatrixOutcome::NotDrawn;
  surface.fill(Qt::transparent);
  VxDrawSurface target{surface.bits(), surface.width(), surface.height(),
                       int(surface.bytesPerLine())};
  const auto* utf16 = reinterpret_cast<const uint16_t*>(text.utf16());
  for (const DataMatrixCapacity& c : kCapacities) {
    if (c.size < firstSize) continue;
    if (!BoxHoldsSymbol(c.size, width, height)) return DataMatrixOutcome::NotDrawn;
    if (draw(c.size, c.size, utf16, 0, 0, width, height, &target) != -1) {
      dc.drawImage(0, 0, surface);
      return DataMatrixOutcome::Drawn;
    }
  }
  return DataMatrixOutcome::NoSymbolHoldsText;
}

bool IsLatin1(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The bytes the library encodes: Latin-1 as it is, any other text as UTF-8.
qsizetype EncodedBytes(const QString& text) {
  return IsLatin1(text) ? text.size() : text.toUtf8().size();
}

}  // namespace

int DataMatrixSymbolSize(const QString& text) {
  const TextKind kind = KindOf(text);
  const qsizetype length = kind == TextKind::Bytes ? EncodedBytes(text) : text.size();
  for (const DataMatrixCapacity& c : kCapacities) {
    const int capacity = kind == TextKind::Numeric           ? c.numeric
                         : kind == TextKind::SingleCaseAscii ? c.text
                                                             : c.bytes;
    if (length <= capacity) return c.size;
  }
  return 0;
}

DataMatrixOutcome PaintDataMatrix(const QString& text, QPainter& dc, int width, int height) {
  if (text.trimmed().isEmpty() || width <= 0 || height <= 0) return DataMatrixOutcome::NotDrawn;
  const QString path = FindDataMatrixLibrary();
  if (path.isEmpty()) return DataMatrixOutcome::NotDrawn;
  const LoadedLibrary library(path);
  auto draw = reinterpret_cast<DataMatrix2DCProc>(library.Resolve("data_matrix2DC"));
  if (!draw) return DataMatrixOutcome::NotDrawn;
  const int size = DataMatrixSymbolSize(text);
  if (size == 0) return DataMatrixOutcome::NoSymbolHoldsText;
  return DrawFromSize(draw, text, size, dc, width, height);
}

int DrawDataMatrix(const QString& text, QPainter& dc, int width, int height) {
  return PaintDataMatrix(text, dc, width, height) == DataMatrixOutcome::Drawn ? 0 : -1;
}

}  // namespace vx
