// The logical screen scaled into a window with its aspect kept: the same rectangle
// serves presenting the frame and mapping the pointer back.
#pragma once

struct LetterboxRect {
  float x, y, width, height;  // in drawable pixels
  float scale;                // drawable pixels per logical pixel
};

constexpr LetterboxRect ComputeLetterbox(int drawableWidth, int drawableHeight, int logicalWidth,
                                         int logicalHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
    return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(logicalWidth);
  const float sy = static_cast<float>(drawableHeight) / static_cast<float>(logicalHeight);
  const float scale = sx < sy ? sx : sy;
  const float w = logicalWidth * scale;
  const float h = logicalHeight * scale;
  return {(drawableWidth - w) * 0.5f, (drawableHeight - h) * 0.5f, w, h, scale};
}

// The letterbox inside the part of the output the window really shows. SDL may
// still take the window for another size than it has (a full-screen request
// nobody honoured): then only shownWidth x shownHeight of its output is seen,
// from the top for a window surface, from the bottom for GL.
constexpr LetterboxRect ComputeShownLetterbox(int outputWidth, int outputHeight, int shownWidth, int shownHeight,
                                              int logicalWidth, int logicalHeight, bool shownFromBottom) {
  if (shownWidth <= 0 || shownHeight <= 0) return ComputeLetterbox(outputWidth, outputHeight, logicalWidth, logicalHeight);
  const int w = shownWidth < outputWidth ? shownWidth : outputWidth;
  const int h = shownHeight < outputHeight ? shownHeight : outputHeight;
  LetterboxRect box = ComputeLetterbox(w, h, logicalWidth, logicalHeight);
  if (shownFromBottom) box.y += static_cast<float>(outputHeight - h);
  return box;
}

// A drawable-pixel position to the logical screen; false when it lies in the bars.
constexpr bool DrawableToLogical(const LetterboxRect& box, float px, float py, float& lx, float& ly) {
  if (box.scale <= 0.0f) return false;
  lx = (px - box.x) / box.scale;
  ly = (py - box.y) / box.scale;
  return px >= box.x && py >= box.y && px < box.x + box.width && py < box.y + box.height;
}
