#include "runtime/text/utf8.h"

namespace {

constexpr unsigned char kContinuationMask = 0x3f;

// Following bytes of a lead byte (0 for one that starts no sequence) and its value bits.
int FollowingBytes(unsigned char lead, std::uint32_t& bits) {
  if ((lead & 0xe0) == 0xc0) {
    bits = lead & 0x1f;
    return 1;
  }
  if ((lead & 0xf0) == 0xe0) {
    bits = lead & 0x0f;
    return 2;
  }
  if ((lead & 0xf8) == 0xf0) {
    bits = lead & 0x07;
    return 3;
  }
  return 0;
}

}  // namespace

std::uint32_t Text::DecodeUtf8Bounded(const char*& cursor, std::uint32_t& bytesLeft) {
  // A terminator is never consumed, so reading on at the end of a text stays there.
  if (bytesLeft == 0 || *cursor == 0) return 0;
  const auto lead = static_cast<unsigned char>(*cursor++);
  --bytesLeft;
  if (lead < 0x80) return lead;
  std::uint32_t value = 0;
  const int following = FollowingBytes(lead, value);
  if (following == 0) return 0;  // a stray continuation byte or 0xF8..0xFF
  if (bytesLeft < static_cast<std::uint32_t>(following)) {
    if (following > 1) {
      cursor += bytesLeft;
      bytesLeft = 0;
    }
    return 0;
  }
  for (int i = 0; i < following; ++i) {
    // A sequence cut short by the terminator: stop on it.
    if (*cursor == 0) return 0;
    value = value << 6 | (static_cast<unsigned char>(*cursor++) & kContinuationMask);
    --bytesLeft;
  }
  return value;
}

std::uint32_t Text::DecodeUtf8(const char*& cursor) {
  std::uint32_t unlimited = kUnlimited;
  return Text::DecodeUtf8Bounded(cursor, unlimited);
}

std::uint32_t Text::Utf8Length(const char*& text, bool moveToEnd) {
  const char* cursor = text;
  std::uint32_t count = 0;
  for (;;) {
    const char* at = cursor;
    if (Text::DecodeUtf8(cursor) == 0) {
      cursor = at;
      break;
    }
    ++count;
  }
  if (moveToEnd) text = cursor;
  return count;
}
