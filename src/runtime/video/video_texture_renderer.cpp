#include "runtime/video/video_texture_renderer.h"

#include <string>
#include <vector>

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "runtime/video/texture_picture_target.h"

VideoTextureRenderer* VideoTextureRenderer::m_instance = nullptr;
VideoPlaybackMaker VideoTextureRenderer::s_makePlayback = nullptr;

void VideoTextureRenderer::SetPlaybackMaker(VideoPlaybackMaker maker) { s_makePlayback = maker; }

VideoTextureRenderer::VideoTextureRenderer(const char* const* fileNames, int count) {
  Assert(!m_instance);
  m_instance = this;
  for (int i = 0; i < count; ++i) m_fileNames.emplace_back(fileNames[i]);
  m_playback = s_makePlayback != nullptr ? s_makePlayback() : nullptr;
  if (!m_playback) {
    DebugPrintf("Could not load video: %s: no video player.\n", count > 0 ? fileNames[0] : "(none)");
    m_failed = true;
    return;
  }
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) paths.push_back(FileManager::ResolvePath(fileNames[i]));
  // Named by the file that is wrong, which may be the track and not the video.
  std::string error;
  std::size_t failed = 0;
  if (count <= 0 || !m_playback->Open(paths, &error, &failed)) {
    DebugPrintf("Could not load video: %s: %s.\n", count > 0 ? fileNames[failed] : "(none)", error.c_str());
    m_failed = true;
  }
}

VideoTextureRenderer::~VideoTextureRenderer() {
  Assert(m_instance == this);
  m_instance = nullptr;
}

bool VideoTextureRenderer::IsFinished() const { return m_failed || !m_playback || m_playback->IsFinished(); }

void VideoTextureRenderer::OnDisplayModeChange() {
  VideoTextureRenderer* self = m_instance;
  if (self == nullptr) return;
  self->m_texture.reset();
  if (!self->m_failed) {
    self->m_playback->SetPaused(true);
    self->m_paused = true;
  }
}

void VideoTextureRenderer::UpdateFrame() {
  if (m_failed) return;
  if (m_paused) {
    // Plays on only once there is a texture to show it in again.
    if (Renderer::GetReadyDevice() == nullptr) return;
    m_playback->SetPaused(false);
    m_paused = false;
  }
  // With a texture a new picture is converted into it while it decodes; bottom row
  // first, as the quad's texture coordinates turn the picture upright.
  TexturePictureTarget target(m_texture.get());
  m_playback->Update(kFrameSeconds, m_texture ? &target : nullptr, true);
  for (std::size_t source : m_playback->TakeSourcesEndedEarly())
    DebugPrintf("Video: %s ends early: the file is cut short.\n", m_fileNames[source].c_str());
  if (!m_playback->HasPicture()) return;
  m_width = static_cast<std::uint32_t>(m_playback->Width());
  m_height = static_cast<std::uint32_t>(m_playback->Height());
  if (m_texture) return;

  // The first picture, or the first after the texture went: converted whole.
  Platform::GraphicsDevice* device = Renderer::GetReadyDevice();
  if (device == nullptr) return;
  m_texture = device->CreateStreamingTexture(static_cast<int>(m_width), static_cast<int>(m_height));
  if (!m_texture) return;
  int pitch = 0;
  void* dest = m_texture->Lock(pitch);
  if (dest == nullptr) return;
  if (pitch >= static_cast<int>(m_width) * 4) m_playback->ConvertPicture(dest, pitch, true);
  m_texture->Unlock();
}
