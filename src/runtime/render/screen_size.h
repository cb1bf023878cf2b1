// The logical screen follows the desktop's shape: 854x480 on a desktop wider than
// 1.4:1 (exactly 1.4 counts as wide, as the float 1.4 is slightly below it), else 640x480.
#pragma once

inline constexpr int kScreenHeight = 480;
inline constexpr int kNarrowScreenWidth = 640;
inline constexpr int kWideScreenWidth = 854;
inline constexpr float kWideAspect = 1.4f;

constexpr bool IsWideDesktop(int desktopWidth, int desktopHeight) {
  if (desktopHeight <= 0) return false;
  const double ratio = static_cast<double>(static_cast<float>(desktopWidth)) /
                       static_cast<double>(static_cast<float>(desktopHeight));
  return ratio > static_cast<double>(kWideAspect);
}

constexpr int LogicalWidthForDesktop(int desktopWidth, int desktopHeight) {
  return IsWideDesktop(desktopWidth, desktopHeight) ? kWideScreenWidth : kNarrowScreenWidth;
}
