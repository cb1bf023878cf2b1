// A world particle emitter: its logic's pool drawn from the frames of one bank,
// every frame acquired at Init so drawing never builds a cache entry.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/k2d/anim_spec.h"
#include "engine/k2d/emitter_logic.h"
#include "engine/k2d/ge_anim_frame.h"
#include "engine/k2d/resource_ref.h"
#include "runtime/base/vec2fx.h"

namespace K2d {

class Emitter {
 public:
  enum DrawOption : std::uint8_t { kApplyScale = 0x01, kApplyAngle = 0x02, kUseEmitterAlpha = 0x04 };

  Emitter() = default;
  virtual ~Emitter();
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  // Loads the bank at once if needed; fatal naming the bank unless it has 1 to 255 frames.
  void Init(const char* bankFileName, std::uint16_t maxParticles);
  void Init(const AnimSpec& spec, std::uint16_t maxParticles) { Init(spec.bankName, maxParticles); }

  // Identity transform, no depth mapping, opaque white; then the sub-screen hook.
  virtual void Draw(const Vec2Fx& camera);
  // The draw the game uses: per-particle scale and angle by the draw options.
  virtual void DrawMain(const Vec2Fx& camera);
  // The sub-screen frames draw nothing.
  virtual void DrawSub(const Vec2Fx& camera);
  virtual int GetDrawEngine() const { return 2; }

  void SetPalette(const PaletteRef& palette) { m_palette = palette; }
  void SetPaletteIndex(std::uint8_t index) { m_paletteIndex = index; }
  void SetDrawOptions(std::uint8_t options) { m_drawOptions = options; }
  void SetAlpha(std::uint8_t alpha) { m_alpha = alpha; }
  void SetColor(std::uint32_t color) { m_color = color; }

  EmitterLogic& GetLogic() { return m_logic; }
  const EmitterLogic& GetLogic() const { return m_logic; }
  std::uint8_t GetFrameCount() const { return m_frameCount; }
  const GeAnimFrameRef& GetFrame(int i) const { return m_frames[i]; }

  // The particle's transform under the draw options, as DrawMain hands it on.
  MtxFx22 ParticleTransform(const EmitterParticle& particle) const;

 private:
  EmitterLogic m_logic;
  std::unique_ptr<GeAnimFrameRef[]> m_frames;
  std::unique_ptr<ResourceRefBase[]> m_subFrames;
  std::uint8_t m_frameCount = 0;
  std::uint8_t m_alpha = 31;
  PaletteRef m_palette;
  std::uint8_t m_paletteIndex = 0;
  std::uint32_t m_color = 0xffffff;
  std::uint32_t m_extra = 0;
  std::uint8_t m_drawOptions = 0;
};

}  // namespace K2d
