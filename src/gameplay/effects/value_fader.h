// The level's overlay fader: a small value that moves toward a target at a steady
// rate per frame and drives the alpha of a black sprite over the playfield. Drawn
// at depth 32, so the HUD (8, 9) stays in front of it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/k2d/entity_anim.h"
#include "runtime/base/fixed.h"

namespace K2d {
class Env;
}

class ValueFader {
 public:
  static constexpr std::uint32_t kOverlayDepth = 32;
  static constexpr std::uint16_t kOpaque = 31;

  ValueFader() = default;
  ValueFader(const ValueFader&) = delete;
  ValueFader& operator=(const ValueFader&) = delete;
  ~ValueFader();

  // The full-view black sprite, screen-fixed at the view's centre.
  void CreateOverlay(K2d::Env* pEnv);
  // duration in 20.12 seconds; 0 or less jumps to the target.
  void SetTarget(std::uint16_t target, Fixed duration);
  void Update();
  void Draw();

  bool IsFading() const { return m_step != 0.0f; }
  bool IsClear() const { return m_value == 0 && !IsFading(); }
  bool IsOpaque() const { return m_value == kOpaque && !IsFading(); }

  std::uint16_t GetValue() const { return m_value; }
  std::uint16_t GetTarget() const { return m_target; }
  float GetStep() const { return m_step; }
  std::uint32_t GetDepth() const { return m_depth; }
  K2d::EntityAnim* GetOverlay() const { return m_pOverlay.get(); }

 private:
  std::uint16_t m_value = 0;
  std::uint16_t m_target = 0;
  float m_step = 0.0f;
  float m_exact = 0.0f;
  std::uint32_t m_depth = kOverlayDepth;
  std::unique_ptr<K2d::EntityAnim> m_pOverlay;
};
