#pragma once

// A small RTF reader for layout rich text: groups, the font and colour
// tables, bold, italic, underline, font sizes, colours, paragraphs and their
// alignment, line breaks, tabs, \'hh and \u characters. Everything else is
// skipped.

#include <QString>

class QTextDocument;

namespace vx {

// Whether the text starts (after blanks) with "{\rtf".
bool LooksLikeRtf(const QString& text);

// Fills the document from RTF text. False, with the document untouched, when
// the text is not RTF or nests groups too deeply; the caller then shows it as
// plain text.
bool ReadRtf(const QString& text, QTextDocument& document);

}  // namespace vx
