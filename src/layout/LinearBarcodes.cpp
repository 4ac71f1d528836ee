/*
 * Turns text into sequences of bars and spaces for four linear codes, without drawing them. Each
 * layout function sets the quiet zone and the total length, then appends the elements from the
 * start pattern to the closing one; the total has to cover all the widths appended. Code 128 goes
 * through an encoder first, which picks code sets and adds the check value, and its values are
 * then looked up as patterns. Characters a code cannot hold raise no error but get a substitute.
 */
#include "layout/LinearBarcodes.h"

#include <algorithm>
#include <cstring>

namespace vx {
namespace {

// Code 39: nine elements each (bar first), 1 narrow, 2 wide.
constexpr char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Indexed by the position in kCode39Chars, so both tables have to keep the same order.
constexpr const char* kCode39Patterns[] = {
    "111221211", "211211112", "112211112", "212211111", "111221112", "211221111", "112221111",
    "111211212", "211211211", "112211211", "211112112", "112112112", "212112111", "111122112",
    "211122111", "112122111", "111112212", "211112211", "112112211", "111122211", "211111122",
    "112111122", "212111121", "111121122", "211121121", "112121121", "111111222", "211111221",
    "112111221", "111121221", "221111112", "122111112", "222111111", "121121112", "221121111",
    "122121111", "121111212", "221111211", "122111211", "121212111", "121211121", "121112121",
    "111212121", "121121211"};

// Interleaved 2 of 5 digit patterns, 1 narrow, 2 wide.
constexpr const char* k2of5Patterns[] = {"11221", "21112", "12112", "22111", "11212",
                                         "21211", "12211", "11122", "21121", "12121"};

// Indexed by symbol value. The widths of a symbol add up to 11 modules, those of the stop
// character to 13; Code128Layout counts on both sums.
constexpr const char* kCode128Patterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// kCodeB and kCodeA do double duty: sent while their own set is active, they mean FNC4.
constexpr int kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102;
constexpr int kStartA = 103, kStartB = 104, kStartC = 105, kStop = 106;

// Starts with a bar each time, so a pattern of odd length needs a space added before the next one.
// 211 with 2 and 7 gives bar 7, space 2, bar 2.
void AddPattern(LinearCode& code, const char* pattern, double narrow, double wide) {
  bool bar = true;
  for (const char* p = pattern; *p; ++p, bar = !bar)
    code.elements.push_back({bar, *p == '2' ? wide : narrow});
}

// ---- Code 128 encoding ----

enum class CodeSet { A, B, C };

// False past the end, so callers may ask for i + 1 without a bounds test.
bool IsDigitAt(const QString& s, qsizetype i) {
  return i < s.size() && s[i] >= u'0' && s[i] <= u'9';
}

qsizetype DigitRun(const QString& s, qsizetype i) {
  qsizetype n = 0;
  while (IsDigitAt(s, i + n)) ++n;
  return n;
}

// Character codes 0..127 with a flag for the extended (FNC4) half of Latin-1;
// characters outside Latin-1 become "?".
int BaseCode(QChar c) {
  const int u = c.unicode();
  if (u > 255) return '?';
  // The upper half folds onto the lower: é, 233, becomes 105 and is marked by Extended.
  return u & 0x7F;
}

bool Extended(QChar c) { return c.unicode() >= 128 && c.unicode() <= 255; }

bool NeedsA(int c) { return c < 32; }
bool NeedsB(int c) { return c >= 96; }

// Position of the first character from `from` on that only code set A or only
// B encodes (the text's size when there is none).
qsizetype NextSetChoice(const QString& s, qsizetype from) {
  for (qsizetype i = from; i < s.size(); ++i) {
    const int c = BaseCode(s[i]);
    if (NeedsA(c) || NeedsB(c)) return i;
  }
  return s.size();
}

int ValueIn(CodeSet set, int c) {
  // Set A puts 32..95 at 0..63 and the control characters at 64..95, so TAB, 9, becomes 73.
  if (set == CodeSet::A) return c < 32 ? c + 64 : c - 32;
  return c - 32;
}

class Code128Encoder {
 public:
  Code128Encoder(const QString& text, bool ean) : s_(text) {
    if (DigitRun(s_, 0) >= 4) {
      set_ = CodeSet::C;
      values_.push_back(kStartC);
    } else {
      set_ = ChooseAB(0);
      values_.push_back(set_ == CodeSet::A ? kStartA : kStartB);
    }
    if (ean) values_.push_back(kFnc1);
  }

  std::vector<int> Encode() {
    qsizetype i = 0;
    while (i < s_.size()) i = Step(i);
    // The start value has weight 1, as has the value after it. 12345 gives 105, 12, 34, 100, 21;
    // the weighted sum 569 leaves 54 as check value. Encode appends to values_, so it may run only
    // once.
    int sum = values_[0];
    for (size_t k = 1; k < values_.size(); ++k) sum = (sum + int(k) * values_[k]) % 103;
    values_.push_back(sum);
    return values_;
  }

 private:
  // Returns the next position, or the same one after a change of set. That cannot loop: set C is
  // left only where no digit pair stands, and entered only where one does.
  qsizetype Step(qsizetype i) {
    if (set_ == CodeSet::C) {
      // Two digits at a time: looking at the whole run each time would make
      // long runs take quadratic time.
      if (IsDigitAt(s_, i) && IsDigitAt(s_, i + 1)) {
        values_.push_back((s_[i].unicode() - '0') * 10 + (s_[i + 1].unicode() - '0'));
        return i + 2;
      }
      set_ = ChooseAB(i);
      values_.push_back(set_ == CodeSet::A ? kCodeA : kCodeB);
      return i;
    }
    const qsizetype run = DigitRun(s_, i);
    if (run >= 4) {
      // Set C takes pairs, so an odd run gives its first digit to the current set: after A, the
      // digits 12345 become 17, then kCodeC, 23, 45.
      if (run % 2) {
        values_.push_back(ValueIn(set_, s_[i].unicode()));
        ++i;
      }
      values_.push_back(kCodeC);
      set_ = CodeSet::C;
      return i;
    }
    EncodeCharAB(i);
    return i + 1;
  }

  void EncodeCharAB(qsizetype i) {
    const int c = BaseCode(s_[i]);
    const bool wrongSet = (set_ == CodeSet::A && NeedsB(c)) || (set_ == CodeSet::B && NeedsA(c));
    CodeSet use = set_;
    if (wrongSet) {
      const CodeSet other = set_ == CodeSet::A ? CodeSet::B : CodeSet::A;
      const bool nextNeedsOther =
          i + 1 < s_.size() &&
          (other == CodeSet::A ? NeedsA(BaseCode(s_[i + 1])) : NeedsB(BaseCode(s_[i + 1])));
      // A lone character is shifted, two in a row switch the set. An extended one also switches,
      // because the FNC4 value below is chosen by set_, which a shift leaves unchanged.
      if (nextNeedsOther || Extended(s_[i])) {
        values_.push_back(other == CodeSet::A ? kCodeA : kCodeB);
        set_ = other;
      } else {
        values_.push_back(kShift);
      }
      use = other;
    }
    if (Extended(s_[i])) values_.push_back(set_ == CodeSet::A ? kCodeA : kCodeB);  // FNC4
    values_.push_back(ValueIn(use, c));
  }

  // A when a control character comes before the first character of code 96
  // or above, otherwise B. The choosing character found is kept: positions
  // only grow, so the text is searched once however often the set changes.
  CodeSet ChooseAB(qsizetype from) {
    // The initial -1 forces the first search. Once the text's size is stored, no choosing
    // character is left and B is taken.
    if (choice_ < from) choice_ = NextSetChoice(s_, from);
    return choice_ < s_.size() && NeedsA(BaseCode(s_[choice_])) ? CodeSet::A : CodeSet::B;
  }

  // Held by reference, so the text has to outlive the encoder.
  const QString& s_;
  qsizetype choice_ = -1;
  CodeSet set_ = CodeSet::B;
  std::vector<int> values_;
};

}  // namespace

const char* Code128Pattern(int value) {
  return value >= 0 && value <= kStop ? kCode128Patterns[value] : "";
}

std::vector<int> Code128Symbols(const QString& text, bool ean128) {
  return Code128Encoder(text, ean128).Encode();
}

LinearCode Code39Layout(const QString& text) {
  const QString upper = text.toUpper();
  LinearCode code;
  code.startUnits = 29;
  // A character has six narrow and three wide elements plus a gap: 6 x 2 + 3 x 5 + 2 = 29. The 116
  // are the start and stop characters and two quiet zones of 29. The uppercase text is counted,
  // since ß grows to SS.
  code.totalUnits = 29.0 * double(upper.size()) + 116;
  auto addChar = [&code](QChar c) {
    // Zero is kept out because strchr would find the closing NUL and index past the patterns.
    const char* found = c.unicode() < 128 && c.unicode() != 0
                            ? std::strchr(kCode39Chars, char(c.unicode()))
                            : nullptr;
    AddPattern(code, found ? kCode39Patterns[found - kCode39Chars] : "111111111", 2, 5);
    code.elements.push_back({false, 2});
  };
  addChar(u'*');
  // A star in the text would read as a stop character, so it is drawn as nine narrow elements.
  for (QChar c : upper) addChar(c == u'*' ? QChar(0) : c);
  addChar(u'*');
  return code;
}

LinearCode Interleaved2of5Layout(const QString& text) {
  const QString digits = text.size() % 2 ? QStringLiteral("0") + text : text;
  LinearCode code;
  code.startUnits = 8;
  // A digit has two wide and three narrow elements, 2 x 7 + 3 x 2 = 20. The 40 hold the left zone
  // of 8, the start of 8, the stop of 11 and 13 on the right.
  code.totalUnits = 20.0 * double(digits.size()) + 40;
  AddPattern(code, "1111", 2, 7);
  auto pattern = [](QChar c) {
    return c >= u'0' && c <= u'9' ? k2of5Patterns[c.unicode() - '0'] : "11111";
  };
  // The first digit of a pair sets the bars, the second the spaces between them. Padding to an
  // even length ensures that no digit is left over.
  for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
    const char* bars = pattern(digits[i]);
    const char* spaces = pattern(digits[i + 1]);
    for (int k = 0; k < 5; ++k) {
      code.elements.push_back({true, bars[k] == '2' ? 7.0 : 2.0});
      code.elements.push_back({false, spaces[k] == '2' ? 7.0 : 2.0});
    }
  }
  AddPattern(code, "211", 2, 7);
  return code;
}

LinearCode Code128Layout(const QString& text, bool ean128) {
  const std::vector<int> symbols = Code128Symbols(text, ean128);
  LinearCode code;
  code.filledRectangles = true;
  code.startUnits = 11;
  // Both quiet zones of 11 modules around the symbol as actually encoded.
  code.totalUnits = 11.0 * double(symbols.size()) + 13 + 22;
  for (int value : symbols) {
    bool bar = true;
    for (const char* p = kCode128Patterns[value]; *p; ++p, bar = !bar)
      code.elements.push_back({bar, double(*p - '0')});
  }
  // Code128Symbols leaves the stop character out, so it is added here.
  bool bar = true;
  for (const char* p = kCode128Patterns[kStop]; *p; ++p, bar = !bar)
    code.elements.push_back({bar, double(*p - '0')});
  return code;
}

// A digit takes 44 units, and the fixed 119 are the left zone of 8, the start digit of 44 and the
// termination of 67. The second length wins from 16 characters on: 831 against 828.
LinearCode PlesseyLayout(const QString& text) {
  const QString upper = text.toUpper();
  const double n = double(upper.size());
  LinearCode code;
  code.startUnits = 8;
  // The drawing takes 44n + 119 units; keep a right margin of 8 when that
  // exceeds the nominal length.
  code.totalUnits = std::max(36 * n + 252, 44 * n + 127);
  // Lowest bit first, 11 units a bit: 5 gives one, zero, one, zero. Spaces may follow each other,
  // so readers of the elements must go by the bar flag.
  auto addDigit = [&code](int value) {
    for (int bit = 0; bit < 4; ++bit) {
      const bool one = (value >> bit) & 1;
      code.elements.push_back({true, one ? 7.0 : 2.0});
      code.elements.push_back({false, one ? 2.0 : 7.0});
      code.elements.push_back({false, 2.0});
    }
  };
  addDigit(0xB);
  for (QChar c : upper) {
    // Characters that are not hexadecimal digits are drawn as 0.
    const int digit = c >= u'0' && c <= u'9'   ? c.unicode() - '0'
                      : c >= u'A' && c <= u'F' ? c.unicode() - 'A' + 10
                                               : 0;
    addDigit(digit);
  }
  const BarElement termination[] = {{true, 7},  {true, 7},  {false, 7}, {false, 2},
                                    {true, 2},  {false, 7}, {false, 2}, {true, 2},
                                    {false, 2}, {false, 2}, {true, 7},  {false, 2},
                                    {false, 2}, {true, 7},  {false, 7}, {false, 2}};
  code.elements.insert(code.elements.end(), std::begin(termination), std::end(termination));
  return code;
}

}  // namespace vx
