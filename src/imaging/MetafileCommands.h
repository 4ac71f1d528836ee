#pragma once

// The drawing commands a metafile is reduced to: what the readers record and
// the painter replays. Text runs and bitmaps carry everything they need, so
// the painter keeps only its own state (pen, brush, transform, clip) and the
// current position of text that moves it.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/MetafileCodes.h"

namespace vx::metafile {

// A logical font as CREATEFONTINDIRECT records it.
struct FontSpec {
  double height = 0;   // < 0: character height; > 0: cell height; 0: default
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 0;      // 0 (default) or 1..1000
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  quint8 charset = 0;
  quint8 pitchAndFamily = 0;
  QString face;
};

// One TEXTOUT or EXTTEXTOUT with the text state in force when it was recorded.
struct TextRun {
  QString text;
  std::vector<double> advances;  // per character, logical units; empty: the font's own
  QPointF reference;             // unused when the alignment has kAlignUpdateCp
  FontSpec font;
  QColor colour = Qt::black;
  QColor background = Qt::white;
  bool opaque = true;  // background mode OPAQUE: the text's cells are filled
  quint32 align = 0;
  bool upright = true;             // compatible graphics mode: glyphs stay upright
  std::optional<QRectF> fillRect;  // ETO_OPAQUE: filled with the background first
  std::optional<QRectF> clipRect;  // ETO_CLIPPED
};

// A bitmap (or, without one, a pattern or constant) combined with the
// destination by a raster operation.
struct Blit {
  enum class Fill { Image, Brush, Black, White, Destination };
  Fill fill = Fill::Image;
  QImage image;   // Fill::Image
  QRectF target;  // logical units; a negative side mirrors
  QRectF source;  // pixels of image, top-down
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

enum class Op {
  Pen,
  Brush,
  NoPen,
  NoBrush,
  Line,
  Polyline,
  Polygon,
  Rect,
  RoundRect,
  Ellipse,
  FillPath,    // path filled, no outline
  StrokePath,  // path outlined, not filled
  DrawPath,    // path filled and outlined
  MoveTo,      // the current position of text that moves it
  Text,
  Blit,
  Save,
  Restore,         // `count` saved states
  WorldTransform,  // the world transform, before the page mapping
  ClipIntersect,   // rect
  ClipExclude,     // rect
  ClipReset,
  Font,  // only in the object table: a font to select
};

struct Command {
  Op op;
  QColor colour{};                // Pen, Brush
  double width = 0;               // Pen (logical units; 0 is one pixel)
  std::vector<QPointF> points{};  // Line/Polyline/Polygon/MoveTo; two corners for shapes
  QPointF corner{};               // RoundRect corner ellipse size
  QPainterPath path{};            // FillPath/StrokePath/DrawPath
  QRectF rect{};                  // Clip*
  QTransform transform{};         // WorldTransform
  int count = 0;                  // Restore
  std::shared_ptr<const TextRun> text{};
  std::shared_ptr<const Blit> blit{};
  std::shared_ptr<const FontSpec> font{};
};

// A metafile as its reader leaves it: the size, the logical rectangle that
// is mapped onto the target, and the drawing commands.
struct Recording {
  QSize size;  // pixels at 96 dpi
  bool enhanced = false;
  QPointF origin;
  QPointF extent;
  std::vector<Command> commands;
};

}  // namespace vx::metafile
