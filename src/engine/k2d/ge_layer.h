// The drawable form of one layer file: its tile map and where the queue places it.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/base/vec2.h"
#include "runtime/base/vec2fx.h"
#include "runtime/files/file_ref.h"

class SpTileMap;

class GeLayer {
 public:
  static constexpr std::uint32_t kCapacity = 2000;
  static constexpr std::uint32_t kMaxTiles = 1960;

  GeLayer();
  ~GeLayer();
  GeLayer(const GeLayer&) = delete;
  GeLayer& operator=(const GeLayer&) = delete;

  // Loads the layer file synchronously and maps its whole tileset; size is not used.
  void Load(const char* layerFileName, std::uint32_t size);
  // position: the layer's map origin in world pixels (the negated scroll position).
  void SetTransform(const MtxFx22& matrix, const Vec2Fx& position, std::uint32_t flags);
  void SetOrigin(const Vec2Fx& origin) { m_origin = origin.ToVec2(); }
  const Vec2& GetOrigin() const { return m_origin; }
  // depth in 20.12, alpha 0..31.
  void Draw(Fixed depth, std::uint32_t colour, std::uint32_t alpha);

  SpTileMap* GetTileMap() const { return m_pTileMap.get(); }
  void GetLayerFileRef(FileRef& out) const;
  const Mtx22& GetTransform() const { return m_transform; }
  const Vec2& GetScreenPosition() const { return m_screenPosition; }
  std::uint32_t GetFlags() const { return m_flags; }

  // alpha 0..31 as the queue's 0..255, truncated.
  static std::uint32_t ScaleAlpha(std::uint32_t alpha) { return static_cast<std::uint32_t>(static_cast<float>(alpha) * 8.225806f); }

 private:
  std::unique_ptr<SpTileMap> m_pTileMap;
  Mtx22 m_transform{1.0f, 0.0f, 0.0f, 1.0f};
  Vec2 m_screenPosition{0.0f, 0.0f};
  Vec2 m_origin{0.0f, 0.0f};
  std::uint32_t m_flags = 0;
  float m_layerHeight = 0.0f;  // map pixels, read once at load
};
