/*
 * Turns RTF source into a formatted Qt text document in one pass from left to right. ReadRtf
 * checks the prefix, lets RtfParser fill a scratch document and copies the result over only when
 * the parse succeeds. The parser gathers characters in pending_ and inserts them as one run, so
 * flush has to come before a change of character format. Opening a brace saves the whole
 * GroupState and closing it restores that copy, which ends formatting and skipped destinations
 * with their group. The font and colour tables live outside that state and stay in force for the
 * rest of the text.
 */
#include "layout/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <optional>

#include "platform/CodePage.h"

namespace vx {
namespace {

// Groups that may be open at once; opening a 201st makes run fail, and ReadRtf with it.
constexpr int kMaxDepth = 200;
// RTF gives font sizes in half points, so 24 is 12 pt.
constexpr int kDefaultHalfPoints = 24;

enum class Destination { Text, FontTable, ColorTable, Skip };

// What a group inherits from the one around it and gives back at its end; a member added here is
// saved and restored without further code.
struct GroupState {
  Destination destination = Destination::Text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int halfPoints = kDefaultHalfPoints;
  int colour = 0;
  int font = -1;
  int unicodeSkip = 1;
  Qt::Alignment alignment = Qt::AlignLeft;
};

const QHash<QString, QChar>& symbolWords() {
  static const QHash<QString, QChar> words = {
      {QStringLiteral("emdash"), QChar(0x2014)},      {QStringLiteral("endash"), QChar(0x2013)},
      {QStringLiteral("bullet"), QChar(0x2022)},      {QStringLiteral("lquote"), QChar(0x2018)},
      {QStringLiteral("rquote"), QChar(0x2019)},      {QStringLiteral("ldblquote"), QChar(0x201C)},
      {QStringLiteral("rdblquote"), QChar(0x201D)},   {QStringLiteral("tab"), QChar('\t')},
      {QStringLiteral("line"), QChar::LineSeparator},
  };
  return words;
}

// Matches whole words, case included. A field's fldinst is skipped while its fldrslt is not
// listed, so the field's visible result still comes through as text.
bool isSkippedDestination(const QString& word) {
  static const QStringList skipped = {"stylesheet",
                                      "info",
                                      "pict",
                                      "object",
                                      "header",
                                      "footer",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "footnote",
                                      "fldinst",
                                      "generator",
                                      "listtable",
                                      "listoverridetable",
                                      "rsidtbl",
                                      "themedata",
                                      "colorschememapping",
                                      "latentstyles",
                                      "datastore",
                                      "filetbl",
                                      "revtbl",
                                      "xmlnstbl",
                                      "mmathPr",
                                      "pgdsctbl",
                                      "annotation",
                                      "bkmkstart",
                                      "bkmkend",
                                      "nonshppict"};
  return skipped.contains(word);
}

class RtfParser {
 public:
  RtfParser(const QString& text, QTextDocument& document) : text_(text), cursor_(&document) {}

  // Succeeds even when the text ends with groups still open; nesting too deeply is the one
  // failure.
  bool run() {
    // Blanks before the outer group are not text.
    qsizetype at = std::max<qsizetype>(0, text_.indexOf(QLatin1Char('{')));
    while (at < text_.size()) {
      const QChar c = text_[at];
      if (c == QLatin1Char('{')) {
        flush();
        if (stack_.size() >= kMaxDepth) return false;
        stack_.append(state_);
        ++at;
      } else if (c == QLatin1Char('}')) {
        // The group's text must go in before its format is replaced by the saved one; inside a
        // group, {\b x}y keeps x bold and y plain.
        flush();
        if (stack_.isEmpty()) break;
        state_ = stack_.takeLast();
        ++at;
        if (stack_.isEmpty()) break;  // end of the outermost group
      } else if (c == QLatin1Char('\\')) {
        at = control(at + 1);
      } else {
        // Raw line ends only wrap the source; paragraphs come from \par or from a backslash before
        // a line end.
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) character(c);
        ++at;
      }
    }
    flush();
    return true;
  }

 private:
  // Reads a control word or symbol after a backslash; returns the next index.
  qsizetype control(qsizetype at) {
    if (at >= text_.size()) return at;
    const QChar c = text_[at];
    if (!c.isLetter() || c.unicode() > 127) return symbol(at);
    qsizetype end = at;
    while (end < text_.size() && end - at < 32 && text_[end].unicode() < 128 &&
           text_[end].isLetter())
      ++end;
    const QString word = text_.mid(at, end - at);
    std::optional<int> parameter;
    qsizetype digitsAt = end;
    // A minus counts only when a digit follows: \li-360 gives -360, while in \b-x the minus stays
    // text because end goes back to digitsAt.
    if (end < text_.size() && text_[end] == QLatin1Char('-')) ++end;
    qsizetype digitsEnd = end;
    while (digitsEnd < text_.size() && digitsEnd - end < 10 && text_[digitsEnd].isDigit())
      ++digitsEnd;
    if (digitsEnd > end) {
      const qint64 value = text_.mid(digitsAt, digitsEnd - digitsAt).toLongLong();
      parameter = int(std::clamp<qint64>(value, -1000000000, 1000000000));
      end = digitsEnd;
    } else {
      end = digitsAt;
    }
    // One space ends the word and is swallowed; a second one is text.
    if (end < text_.size() && text_[end] == QLatin1Char(' ')) ++end;
    return controlWord(word, parameter, end);
  }

  qsizetype symbol(qsizetype at) {
    const QChar c = text_[at];
    switch (c.unicode()) {
      case '\'': {
        bool ok = false;
        const int code = text_.mid(at + 1, 2).toInt(&ok, 16);
        // Both hex digits must be there: \'e9 gives one character and moves on by three, otherwise
        // the quote alone is dropped and what follows is read as text.
        if (ok && text_.mid(at + 1, 2).size() == 2) {
          const char byte = char(code);
          const QString decoded = fromWindows1252(QByteArrayView(&byte, 1));
          if (!decoded.isEmpty()) character(decoded[0]);
          return at + 3;
        }
        return at + 1;
      }
      case '*':
        // The rest of the group is dropped, even when the word that follows is one controlWord
        // knows.
        state_.destination = skipUnknown();
        return at + 1;
      case '~':
        character(QChar(0xA0));
        return at + 1;
      case '_':
        character(QChar(0x2011));
        return at + 1;
      case '-':
        return at + 1;
      case '\r':
      case '\n':
        paragraph();
        return at + 1;
      default:
        character(c);
        return at + 1;  // \{ \} \\ and others
    }
  }

  Destination skipUnknown() const { return Destination::Skip; }

  qsizetype controlWord(const QString& word, std::optional<int> parameter, qsizetype next) {
    // A word without a number counts as 1, so \b turns bold on and \b0 turns it off.
    const int value = parameter.value_or(1);
    // No control word inside a skipped group can change the state; the closing brace ends the
    // skipping by restoring the outer destination.
    if (state_.destination == Destination::Skip) return next;
    flush();
    if (word == QLatin1String("fonttbl")) {
      state_.destination = Destination::FontTable;
    } else if (word == QLatin1String("colortbl")) {
      state_.destination = Destination::ColorTable;
      pendingColour_ = QColor(0, 0, 0);
      colourGiven_ = false;
    } else if (isSkippedDestination(word)) {
      state_.destination = Destination::Skip;
    } else if (state_.destination == Destination::FontTable) {
      // In {\f0 Arial;} this keeps the 0, and character() stores the name under it at the
      // semicolon.
      if (word == QLatin1String("f")) definingFont_ = value;
    } else if (state_.destination == Destination::ColorTable) {
      colourComponent(word, value);
    } else {
      return textControl(word, parameter, value, next);
    }
    return next;
  }

  qsizetype textControl(const QString& word, std::optional<int> parameter, int value,
                        qsizetype next) {
    if (word == QLatin1String("b"))
      state_.bold = value != 0;
    else if (word == QLatin1String("i"))
      state_.italic = value != 0;
    else if (word == QLatin1String("ul"))
      state_.underline = value != 0;
    else if (word == QLatin1String("ulnone"))
      state_.underline = false;
    else if (word == QLatin1String("fs"))
      state_.halfPoints = parameter ? std::clamp(value, 2, 3276) : kDefaultHalfPoints;
    else if (word == QLatin1String("cf"))
      state_.colour = value;
    else if (word == QLatin1String("f"))
      state_.font = value;
    else if (word == QLatin1String("plain"))
      resetCharacter();
    else if (word == QLatin1String("par"))
      paragraph();
    else if (word == QLatin1String("pard"))
      setAlignment(Qt::AlignLeft);
    else if (word == QLatin1String("ql"))
      setAlignment(Qt::AlignLeft);
    else if (word == QLatin1String("qr"))
      setAlignment(Qt::AlignRight);
    else if (word == QLatin1String("qc"))
      setAlignment(Qt::AlignHCenter);
    else if (word == QLatin1String("qj"))
      setAlignment(Qt::AlignJustify);
    else if (word == QLatin1String("uc"))
      state_.unicodeSkip = std::clamp(value, 0, 10);
    else if (word == QLatin1String("u"))
      return unicodeCharacter(value, next);
    else if (symbolWords().contains(word))
      character(symbolWords().value(word));
    return next;
  }

  void resetCharacter() {
    const GroupState fresh;
    state_.bold = fresh.bold;
    state_.italic = fresh.italic;
    state_.underline = fresh.underline;
    state_.halfPoints = fresh.halfPoints;
    state_.colour = fresh.colour;
    state_.font = fresh.font;
  }

  // \uN then the fallback characters to skip.
  qsizetype unicodeCharacter(int value, qsizetype next) {
    character(QChar(ushort(value < 0 ? value + 65536 : value)));
    for (int skip = state_.unicodeSkip; skip > 0 && next < text_.size(); --skip) {
      if (text_[next] == QLatin1Char('\\') && next + 1 < text_.size() &&
          text_[next + 1] == QLatin1Char('\'')) {
        // An escaped byte such as \'92 counts as one fallback character though it takes four in
        // the source.
        next += 4;
      } else if (text_[next] == QLatin1Char('{') || text_[next] == QLatin1Char('}') ||
                 text_[next] == QLatin1Char('\\')) {
        // A brace or another control word ends the fallback early, so the group nesting stays
        // intact.
        break;
      } else {
        ++next;
      }
    }
    return std::min(next, text_.size());
  }

  void colourComponent(const QString& word, int value) {
    const int component = std::clamp(value, 0, 255);
    // Set by any word in the entry, which tells \red0\green0\blue0; (black) from a bare semicolon
    // (automatic).
    colourGiven_ = true;
    if (word == QLatin1String("red")) pendingColour_.setRed(component);
    if (word == QLatin1String("green")) pendingColour_.setGreen(component);
    if (word == QLatin1String("blue")) pendingColour_.setBlue(component);
  }

  void character(QChar c) {
    switch (state_.destination) {
      case Destination::Skip:
        return;
      case Destination::FontTable:
        if (c == QLatin1Char(';')) {
          fonts_.insert(definingFont_, fontName_.trimmed());
          fontName_.clear();
        } else if (fontName_.size() < 256) {
          fontName_.append(c);
        }
        return;
      case Destination::ColorTable:
        if (c == QLatin1Char(';')) {
          // An empty first entry is the automatic colour.
          colours_.append(colourGiven_ ? pendingColour_ : QColor());
          // Components do not carry over to the next entry: one that gives only \red255 is pure
          // red.
          pendingColour_ = QColor(0, 0, 0);
          colourGiven_ = false;
        }
        return;
      case Destination::Text:
        pending_.append(c);
        return;
    }
  }

  // Applies to the paragraph being built, text already in it included, and to those started later
  // in the same group.
  void setAlignment(Qt::Alignment alignment) {
    state_.alignment = alignment;
    QTextBlockFormat format = cursor_.blockFormat();
    format.setAlignment(alignment);
    cursor_.setBlockFormat(format);
  }

  void paragraph() {
    if (state_.destination != Destination::Text) return;
    flush();
    QTextBlockFormat format;
    format.setAlignment(state_.alignment);
    cursor_.insertBlock(format);
  }

  QTextCharFormat currentFormat() const {
    QTextCharFormat format;
    format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state_.italic);
    format.setFontUnderline(state_.underline);
    format.setFontPointSize(state_.halfPoints / 2.0);
    if (fonts_.contains(state_.font) && !fonts_.value(state_.font).isEmpty())
      format.setFontFamilies({fonts_.value(state_.font)});
    // With {\colortbl;\red255;} entry 0 is an invalid colour and entry 1 is red, so \cf1 gives
    // red, while \cf0 and an index outside the table give black.
    const QColor colour =
        state_.colour >= 0 && state_.colour < colours_.size() ? colours_[state_.colour] : QColor();
    format.setForeground(colour.isValid() ? colour : QColor(Qt::black));
    return format;
  }

  void flush() {
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, currentFormat());
    pending_.clear();
  }

  // Held by reference, so the string must outlive the parser.
  const QString& text_;
  QTextCursor cursor_;
  GroupState state_;
  QList<GroupState> stack_;
  QString pending_;
  QHash<int, QString> fonts_;
  int definingFont_ = 0;
  QString fontName_;
  QList<QColor> colours_;
  QColor pendingColour_;
  bool colourGiven_ = false;
};

}  // namespace

bool LooksLikeRtf(const QString& text) {
  qsizetype at = 0;
  while (at < text.size() && text[at].isSpace()) ++at;
  // Only the prefix is tested, so a match does not promise that ReadRtf succeeds.
  return QStringView(text).mid(at).startsWith(QLatin1String("{\\rtf"));
}

bool ReadRtf(const QString& text, QTextDocument& document) {
  if (!LooksLikeRtf(text)) return false;
  QTextDocument parsed;
  parsed.setDefaultFont(document.defaultFont());
  RtfParser parser(text, parsed);
  if (!parser.run()) return false;
  document.clear();
  QTextCursor(&document).insertFragment(QTextDocumentFragment(&parsed));
  return true;
}

}  // namespace vx
