// The state every shake kind shares: a duration, a random flag and the offset.
#pragma once

#include <cstdint>

#include "engine/k2d/shake.h"

namespace Qex {

// The largest 32-bit value stands for no end, so it has to be tested for before the frame counter
// is compared with a duration.
inline constexpr std::uint32_t kShakeEndless = 0xFFFFFFFFu;

class ShakeBase : public K2d::Shake {
 public:
  // Runs this class's own Reset: a subclass's override cannot be reached while the base is being
  // constructed, so a subclass resets its own fields itself.
  ShakeBase() { ShakeBase::Reset(); }

  void Reset() override;
  void Update() override {}
  Vec2Fx& GetOffset(Vec2Fx& out) const override {
    out = m_offset;
    return out;
  }

  std::uint32_t GetDuration() const { return m_duration; }
  void SetDuration(std::uint32_t ticks) { m_duration = ticks; }
  bool IsRandom() const { return m_random != 0; }
  void SetRandom(bool random) { m_random = random ? 1 : 0; }
  std::uint32_t GetFrameCounter() const { return m_frameCounter; }

 protected:
  std::uint32_t m_duration = kShakeEndless;
  std::uint32_t m_random = 0;
  Vec2Fx m_offset;
  // The base Update leaves this alone; a subclass's Update advances it.
  std::uint32_t m_frameCounter = 0;
};

}  // namespace Qex
