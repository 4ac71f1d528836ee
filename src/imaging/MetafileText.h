#pragma once

// Fonts and text of metafile records: the logical fonts as recorded, the
// texts in their character sets, and drawing a text run as GDI places it.

#include <QByteArrayView>
#include <QPointF>
#include <QString>

#include "imaging/MetafileBytes.h"
#include "imaging/MetafileCommands.h"

class QPainter;

namespace vx::metafile {

// LOGFONT of a WMF CREATEFONTINDIRECT (16-bit fields, ANSI face name) and of
// an EMF EXTCREATEFONTINDIRECTW (32-bit fields, UTF-16 face name), from `at`
// to `end`.
FontSpec ReadWmfLogFont(const Bytes& bytes, qsizetype at, qsizetype end);
FontSpec ReadEmfLogFont(const Bytes& bytes, qsizetype at, qsizetype end);

// Text bytes in the code page of a font's character set (Windows-1252 for the
// ANSI and default sets and for those Qt has no codec of).
QString DecodeAnsiText(QByteArrayView bytes, quint8 charset);

// Draws the run through the painter's current transform; a run that moves the
// current position starts at `current`. Returns the current position after it.
QPointF DrawTextRun(QPainter& painter, const TextRun& run, QPointF current);

}  // namespace vx::metafile
