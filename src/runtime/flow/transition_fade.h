// Full-screen fades: one black (or coloured) quad over the frame whose alpha follows
// the elapsed share of the duration. WiiTransitionFade counts frames and is the one
// global fade the game flow drives; TransitionFade counts seconds and belongs to the
// menus' page changes.
#pragma once

#include <cstdint>

#include "runtime/base/color.h"

// Derived fades are deleted through their own type; the interface has no data.
class TransitionBase {
 public:
  virtual bool IsDone() { return true; }
  virtual void Update() {}
  virtual void Draw() {}

 protected:
  ~TransitionBase() = default;
};

enum FadeMode : std::uint32_t {
  kFadeFromBlack = 0,  // opaque to transparent
  kFadeToBlack = 1,    // transparent to opaque
};

namespace Game {

// The quad's alpha byte: the integer part of progress x 255, complemented when fading
// from the colour.
std::uint8_t FadeAlpha(float progress, std::uint32_t mode);

// Draws the quad over everything the frame holds, in the colour with that alpha.
void DrawFadeQuad(const Color& color, std::uint8_t alpha);

}  // namespace Game

class WiiTransitionFade final : public TransitionBase {
 public:
  WiiTransitionFade() = default;
  ~WiiTransitionFade() = default;

  // Starts over from elapsed 0, even while a fade runs.
  void StartFade(int durationFrames, std::uint32_t mode);

  // Clamps elapsed at the duration.
  bool IsDone() override;
  // A finished fade to black switches off at its next update; one from black keeps
  // drawing a transparent quad until the next start.
  void Update() override;
  void Draw() override;

  bool IsActive() const { return m_active != 0; }
  std::uint32_t GetMode() const { return m_mode; }
  float GetElapsed() const { return m_elapsed; }
  float GetDuration() const { return m_duration; }
  std::uint8_t GetAlpha() const;

 private:
  std::uint32_t m_mode = kFadeFromBlack;
  Color m_color = Color(0, 0, 0, 255);
  float m_elapsed = 0.0f;
  float m_duration = 0.0f;
  std::uint8_t m_active = 0;
};

class TransitionFade final : public TransitionBase {
 public:
  // One frame at 60 Hz as the game's float.
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  TransitionFade(const Color& color, float durationSeconds, std::uint32_t mode);
  ~TransitionFade() = default;

  bool IsDone() override { return m_elapsed >= m_duration; }
  void Update() override { m_elapsed += kFrameSeconds; }
  void Draw() override;

  float GetElapsed() const { return m_elapsed; }
  // Held at the end colour once the duration has passed.
  std::uint8_t GetAlpha() const;

 private:
  std::uint32_t m_mode;
  Color m_color;
  float m_elapsed = 0.0f;
  float m_duration;
};

// The global fade, made by InitGame and never deleted; null before that.
extern WiiTransitionFade* g_pScreenFade;
