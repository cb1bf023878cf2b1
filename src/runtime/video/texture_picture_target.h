// A texture as the place a video picture is converted into while it decodes.
#pragma once

#include "runtime/render/graphics_device.h"
#include "runtime/video/video_playback.h"

class TexturePictureTarget final : public VideoPictureTarget {
 public:
  explicit TexturePictureTarget(Platform::Texture* texture) : m_texture(texture) {}
  void* Lock(int& pitch) override { return m_texture->Lock(pitch); }
  void Unlock() override { m_texture->Unlock(); }

 private:
  Platform::Texture* m_texture;
};
