#pragma once

// The layout data list and the ways its values reach a built layout: data
// texts, special texts with their items and the mod10 and if functions,
// data-bound pictures and barcode pictures, and the label fitting that
// follows a new text.

#include <QString>

#include "util/lumutils.h"

namespace vx {

class TgaRotateLabel;
class LayoutImage;
class LayoutPanel;

// ---- The data list (one for the plug-in; Name=Value entries, TAB separated) ----

// The list as stored: CR LF kept as U+00FF, TAB as U+00FE.
QString LayoutDataText();
void ClearLayoutData();
// Stores value under name (replacing or appending; an empty value is kept).
void SetLayoutData(const QString& name, const QString& value);
// SetLayoutData, then ApplyLayoutData. Data texts are not updated.
bool SetLayoutDataAndRefresh(const QString& name, const QString& value, LayoutPanel* front,
                             LayoutPanel* back);
// ApplyLayoutData, then ApplyFieldValue for every entry; nothing for an empty
// list.
bool RefreshLayoutData(LayoutPanel* front, LayoutPanel* back);

// One pass over each given panel's controls. A barcode picture whose angle is
// not an integer ends the pass there: the result is then false (nothing is
// thrown).
bool ApplyLayoutData(LayoutPanel* front, LayoutPanel* back);
bool ApplyFieldValue(const QString& value, const QString& name, LayoutPanel* front,
                     LayoutPanel* back);

// The value of name (empty when absent); a value with "{" and "}" is
// expanded against the list; for labels U+00FF becomes CR LF again.
enum class LookupFor { Label, Picture };
QString Lookup(const QString& name, LookupFor kind = LookupFor::Picture);

// ---- Special texts ----

// "!!special:" followed by items "ft"text"!" and "kd"name"!" / "kd<format>"name"!";
// the result is cut at kMaxFormattedLength.
QString ExpandSpecialText(const QString& text, LookupFor kind);
// The first function_if(left=right then a else b) replaced by a or b.
// The text after the first ")" follows the call's part, so a ")" before the
// call repeats text: the result is cut at kMaxFormattedLength.
QString EvaluateIf(const QString& text);
// The first function_mod10(digits) replaced by their Luhn check digit
// (function_mod10(+=digits): the digits followed by it); cut like EvaluateIf.
QString EvaluateMod10(const QString& text);

// ---- Values ----

// A binding "name[DB]n": the name before the marker (any case), and n, the
// integer after the upper-case marker (-1 when there is none).
QString BindingName(const QString& binding);
int BindingLength(const QString& binding);
// Longest text that padding makes, whatever length a layout asks for: the
// bound of the field formats.
inline constexpr int kMaxPaddedLength = kMaxFormattedLength;

// Keeps the first n characters of a longer value; pads an integer value with
// leading "0" to n (at most kMaxPaddedLength); n < 0 leaves the value alone.
QString ApplyLengthRule(const QString& value, int n);
// The barcode value with the check characters that chk asks for (for an
// empty value only with checkEmpty), padded to the binding's n.
QString BarcodeValueWithCheck(const QString& value, const QString& btp, const QString& chk,
                              const QString& binding, bool checkEmpty);

// ---- Fitting ----

void FitFontToWidth(TgaRotateLabel& label);
void FitLabelToLines(TgaRotateLabel& label, const QString& text);
void ChainGroupLabel(TgaRotateLabel& label, LayoutPanel& panel);
void FitPictureInBox(LayoutImage& image, bool rotated);
void FitBoxToPicture(LayoutImage& image, double ratio);

}  // namespace vx
