// The girls' small frame counters: invulnerability, the hurt blink, the combo reset
// and the limit counters of the state machine. Plain values, ticked once a frame.
#pragma once

#include <cstdint>

namespace K2d {
class Entity;
}

// Frames of invulnerability left after a hit.
class InvulnerabilityTimer {
 public:
  static constexpr std::int32_t kFrames = 319;

  void Start() { m_count = kFrames; }
  void Stop() { m_count = 0; }
  // False once run out; otherwise counts one frame down.
  bool Tick();
  bool IsRunning() const { return m_count > 0; }
  std::int32_t GetCount() const { return m_count; }

 private:
  std::int32_t m_count = 0;
};

// Hides the owner one frame in four while running; stopping shows it again.
class BlinkEffect {
 public:
  explicit BlinkEffect(K2d::Entity& owner) : m_owner(owner) {}

  void Start();
  void Stop();
  void Step();
  bool IsRunning() const { return m_running != 0; }

 private:
  std::int32_t m_phase = 0;
  std::uint8_t m_running = 0;
  K2d::Entity& m_owner;
};

// Ends the attack combo a second after the last attack frame.
class ComboTimer {
 public:
  static constexpr std::int32_t kFrames = 60;

  void Start();
  // True once run out, and on every later frame until started again.
  bool Tick();
  bool IsActive() const { return m_active != 0; }

 private:
  std::int32_t m_count = 0;
  std::uint8_t m_active = 0;
};

// Counts steps up to a limit: with limit L the first L + 1 steps after a reset are
// not done, the next one is.
class FrameCounter {
 public:
  explicit FrameCounter(std::int32_t limit) : m_limit(limit) {}

  // True when done (or disabled).
  bool Step();
  // A limit above 0 replaces the stored one; pass -1 to keep it.
  void Reset(std::int32_t limit);
  void Enable() { m_enabled = 1; }
  void Disable() { m_enabled = 0; }
  bool IsEnabled() const { return m_enabled != 0; }
  std::int32_t GetCount() const { return m_count; }
  std::int32_t GetLimit() const { return m_limit; }

 private:
  std::int32_t m_count = 0;
  std::uint8_t m_enabled = 1;
  std::int32_t m_limit;
};
