/*
 * An 8-bit RGBA colour that packs into a 32-bit word for writing straight into a pixel buffer.
 */
#pragma once

#include <cstdint>

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}
  static constexpr Color FromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Color(red, green, blue, 255);
  }
  // The device's A8R8G8B8 word.
  constexpr std::uint32_t ToArgb() const {
    // Each channel is widened first, because a byte promotes to int and 255 << 24 does not fit
    // one. kRed packs to 0xFFFF0000.
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | std::uint32_t{b};
  }
  constexpr bool operator==(const Color&) const = default;

  // Only declared here, since Color is still incomplete inside its own body.
  static const Color kWhite;
  static const Color kRed;
  static const Color kBlue;
  static const Color kYellow;
  static const Color kBlack;
};

inline constexpr Color Color::kWhite{255, 255, 255, 255};
inline constexpr Color Color::kRed{255, 0, 0, 255};
inline constexpr Color Color::kBlue{0, 0, 255, 255};
inline constexpr Color Color::kYellow{255, 255, 0, 255};
inline constexpr Color Color::kBlack{0, 0, 0, 255};

// x and y must lie inside the buffer; with width 640, x 2 and y 1 give word 642.
inline void SetBufferPixel(std::uint32_t* buffer, int width, int x, int y, Color color) {
  buffer[y * width + x] = color.ToArgb();
}
