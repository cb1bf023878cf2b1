/*
 * Shares one entry per bank file through a counted cache and packs the bank's frames into a single
 * atlas on demand. Acquire finds or makes the entry, and GetData checks the bank before anything
 * reads it. The first atlas question with a device present runs BuildAtlas: it measures the
 * frames, tries several widths, then copies the pixels. A frame that got no place is reported by
 * GetAtlasOrigin returning false.
 */
#include "engine/sprite/sp_anim_file.h"

#include <algorithm>
#include <cstdint>

#include "engine/formats/anim_file.h"
#include "runtime/base/lookup2.h"
#include "runtime/render/renderer.h"
#include "runtime/render/texture_buffer.h"

namespace {

constexpr std::uint32_t kFilterLinear = 1;
constexpr std::uint32_t kAddressClamp = 3;
constexpr int kRing = 1;
constexpr int kSmallestAtlasSide = 64;

// Only the low 32 bits of the address are hashed; Acquire's match compares the files themselves,
// so equal hashes do no harm.
std::uint32_t AddressHash(const void* data) {
  return Math::Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)));
}

// The smallest power of two not below n: 64 stays 64, 65 becomes 128.
int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

}  // namespace

SpAnimFile::SpAnimFile(const FileRef& file) : m_file(file) {}

SpAnimFile::~SpAnimFile() = default;

SpAnimFile::Cache& SpAnimFile::GetCache() {
  static Cache s_cache;
  return s_cache;
}

SpAnimFile* SpAnimFile::Acquire(const FileRef& file) {
  return GetCache().Acquire(
      AddressHash(file.RawData()), [&file](const SpAnimFile& entry) { return entry.m_file == file; },
      [&file] { return new SpAnimFile(file); });
}

void SpAnimFile::AcquireShared(CountedPtr<SpAnimFile>& out, const FileRef& file) {
  // Acquire has already counted this reference. The counting constructor would add a second one
  // that nobody drops, and the entry would never go.
  out = CountedPtr<SpAnimFile>::Adopt(Acquire(file));
}

void SpAnimFile::AcquireByName(CountedPtr<SpAnimFile>& out, const char* name) {
  const FileRef file(name, false);
  AcquireShared(out, file);
}

const void* SpAnimFile::GetData() {
  const void* data = m_file.GetData();
  if (!m_checked) {
    AnimFile::Check(data, AnimFile::GetFileSize(m_file), m_file.GetFileName());
    m_checked = true;
  }
  return data;
}

std::uint16_t SpAnimFile::GetFrameCount() { return AnimFile::GetFrameCount(GetData()); }

const TextureBuffer* SpAnimFile::GetAtlas() {
  if (!m_atlasTried) BuildAtlas();
  return m_atlas.get();
}

bool SpAnimFile::GetAtlasOrigin(std::uint32_t frameIndex, std::uint16_t& x, std::uint16_t& y) {
  if (!m_atlasTried) BuildAtlas();
  if (!m_atlas || frameIndex >= m_atlasOrigins.size() || !m_atlasOrigins[frameIndex].placed) return false;
  x = m_atlasOrigins[frameIndex].x;
  y = m_atlasOrigins[frameIndex].y;
  return true;
}

void SpAnimFile::BuildAtlas() {
  // Without a device now, the frames made now keep textures of their own; a later
  // frame asks again.
  if (Renderer::GetDevice() == nullptr) return;
  // Set before the work, so a bank with nothing to place or a failed texture is not packed again
  // on every question.
  m_atlasTried = true;
  const void* data = GetData();
  const std::uint16_t count = AnimFile::GetFrameCount(data);
  struct Cell {
    int w, h;
    bool wanted;
  };
  std::vector<Cell> cells(count);
  int widest = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    const AnimFrameRecord& r = *AnimFile::GetFrameRecord(data, i);
    // The bank's check keeps every corner's u and v in 0..1, so a frame samples only its own texels.
    // A frame too large for any atlas keeps a texture of its own.
    const int w = r.width + 2 * kRing, h = r.height + 2 * kRing;
    // A 30x20 frame takes a 32x22 cell, the ring adding a texel on each side. The longest side
    // that still fits is therefore 2046.
    cells[i] = {w, h, r.width != 0 && r.height != 0 && w <= kMaxAtlasSide && h <= kMaxAtlasSide};
    if (cells[i].wanted) widest = std::max(widest, cells[i].w);
  }
  if (widest == 0) return;

  // Rows filled left to right; of the widths that fit, the smallest area wins.
  auto pack = [&](int width, std::vector<AtlasOrigin>& origins) {
    origins.assign(count, AtlasOrigin{0, 0, false});
    int x = 0, y = 0, rowHeight = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
      if (!cells[i].wanted) continue;
      // At width 64, cells 40 and 30 wide need 70, so the second starts a new row below the
      // tallest cell of the first. No cell is wider than the row, as the widths tried start at the
      // widest cell or above.
      if (x + cells[i].w > width) {
        x = 0;
        y += rowHeight;
        rowHeight = 0;
      }
      // The origin points past the ring, at the frame's own first texel.
      origins[i] = {static_cast<std::uint16_t>(x + kRing), static_cast<std::uint16_t>(y + kRing), true};
      x += cells[i].w;
      rowHeight = std::max(rowHeight, cells[i].h);
    }
    return NextPowerOfTwo(std::max(y + rowHeight, 1));
  };
  int bestWidth = 0, bestHeight = 0;
  std::vector<AtlasOrigin> origins;
  for (int width = std::max(kSmallestAtlasSide, NextPowerOfTwo(widest)); width <= kMaxAtlasSide; width *= 2) {
    const int height = pack(width, origins);
    if (height > kMaxAtlasSide) continue;
    // Compared in 64 bits. On a tie the narrower stays: 64x256 and 128x128 have equal areas, so
    // 64x256 is kept.
    if (bestWidth == 0 || std::int64_t{width} * height < std::int64_t{bestWidth} * bestHeight) {
      bestWidth = width;
      bestHeight = height;
    }
  }
  if (bestWidth == 0) return;
  // The trial origins belong to the last width tried, so the winning width is packed once more
  // into the member.
  pack(bestWidth, m_atlasOrigins);

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bestWidth) * bestHeight, 0);
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!m_atlasOrigins[i].placed) continue;
    const AnimFrameRecord& r = *AnimFile::GetFrameRecord(data, i);
    const std::uint32_t* source = AnimFile::GetPixels(data, r);
    const int w = r.width, h = r.height;
    for (int row = -kRing; row < h + kRing; ++row) {
      // Row -1 repeats row 0 and row h repeats row h - 1; columns do the same, which fills the
      // ring and its corners.
      const int sy = std::clamp(row, 0, h - 1);
      // The origin's y is at least 1, so row -1 still lands inside the atlas.
      std::uint32_t* out = &pixels[static_cast<std::size_t>(m_atlasOrigins[i].y + row) * bestWidth];
      for (int col = -kRing; col < w + kRing; ++col)
        out[m_atlasOrigins[i].x + col] = source[static_cast<std::size_t>(sy) * w + std::clamp(col, 0, w - 1)];
    }
  }
  m_atlas = std::make_unique<TextureBuffer>(pixels.data(), static_cast<std::uint16_t>(bestWidth),
                                            static_cast<std::uint16_t>(bestHeight));
  m_atlas->SetFilter(kFilterLinear, kFilterLinear);
  m_atlas->SetAddressMode(kAddressClamp, kAddressClamp);
  // A device that cannot make it: each frame tries a texture of its own.
  if (m_atlas->GetTexture() == nullptr) m_atlas.reset();
}
