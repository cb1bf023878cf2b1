// The sequences the heroine and Peliane share: one frame layout for frames 0 to 89
// of their banks, so their common records play the same drawings with the same
// events. Each character's table starts with these records and adds her own.
#pragma once

#include <array>
#include <cstddef>

#include "gameplay/characters/character_frames.h"

namespace GirlSharedSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;

// Pairs mix drawings, whose second number is the frame, with event markers. The five ground
// attacks take frames 0 to 19, four each, with event 9 after the second drawing and event 4 after
// the last. Moving a marker changes the moment at which code reading the event reacts.
inline constexpr P kAttack1Pairs[] = {{4, 0}, {4, 1}, {kEvent, 9}, {4, 2}, {4, 3}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack2Pairs[] = {{4, 4}, {4, 5}, {kEvent, 9}, {4, 6}, {4, 7}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack3Pairs[] = {{4, 8}, {4, 9}, {kEvent, 9}, {4, 10}, {4, 11}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack4Pairs[] = {{4, 12}, {4, 13}, {kEvent, 9}, {4, 14}, {4, 15}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack5Pairs[] = {{4, 16}, {4, 17}, {kEvent, 9}, {4, 18}, {4, 19}, {kEvent, 4}, {kEnd, 0}};
// Closes with event 5 where the ground attacks raise 4, and has no event 9 in the middle, so code
// that waits for 9 gets nothing from this record.
inline constexpr P kAirAttackPairs[] = {{4, 20}, {4, 21}, {4, 22}, {4, 23}, {kEvent, 5}, {kEnd, 0}};
// The ground and rat hurts end on event 6, the air hurt on 7. A state that plays the wrong one of
// them would wait for an event that does not come.
inline constexpr P kHurtPairs[] = {{6, 24}, {6, 25}, {6, 26}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kAirHurtPairs[] = {{6, 27}, {6, 28}, {6, 29}, {kEvent, 7}, {kEnd, 0}};
inline constexpr P kRatHurtPairs[] = {{6, 30}, {6, 31}, {6, 32}, {kEvent, 6}, {kEnd, 0}};
// A looping record closes with kLoop and carries no event, so the state playing it needs some
// other condition to leave.
inline constexpr P kIdlePairs[] = {{8, 33}, {8, 34}, {8, 35}, {8, 36}, {kLoop, 0}};
inline constexpr P kJumpPairs[] = {{4, 37}, {4, 38}, {kEvent, 1}, {kEnd, 0}};
inline constexpr P kJumpTopPairs[] = {{5, 39}, {kLoop, 0}};
inline constexpr P kFallPairs[] = {{4, 40}, {kEvent, 2}, {kEnd, 0}};
inline constexpr P kFallLoopPairs[] = {{5, 41}, {5, 42}, {kLoop, 0}};
inline constexpr P kLandPairs[] = {{4, 43}, {4, 44}, {kEvent, 3}, {kEnd, 0}};
inline constexpr P kRunPairs[] = {{5, 45}, {5, 46}, {5, 47}, {5, 48}, {5, 49}, {5, 50}, {kLoop, 0}};
inline constexpr P kTurnPairs[] = {{4, 51}, {4, 52}, {kEvent, 9}, {4, 53}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kQuickTurnPairs[] = {{4, 54}, {4, 55}, {4, 56}, {kEvent, 8}, {kEnd, 0}};
// Both set changes run to kEnd without raising an event, unlike the turns, so their finish cannot
// be read from an event number.
inline constexpr P kToDefaultSetPairs[] = {{5, 57}, {5, 58}, {kEnd, 0}};
inline constexpr P kToAlternateSetPairs[] = {{5, 59}, {5, 60}, {kEnd, 0}};
// More than eight steps: working a crank restarts it past its eighth.
inline constexpr P kCrankPairs[] = {{4, 61}, {4, 62}, {4, 63}, {4, 64}, {4, 65}, {4, 66}, {4, 67}, {4, 68},
                                    {4, 69}, {4, 70}, {kEnd, 0}};
inline constexpr P kKnockedOutPairs[] = {{8, 71}, {8, 72}, {8, 73}, {kEnd, 0}};
// Only idle, run, turn and quick turn have alternate drawings, frames 74 to 89. Each keeps the
// event order and closing marker of its default twin, so the same state logic works with either.
inline constexpr P kAltIdlePairs[] = {{8, 74}, {8, 75}, {8, 76}, {8, 77}, {kLoop, 0}};
inline constexpr P kAltRunPairs[] = {{5, 78}, {5, 79}, {5, 80}, {5, 81}, {5, 82}, {5, 83}, {kLoop, 0}};
inline constexpr P kAltTurnPairs[] = {{4, 84}, {4, 85}, {kEvent, 9}, {4, 86}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kAltQuickTurnPairs[] = {{4, 87}, {4, 88}, {4, 89}, {kEvent, 8}, {kEnd, 0}};

// The shared records, in table order; the five ground attacks follow each other.
enum SharedRecord : int {
  // The values are table indices: kAttack1 is 0, kAirAttack 5, kHurt 6 and kAltQuickTurn 25, which
  // makes the count 26. Inserting a record moves all later ones, including where a character's own
  // records begin.
  kAttack1, kAttack2, kAttack3, kAttack4, kAttack5,
  kAirAttack, kHurt, kAirHurt, kRatHurt, kIdle, kJump, kJumpTop, kFall, kFallLoop, kLand, kRun, kTurn,
  kQuickTurn, kToDefaultSet, kToAlternateSet, kCrank, kKnockedOut,
  kAltIdle, kAltRun, kAltTurn, kAltQuickTurn,
  kSharedRecordCount,
};

// Holds because the attacks come first: 5 passes, 6 (kHurt) does not. A character's own records
// start at 26 and so never count as attacks here.
constexpr bool IsAttackRecord(int record) { return record <= kAirAttack; }

// A character's whole table: the shared records naming her bank, then her own.
template <std::size_t N>
constexpr std::array<K2d::AnimSpec, kSharedRecordCount + N> MakeTable(const char* bank,
                                                                      const K2d::AnimSpec (&own)[N]) {
  // Filled by position, so the rows must keep the exact order of SharedRecord.
  const K2d::AnimSpec shared[] = {
      K2d::MakeAnimSpec(bank, 0, kAttack1Pairs),      K2d::MakeAnimSpec(bank, 0, kAttack2Pairs),
      K2d::MakeAnimSpec(bank, 0, kAttack3Pairs),      K2d::MakeAnimSpec(bank, 0, kAttack4Pairs),
      K2d::MakeAnimSpec(bank, 0, kAttack5Pairs),      K2d::MakeAnimSpec(bank, 0, kAirAttackPairs),
      K2d::MakeAnimSpec(bank, 0, kHurtPairs),         K2d::MakeAnimSpec(bank, 0, kAirHurtPairs),
      K2d::MakeAnimSpec(bank, 0, kRatHurtPairs),      K2d::MakeAnimSpec(bank, 0, kIdlePairs),
      K2d::MakeAnimSpec(bank, 0, kJumpPairs),         K2d::MakeAnimSpec(bank, 0, kJumpTopPairs),
      K2d::MakeAnimSpec(bank, 0, kFallPairs),         K2d::MakeAnimSpec(bank, 0, kFallLoopPairs),
      K2d::MakeAnimSpec(bank, 0, kLandPairs),         K2d::MakeAnimSpec(bank, 0, kRunPairs),
      K2d::MakeAnimSpec(bank, 0, kTurnPairs),         K2d::MakeAnimSpec(bank, 0, kQuickTurnPairs),
      K2d::MakeAnimSpec(bank, 0, kToDefaultSetPairs), K2d::MakeAnimSpec(bank, 0, kToAlternateSetPairs),
      K2d::MakeAnimSpec(bank, 0, kCrankPairs),        K2d::MakeAnimSpec(bank, 0, kKnockedOutPairs),
      K2d::MakeAnimSpec(bank, 0, kAltIdlePairs),      K2d::MakeAnimSpec(bank, 0, kAltRunPairs),
      K2d::MakeAnimSpec(bank, 0, kAltTurnPairs),      K2d::MakeAnimSpec(bank, 0, kAltQuickTurnPairs),
  };
  // Checks the number of rows only; two swapped rows would still compile and play each other's
  // drawings.
  static_assert(sizeof shared / sizeof shared[0] == kSharedRecordCount);
  std::array<K2d::AnimSpec, kSharedRecordCount + N> table{};
  for (std::size_t i = 0; i < kSharedRecordCount; ++i) table[i] = shared[i];
  // Own record i lands at 26 + i, so three of them give a table of 29. They are copied as they
  // stand: bank is applied to the shared records alone.
  for (std::size_t i = 0; i < N; ++i) table[kSharedRecordCount + i] = own[i];
  return table;
}

}  // namespace GirlSharedSequences
