// The cat's two sets of sequences and the frame layout of its banks: set A for
// outfit 0 (and any past 6), set B for outfits 1 to 6. Each entry of one set has
// its twin at the same place in the other, so an outfit change keeps the motion.
// Every record names "nibbet_anm.anb"; the cat plays each from its outfit's bank.
#pragma once

#include "gameplay/characters/character_frames.h"

namespace NibbetSequences {

using CharacterFrames::kEnd;
using CharacterFrames::kEvent;
using CharacterFrames::kLoop;
using P = K2d::AnimSpecPair;

inline constexpr char kBank[] = "nibbet_anm.anb";
// Outfits 0 and 1 share bank 0; outfit n > 0 plays bank n - 1.
inline constexpr char kOutfitBankFormat[] = "_%dbbet_anm.anb";
inline constexpr int kBankCount = 6;
// Frames 35 to 40 (set B's run) are also the loading screen's walk.
inline constexpr CharacterFrames::BankLayout kLayout{80, 0, 13};

// Entries in the order of the girl's sequence roles; the attack fills all five
// combo places, since the cat's attack steps through them without a chain.
enum Entry : int {
  kAttack1, kAttack2, kAttack3, kAttack4, kAttack5,
  kAirAttack, kHurt, kAirHurt, kRatHurt, kIdle, kJump, kJumpTop, kFall, kFallLoop, kLand, kRun, kTurn,
  kQuickTurn, kToDefaultSet, kToAlternateSet, kCrank, kKnockedOut,
  kEntryCount,
};

inline constexpr P kAttackA[] = {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kHurtA[] = {{5, 47}, {5, 48}, {5, 49}, {5, 50}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kIdleA[] = {{5, 51}, {5, 52}, {5, 53}, {5, 54}, {5, 55}, {5, 56},
                               {5, 57}, {5, 58}, {5, 59}, {5, 60}, {5, 61}, {kLoop, 0}};
inline constexpr P kJumpA[] = {{5, 62}, {5, 63}, {kEvent, 1}, {kEnd, 0}};
inline constexpr P kRiseA[] = {{5, 64}, {kLoop, 0}};
inline constexpr P kFallStart[] = {{kEvent, 2}, {kEnd, 0}};
inline constexpr P kFallA[] = {{5, 65}, {kLoop, 0}};
inline constexpr P kLandA[] = {{5, 66}, {5, 67}, {kEvent, 3}, {kEnd, 0}};
inline constexpr P kRunA[] = {{5, 68}, {5, 69}, {5, 70}, {5, 71}, {5, 72}, {5, 73}, {kLoop, 0}};
inline constexpr P kTurnA[] = {{5, 77}, {5, 78}, {kEvent, 9}, {5, 79}, {kEvent, 8}, {kEnd, 0}};

inline constexpr P kAttackB[] = {{5, 7}, {5, 8}, {5, 9}, {5, 10}, {5, 11}, {5, 12}, {5, 13}, {kEvent, 4}, {kEnd, 0}};
inline constexpr P kHurtB[] = {{10, 14}, {15, 15}, {15, 16}, {15, 17}, {kEvent, 6}, {kEnd, 0}};
inline constexpr P kIdleB[] = {{5, 18}, {5, 19}, {5, 20}, {5, 21}, {5, 22}, {5, 23},
                               {5, 24}, {5, 25}, {5, 26}, {5, 27}, {5, 28}, {kLoop, 0}};
inline constexpr P kJumpB[] = {{5, 29}, {5, 30}, {kEvent, 1}, {kEnd, 0}};
inline constexpr P kRiseB[] = {{5, 31}, {kLoop, 0}};
inline constexpr P kFallB[] = {{5, 32}, {kLoop, 0}};
inline constexpr P kLandB[] = {{5, 33}, {5, 34}, {kEvent, 3}, {kEnd, 0}};
inline constexpr P kRunB[] = {{5, 35}, {5, 36}, {5, 37}, {5, 38}, {5, 39}, {5, 40}, {kLoop, 0}};
inline constexpr P kTurnB[] = {{5, 41}, {5, 42}, {5, 43}, {5, 44}, {5, 45}, {5, 46}, {kEvent, 8}, {kEnd, 0}};

// The cat has no knockdown, crank, set change or knock-out of its own: it shows its
// hurt, idle or landing there, each of which ends or loops as that state needs.
#define NIBBET_SET(S)                                                                                        \
  {                                                                                                          \
    K2d::MakeAnimSpec(kBank, 0, kAttack##S), K2d::MakeAnimSpec(kBank, 0, kAttack##S),                        \
        K2d::MakeAnimSpec(kBank, 0, kAttack##S), K2d::MakeAnimSpec(kBank, 0, kAttack##S),                    \
        K2d::MakeAnimSpec(kBank, 0, kAttack##S), K2d::MakeAnimSpec(kBank, 0, kAttack##S),                    \
        K2d::MakeAnimSpec(kBank, 0, kHurt##S), K2d::MakeAnimSpec(kBank, 0, kHurt##S),                        \
        K2d::MakeAnimSpec(kBank, 0, kHurt##S), K2d::MakeAnimSpec(kBank, 0, kIdle##S),                        \
        K2d::MakeAnimSpec(kBank, 0, kJump##S), K2d::MakeAnimSpec(kBank, 0, kRise##S),                        \
        K2d::MakeAnimSpec(kBank, 0, kFallStart), K2d::MakeAnimSpec(kBank, 0, kFall##S),                      \
        K2d::MakeAnimSpec(kBank, 0, kLand##S), K2d::MakeAnimSpec(kBank, 0, kRun##S),                         \
        K2d::MakeAnimSpec(kBank, 0, kTurn##S), K2d::MakeAnimSpec(kBank, 0, kTurn##S),                        \
        K2d::MakeAnimSpec(kBank, 0, kLand##S), K2d::MakeAnimSpec(kBank, 0, kLand##S),                        \
        K2d::MakeAnimSpec(kBank, 0, kIdle##S), K2d::MakeAnimSpec(kBank, 0, kHurt##S),                        \
  }

inline constexpr K2d::AnimSpec kSetA[kEntryCount] = NIBBET_SET(A);
inline constexpr K2d::AnimSpec kSetB[kEntryCount] = NIBBET_SET(B);
#undef NIBBET_SET

constexpr bool IsAttackEntry(int entry) { return entry <= kAirAttack; }

static_assert(CharacterFrames::TableFits(kSetA, kLayout, IsAttackEntry) &&
                  CharacterFrames::TableFits(kSetB, kLayout, IsAttackEntry),
              "a record shows a frame its bank layout does not hold where it should");

// Palette row of each outfit; outfits past 6 take set A's row.
inline constexpr std::uint8_t kOutfitPaletteRows[] = {0, 0, 3, 5, 2, 1, 4};

}  // namespace NibbetSequences
