#pragma once

#include <QByteArray>
#include <QString>

// The line printed for one call, without its line feed.

// "result<TAB>text" with the text's backslash, TAB, CR and LF escaped.
QByteArray PlainCallLine(int result, const QString& text);

// A compact JSON object: the command, the result, the raw text and, under
// "values", the Name=Value entries of the text (TAB-separated; the first of a
// name counts, entries without "=" are left out).
QByteArray JsonCallLine(int command, int result, const QString& text);
