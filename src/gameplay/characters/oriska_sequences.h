// Oriska's sequence table and the frame layout of her banks. Every record names
// "oriska_anm.anb"; she plays each from the bank of her outfit instead, and her
// ribbon from the outfit's ribbon bank. The swing shows frames 166 to 185, one per
// position of the swing table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gameplay/characters/character_frames.h"

namespace OriskaSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;

inline constexpr char kBank[] = "oriska_anm.anb";
inline constexpr char kRopeBank[] = "oriska_rope_anm.anb";
inline constexpr char kOutfitBankFormat[] = "_%diska_anm.anb";
inline constexpr char kRopeBankFormat[] = "_%diska_rope_anm.anb";
inline constexpr int kOutfitCount = 10;
// The records use frames 0 to 188. The strikes stay within 52 to 88 and the other records stay
// outside that range, which the assertion below relies on.
inline constexpr CharacterFrames::BankLayout kLayout{189, 52, 88};
// The ribbon bank has the single frame 0, and its record is checked as no attack.
inline constexpr CharacterFrames::BankLayout kRopeLayout{1, 1, 0};
// Oriska subtracts this from the frame shown to get the swing position, so the twenty swing frames
// must stay consecutive and in table order.
inline constexpr std::uint16_t kFirstSwingFrame = 166;
// Has to agree with Oriska::kSwingPositions and with the twenty drawings in kSwingPairs: 166 + 19
// = 185, the last one.
inline constexpr int kSwingPositions = 20;
inline constexpr std::uint8_t kEventSwingSound = 12;
// The ribbon frame's length in pixels: the stretch divides by it.
inline constexpr int kRopeLength = 58;

// The records, in table order; the five ground attacks follow each other.
enum Record : int {
  // Each value is an index into kRecords, so a new name needs its record at the same place there.
  kAttack1,
  kAttack2,
  kAttack3,
  kAttack4,
  kAttack5,
  kAirAttack,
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
  kToLeft,
  kToRight,
  kCrank,
  kKnockedOut,
  kRightIdle,
  kRightRun,
  kRightTurn,
  kRightRunTurn,
  kGrab,
  kSwing,
  kRecordCount,
};

// A pair with a non-negative command shows the frame in its argument. The five ground attacks
// share one shape: three drawings, event 9, three drawings, event 4, end. A change to one normally
// belongs in all five.
inline constexpr P kAttack1Pairs[] = {{4, 59}, {4, 60}, {4, 61},     {kEvent, 9}, {4, 62},
                                      {4, 63}, {4, 64}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack2Pairs[] = {{4, 65}, {4, 66}, {4, 67},     {kEvent, 9}, {4, 68},
                                      {4, 69}, {4, 70}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack3Pairs[] = {{4, 71}, {4, 72}, {4, 73},     {kEvent, 9}, {4, 74},
                                      {4, 75}, {4, 76}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack4Pairs[] = {{4, 77}, {4, 78}, {4, 79},     {kEvent, 9}, {4, 80},
                                      {4, 81}, {4, 82}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kAttack5Pairs[] = {{4, 83}, {4, 84}, {4, 85},     {kEvent, 9}, {4, 86},
                                      {4, 87}, {4, 88}, {kEvent, 4}, {kEnd, 0}};
// Unlike the ground attacks it has no event 9, and it closes with event 5 instead of 4.
inline constexpr P kAirAttackPairs[] = {{4, 52}, {4, 53}, {4, 54}, {4, 55}, {4, 56}, {kEvent, 5}, {kEnd, 0}};
// Closes with event 6, as the knockdown does; the air hurt closes with event 7.
inline constexpr P kHurtPairs[] = {{5, 89}, {5, 90}, {5, 91}, {5, 92}, {5, 93}, {5, 94}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kAirHurtPairs[] = {{4, 46}, {4, 47}, {4, 48}, {4, 49}, {4, 50}, {4, 51}, {kEvent, 7}, {kEnd, 0}};
inline constexpr P kKnockdownPairs[] = {{5, 95},  {5, 96},  {5, 97},  {5, 98},     {5, 99},  {5, 100},
                                        {5, 101}, {5, 102}, {5, 103}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kIdlePairs[] = {{7, 108}, {7, 109}, {7, 110}, {7, 111},  {7, 112},
                                   {7, 113}, {7, 114}, {7, 115}, {kLoop, 0}};
// The jump, fall start and landing play once and close with events 1, 2 and 3. The rise and the
// fall between them loop, so they never end by themselves.
inline constexpr P kJumpPairs[] = {{6, 116}, {kEvent, 1}, {kEnd, 0}};
inline constexpr P kRisePairs[] = {{6, 117}, {6, 118}, {kLoop, 0}};
inline constexpr P kFallStartPairs[] = {{6, 119}, {6, 120}, {6, 121}, {kEvent, 2}, {kEnd, 0}};
inline constexpr P kFallPairs[] = {{6, 122}, {6, 123}, {kLoop, 0}};
inline constexpr P kLandPairs[] = {{6, 124}, {6, 125}, {6, 126}, {kEvent, 3}, {kEnd, 0}};
inline constexpr P kRunPairs[] = {{4, 147}, {4, 148}, {4, 149}, {4, 150}, {4, 151}, {4, 152}, {4, 153},  {4, 154},
                                  {4, 155}, {4, 156}, {4, 157}, {4, 158}, {4, 159}, {4, 160}, {kLoop, 0}};
// Both turns close with event 8, in the left and the right set alike.
inline constexpr P kTurnPairs[] = {{7, 186}, {kEvent, 9}, {7, 187}, {7, 188}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kRunTurnPairs[] = {{kEvent, 10}, {5, 163}, {kEvent, 11}, {5, 164}, {5, 165}, {kEvent, 8}, {kEnd, 0}};
// The two set changes use the same eight drawings, 0 to 7, in opposite order. Neither raises an
// event before its end.
inline constexpr P kToLeftPairs[] = {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}, {kEnd, 0}};
inline constexpr P kToRightPairs[] = {{6, 7}, {6, 6}, {6, 5}, {6, 4}, {6, 3}, {6, 2}, {6, 1}, {6, 0}, {kEnd, 0}};
inline constexpr P kCrankPairs[] = {{6, 8}, {6, 9}, {6, 10}, {6, 11}, {6, 12}, {6, 13}, {6, 14}, {6, 15}, {kEnd, 0}};
inline constexpr P kKnockedOutPairs[] = {{6, 104}, {6, 105}, {6, 106}, {6, 107}, {kEnd, 0}};
// The four right-hand records match their left twins pair for pair in commands and events, with
// only the frames different, so a role can take either.
inline constexpr P kRightIdlePairs[] = {{7, 16}, {7, 17}, {7, 18}, {7, 19},   {7, 20},
                                        {7, 21}, {7, 22}, {7, 23}, {kLoop, 0}};
inline constexpr P kRightRunPairs[] = {{4, 24}, {4, 25}, {4, 26}, {4, 27}, {4, 28}, {4, 29}, {4, 30},   {4, 31},
                                       {4, 32}, {4, 33}, {4, 34}, {4, 35}, {4, 36}, {4, 37}, {kLoop, 0}};
inline constexpr P kRightTurnPairs[] = {{7, 43}, {kEvent, 9}, {7, 44}, {7, 45}, {kEvent, 8}, {kEnd, 0}};
inline constexpr P kRightRunTurnPairs[] = {{kEvent, 10}, {5, 40},     {kEvent, 11}, {5, 41},
                                           {5, 42},      {kEvent, 8}, {kEnd, 0}};
// Five drawings, with the last, 131, filling 16 of the 20 pairs so the pose holds through a longer
// pull. The pull itself ends by her height below the anchor, not by this sequence.
inline constexpr P kGrabPairs[] = {{5, 127}, {5, 128}, {5, 129}, {5, 130}, {5, 131}, {5, 131}, {5, 131},
                                   {5, 131}, {5, 131}, {5, 131}, {5, 131}, {5, 131}, {5, 131}, {5, 131},
                                   {5, 131}, {5, 131}, {5, 131}, {5, 131}, {5, 131}, {5, 131}, {kEnd, 0}};
// Twenty drawings and four events. Event 12 follows positions 1 and 11 and plays the swing sound;
// event 13 follows positions 6 and 16. Each event pushes the later drawings one pair further from
// their position number.
inline constexpr P kSwingPairs[] = {
    {5, 166}, {5, 167}, {kEvent, 12}, {5, 168}, {5, 169}, {5, 170},     {5, 171},  {5, 172}, {kEvent, 13},
    {5, 173}, {5, 174}, {5, 175},     {5, 176}, {5, 177}, {kEvent, 12}, {5, 178},  {5, 179}, {5, 180},
    {5, 181}, {5, 182}, {kEvent, 13}, {5, 183}, {5, 184}, {5, 185},     {kLoop, 0}};
// One drawing is enough, since the ribbon's length comes from scaling it.
inline constexpr P kRopePairs[] = {{6, 0}, {kLoop, 0}};

// Must follow the order of Record. Too many entries would not compile, but one too few would leave
// an empty record at the end without an error from the array itself.
inline constexpr K2d::AnimSpec kRecords[kRecordCount] = {
    K2d::MakeAnimSpec(kBank, 0, kAttack1Pairs),   K2d::MakeAnimSpec(kBank, 0, kAttack2Pairs),
    K2d::MakeAnimSpec(kBank, 0, kAttack3Pairs),   K2d::MakeAnimSpec(kBank, 0, kAttack4Pairs),
    K2d::MakeAnimSpec(kBank, 0, kAttack5Pairs),   K2d::MakeAnimSpec(kBank, 0, kAirAttackPairs),
    K2d::MakeAnimSpec(kBank, 0, kHurtPairs),      K2d::MakeAnimSpec(kBank, 0, kAirHurtPairs),
    K2d::MakeAnimSpec(kBank, 0, kKnockdownPairs), K2d::MakeAnimSpec(kBank, 0, kIdlePairs),
    K2d::MakeAnimSpec(kBank, 0, kJumpPairs),      K2d::MakeAnimSpec(kBank, 0, kRisePairs),
    K2d::MakeAnimSpec(kBank, 0, kFallStartPairs), K2d::MakeAnimSpec(kBank, 0, kFallPairs),
    K2d::MakeAnimSpec(kBank, 0, kLandPairs),      K2d::MakeAnimSpec(kBank, 0, kRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kTurnPairs),      K2d::MakeAnimSpec(kBank, 0, kRunTurnPairs),
    K2d::MakeAnimSpec(kBank, 0, kToLeftPairs),    K2d::MakeAnimSpec(kBank, 0, kToRightPairs),
    K2d::MakeAnimSpec(kBank, 0, kCrankPairs),     K2d::MakeAnimSpec(kBank, 0, kKnockedOutPairs),
    K2d::MakeAnimSpec(kBank, 0, kRightIdlePairs), K2d::MakeAnimSpec(kBank, 0, kRightRunPairs),
    K2d::MakeAnimSpec(kBank, 0, kRightTurnPairs), K2d::MakeAnimSpec(kBank, 0, kRightRunTurnPairs),
    K2d::MakeAnimSpec(kBank, 0, kGrabPairs),      K2d::MakeAnimSpec(kBank, 0, kSwingPairs),
};
// Serves as a pattern: Oriska copies it and writes the outfit's bank name over this one.
inline constexpr K2d::AnimSpec kRope = K2d::MakeAnimSpec(kRopeBank, 0, kRopePairs);

// Depends on the enum order, with the five ground attacks and the air attack first; a strike added
// after kAirAttack would not count as one.
constexpr bool IsAttackRecord(int record) { return record <= kAirAttack; }

// Checks frame numbers while compiling, so a mistyped frame outside its range stops the build.
static_assert(CharacterFrames::TableFits(kRecords, kLayout, IsAttackRecord) &&
                  CharacterFrames::FramesFit(kRope, kRopeLayout, false),
              "a record shows a frame its bank layout does not hold where it should");

// The pair that shows swing position `index`, so the swing starts on the drawing
// of the position her offset gave.
constexpr std::uint16_t SwingPairForPosition(int index) {
  // Searches by frame because events shift the count: position 7 is frame 173, which sits in pair
  // 9 after two events. The command test passes over pairs that show no drawing. An index outside
  // the swing gives pair 0, its first drawing.
  const K2d::AnimSpec& swing = kRecords[kSwing];
  for (std::size_t i = 0; i < swing.pairCount; ++i) {
    if (swing.pairs[i].command >= 0 && swing.pairs[i].argument == kFirstSwingFrame + index) {
      return static_cast<std::uint16_t>(i);
    }
  }
  return 0;
}

}  // namespace OriskaSequences
