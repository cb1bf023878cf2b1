// An effect of one animation frame that drifts by its velocity, drawn at its
// position without a transform.
#pragma once

#include <cstdint>

#include "engine/k2d/ge_anim_frame.h"
#include "engine/k2d/resource_ref.h"
#include "gameplay/effects/effect.h"

class EffectFrameBase : public Effect {
 public:
  explicit EffectFrameBase(EffectList* pList) : Effect(pList) {}
  ~EffectFrameBase() override;

  void Update() override;
  void Draw(const Vec2Fx& cameraPosition) override;

  // The frame of the named bank (loaded through the bank cache).
  void SetFrame(const char* bankFileName, std::uint32_t frameIndex);
  bool HasFrame() const { return static_cast<bool>(m_frame); }
  std::uint32_t GetFrameIndex() const;

  const Vec2Fx& GetPosition() const { return m_position; }
  std::uint8_t GetAlpha() const { return m_alpha; }
  std::uint8_t GetDrawDepth() const { return m_drawDepth; }

 protected:
  Vec2Fx m_position;
  Vec2Fx m_velocity;
  std::uint8_t m_alpha = 31;
  std::uint8_t m_drawDepth = 0;
  GeAnimFrameRef m_frame;
  PaletteRef m_palette;
  std::uint8_t m_paletteIndex = 0;
};
