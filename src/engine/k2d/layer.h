// The base of every drawn layer: where it scrolls to, how it follows the camera,
// at which depth it draws. The environment's layer lists hold layers by this type.
#pragma once

#include <cstdint>

#include "runtime/base/vec2fx.h"
#include "runtime/files/file_ref.h"

namespace K2d {

class Layer {
 public:
  Layer() = default;
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  virtual ~Layer();

  virtual void Draw() = 0;
  virtual void GetLayerFileRef(FileRef& out) const = 0;
  // Read from the layer file's header; a file still loading is fatal.
  virtual std::uint16_t GetHeightInBlocks() const;
  virtual std::uint16_t GetWidthInBlocks() const;
  virtual const char* GetLayerFileName() const = 0;
  // The tile map rebuilds its geometry at its next draw.
  virtual void MarkDirty() = 0;

  bool IsVisible() const { return m_visible != 0; }
  void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }

  void SetOffset(const Vec2Fx& offset) { m_offset = offset; }
  const Vec2Fx& GetOffset() const { return m_offset; }
  void SetParallax(const Vec2Fx& parallax) { m_parallax = parallax; }
  const Vec2Fx& GetParallax() const { return m_parallax; }

  void SetDepth(std::uint32_t depth) { m_depth = depth; }
  std::uint32_t GetDepth() const { return m_depth; }

  void SetTransform(const MtxFx22& transform) { m_transform = transform; }
  const MtxFx22& GetTransform() const { return m_transform; }

  void SetFlag(std::uint32_t mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }
  std::uint32_t GetFlags() const { return m_flags; }

  void SetScrollPosition(Fixed x, Fixed y) { m_scrollPosition = Vec2Fx(x, y); }
  const Vec2Fx& GetScrollPosition() const { return m_scrollPosition; }

 protected:
  Vec2Fx m_offset;
  Vec2Fx m_parallax = Vec2Fx::kOne;
  std::uint8_t m_visible = 1;  // an invisible layer still scrolls
  std::uint32_t m_depth = 0;
  MtxFx22 m_transform;
  std::uint32_t m_flags = 0;  // handed unchanged to the tile map (0x40 repeats in x, 0x80 in y)
  Vec2Fx m_scrollPosition;    // the world point at the screen's top-left corner
};

}  // namespace K2d
