// The lives counter: one byte for the whole game, shown by the HUD.
#pragma once

#include <cstdint>

namespace Lives {

inline constexpr std::uint8_t kStartLives = 3;
inline constexpr std::uint8_t kMaxLives = 9;

std::uint8_t Get();
// Clamped to 0..9, so the HUD's single digit always has a frame.
void Set(std::uint8_t lives);
// When a save file is chosen and after a level is completed.
void Reset();
// False (and no change) at nine.
bool AddOne();
// A knocked-out girl costs one; none below 0.
void TakeOne();

}  // namespace Lives
