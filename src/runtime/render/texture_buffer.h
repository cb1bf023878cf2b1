// A texture made from a block of A8R8G8B8 words (blue in the lowest byte), with the
// sampling that goes with it; binding sets both on a stage.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/render/graphics_device.h"

class TextureBuffer {
 public:
  // The block is copied; the caller keeps it. Without a device, or when the device
  // cannot make the texture, the buffer stays empty and binds no texture.
  TextureBuffer(const std::uint32_t* pixels, std::uint16_t width, std::uint16_t height);
  ~TextureBuffer();
  TextureBuffer(const TextureBuffer&) = delete;
  TextureBuffer& operator=(const TextureBuffer&) = delete;

  // minFilter 0..5: point/none, linear/none, point/point, linear/point, point/linear,
  // linear/linear (minification/mip); magFilter 0 point, 1 linear.
  void SetFilter(std::uint32_t minFilter, std::uint32_t magFilter);
  void SetAddressMode(std::uint32_t u, std::uint32_t v);
  void Bind(int stage) const;

  Platform::Texture* GetTexture() const { return m_texture.get(); }
  std::uint16_t GetWidth() const { return m_width; }
  std::uint16_t GetHeight() const { return m_height; }
  Platform::SamplerState Sampler() const;

 private:
  std::unique_ptr<Platform::Texture> m_texture;
  std::uint32_t m_minFilter;
  std::uint32_t m_magFilter;
  std::uint32_t m_mipFilter;
  std::uint32_t m_addressU;
  std::uint32_t m_addressV;
  std::uint16_t m_width;
  std::uint16_t m_height;
};
