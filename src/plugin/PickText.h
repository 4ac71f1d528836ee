#pragma once

#include <QString>

namespace vx {

struct BilingualText;

// The text to show for a bilingual pair: the host's translation of the English
// text (command 5) when it has a non-empty one, else the Swedish text.
QString PickText(const QString& english, const QString& swedish);

// The same for an entry of the text catalogue.
QString PickText(const BilingualText& text);

// Command 5: creates or empties the translation list and fills it with the
// lines of text (split at CR LF, LF or CR).
void SetTranslations(const QString& text);

// Command 9: frees the translation list (texts return to Swedish).
void FreeTranslations();

}  // namespace vx
