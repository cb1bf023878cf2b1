// The front end's float-based entity: a requested-state machine with a screen
// position, scale, angle, depth and flags.
#pragma once

#include <cstdint>

#include "runtime/base/vec2.h"

namespace E2d {

// SetState only records a request; the next tick carries it out, so until then the current state
// lags behind the next one.
class Entity {
 public:
  enum Flag : std::uint32_t { kMirrorX = 0x01, kMirrorY = 0x02, kHidden = 0x04 };

  Entity() = default;
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  virtual void Tick();
  // Sees the old current state and the new next state.
  virtual void InitState() {}
  virtual void UpdateState() {}
  virtual void Draw(const Vec2& offset) { (void)offset; }
  virtual void SetPosition(const Vec2& position) { m_position = position; }
  // Hands out the live position, so writes through it bypass any SetPosition override.
  virtual Vec2* GetPositionRef() { return &m_position; }

  // A non-zero force makes the next tick run InitState even if state is already current; another
  // call before that tick replaces both values.
  void SetState(std::uint8_t state, std::uint8_t force) {
    m_nextState = state;
    m_reEnter = force;
  }
  void SetFlag(std::uint32_t bits, bool on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }
  void SetScale(const Vec2& scale) { m_scale = scale; }
  void SetDepth(float depth) { m_depth = depth; }
  void SetRotation(float radians) { m_angle = radians; }

  Vec2 GetPosition() const { return m_position; }
  const Vec2& GetScale() const { return m_scale; }
  float GetScaleX() const { return m_scale.x; }
  float GetScaleY() const { return m_scale.y; }
  float GetAngle() const { return m_angle; }
  float GetRotation() const { return m_angle; }
  float GetDepth() const { return m_depth; }
  // One matching bit is enough: with only 0x01 set, asking for 0x05 gives true.
  bool IsFlagSet(std::uint32_t bits) const { return (m_flags & bits) != 0; }

  std::uint8_t GetCurrentState() const { return m_currentState; }
  std::uint8_t GetNextState() const { return m_nextState; }
  std::uint32_t GetFramesInState() const { return m_framesInState; }

 protected:
  void ApplyStateChange();

  // Differs from m_currentState at the start, so the first tick enters state 1 if nothing else was
  // requested.
  std::uint8_t m_nextState = 1;
  std::uint8_t m_currentState = 0;
  std::uint8_t m_reEnter = 0;
  // Reset on entry and raised after UpdateState, so a state's first update sees 0.
  std::uint32_t m_framesInState = 0;
  Vec2 m_position{0.0f, 0.0f};
  Vec2 m_previousPosition{0.0f, 0.0f};
  Vec2 m_extra0{0.0f, 0.0f};
  Vec2 m_extra1{0.0f, 0.0f};
  Vec2 m_scale{1.0f, 1.0f};
  float m_angle = 0.0f;
  float m_depth = 0.0f;
  std::uint32_t m_flags = 0;
};

}  // namespace E2d
