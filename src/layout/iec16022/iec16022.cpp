// The run-time DataMatrix library: ECC 200 symbols through libzint, drawn
// module by module into the caller's pixel surface. A text too long for the
// asked size draws nothing.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include <zint.h>

#include "DataMatrixDll.h"

namespace {

// The position carries the meaning: SizeOption returns the index plus one, so 10 maps to 1, 26 to
// 9 and 144 to 24. Keep the order, since an inserted or moved entry would shift the option of
// those after it.
constexpr int kSquareSizes[] = {10, 12, 14, 16, 18, 20, 22, 24, 26,  32,  36,  40,
                                44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};

// zint's symbol size option of a square size, 0 when there is none.
int SizeOption(int size) {
  for (int i = 0; i < int(std::size(kSquareSizes)); ++i)
    if (kSquareSizes[i] == size) return i + 1;
  return 0;
}

// Chooses one to four bytes by the size of cp. U+20AC takes the three-byte branch and becomes E2
// 82 AC: the top four bits, then two groups of six.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Utf16ToUtf8(const uint16_t* text) {
  std::string out;
  for (const uint16_t* p = text; *p; ++p) {
    uint32_t cp = *p;
    // Reading p[1] stays inside the text: *p is not zero here, so p[1] is at worst the terminator,
    // which fails the low-surrogate test.
    if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      // Joins the ten low bits of each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form, so the replacement character
      // stands in for it.
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// A text beyond Latin-1 is encoded as UTF-8 under the ECI that says so, so
// that a reader gets the text back; Latin-1 needs no ECI.
constexpr int kEciUtf8 = 26;

bool NeedsUtf8Eci(const uint16_t* text) {
  for (const uint16_t* p = text; *p; ++p)
    if (*p > 0xFF) return true;
  return false;
}

// Eight modules share a byte, lowest bit first: column 10 is bit 2 of byte 1.
bool ModuleIsSet(const zint_symbol& s, int row, int col) {
  return (s.encoded_data[row][col >> 3] >> (col & 7)) & 1;
}

void FillBlack(VxDrawSurface& dc, int left, int top, int size) {
  // Clips the square to the surface, so a symbol partly outside it is cut off there.
  const int x0 = std::max(left, 0), y0 = std::max(top, 0);
  const int x1 = std::min(left + size, dc.width), y1 = std::min(top + size, dc.height);
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(dc.bits + std::ptrdiff_t(y) * dc.bytesPerLine);
    // The inner max turns a square wholly beside the surface into an empty range instead of a
    // reversed one.
    std::fill(line + x0, line + std::max(x0, x1), 0xFF000000u);
  }
}

// Returns 0 once the symbol is drawn and -1 otherwise. Drawing starts after the last check, so a
// -1 from here leaves the surface untouched.
int Draw(int columns, int rows, const uint16_t* text, int x, int y, int width, int height,
         VxDrawSurface* dc) {
  if (!text || !dc || !dc->bits || columns != rows) return -1;
  const int option = SizeOption(columns);
  const int module = std::min(width, height) / (columns + 2);
  if (option == 0 || module < 1) return -1;
  const std::string data = Utf16ToUtf8(text);
  if (data.empty()) return -1;

  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) return -1;
  symbol->symbology = BARCODE_DATAMATRIX;
  symbol->input_mode = UNICODE_MODE;
  symbol->option_2 = option;
  symbol->option_3 = DM_SQUARE;
  if (NeedsUtf8Eci(text)) symbol->eci = kEciUtf8;
  const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                 int(data.size()));
  // Codes below ZINT_ERROR are warnings and pass. The size is compared as well, so that a symbol
  // of other dimensions than asked for is not drawn.
  if (rc >= ZINT_ERROR || symbol->rows != rows || symbol->width != columns) return -1;

  // The + 1 leaves a margin of one module at the left and top. With 10 columns in a 100 by 100
  // area a module is 100 / 12 = 8 pixels, so the symbol covers x + 8 up to x + 88. Light modules
  // are not painted.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (ModuleIsSet(*symbol, r, c))
        FillBlack(*dc, x + (c + 1) * module, y + (r + 1) * module, module);
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int data_matrix2DC(int columns, int rows,
                                                                     const uint16_t* text, int x,
                                                                     int y, int width, int height,
                                                                     VxDrawSurface* dc) {
  try {
    return Draw(columns, rows, text, x, y, width, height, dc);
  } catch (...) {
    return -1;  // silent: -1 is this library's report, and it has no log of its own
  }
}
