// The state-and-timer record of cut-scenes, dialogues and menus.
#pragma once

#include <cstdint>

class StateLogic {
 public:
  static constexpr float kTickSeconds = 0.01666666753590107f;  // 1/60 as a float

  StateLogic() = default;

  void SetState(std::int32_t state) {
    if (state == m_state) return;
    m_prevState = m_state;
    m_state = state;
    m_frames = 0;
    m_time = 0.0f;
    m_prevTime = -1.0f;
  }
  std::int32_t GetState() const { return m_state; }
  std::int32_t GetPrevState() const { return m_prevState; }
  std::uint32_t GetFrames() const { return m_frames; }
  float GetTime() const { return m_time; }
  float GetPrevTime() const { return m_prevTime; }

  void Tick() {
    ++m_frames;
    m_prevTime = m_time;
    m_time += kTickSeconds;
  }
  // True from SetState until the second Tick after it.
  bool IsFirstFrame() const { return m_prevTime <= 0.0f; }

 protected:
  std::int32_t m_state = -1;
  std::int32_t m_prevState = -1;
  std::uint32_t m_frames = 0;
  float m_time = 0.0f;
  float m_prevTime = -1.0f;
};
