// The heroine's sequence table and the frame layout of her banks. Every record
// names "tamsel_anm.anb"; she plays each from the bank of her outfit instead.
// Events: 1 jump top, 2 fall loop, 3 landed, 4 attack over, 5 air attack over,
// 6 hurt over, 7 air hurt over, 8 turn over, 9 turn may run / attack may chain,
// 12 let go over, 13 grab over.
#pragma once

#include "gameplay/characters/character_frames.h"
#include "gameplay/characters/girl_shared_sequences.h"

namespace TamselSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;
using namespace GirlSharedSequences;

inline constexpr char kBank[] = "tamsel_anm.anb";
inline constexpr char kOutfitBankFormat[] = "_%dmsel_anm.anb";
inline constexpr int kOutfitCount = 10;
inline constexpr CharacterFrames::BankLayout kLayout{106, 0, 23};

// Her own records follow the shared ones.
enum Record : int {
  kGrab = kSharedRecordCount, kHang, kHangMove, kLetGo,
  kSwordlessHurt, kSwordRegained,
  kRecordCount,
};

inline constexpr P kGrabPairs[] = {{4, 90}, {4, 91}, {kEvent, 13}, {kEnd, 0}};
inline constexpr P kHangPairs[] = {{8, 92}, {8, 93}, {kLoop, 0}};
inline constexpr P kHangMovePairs[] = {{5, 94}, {5, 95}, {5, 96}, {5, 97}, {kLoop, 0}};
inline constexpr P kLetGoPairs[] = {{4, 98}, {4, 99}, {kEvent, 12}, {kEnd, 0}};
inline constexpr P kSwordlessHurtPairs[] = {{6, 100}, {6, 101}, {6, 102}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kSwordRegainedPairs[] = {{6, 103}, {6, 104}, {6, 105}, {kEnd, 0}};

inline constexpr K2d::AnimSpec kOwnRecords[] = {
    K2d::MakeAnimSpec(kBank, 0, kGrabPairs),          K2d::MakeAnimSpec(kBank, 0, kHangPairs),
    K2d::MakeAnimSpec(kBank, 0, kHangMovePairs),      K2d::MakeAnimSpec(kBank, 0, kLetGoPairs),
    K2d::MakeAnimSpec(kBank, 0, kSwordlessHurtPairs), K2d::MakeAnimSpec(kBank, 0, kSwordRegainedPairs),
};
inline constexpr std::array<K2d::AnimSpec, kRecordCount> kRecords = MakeTable(kBank, kOwnRecords);

static_assert(CharacterFrames::TableFits(kRecords, kLayout, IsAttackRecord),
              "a record shows a frame its bank layout does not hold where it should");
static_assert(CharacterFrames::HasEvent(kRecords[kGrab], 13) && CharacterFrames::HasEvent(kRecords[kLetGo], 12));

// The knocked-away sword's own bank: spinning, then lying on the ground.
inline constexpr char kSwordBank[] = "tamsel_sword_anm.anb";
inline constexpr P kSwordSpinPairs[] = {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {kLoop, 0}};
inline constexpr P kSwordLyingPairs[] = {{8, 4}, {kLoop, 0}};
inline constexpr K2d::AnimSpec kSwordSpin = K2d::MakeAnimSpec(kSwordBank, 0, kSwordSpinPairs);
inline constexpr K2d::AnimSpec kSwordLying = K2d::MakeAnimSpec(kSwordBank, 0, kSwordLyingPairs);
inline constexpr std::uint16_t kSwordFrameCount = 5;

}  // namespace TamselSequences
