// A texture as the place a video picture is converted into while it decodes.
#pragma once

#include "platform/render/graphics_device.h"
#include "platform/video/ogg_video_playback.h"

namespace Platform {

class TexturePictureTarget final : public PictureTarget {
 public:
  explicit TexturePictureTarget(Texture* texture) : m_texture(texture) {}
  void* Lock(int& pitch) override { return m_texture->Lock(pitch); }
  void Unlock() override { m_texture->Unlock(); }

 private:
  Texture* m_texture;
};

}  // namespace Platform
