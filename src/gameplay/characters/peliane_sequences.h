// Peliane's sequence table and the frame layout of her banks. Every record names
// "peliane_anm.anb"; she plays each from the bank of her outfit instead. The
// fast-mode records carry the events of the normal ones (8 and 9 on the turn).
#pragma once

#include "gameplay/characters/character_frames.h"

namespace PelianeSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;

inline constexpr char kBank[] = "peliane_anm.anb";
inline constexpr char kOutfitBankFormat[] = "_%dliane_anm.anb";
inline constexpr int kOutfitCount = 10;
inline constexpr CharacterFrames::BankLayout kLayout{103, 0, 23};

// The records, in table order; the five ground attacks follow each other.
enum Record : int {
  kAttack1, kAttack2, kAttack3, kAttack4, kAttack5,
  kAirAttack, kHurt, kAirHurt, kRatHurt, kIdle, kJump, kJumpTop, kFall, kFallLoop, kLand, kRun, kTurn,
  kQuickTurn, kToDefaultSet, kToAlternateSet, kCrank, kKnockedOut,
  kAltIdle, kAltRun, kAltTurn, kAltQuickTurn,
  kFastIdle, kFastRun, kFastTurn,
  kRecordCount,
};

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
inline constexpr P kFastIdlePairs[] = {{6, 90}, {6, 91}, {6, 92}, {6, 93}, {kLoop, 0}};
inline constexpr P kFastRunPairs[] = {{3, 94}, {3, 95}, {3, 96}, {3, 97}, {3, 98}, {3, 99}, {kLoop, 0}};
inline constexpr P kFastTurnPairs[] = {{3, 100}, {3, 101}, {kEvent, 9}, {3, 102}, {kEvent, 8}, {kEnd, 0}};

inline constexpr K2d::AnimSpec kRecords[kRecordCount] = {
    K2d::MakeAnimSpec(kBank, 0, kAttack1Pairs),       K2d::MakeAnimSpec(kBank, 0, kAttack2Pairs),
    K2d::MakeAnimSpec(kBank, 0, kAttack3Pairs),       K2d::MakeAnimSpec(kBank, 0, kAttack4Pairs),
    K2d::MakeAnimSpec(kBank, 0, kAttack5Pairs),       K2d::MakeAnimSpec(kBank, 0, kAirAttackPairs),
    K2d::MakeAnimSpec(kBank, 0, kHurtPairs),          K2d::MakeAnimSpec(kBank, 0, kAirHurtPairs),
    K2d::MakeAnimSpec(kBank, 0, kRatHurtPairs),       K2d::MakeAnimSpec(kBank, 0, kIdlePairs),
    K2d::MakeAnimSpec(kBank, 0, kJumpPairs),          K2d::MakeAnimSpec(kBank, 0, kJumpTopPairs),
    K2d::MakeAnimSpec(kBank, 0, kFallPairs),          K2d::MakeAnimSpec(kBank, 0, kFallLoopPairs),
    K2d::MakeAnimSpec(kBank, 0, kLandPairs),          K2d::MakeAnimSpec(kBank, 0, kRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kTurnPairs),          K2d::MakeAnimSpec(kBank, 0, kQuickTurnPairs),
    K2d::MakeAnimSpec(kBank, 0, kToDefaultSetPairs),  K2d::MakeAnimSpec(kBank, 0, kToAlternateSetPairs),
    K2d::MakeAnimSpec(kBank, 0, kCrankPairs),         K2d::MakeAnimSpec(kBank, 0, kKnockedOutPairs),
    K2d::MakeAnimSpec(kBank, 0, kAltIdlePairs),       K2d::MakeAnimSpec(kBank, 0, kAltRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kAltTurnPairs),       K2d::MakeAnimSpec(kBank, 0, kAltQuickTurnPairs),
    K2d::MakeAnimSpec(kBank, 0, kFastIdlePairs),      K2d::MakeAnimSpec(kBank, 0, kFastRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kFastTurnPairs),
};

constexpr bool IsAttackRecord(int record) { return record <= kAirAttack; }

constexpr bool TableFitsLayout() {
  for (int i = 0; i < kRecordCount; ++i) {
    if (!CharacterFrames::FramesFit(kRecords[i], kLayout, IsAttackRecord(i))) return false;
  }
  return true;
}
static_assert(TableFitsLayout(), "a record shows a frame its bank layout does not hold where it should");
static_assert(CharacterFrames::HasEvent(kRecords[kFastTurn], 8) && CharacterFrames::HasEvent(kRecords[kFastTurn], 9));

}  // namespace PelianeSequences
