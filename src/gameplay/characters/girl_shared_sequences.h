// The sequences the heroine and Peliane share: one frame layout for frames 0 to 89
// of their banks, so their common records play the same drawings with the same
// events. Each character adds her own records after these.
#pragma once

#include "gameplay/characters/character_frames.h"

namespace GirlSharedSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;

inline constexpr P kAttack1Pairs[] = {{4, 0}, {4, 1}, {kEvent, 9}, {4, 2}, {4, 3}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack2Pairs[] = {{4, 4}, {4, 5}, {kEvent, 9}, {4, 6}, {4, 7}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack3Pairs[] = {{4, 8}, {4, 9}, {kEvent, 9}, {4, 10}, {4, 11}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack4Pairs[] = {{4, 12}, {4, 13}, {kEvent, 9}, {4, 14}, {4, 15}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack5Pairs[] = {{4, 16}, {4, 17}, {kEvent, 9}, {4, 18}, {4, 19}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAirAttackPairs[] = {{4, 20}, {4, 21}, {4, 22}, {4, 23}, {kEvent, 5}, {kEnd, 0}};
inline constexpr P kHurtPairs[] = {{6, 24}, {6, 25}, {6, 26}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kAirHurtPairs[] = {{6, 27}, {6, 28}, {6, 29}, {kEvent, 7}, {kEnd, 0}};
inline constexpr P kRatHurtPairs[] = {{6, 30}, {6, 31}, {6, 32}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kIdlePairs[] = {{8, 33}, {8, 34}, {8, 35}, {8, 36}, {kLoop, 0}};
inline constexpr P kJumpPairs[] = {{4, 37}, {4, 38}, {kEvent, 1}, {kEnd, 0}};
inline constexpr P kJumpTopPairs[] = {{5, 39}, {kLoop, 0}};
inline constexpr P kFallPairs[] = {{4, 40}, {kEvent, 2}, {kEnd, 0}};
inline constexpr P kFallLoopPairs[] = {{5, 41}, {5, 42}, {kLoop, 0}};
inline constexpr P kLandPairs[] = {{4, 43}, {4, 44}, {kEvent, 3}, {kEnd, 0}};
inline constexpr P kRunPairs[] = {{5, 45}, {5, 46}, {5, 47}, {5, 48}, {5, 49}, {5, 50}, {kLoop, 0}};
inline constexpr P kTurnPairs[] = {{4, 51}, {4, 52}, {kEvent, 9}, {4, 53}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kQuickTurnPairs[] = {{4, 54}, {4, 55}, {4, 56}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kToDefaultSetPairs[] = {{5, 57}, {5, 58}, {kEnd, 0}};
inline constexpr P kToAlternateSetPairs[] = {{5, 59}, {5, 60}, {kEnd, 0}};
// More than eight steps: working a crank restarts it past its eighth.
inline constexpr P kCrankPairs[] = {{4, 61}, {4, 62}, {4, 63}, {4, 64}, {4, 65}, {4, 66}, {4, 67}, {4, 68},
                                    {4, 69}, {4, 70}, {kEnd, 0}};
inline constexpr P kKnockedOutPairs[] = {{8, 71}, {8, 72}, {8, 73}, {kEnd, 0}};
inline constexpr P kAltIdlePairs[] = {{8, 74}, {8, 75}, {8, 76}, {8, 77}, {kLoop, 0}};
inline constexpr P kAltRunPairs[] = {{5, 78}, {5, 79}, {5, 80}, {5, 81}, {5, 82}, {5, 83}, {kLoop, 0}};
inline constexpr P kAltTurnPairs[] = {{4, 84}, {4, 85}, {kEvent, 9}, {4, 86}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kAltQuickTurnPairs[] = {{4, 87}, {4, 88}, {4, 89}, {kEvent, 8}, {kEnd, 0}};

}  // namespace GirlSharedSequences
