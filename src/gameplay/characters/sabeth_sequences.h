// Sabeth's sequence table and the frame layout of her banks. Every record names
// "sabeth_anm.anb"; she plays each from the bank of her outfit instead. Her arrow
// leaves on event 12 and an attack ends on event 4.
#pragma once

#include "gameplay/characters/character_frames.h"

namespace SabethSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;

inline constexpr char kBank[] = "sabeth_anm.anb";
// The number replaces the first two letters of kBank: outfit 3 gives "_3beth_anm.anb".
inline constexpr char kOutfitBankFormat[] = "_%dbeth_anm.anb";
inline constexpr int kOutfitCount = 10;
// The attack box lies on the arrow frames.
inline constexpr CharacterFrames::BankLayout kLayout{171, 114, 148};
// Sabeth::ShootOnCue compares the current sequence event with this, so the arrow leaves where
// {kEvent, 12} stands in the record.
inline constexpr std::uint8_t kEventArrow = 12;
// Sabeth::UpdateAttack returns to idle on this event.
inline constexpr std::uint8_t kEventAttackEnd = 4;

// These values index kRecords, so a new record needs an entry at the same position in both lists.
// The attacks must stay last, because IsAttackRecord and AttacksReleaseAndEnd treat everything
// from kAttackForward on as an attack.
enum Record : int {
  kHurt,
  kAirHurt,
  kKnockdown,
  kIdle,
  kJump,
  kRise,
  kFallStart,
  kFall,
  kLand,
  kRun,
  kTurn,
  kRunTurn,
  // kToLeft serves the role that leads back to the default set and kToRight the one that leads to
  // the alternate set.
  kToLeft,
  kToRight,
  kCrank,
  kKnockedOut,
  // The alternate set: these four replace idle, run, turn and run turn, and
  // IsPlayingAlternateAnims looks for exactly them.
  kRightIdle,
  kRightRun,
  kRightTurn,
  kRightRunTurn,
  kViolinIdle,
  kViolinRun,
  kViolinTurn,
  // The four ground attacks follow the order of Sabeth::Aim, which is added to kAttackForward to
  // pick one.
  kAttackForward,
  kAttackUp,
  kAttackDiagonal,
  kAttackDown,
  // Same aim order as on the ground, but without a downward one: the value after
  // kAirAttackDiagonal is already kRecordCount.
  kAirAttackForward,
  kAirAttackUp,
  kAirAttackDiagonal,
  kRecordCount,
};

// In a frame pair the second number is the frame, so {5, 6} shows frame 6. In an event pair it is
// the event number, so {kEvent, 6} raises event 6.
inline constexpr P kHurtPairs[] = {{5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}, {5, 11}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kAirHurtPairs[] = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {kEvent, 7}, {kEnd, 0}};
inline constexpr P kKnockdownPairs[] = {{5, 28}, {5, 29}, {5, 30}, {5, 31},     {5, 32},  {5, 33},
                                        {5, 34}, {5, 35}, {5, 36}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kIdlePairs[] = {{7, 43}, {7, 44}, {7, 45}, {7, 46}, {7, 47},   {7, 48},
                                   {7, 49}, {7, 50}, {7, 51}, {7, 52}, {kLoop, 0}};
// One frame, then event 1. The rise and fall records loop instead and carry no event, so their
// sequences never announce an end.
inline constexpr P kJumpPairs[] = {{6, 53}, {kEvent, 1}, {kEnd, 0}};
inline constexpr P kRisePairs[] = {{6, 54}, {6, 55}, {kLoop, 0}};
inline constexpr P kFallStartPairs[] = {{6, 56}, {6, 57}, {6, 58}, {kEvent, 2}, {kEnd, 0}};
inline constexpr P kFallPairs[] = {{6, 59}, {6, 60}, {kLoop, 0}};
inline constexpr P kLandPairs[] = {{6, 61}, {6, 62}, {6, 63}, {kEvent, 3}, {kEnd, 0}};
inline constexpr P kRunPairs[] = {{4, 64}, {4, 65}, {4, 66}, {4, 67}, {4, 68}, {4, 69}, {4, 70},   {4, 71},
                                  {4, 72}, {4, 73}, {4, 74}, {4, 75}, {4, 76}, {4, 77}, {kLoop, 0}};
// Event 9 comes after the first frame and event 8 after the last. kRightTurn keeps the same order
// with its own frames.
inline constexpr P kTurnPairs[] = {{6, 83}, {kEvent, 9}, {6, 84}, {6, 85}, {kEvent, 8}, {kEnd, 0}};
// Event 10 stands before the first frame and event 11 right after it, with event 8 closing the
// turn; kRightRunTurn matches this step for step.
inline constexpr P kRunTurnPairs[] = {{kEvent, 10}, {5, 80}, {kEvent, 11}, {5, 81}, {5, 82}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kToLeftPairs[] = {{6, 12}, {6, 13}, {6, 14}, {6, 15}, {6, 16}, {6, 17}, {6, 18}, {6, 19}, {kEnd, 0}};
// The frames of kToLeft in reverse, 19 down to 12, so a change to either list usually belongs in
// both.
inline constexpr P kToRightPairs[] = {{6, 19}, {6, 18}, {6, 17}, {6, 16},  {6, 15},
                                      {6, 14}, {6, 13}, {6, 12}, {kEnd, 0}};
inline constexpr P kCrankPairs[] = {{6, 20}, {6, 21}, {6, 22}, {6, 23}, {6, 24}, {6, 25}, {6, 26}, {6, 27}, {kEnd, 0}};
inline constexpr P kKnockedOutPairs[] = {{6, 37}, {6, 38}, {6, 39}, {6, 40}, {6, 41}, {6, 42}, {kEnd, 0}};
inline constexpr P kRightIdlePairs[] = {{7, 86}, {7, 87}, {7, 88}, {7, 89}, {7, 90}, {7, 91}, {kLoop, 0}};
inline constexpr P kRightRunPairs[] = {{4, 92},  {4, 93},  {4, 94},  {4, 95},  {4, 96},  {4, 97},  {4, 98},   {4, 99},
                                       {4, 100}, {4, 101}, {4, 102}, {4, 103}, {4, 104}, {4, 105}, {kLoop, 0}};
inline constexpr P kRightTurnPairs[] = {{6, 111}, {kEvent, 9}, {6, 112}, {6, 113}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kRightRunTurnPairs[] = {{kEvent, 10}, {5, 108},    {kEvent, 11}, {5, 109},
                                           {5, 110},     {kEvent, 8}, {kEnd, 0}};
inline constexpr P kViolinIdlePairs[] = {{7, 149}, {7, 150}, {7, 151}, {7, 152},  {7, 153},
                                         {7, 154}, {7, 155}, {7, 156}, {kLoop, 0}};
// Ends on frame 170, the highest frame any record here shows.
inline constexpr P kViolinRunPairs[] = {{4, 157}, {4, 158}, {4, 159}, {4, 160}, {4, 161}, {4, 162}, {4, 163},  {4, 164},
                                        {4, 165}, {4, 166}, {4, 167}, {4, 168}, {4, 169}, {4, 170}, {kLoop, 0}};
// Borrows frame 83 from the plain turn and raises event 8 without the event 9 that the other
// standing turns carry.
inline constexpr P kViolinTurnPairs[] = {{7, 83}, {kEvent, 8}, {kEnd, 0}};
// Each attack has five frames of its own, with the arrow event after the third and the end event
// after the fifth. Here the arrow leaves between frames 131 and 132.
inline constexpr P kAttackForwardPairs[] = {{4, 129}, {4, 130}, {4, 131},    {kEvent, 12},
                                            {4, 132}, {4, 133}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttackUpPairs[] = {{4, 134}, {4, 135}, {4, 136},    {kEvent, 12},
                                       {4, 137}, {4, 138}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttackDiagonalPairs[] = {{4, 139}, {4, 140}, {4, 141},    {kEvent, 12},
                                             {4, 142}, {4, 143}, {kEvent, 4}, {kEnd, 0}};
// Its last frame, 148, is the upper end of the attack range in kLayout.
inline constexpr P kAttackDownPairs[] = {{4, 144}, {4, 145}, {4, 146},    {kEvent, 12},
                                         {4, 147}, {4, 148}, {kEvent, 4}, {kEnd, 0}};
// Its first frame, 114, is the lower end of that range; the seven attack records together fill 114
// to 148 without a gap.
inline constexpr P kAirAttackForwardPairs[] = {{4, 114}, {4, 115}, {4, 116},    {kEvent, 12},
                                               {4, 117}, {4, 118}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAirAttackUpPairs[] = {{4, 119}, {4, 120}, {4, 121},    {kEvent, 12},
                                          {4, 122}, {4, 123}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAirAttackDiagonalPairs[] = {{4, 124}, {4, 125}, {4, 126},    {kEvent, 12},
                                                {4, 127}, {4, 128}, {kEvent, 4}, {kEnd, 0}};

// Entries are matched to Record by position alone. Two swapped neighbours, such as idle and jump,
// would still have the right type and count, so keep the order in step with the enum by hand.
inline constexpr K2d::AnimSpec kRecords[kRecordCount] = {
    K2d::MakeAnimSpec(kBank, 0, kHurtPairs),        K2d::MakeAnimSpec(kBank, 0, kAirHurtPairs),
    K2d::MakeAnimSpec(kBank, 0, kKnockdownPairs),   K2d::MakeAnimSpec(kBank, 0, kIdlePairs),
    K2d::MakeAnimSpec(kBank, 0, kJumpPairs),        K2d::MakeAnimSpec(kBank, 0, kRisePairs),
    K2d::MakeAnimSpec(kBank, 0, kFallStartPairs),   K2d::MakeAnimSpec(kBank, 0, kFallPairs),
    K2d::MakeAnimSpec(kBank, 0, kLandPairs),        K2d::MakeAnimSpec(kBank, 0, kRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kTurnPairs),        K2d::MakeAnimSpec(kBank, 0, kRunTurnPairs),
    K2d::MakeAnimSpec(kBank, 0, kToLeftPairs),      K2d::MakeAnimSpec(kBank, 0, kToRightPairs),
    K2d::MakeAnimSpec(kBank, 0, kCrankPairs),       K2d::MakeAnimSpec(kBank, 0, kKnockedOutPairs),
    K2d::MakeAnimSpec(kBank, 0, kRightIdlePairs),   K2d::MakeAnimSpec(kBank, 0, kRightRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kRightTurnPairs),   K2d::MakeAnimSpec(kBank, 0, kRightRunTurnPairs),
    K2d::MakeAnimSpec(kBank, 0, kViolinIdlePairs),  K2d::MakeAnimSpec(kBank, 0, kViolinRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kViolinTurnPairs),  K2d::MakeAnimSpec(kBank, 0, kAttackForwardPairs),
    K2d::MakeAnimSpec(kBank, 0, kAttackUpPairs),    K2d::MakeAnimSpec(kBank, 0, kAttackDiagonalPairs),
    K2d::MakeAnimSpec(kBank, 0, kAttackDownPairs),  K2d::MakeAnimSpec(kBank, 0, kAirAttackForwardPairs),
    K2d::MakeAnimSpec(kBank, 0, kAirAttackUpPairs), K2d::MakeAnimSpec(kBank, 0, kAirAttackDiagonalPairs),
};

// kViolinTurn is 22 and gives false; kAttackForward is 23 and gives true, as does every record
// after it.
constexpr bool IsAttackRecord(int record) { return record >= kAttackForward; }

static_assert(CharacterFrames::TableFits(kRecords, kLayout, IsAttackRecord),
              "a record shows a frame its bank layout does not hold where it should");

// Checked while compiling, since a missing event would only show in play: without event 12 no
// arrow is released, and without event 4 UpdateAttack would not return her to idle.
constexpr bool AttacksReleaseAndEnd() {
  for (int i = kAttackForward; i < kRecordCount; ++i) {
    if (!CharacterFrames::HasEvent(kRecords[i], kEventArrow) ||
        !CharacterFrames::HasEvent(kRecords[i], kEventAttackEnd)) {
      return false;
    }
  }
  return true;
}
static_assert(AttacksReleaseAndEnd(), "every attack releases an arrow and ends");

}  // namespace SabethSequences
