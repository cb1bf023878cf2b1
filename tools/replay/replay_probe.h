// What a replay reads of the running game after each frame: the flow's state, the
// current girl, the counters, the level environment and its live entities; the
// trace line and the checksum are made from it. Whatever is absent (no level, no
// team, no world) reads as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/base/fixed.h"
#include "runtime/base/vec2.h"
#include "runtime/base/vec2fx.h"

class ReplayProbe {
 public:
  struct EntityRecord {
    std::uint32_t type = 0;
    Vec2Fx position;
  };

  struct Snapshot {
    std::uint32_t stateNumber = 0;
    bool hasGirl = false;
    std::uint32_t girlIndex = 0;
    Vec2Fx girlPosition;
    Vec2Fx girlVelocity;
    std::uint32_t girlState = 0;  // the state she asked for last
    std::int32_t gauge = 0;
    std::uint32_t lives = 0;
    std::uint64_t coinMask = 0;
    std::uint32_t coinScore = 0;
    std::uint32_t linkBits = 0;
    std::uint32_t envFrames = 0;
    bool hasCamera = false;
    Vec2Fx camera;
    std::vector<EntityRecord> entities;
    // Where the game reads the pointer (logical pixels, y up), once a script has
    // placed it; the runner fills it in. Not part of the checksum.
    bool hasPointer = false;
    Vec2 pointer{0.0f, 0.0f};
  };

  static Snapshot Take();

  // lookup2 over the fields in a fixed order, little-endian words, so every
  // build and machine agrees.
  static std::uint32_t Checksum(const Snapshot& snapshot);

  static std::string TraceLine(std::uint32_t frame, const Snapshot& snapshot);
};
