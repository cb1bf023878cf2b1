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

// Her own records follow the shared ones.
enum Record : int {
  kFastIdle = kSharedRecordCount, kFastRun, kFastTurn,
  kRecordCount,
};

inline constexpr P kFastIdlePairs[] = {{6, 90}, {6, 91}, {6, 92}, {6, 93}, {kLoop, 0}};
inline constexpr P kFastRunPairs[] = {{3, 94}, {3, 95}, {3, 96}, {3, 97}, {3, 98}, {3, 99}, {kLoop, 0}};
inline constexpr P kFastTurnPairs[] = {{3, 100}, {3, 101}, {kEvent, 9}, {3, 102}, {kEvent, 8}, {kEnd, 0}};

inline constexpr K2d::AnimSpec kOwnRecords[] = {
    K2d::MakeAnimSpec(kBank, 0, kFastIdlePairs),
    K2d::MakeAnimSpec(kBank, 0, kFastRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kFastTurnPairs),
};
inline constexpr std::array<K2d::AnimSpec, kRecordCount> kRecords = MakeTable(kBank, kOwnRecords);

static_assert(CharacterFrames::TableFits(kRecords, kLayout, IsAttackRecord),
              "a record shows a frame its bank layout does not hold where it should");
static_assert(CharacterFrames::HasEvent(kRecords[kFastTurn], 8) && CharacterFrames::HasEvent(kRecords[kFastTurn], 9));

}  // namespace PelianeSequences
