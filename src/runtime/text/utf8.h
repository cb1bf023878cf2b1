// UTF-8 decoding of the game's texts. Malformed input never fails: a byte that
// cannot start a character decodes to 0, which ends a reader's text. Neither
// decoder reads past a terminating 0.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kUnlimited = 0xffffffffu;

namespace Text {

// One character within a budget of bytes; cursor and bytesLeft move past what it used.
std::uint32_t DecodeUtf8Bounded(const char*& cursor, std::uint32_t& bytesLeft);
// One character of a zero-terminated text.
std::uint32_t DecodeUtf8(const char*& cursor);

// Code points up to the first decoded 0. With moveToEnd, text is left on the byte
// that ended the count.
std::uint32_t Utf8Length(const char*& text, bool moveToEnd);

}  // namespace Text
