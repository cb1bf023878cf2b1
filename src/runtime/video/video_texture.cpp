#include "runtime/video/video_texture.h"

#include "runtime/base/assert.h"
#include "runtime/base/vec2.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sound.h"

VideoTexture* VideoTexture::s_singleton = nullptr;

VideoTexture::VideoTexture(const char* const* fileNames, int count) {
  Assert(s_singleton == 0);
  s_singleton = this;
  m_renderer = std::make_unique<VideoTextureRenderer>(fileNames, count);
  m_quad.Create(VertexBuffer::kPosTex, kQuadVertices);
  // The first texture row is the picture's bottom row.
  static constexpr float kTexCoords[kQuadVertices][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  auto* v = m_quad.Vertices<Platform::VertexPT>();
  for (int i = 0; i < kQuadVertices; ++i) {
    v[i] = {0.0f, 0.0f, 0.0f, kTexCoords[i][0], kTexCoords[i][1]};
  }
  Sound::StopAll(0);
}

VideoTexture::~VideoTexture() {
  Assert(s_singleton != 0);
  m_renderer.reset();
  s_singleton = nullptr;
}

void VideoTexture::Draw(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  Renderer::SetOrthoProjection(0.0f, static_cast<float>(GetLogicalScreenHeight()),
                               static_cast<float>(GetLogicalScreenWidth()), 0.0f, 0.0f, kFarPlane);
  Mtx43 world;
  world.SetIdentity();
  world.m[9] = static_cast<float>(x);
  world.m[10] = static_cast<float>(y);
  Renderer::SetWorldTransform(world);

  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  auto* v = m_quad.Vertices<Platform::VertexPT>();
  const float positions[kQuadVertices][2] = {{0, fh}, {fw, fh}, {0, 0}, {fw, 0}};
  for (int i = 0; i < kQuadVertices; ++i) {
    v[i].x = positions[i][0];
    v[i].y = positions[i][1];
    v[i].z = 0.0f;
  }

  m_renderer->UpdateFrame();
  Platform::Texture* texture = m_renderer->GetTexture();
  Platform::GraphicsDevice* device = Renderer::GetDevice();
  if (texture == nullptr || device == nullptr) return;

  device->SetTexture(0, texture);
  Platform::SamplerState& sampler = device->States().sampler[0];
  sampler.addressU = Platform::TextureAddress::kClamp;
  sampler.addressV = Platform::TextureAddress::kClamp;
  sampler.minFilter = Platform::TextureFilter::kLinear;
  sampler.magFilter = Platform::TextureFilter::kLinear;
  RenderState::SetCulling(false);
  RenderState::SetLighting(false);
  RenderState::SetDepth(true, Platform::CompareFunc::kLessEqual, true);
  RenderState::SetStageColor(0, Platform::TextureOp::kModulate, Platform::TextureArg::kTexture,
                             Platform::TextureArg::kCurrent);
  RenderState::SetStageAlpha(0, Platform::TextureOp::kDisable, Platform::TextureArg::kTexture,
                             Platform::TextureArg::kCurrent);
  Renderer::DrawVertexBuffer(m_quad, Renderer::PrimitiveType::kTriangleStrip);
}
