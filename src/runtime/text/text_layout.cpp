/*
 * Measures text and breaks it into lines that fit a pixel width. WrapText walks the characters
 * with a TextReader, remembers the latest place where a break is allowed and returns to it when
 * the measured line grows too wide. Lines point into the caller's text, which must outlive them.
 */
#include "runtime/text/text_layout.h"

#include <algorithm>

#include "runtime/text/utf8.h"

// Characters that must not begin a line, such as closing brackets and small kana. The final 0 lies
// outside the range IsNoLineStart searches.
const std::uint32_t kNoLineStart[kNoLineStartCount + 1] = {
    0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x2019, 0x201D, 0xFF09, 0x3015,
    0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x002C, 0x002E, 0x003F, 0x0021, 0x3005,
    0x30FC, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1,
    0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x309B,
    0x309C, 0x0025, 0x30FD, 0x30FE, 0x309D, 0x309E, 0x3003, 0x2032, 0x2033, 0x2103, 0x00B0, 0};

namespace {

constexpr std::uint32_t kSpace = 32;
constexpr std::uint32_t kNoBreakSpace = 160;
constexpr std::uint32_t kCarriageReturn = 13;
constexpr std::uint32_t kLineFeed = 10;
constexpr std::uint32_t kIdeographicRangeStart = 0x3000;

bool IsLineBreak(std::uint32_t c) { return c == kCarriageReturn || c == kLineFeed; }

// A byte that decodes to nothing although the text goes on.
bool IsStrayByte(const char* at) {
  if (*at == 0) return false;
  // Decodes through a copy, so the caller's position does not move.
  const char* cursor = at;
  return Text::DecodeUtf8(cursor) == 0;
}

}  // namespace

bool Text::IsNoLineStart(std::uint32_t codePoint) {
  return std::find(kNoLineStart, kNoLineStart + kNoLineStartCount, codePoint) != kNoLineStart + kNoLineStartCount;
}

// Below 0x3000 only the space allows a break, so Latin words stay whole; from there on each
// character does unless the table forbids it.
bool Text::IsSoftBreakBefore(std::uint32_t c) {
  return c == kSpace || (c >= kIdeographicRangeStart && !Text::IsNoLineStart(c));
}

// Each advance loses its fraction before it is added: two of 7.9 make 14, not 15. The signed step
// keeps a negative advance defined.
std::uint32_t Text::MeasureTextWidth(const char* text, std::uint32_t count, GlyphMetrics& font, TextMutation mutation) {
  TextReader reader(text, count, kUnlimited, mutation);
  std::uint32_t width = 0;
  for (std::uint32_t c; (c = reader.Next()) != 0;)
    width += static_cast<std::uint32_t>(static_cast<std::int32_t>(font.GetCharWidth(c)));
  return width;
}

// A run without a break point is not cut and may exceed maxWidth. Passing null for lines only
// counts them.
WrapResult Text::WrapText(const char* text, std::uint32_t count, GlyphMetrics& font, std::uint32_t maxWidth,
                    TextLine* lines, std::uint32_t maxLines, TextMutation mutation) {
  std::uint32_t lineCount = 0;
  std::uint32_t left = count;
  // Blanks that open the text or follow a hard break are kept; those after a soft break are
  // dropped.
  bool afterHardBreak = true;
  const char* at = text;
  while (lineCount < maxLines && at != nullptr && *at != 0 && left != 0) {
    const char* start = at;
    std::uint32_t length = 0;
    TextReader reader(at, left, kUnlimited, mutation);
    bool haveCandidate = false;
    const char* candidateAt = at;
    std::uint32_t candidateLeft = left;
    std::uint32_t candidateLength = 0;
    bool seenNonBlank = false;
    std::uint32_t looked = 0;

    auto take = [&] {
      reader.Advance();
      --left;
      at = reader.GetPosition();
    };

    while (left != 0) {
      const std::uint32_t c = reader.Peek(0);
      looked = c;
      if (c == 0) {
        // Skip the stray byte rather than end the text or the lines here.
        if (IsStrayByte(at)) {
          const char* before = at;
          take();
          if (at != before && length == 0) {
            start = candidateAt = at;
            continue;
          }
        }
        break;
      }
      // Read before take moves the reader on.
      const std::uint32_t n = reader.Peek(1);
      if (IsLineBreak(c)) {
        take();
        // CR LF is one break but uses up two characters of the count.
        if (c == kCarriageReturn && n == kLineFeed && left != 0) take();
        break;
      }
      if (Text::IsSoftBreakBefore(c)) {
        haveCandidate = true;
        // The break falls before c, so c opens the next line; a space there is then dropped as a
        // leading blank.
        candidateAt = reader.GetPosition();
        candidateLeft = left;
        candidateLength = length;
      }
      // A break at the line's own start would make no progress: the character stays.
      if (haveCandidate && candidateLength > 0 &&
          Text::MeasureTextWidth(start, length + 1, font, mutation) > maxWidth) {
        // With characters 10 wide and maxWidth 40, "ab cd" reaches 50 at the d, goes back to the
        // space and gives "ab" and "cd".
        at = candidateAt;
        left = candidateLeft;
        length = candidateLength;
        break;
      }
      if (!afterHardBreak && !seenNonBlank && (c == kSpace || c == kNoBreakSpace)) {
        take();
        start = candidateAt = at;
        continue;
      }
      seenNonBlank = true;
      take();
      ++length;
    }

    // The length counts characters, not bytes, and leaves out the line break.
    if (lines != nullptr) lines[lineCount] = {start, length};
    ++lineCount;
    afterHardBreak = IsLineBreak(looked);
  }
  // The count used includes breaks and dropped blanks, so a caller stopped by maxLines can go on
  // from at.
  return {lineCount, count - left, at};
}
