// Peliane's sequence table and the frame layout of her banks. Every record names
// "peliane_anm.anb"; she plays each from the bank of her outfit instead. The
// fast-mode records carry the events of the normal ones (8 and 9 on the turn).
#pragma once

#include "gameplay/characters/character_frames.h"
#include "gameplay/characters/girl_shared_sequences.h"

namespace PelianeSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;
using namespace GirlSharedSequences;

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

static_assert(CharacterFrames::TableFits(kRecords, kLayout, IsAttackRecord),
              "a record shows a frame its bank layout does not hold where it should");
static_assert(CharacterFrames::HasEvent(kRecords[kFastTurn], 8) && CharacterFrames::HasEvent(kRecords[kFastTurn], 9));

}  // namespace PelianeSequences
