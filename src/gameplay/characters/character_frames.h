// What a character's bank must hold for its sequence table: how many frames, and
// which of them carry the attack box. Each character's table states its layout
// once; the checks below hold the table to it at compile time and the data tests
// hold the sample banks to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/k2d/anim_spec.h"

namespace CharacterFrames {

struct BankLayout {
  std::uint16_t frameCount;
  // Inclusive; every frame of an attack sequence lies here and no other frame does.
  std::uint16_t attackFirst;
  std::uint16_t attackLast;
};

inline constexpr std::int16_t kEvent = K2d::kAnimCmdEvent;
inline constexpr std::int16_t kEnd = K2d::kAnimCmdEnd;
inline constexpr std::int16_t kLoop = K2d::kAnimCmdRestart;

// Every frame the record shows is in the bank, inside the attack range when the
// record is an attack and outside it otherwise.
constexpr bool FramesFit(const K2d::AnimSpec& spec, const BankLayout& layout, bool attack) {
  for (std::size_t i = 0; i < spec.pairCount; ++i) {
    const K2d::AnimSpecPair pair = spec.pairs[i];
    if (pair.command < 0) continue;
    if (pair.argument >= layout.frameCount) return false;
    const bool inAttack = pair.argument >= layout.attackFirst && pair.argument <= layout.attackLast;
    if (inAttack != attack) return false;
  }
  return true;
}

// Every record of a table fits the layout; isAttack(i) tells whether record i is
// an attack.
template <class Table, class IsAttack>
constexpr bool TableFits(const Table& records, const BankLayout& layout, IsAttack isAttack) {
  for (std::size_t i = 0; i < std::size(records); ++i) {
    if (!FramesFit(records[i], layout, isAttack(static_cast<int>(i)))) return false;
  }
  return true;
}

// The record sends the event at some point of its walk.
constexpr bool HasEvent(const K2d::AnimSpec& spec, std::uint8_t event) {
  for (std::size_t i = 0; i < spec.pairCount; ++i) {
    if (spec.pairs[i].command == kEvent && spec.pairs[i].argument == event) return true;
  }
  return false;
}

}  // namespace CharacterFrames
