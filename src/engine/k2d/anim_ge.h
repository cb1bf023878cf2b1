// The animation kind every game object uses: one frame of a bank at a time,
// queued into the sprite draw queue.
#pragma once

#include "engine/k2d/anim.h"
#include "engine/k2d/ge_anim_bank.h"
#include "engine/k2d/ge_anim_frame.h"
#include "engine/k2d/resource_ref.h"

namespace K2d {

class AnimGe : public Anim {
 public:
  static constexpr std::uint32_t kDefaultColour = 0xFFFFFF;

  explicit AnimGe(const PaletteRef& palette = PaletteRef());
  ~AnimGe() override;

  void Draw(const MtxFx22& transform, const Vec2Fx& position, std::uint8_t palette, std::uint32_t flags,
            std::uint32_t depth, std::uint8_t alpha) override;
  // The identity transform at a position in view pixels (20.12), doubled and
  // centred as every frame draw is; flag 16 mirrors.
  void DrawAt(const Vec2Fx& position, std::uint8_t palette, std::uint32_t flags, std::uint32_t depth,
              std::uint8_t alpha);
  std::uint32_t GetDrawEngine() const override { return kEngineMain; }
  // Binds the record's bank; the frame stays as it was until SetFrame.
  void ApplySequence(const AnimSpec& spec) override;
  std::uint16_t GetNumFrames() const override;
  void ReleaseResources() override;
  // Needs a bound bank and f below its frame count (fatal otherwise).
  void SetFrame(std::uint16_t f) override;
  const AnimFrameRecord* GetFrameData() const override;

  GeAnimBankRef GetBankRef() const { return m_refAnim; }
  const GeAnimFrameRef& GetFrameRef() const { return m_refFrame; }
  void SetColour(std::uint32_t colour) { m_colour = colour; }
  std::uint32_t GetColour() const { return m_colour; }

 private:
  PaletteRef m_palette;
  GeAnimBankRef m_refAnim;
  GeAnimFrameRef m_refFrame;
  std::uint32_t m_colour = kDefaultColour;
  std::uint32_t m_extra = 0;
};

}  // namespace K2d
