/*
 * Copies a block of pixel words into a device texture once, at construction, and keeps the
 * sampling numbers beside it. SetFilter and SetAddressMode change only these members; the device
 * sees them at the next Bind, which writes them into the stage's sampler state and then sets the
 * texture. A failed construction leaves the texture null, and Bind then passes null to the device.
 */
#include "runtime/render/texture_buffer.h"

#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/render/renderer.h"

namespace {
// Sampler casts these numbers straight to the device's filter and address enums, so they must
// match its enumerators.
constexpr std::uint32_t kPoint = 1;
constexpr std::uint32_t kLinear = 2;
constexpr std::uint32_t kNone = 0;
constexpr std::uint32_t kWrap = 1;

struct MinMip {
  std::uint32_t min, mip;
};
// Indexed by the minFilter argument: 3 gives linear minification with point mip.
constexpr MinMip kMinFilters[] = {{kPoint, kNone},  {kLinear, kNone},  {kPoint, kPoint},
                                  {kLinear, kPoint}, {kPoint, kLinear}, {kLinear, kLinear}};
constexpr std::uint32_t kMagFilters[] = {kPoint, kLinear};
}  // namespace

TextureBuffer::TextureBuffer(const std::uint32_t* pixels, std::uint16_t width, std::uint16_t height)
    : m_minFilter(kLinear),
      m_magFilter(kLinear),
      m_mipFilter(kNone),
      m_addressU(kWrap),
      m_addressV(kWrap),
      m_width(width),
      m_height(height) {
  Platform::GraphicsDevice* device = Renderer::GetDevice();
  if (device == nullptr || pixels == nullptr) return;
  m_texture = device->CreateTexture(width, height);
  if (!m_texture) return;
  int pitch = 0;
  auto* dest = static_cast<std::uint8_t*>(m_texture->Lock(pitch));
  // A pitch below four bytes a pixel cannot hold a row. A texture that did lock is unlocked before
  // it is released.
  if (dest == nullptr || pitch < width * 4) {
    if (dest != nullptr) m_texture->Unlock();
    m_texture.reset();
    return;
  }
  const std::size_t rowBytes = std::size_t{width} * 4;
  const auto* src = reinterpret_cast<const std::uint8_t*>(pixels);
  for (std::uint16_t y = 0; y < height; ++y) {
    std::memcpy(dest, src, rowBytes);
    // Rows may be padded, so the pointers advance separately: at width 3 the source moves 12 bytes
    // while the destination may move 16.
    dest += pitch;
    src += rowBytes;
  }
  m_texture->Unlock();
}

TextureBuffer::~TextureBuffer() = default;

void TextureBuffer::SetFilter(std::uint32_t minFilter, std::uint32_t magFilter) {
  // The two arguments are checked apart; an unknown number leaves that filter's previous setting.
  if (minFilter < std::size(kMinFilters)) {
    m_minFilter = kMinFilters[minFilter].min;
    m_mipFilter = kMinFilters[minFilter].mip;
  } else {
    DebugPrintfBreak("TextureBuffer::SetFilter unsupported minFilter.");
  }
  if (magFilter < std::size(kMagFilters)) {
    m_magFilter = kMagFilters[magFilter];
  } else {
    DebugPrintfBreak("TextureBuffer::SetFilter unsupported magFilter.");
  }
}

void TextureBuffer::SetAddressMode(std::uint32_t u, std::uint32_t v) {
  m_addressU = u;
  m_addressV = v;
}

Platform::SamplerState TextureBuffer::Sampler() const {
  Platform::SamplerState s;
  s.minFilter = static_cast<Platform::TextureFilter>(m_minFilter);
  s.magFilter = static_cast<Platform::TextureFilter>(m_magFilter);
  s.mipFilter = static_cast<Platform::TextureFilter>(m_mipFilter);
  s.addressU = static_cast<Platform::TextureAddress>(m_addressU);
  s.addressV = static_cast<Platform::TextureAddress>(m_addressV);
  return s;
}

void TextureBuffer::Bind(int stage) const {
  Platform::GraphicsDevice* device = Renderer::GetDevice();
  if (device == nullptr || stage < 0 || stage >= Platform::kTextureStages) return;
  device->States().sampler[stage] = Sampler();
  device->SetTexture(stage, m_texture.get());
}
