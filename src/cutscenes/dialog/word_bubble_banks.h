// The speech bubble's bank and the sequences its box and tail play.
#pragma once

#include <array>

#include "engine/k2d/anim_spec.h"

namespace WordBubble {

// Frames 0-3 the bubble opening, 4 open, 5 the tail; box 0 of frames 0-4 the text area.
inline constexpr const char* kBank = "dialog_wordbubble_anm.anb";
inline constexpr int kMinFrames = 6;

inline constexpr std::array<const char*, 1> BankFileNames() { return {kBank}; }

inline constexpr K2d::AnimSpecPair kOpeningPairs[] = {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {K2d::kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kOpenPairs[] = {{1, 4}, {K2d::kAnimCmdRestart, 0}};
inline constexpr K2d::AnimSpecPair kClosingPairs[] = {{5, 3}, {5, 2}, {5, 1}, {5, 0}, {K2d::kAnimCmdEvent, 1},
                                                      {5, 0}, {K2d::kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kTailPairs[] = {{1, 5}, {K2d::kAnimCmdRestart, 0}};

inline constexpr K2d::AnimSpec kOpening = K2d::MakeAnimSpec(kBank, 1, kOpeningPairs);
inline constexpr K2d::AnimSpec kOpen = K2d::MakeAnimSpec(kBank, 1, kOpenPairs);
inline constexpr K2d::AnimSpec kClosing = K2d::MakeAnimSpec(kBank, 1, kClosingPairs);
inline constexpr K2d::AnimSpec kTail = K2d::MakeAnimSpec(kBank, 1, kTailPairs);

}  // namespace WordBubble
