// A menu entity that plays a sequence from an animation file, timed in
// wall-clock seconds, and draws its frame at once.
#pragma once

#include <cstdint>

#include "engine/e2d/anim_spec.h"
#include "engine/e2d/entity.h"
#include "engine/e2d/tick_timer.h"
#include "engine/sprite/counted_ref.h"
#include "engine/sprite/sp_anim_file.h"
#include "engine/sprite/sp_anim_frame.h"
#include "runtime/base/vec2.h"

struct AnimFrameRecord;

namespace E2d {

// Tick enters a requested state, advances the sequence and then updates the state, so UpdateState
// sees this tick's event and frame. The timer is refreshed last, so an entry's time is judged as
// of the previous tick's end.
class EntityAnim : public Entity {
 public:
  EntityAnim() = default;
  ~EntityAnim() override;

  void Tick() override;
  void Draw(const Vec2& offset) override;

  virtual Mtx22 GetTransform() const;
  virtual std::uint16_t GetNumFrames() const;
  virtual void SetFrame(std::uint16_t f);
  // Without a held frame it looks up the current frame number in the file; null when there is no
  // file either.
  virtual const AnimFrameRecord* GetCurrentFrame() const;
  virtual void SetAnim(const char* fileName);
  virtual void SetAlpha(std::uint8_t alpha) { m_alpha = alpha; }
  virtual void SetUseDrawManager(bool on) { m_useDrawManager = on ? 1 : 0; }

  // False without change when not forced and spec is already playing.
  bool SetSequence(const AnimSpec* spec, bool force);
  // Walks to the first timed or end entry at once, even while animating is off; SetSequence alone
  // leaves that to the next animating tick.
  bool SetSequenceAndAdvance(const AnimSpec* spec, bool force);
  // While off, the timer still runs, so the pause counts toward the shown entry's time.
  void SetAnimating(bool on) { m_animate = on ? 1 : 0; }
  void SetColor(std::uint32_t color) { m_color = color; }
  void SetDrawFlags(std::uint32_t flags) { m_drawFlags = flags; }

  std::uint8_t GetAlpha() const { return m_alpha; }
  std::uint32_t GetColor() const { return m_color; }
  std::uint16_t GetCurrentFrameNum() const { return m_currentFrame; }
  CountedPtr<SpAnimFile> GetAnimRef() const { return m_refAnim; }
  bool UsesDrawManager() const { return m_useDrawManager != 0; }
  bool IsAnimating() const { return m_animate != 0; }
  // Cleared at the start of each advance; if one walk passes several event entries, the last one's
  // value stays.
  std::uint8_t GetEvent() const { return m_event; }
  std::int16_t GetCommandIndex() const { return m_commandIndex; }
  const AnimSpec* GetSequence() const { return m_sequence; }
  SpAnimFrame* GetFrame() const { return m_frame.Get(); }

 protected:
  void AdvanceSequence();

  CountedPtr<SpAnimFile> m_refAnim;
  CountedRef<SpAnimFrame> m_frame;
  std::uint32_t m_drawFlags = 0;
  Mtx22 m_matrix{1.0f, 0.0f, 0.0f, 1.0f};
  std::uint8_t m_animate = 1;
  const AnimSpec* m_sequence = nullptr;
  TickTimer m_timer;
  // 0 lets the next advance step on without asking the timer.
  std::uint8_t m_running = 0;
  // The walk starts at the index plus one, so -1 leads to entry 0.
  std::int16_t m_commandIndex = -1;
  std::uint16_t m_currentFrame = 0;
  std::uint8_t m_event = 0;
  std::uint8_t m_alpha = 255;
  std::uint32_t m_color = 0xffffff;
  std::uint8_t m_useDrawManager = 1;
};

}  // namespace E2d
