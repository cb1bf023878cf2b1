// The heroine's sequence table and the frame layout of her banks. Every record
// names "tamsel_anm.anb"; she plays each from the bank of her outfit instead.
// Events: 1 jump top, 2 fall loop, 3 landed, 4 attack over, 5 air attack over,
// 6 hurt over, 7 air hurt over, 8 turn over, 9 turn may run / attack may chain,
// 12 let go over, 13 grab over.
#pragma once

#include "gameplay/characters/character_frames.h"

namespace TamselSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;

inline constexpr char kBank[] = "tamsel_anm.anb";
inline constexpr char kOutfitBankFormat[] = "_%dmsel_anm.anb";
inline constexpr int kOutfitCount = 10;
inline constexpr CharacterFrames::BankLayout kLayout{106, 0, 23};

// The records, in table order; the five ground attacks follow each other.
enum Record : int {
  kAttack1, kAttack2, kAttack3, kAttack4, kAttack5,
  kAirAttack, kHurt, kAirHurt, kRatHurt, kIdle, kJump, kJumpTop, kFall, kFallLoop, kLand, kRun, kTurn,
  kQuickTurn, kToDefaultSet, kToAlternateSet, kCrank, kKnockedOut,
  kAltIdle, kAltRun, kAltTurn, kAltQuickTurn,
  kGrab, kHang, kHangMove, kLetGo,
  kSwordlessHurt, kSwordRegained,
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
inline constexpr P kGrabPairs[] = {{4, 90}, {4, 91}, {kEvent, 13}, {kEnd, 0}};
inline constexpr P kHangPairs[] = {{8, 92}, {8, 93}, {kLoop, 0}};
inline constexpr P kHangMovePairs[] = {{5, 94}, {5, 95}, {5, 96}, {5, 97}, {kLoop, 0}};
inline constexpr P kLetGoPairs[] = {{4, 98}, {4, 99}, {kEvent, 12}, {kEnd, 0}};
inline constexpr P kSwordlessHurtPairs[] = {{6, 100}, {6, 101}, {6, 102}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kSwordRegainedPairs[] = {{6, 103}, {6, 104}, {6, 105}, {kEnd, 0}};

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
    K2d::MakeAnimSpec(kBank, 0, kGrabPairs),          K2d::MakeAnimSpec(kBank, 0, kHangPairs),
    K2d::MakeAnimSpec(kBank, 0, kHangMovePairs),      K2d::MakeAnimSpec(kBank, 0, kLetGoPairs),
    K2d::MakeAnimSpec(kBank, 0, kSwordlessHurtPairs), K2d::MakeAnimSpec(kBank, 0, kSwordRegainedPairs),
};

constexpr bool IsAttackRecord(int record) { return record <= kAirAttack; }

constexpr bool TableFitsLayout() {
  for (int i = 0; i < kRecordCount; ++i) {
    if (!CharacterFrames::FramesFit(kRecords[i], kLayout, IsAttackRecord(i))) return false;
  }
  return true;
}
static_assert(TableFitsLayout(), "a record shows a frame its bank layout does not hold where it should");
static_assert(CharacterFrames::HasEvent(kRecords[kGrab], 13) && CharacterFrames::HasEvent(kRecords[kLetGo], 12));

// The knocked-away sword's own bank: spinning, then lying on the ground.
inline constexpr char kSwordBank[] = "tamsel_sword_anm.anb";
inline constexpr P kSwordSpinPairs[] = {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {kLoop, 0}};
inline constexpr P kSwordLyingPairs[] = {{8, 4}, {kLoop, 0}};
inline constexpr K2d::AnimSpec kSwordSpin = K2d::MakeAnimSpec(kSwordBank, 0, kSwordSpinPairs);
inline constexpr K2d::AnimSpec kSwordLying = K2d::MakeAnimSpec(kSwordBank, 0, kSwordLyingPairs);
inline constexpr std::uint16_t kSwordFrameCount = 5;

}  // namespace TamselSequences
