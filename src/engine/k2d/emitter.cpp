/*
 * Draws a pool of particles with the frames of one bank. Init acquires the frames and then sets up
 * the logic with the same frame count, so a particle's frame number can index the frame array
 * directly. The logic changes the particles; the draw methods only read them, skip free records
 * and subtract the camera position. Init has to run before any draw.
 */
#include "engine/k2d/emitter.h"

#include <cmath>

#include "engine/k2d/draw_depth.h"
#include "runtime/base/assert.h"

namespace K2d {

namespace {

// Rounds to the nearest 1/4096, where a plain cast would cut toward zero and turn a cosine just
// below 1 into 4095.
Fixed RoundToFx(double value) { return static_cast<Fixed>(std::lround(value * kFxOne)); }

// Wrapping 32-bit sum, as the world's integer maths has always had.
Fixed Add(Fixed a, Fixed b) { return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }

// Each product rounded on its own.
MtxFx22 Multiply(const MtxFx22& a, const MtxFx22& b) {
  MtxFx22 out;
  out.m00 = Add(FxMul(a.m00, b.m00), FxMul(a.m01, b.m10));
  out.m01 = Add(FxMul(a.m00, b.m01), FxMul(a.m01, b.m11));
  out.m10 = Add(FxMul(a.m10, b.m00), FxMul(a.m11, b.m10));
  out.m11 = Add(FxMul(a.m10, b.m01), FxMul(a.m11, b.m11));
  return out;
}

}  // namespace

Emitter::~Emitter() {
  m_frames.reset();
  m_subFrames.reset();
  m_palette = PaletteRef();
}

void Emitter::Init(const char* bankFileName, std::uint16_t maxParticles) {
  const GeAnimBankRef bank = GetAnimBankRef(bankFileName);
  const int count = bank->GetFrameCount();
  // The count is kept in a byte: 256 frames would read as 0 and divide by zero.
  Assert(count >= 1 && count <= EmitterLogic::kMaxFrames, "emitter bank \"%s\" has %d frames (1 to %d)",
         bankFileName, count, EmitterLogic::kMaxFrames);
  m_frameCount = static_cast<std::uint8_t>(count);
  m_paletteIndex = 0;
  m_drawOptions = 0;
  m_frames = std::make_unique<GeAnimFrameRef[]>(m_frameCount);
  m_subFrames = std::make_unique<ResourceRefBase[]>(m_frameCount);
  for (int i = 0; i < m_frameCount; ++i) m_frames[i] = GeAnimFrame::AcquireRef(bank, static_cast<std::uint32_t>(i));
  m_alpha = 31;
  m_color = 0xffffff;
  m_extra = 0;
  // Starts the logic with the count that sized m_frames; a larger count there would let particles
  // index past the array.
  m_logic.Init(bankFileName, maxParticles, m_frameCount);
}

// Starts from identity matrices, so an option that is off leaves its part without effect.
MtxFx22 Emitter::ParticleTransform(const EmitterParticle& p) const {
  MtxFx22 scale;
  if (m_drawOptions & kApplyScale) {
    scale.m00 = p.scale.x;
    scale.m11 = p.scale.y;
  }
  MtxFx22 rotation;
  if (m_drawOptions & kApplyAngle) {
    const double radians = p.angle / kAngleUnitsPerRadian;
    const Fixed c = RoundToFx(std::cos(radians));
    const Fixed s = RoundToFx(std::sin(radians));
    rotation = MtxFx22{c, s, -s, c};
  }
  // The scale is the right factor, so its x value multiplies the first column and its y value the
  // second. A quarter turn with scale (2, 1) gives m01 = 4096 and m10 = -8192, the other two 0.
  return Multiply(rotation, scale);
}

void Emitter::DrawMain(const Vec2Fx& camera) {
  const EmitterParticle* particles = m_logic.GetParticles();
  const std::uint8_t alpha = (m_drawOptions & kUseEmitterAlpha) ? m_alpha : GeAnimFrame::kAlphaOpaque;
  const std::uint32_t palette = LookupPaletteStub(m_palette, m_paletteIndex);
  for (int i = 0; i < m_logic.GetPoolSize(); ++i) {
    const EmitterParticle& p = particles[i];
    // A scale of 0 on either axis hides the particle, even when kApplyScale is off.
    if (p.life == 0 || p.scale.x == 0 || p.scale.y == 0) continue;
    Vec2Fx position;
    Vec2Fx::Sub(p.position, camera, position);
    m_frames[p.frame]->Draw(ParticleTransform(p), position, palette, 0, DrawDepthToFixed(p.depth), m_color, alpha,
                            m_extra);
  }
}

void Emitter::Draw(const Vec2Fx& camera) {
  const EmitterParticle* particles = m_logic.GetParticles();
  for (int i = 0; i < m_logic.GetPoolSize(); ++i) {
    const EmitterParticle& p = particles[i];
    // Zero-scale particles are drawn here, since this path uses no particle scale.
    if (p.life == 0) continue;
    Vec2Fx position;
    Vec2Fx::Sub(p.position, camera, position);
    m_frames[p.frame]->Draw(MtxFx22(), position, LookupPaletteStub(m_palette, m_paletteIndex), 0, 0, 0xFFFFFFFFu,
                            GeAnimFrame::kAlphaOpaque, 0);
  }
}

void Emitter::DrawSub(const Vec2Fx& /*camera*/) {}

}  // namespace K2d
