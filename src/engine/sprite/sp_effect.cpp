/*
 * Puts the device into the state for drawing a flat, tinted sprite: the colour and alpha go in as
 * a lit material, stage 0 multiplies the texture by them, and the result is blended over the
 * target. Nothing is restored afterwards, so a draw with other needs must set its own states.
 */
#include "engine/sprite/sp_effect.h"

#include "runtime/render/renderer.h"

namespace Sp {

void EffectDefault::Apply() {
  using Platform::BlendFactor;
  using Platform::CompareFunc;
  using Platform::TextureArg;
  using Platform::TextureOp;

  // Splits 0xRRGGBB into parts from 0 to 1: 0xFF8000 with alpha 128 gives 1, 0.502, 0 and 0.502.
  const float colour[4] = {static_cast<float>((m_colour >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((m_colour >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(m_colour & 0xFF) / 255.0f, static_cast<float>(m_alpha) / 255.0f};
  Platform::Material material;
  for (int i = 0; i < 4; ++i) {
    material.diffuse[i] = material.ambient[i] = material.specular[i] = material.emissive[i] = colour[i];
  }
  material.power = 0.0f;
  RenderState::SetMaterial(material);
  RenderState::SetLighting(true);

  RenderState::SetStageColor(0, TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse);
  RenderState::SetStageAlpha(0, TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse);
  // Stage 1 has no texture-coordinate index or texture transform on this device: both stay at their defaults.
  Renderer::SetTexture(1, nullptr);
  RenderState::SetStageColor(1, TextureOp::kDisable, TextureArg::kTexture, TextureArg::kCurrent);
  RenderState::SetStageAlpha(1, TextureOp::kDisable, TextureArg::kTexture, TextureArg::kCurrent);
  RenderState::SetStageColor(2, TextureOp::kDisable, TextureArg::kTexture, TextureArg::kCurrent);
  RenderState::SetStageAlpha(2, TextureOp::kDisable, TextureArg::kTexture, TextureArg::kCurrent);

  RenderState::SetColorWrite(true, false);
  RenderState::SetDepth(false, CompareFunc::kLessEqual, false);
  // Pixels whose alpha is 0 fail this test. The rest are weighted by alpha, so at 0.25 a quarter
  // of the new colour joins three quarters of the old.
  RenderState::SetAlphaFunc(CompareFunc::kGreater, 0.0f);
  RenderState::SetAlphaBlend(true, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha);
  RenderState::SetCulling(false);
}

}  // namespace Sp
