#include "runtime/flow/transition_fade.h"

#include "runtime/base/vec2.h"
#include "runtime/render/renderer.h"
#include "runtime/render/vertex_buffer.h"

WiiTransitionFade* g_pScreenFade = nullptr;

namespace {

constexpr float kAlphaScale = 255.0f;
constexpr std::uint32_t kQuadVertices = 6;
// Two triangles far larger than the [-1, 1] screen, so no edge ever shows.
constexpr float kQuadExtent = 400.0f;
constexpr Platform::VertexP kQuad[kQuadVertices] = {
    {-kQuadExtent, kQuadExtent, 0.0f}, {kQuadExtent, kQuadExtent, 0.0f},   {kQuadExtent, -kQuadExtent, 0.0f},
    {-kQuadExtent, kQuadExtent, 0.0f}, {kQuadExtent, -kQuadExtent, 0.0f}, {-kQuadExtent, -kQuadExtent, 0.0f},
};

}  // namespace

std::uint8_t Game::FadeAlpha(float progress, std::uint32_t mode) {
  // Only the low byte counts, as the device word takes it.
  const float scaled = progress * kAlphaScale;
  const auto whole = static_cast<std::int64_t>(scaled);
  auto alpha = static_cast<std::uint8_t>(whole & 0xFF);
  if (mode == kFadeFromBlack) alpha = static_cast<std::uint8_t>(~alpha);
  return alpha;
}

void Game::DrawFadeQuad(const Color& color, std::uint8_t alpha) {
  Renderer::SetOrthoProjection(-1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f);
  Mtx43 world;
  world.SetIdentity();
  Renderer::SetWorldTransform(world);
  Renderer::LoadMatrixStub(world);

  // Lit with no lights, the material alone gives colour and alpha; a colour byte
  // goes in as its value, so any non-zero channel shows at full intensity.
  const float a = static_cast<float>(alpha) / kAlphaScale;
  const float rgba[4] = {static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b), a};
  Platform::Material material;
  for (int i = 0; i < 4; ++i) {
    material.diffuse[i] = rgba[i];
    material.ambient[i] = rgba[i];
    material.specular[i] = rgba[i];
    material.emissive[i] = rgba[i];
  }
  material.power = 0.0f;
  RenderState::SetMaterial(material);
  RenderState::SetLighting(true);

  RenderState::SetStageColor(0, Platform::TextureOp::kSelectArg1, Platform::TextureArg::kDiffuse,
                             Platform::TextureArg::kCurrent);
  RenderState::SetStageAlpha(0, Platform::TextureOp::kSelectArg1, Platform::TextureArg::kDiffuse,
                             Platform::TextureArg::kCurrent);
  RenderState::SetColorWrite(true, false);
  RenderState::SetDepth(false, Platform::CompareFunc::kLessEqual, false);
  RenderState::SetAlphaFunc(Platform::CompareFunc::kGreater, 0.0f);
  RenderState::SetAlphaBlend(true, Platform::BlendFactor::kSrcAlpha, Platform::BlendFactor::kInvSrcAlpha);
  RenderState::SetCulling(false);

  VertexBuffer buffer(VertexBuffer::kPos, kQuadVertices);
  auto* vertices = buffer.Vertices<Platform::VertexP>();
  for (std::uint32_t i = 0; i < kQuadVertices; ++i) vertices[i] = kQuad[i];
  Renderer::SetTexture(0, nullptr);
  buffer.Flush();
  Renderer::DrawVertexBuffer(buffer, Platform::PrimitiveType::kTriangleList);
}

void WiiTransitionFade::StartFade(int durationFrames, std::uint32_t mode) {
  m_active = 1;
  m_elapsed = 0.0f;
  m_duration = static_cast<float>(durationFrames);
  m_mode = mode;
}

bool WiiTransitionFade::IsDone() {
  if (m_elapsed >= m_duration) m_elapsed = m_duration;
  return m_elapsed >= m_duration;
}

void WiiTransitionFade::Update() {
  if (m_active == 0) return;
  if (IsDone()) {
    if (m_mode == kFadeToBlack) m_active = 0;
  } else {
    m_elapsed += 1.0f;
  }
}

std::uint8_t WiiTransitionFade::GetAlpha() const {
  // A zero duration counts as finished rather than dividing by nothing.
  const float progress = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
  return Game::FadeAlpha(progress, m_mode);
}

void WiiTransitionFade::Draw() {
  if (m_active == 0) return;
  Game::DrawFadeQuad(m_color, GetAlpha());
}

TransitionFade::TransitionFade(const Color& color, float durationSeconds, std::uint32_t mode)
    : m_mode(mode), m_color(color), m_duration(durationSeconds) {}

std::uint8_t TransitionFade::GetAlpha() const {
  // Past its duration the share would wrap the alpha byte; hold the end colour.
  float progress = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
  if (progress > 1.0f) progress = 1.0f;
  return Game::FadeAlpha(progress, m_mode);
}

void TransitionFade::Draw() { Game::DrawFadeQuad(m_color, GetAlpha()); }
