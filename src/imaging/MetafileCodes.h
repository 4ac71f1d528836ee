#pragma once

// The numbers metafiles use for their records, objects and modes, by the
// names GDI gives them.

#include <QtGlobal>
#include <type_traits>

namespace vx::metafile {

// The number an enumerator stands for, to compare with a field read as a number.
template <class Enum>
constexpr std::underlying_type_t<Enum> Code(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

// EMF record types (EMR_...).
enum class EmfRecord : quint32 {
  Header = 1,
  PolyBezier = 2,
  Polygon = 3,
  Polyline = 4,
  PolyBezierTo = 5,
  PolylineTo = 6,
  PolyPolyline = 7,
  PolyPolygon = 8,
  SetWindowExtEx = 9,
  SetWindowOrgEx = 10,
  Eof = 14,
  SetBkMode = 18,
  SetPolyFillMode = 19,
  SetTextAlign = 22,
  SetTextColor = 24,
  SetBkColor = 25,
  MoveToEx = 27,
  ExcludeClipRect = 29,
  IntersectClipRect = 30,
  SaveDc = 33,
  RestoreDc = 34,
  SetWorldTransform = 35,
  ModifyWorldTransform = 36,
  SelectObject = 37,
  CreatePen = 38,
  CreateBrushIndirect = 39,
  DeleteObject = 40,
  Ellipse = 42,
  Rectangle = 43,
  RoundRect = 44,
  LineTo = 54,
  BeginPath = 59,
  EndPath = 60,
  CloseFigure = 61,
  FillPath = 62,
  StrokeAndFillPath = 63,
  StrokePath = 64,
  AbortPath = 68,
  ExtSelectClipRgn = 75,
  BitBlt = 76,
  StretchBlt = 77,
  StretchDiBits = 81,
  ExtCreateFontIndirectW = 82,
  ExtTextOutA = 83,
  ExtTextOutW = 84,
  PolyBezier16 = 85,
  Polygon16 = 86,
  Polyline16 = 87,
  PolyBezierTo16 = 88,
  PolylineTo16 = 89,
  PolyPolyline16 = 90,
  PolyPolygon16 = 91,
  ExtCreatePen = 95,
};

// WMF record functions (META_...): the high byte is the number of parameter
// words of the record's fixed form.
enum class WmfRecord : quint16 {
  Eof = 0x0000,
  SaveDc = 0x001E,
  CreatePalette = 0x00F7,
  SetBkMode = 0x0102,
  SetPolyFillMode = 0x0106,
  RestoreDc = 0x0127,
  SelectObject = 0x012D,
  SetTextAlign = 0x012E,
  DibCreatePatternBrush = 0x0142,
  DeleteObject = 0x01F0,
  CreateBrush = 0x01F8,  // the old brush record (function F8) with one parameter word
  CreatePatternBrush = 0x01F9,
  SetBkColor = 0x0201,
  SetWindowOrg = 0x020B,
  SetWindowExt = 0x020C,
  SetTextColor = 0x0209,
  LineTo = 0x0213,
  MoveTo = 0x0214,
  CreatePenIndirect = 0x02FA,
  CreateFontIndirect = 0x02FB,
  CreateBrushIndirect = 0x02FC,
  Polygon = 0x0324,
  Polyline = 0x0325,
  ExcludeClipRect = 0x0415,
  IntersectClipRect = 0x0416,
  Ellipse = 0x0418,
  Rectangle = 0x041B,
  TextOut = 0x0521,
  PolyPolygon = 0x0538,
  PatBlt = 0x061D,
  CreateRegion = 0x06FF,
  DibBitBlt = 0x0940,
  ExtTextOut = 0x0A32,
  DibStretchBlt = 0x0B41,
  StretchDib = 0x0F43,
};

// Stock objects an EMF selects by index with kStockObjectFlag set.
inline constexpr quint32 kStockObjectFlag = 0x80000000;
enum class StockObject : quint32 {
  WhiteBrush = 0,
  LightGrayBrush = 1,
  GrayBrush = 2,
  DarkGrayBrush = 3,
  BlackBrush = 4,
  NullBrush = 5,
  WhitePen = 6,
  BlackPen = 7,
  NullPen = 8,
  OemFixedFont = 10,
  AnsiFixedFont = 11,
  AnsiVarFont = 12,
  SystemFont = 13,
  DeviceDefaultFont = 14,
  DefaultPalette = 15,
  SystemFixedFont = 16,
  DefaultGuiFont = 17,
};

// MODIFYWORLDTRANSFORM's modes (MWT_...).
enum class WorldTransformMode : quint32 {
  Identity = 1,
  LeftMultiply = 2,
  RightMultiply = 3,
  Set = 4,
};

// EXTSELECTCLIPRGN's modes (RGN_...).
enum class RegionMode : quint32 { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

enum class PolyFillMode : quint32 { Alternate = 1, Winding = 2 };
enum class BackgroundMode : quint32 { Transparent = 1, Opaque = 2 };
enum class GraphicsMode : quint32 { Compatible = 1, Advanced = 2 };

// The style of a pen is its low four bits (PS_...).
inline constexpr quint32 kPenStyleMask = 0x0F;
enum class PenStyle : quint32 { Solid = 0, Null = 5 };
enum class BrushStyle : quint32 { Solid = 0, Null = 1 };

// How a bitmap's colour table is given (DIB_...).
enum class ColourUsage : quint32 { RgbColours = 0, PaletteColours = 1 };

// EXTTEXTOUT options (ETO_...).
inline constexpr quint32 kTextOpaque = 0x0002;
inline constexpr quint32 kTextClipped = 0x0004;
inline constexpr quint32 kTextGlyphIndex = 0x0010;
inline constexpr quint32 kTextNoRect = 0x0100;
inline constexpr quint32 kTextPairedDx = 0x2000;

// Text alignment flags of SETTEXTALIGN (TA_...).
inline constexpr quint32 kAlignUpdateCp = 0x01;
inline constexpr quint32 kAlignRight = 0x02;
inline constexpr quint32 kAlignCenter = 0x06;
inline constexpr quint32 kAlignBottom = 0x08;
inline constexpr quint32 kAlignBaseline = 0x18;

// A logical font's family, the high nibble of its pitch and family (FF_...).
inline constexpr quint8 kFontFamilyMask = 0xF0;
enum class FontFamily : quint8 {
  DontCare = 0x00,
  Roman = 0x10,
  Swiss = 0x20,
  Modern = 0x30,
  Script = 0x40,
  Decorative = 0x50,
};

// A logical font's character set (..._CHARSET).
enum class CharacterSet : quint8 {
  Ansi = 0,
  Default = 1,
  Symbol = 2,
  ShiftJis = 128,
  Hangul = 129,
  Gb2312 = 134,
  ChineseBig5 = 136,
  Greek = 161,
  Turkish = 162,
  Vietnamese = 163,
  Hebrew = 177,
  Arabic = 178,
  Baltic = 186,
  Russian = 204,
  Thai = 222,
  EastEurope = 238,
  Oem = 255,
};

// Ternary raster operations by their index, the third byte of the code.
enum class RasterOperationIndex : quint8 {
  Blackness = 0x00,
  NotSrcErase = 0x11,
  NotSrcCopy = 0x33,
  SrcErase = 0x44,
  DstInvert = 0x55,
  PatInvert = 0x5A,
  SrcInvert = 0x66,
  SrcAnd = 0x88,
  MergePaint = 0xBB,
  SrcCopy = 0xCC,
  SrcPaint = 0xEE,
  PatCopy = 0xF0,
  Whiteness = 0xFF,
};

}  // namespace vx::metafile
