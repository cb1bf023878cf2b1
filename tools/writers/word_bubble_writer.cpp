/*
 * Paints the speech bubble's frames at two image pixels per world pixel and returns them as a
 * bank. DrawWordBubbleBank lays out up to five bubble frames, whose pixels DrawRoundedBox fills,
 * and paints the tail itself when six or more frames are asked for.
 */
#include "tools/writers/word_bubble_writer.h"

#include <algorithm>
#include <cmath>

namespace Tools {

namespace {

constexpr std::uint32_t kFill = 0xFFFFFFFF;
constexpr std::uint32_t kOutline = 0xFF202830;
constexpr std::uint32_t kClear = 0x00000000;

// A rounded rectangle of the given size in screen pixels, centred in the image,
// with a two-pixel outline.
void DrawRoundedBox(BankFrame& frame, int boxWidth, int boxHeight) {
  const float cx = frame.width / 2.0f, cy = frame.height / 2.0f;
  const float hw = boxWidth / 2.0f, hh = boxHeight / 2.0f;
  const float radius = std::min({24.0f, hw, hh});
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const float px = std::fabs(x + 0.5f - cx), py = std::fabs(y + 0.5f - cy);
      const float qx = std::max(px - (hw - radius), 0.0f), qy = std::max(py - (hh - radius), 0.0f);
      // Distance to the rounded edge, negative inside. The full 464 by 104 box has radius 24, so
      // its straight sides get four image pixels of outline and the middle, at -24, is fill.
      const float outside = std::sqrt(qx * qx + qy * qy) - radius;
      const bool inRect = px <= hw && py <= hh;
      std::uint32_t colour = kClear;
      if (inRect && outside <= 0.0f) colour = outside > -4.0f ? kOutline : kFill;
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = colour;
    }
  }
}

}  // namespace

Bank DrawWordBubbleBank(const WordBubbleSpec& spec) {
  Bank bank;
  // Subtracting the half keeps odd sizes whole: a width of 233 spans -116 to 117.
  const BankRect bubbleBox{-spec.width / 2, -spec.height / 2, spec.width - spec.width / 2,
                           spec.height - spec.height / 2};
  for (int f = 0; f < std::min(spec.frames, 5); ++f) {
    BankFrame frame;
    frame.box = bubbleBox;
    frame.width = 2 * spec.width;
    frame.height = 2 * spec.height;
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, kClear);
    // Opening: a quarter, a half, three quarters, then the whole bubble.
    const int step = std::min(f, 3) + 1;
    // The image keeps its size while the box grows around its centre: by default 116 by 26, 232 by
    // 52, 348 by 78, then 464 by 104 twice.
    DrawRoundedBox(frame, frame.width * step / 4, frame.height * step / 4);
    frame.pieces.push_back(WholeImagePiece(bubbleBox));
    frame.shapes[0] = spec.textArea;
    bank.frames.push_back(std::move(frame));
  }
  if (spec.frames >= 6) {
    BankFrame tail;
    tail.box = spec.tailBox;
    tail.width = 2 * (spec.tailBox.right - spec.tailBox.left);
    tail.height = 2 * (spec.tailBox.bottom - spec.tailBox.top);
    tail.pixels.assign(static_cast<std::size_t>(tail.width) * tail.height, kClear);
    // A triangle from the bubble's edge down to a point on the left; mirrored for
    // speakers on the right.
    for (int y = 0; y < tail.height; ++y) {
      // As t goes from 0 to 1 down the image, the left side drifts right and the right side closes
      // in; they meet at about 0.88 of the height.
      const float t = (y + 0.5f) / tail.height;
      const float left = t * tail.width * 0.15f;
      const float right = tail.width * (1.0f - t) + left * (1.0f - t);
      for (int x = 0; x < tail.width; ++x) {
        const float px = x + 0.5f;
        if (px < left || px > right) continue;
        // The top four rows get no outline: with the default boxes they overlap the bubble's
        // bottom outline, so the white runs on into the tail.
        const bool edge = px < left + 3.0f || px > right - 3.0f || y >= tail.height - 3;
        tail.pixels[static_cast<std::size_t>(y) * tail.width + x] = edge && y > 3 ? kOutline : kFill;
      }
    }
    tail.pieces.push_back(WholeImagePiece(spec.tailBox));
    tail.shapes[0] = spec.tailBox;
    bank.frames.push_back(std::move(tail));
  }
  return bank;
}

}  // namespace Tools
