// The playing video and the screen quad its picture is drawn on. One at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/render/vertex_buffer.h"
#include "runtime/video/video_texture_renderer.h"

class VideoTexture {
 public:
  static constexpr int kQuadVertices = 4;
  static constexpr float kFarPlane = 40.0f;

  // Starts playback and stops every pooled sound.
  VideoTexture(const char* const* fileNames, int count);
  ~VideoTexture();
  VideoTexture(const VideoTexture&) = delete;
  VideoTexture& operator=(const VideoTexture&) = delete;

  // Logical screen pixels, y up: (x, y) is the picture's bottom-left corner.
  void Draw(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h);
  std::uint32_t GetVideoWidth() const { return m_renderer->GetWidth(); }
  std::uint32_t GetVideoHeight() const { return m_renderer->GetHeight(); }
  bool IsFinished() const { return m_renderer->IsFinished(); }

  const VertexBuffer& GetQuad() const { return m_quad; }
  const VideoTextureRenderer& GetRenderer() const { return *m_renderer; }

 private:
  static VideoTexture* s_singleton;

  VertexBuffer m_quad;
  std::unique_ptr<VideoTextureRenderer> m_renderer;
};
