/*
 * Scrolls a tile layer with the camera and draws it. UpdateScroll stores the scroll position, and
 * Draw turns it into a placement just before queuing, so changes to transform, flags or depth show
 * at the next draw.
 */
#include "engine/k2d/layer_ge.h"

#include "engine/k2d/camera.h"
#include "engine/k2d/draw_depth.h"
#include "engine/sprite/sp_tile_map.h"

namespace K2d {

LayerGe::LayerGe() = default;

LayerGe::LayerGe(const char* layerFileName, const LayerPalette& palette, std::uint32_t size) {
  Init(layerFileName, palette, size);
}

LayerGe::~LayerGe() = default;

void LayerGe::Init(const char* layerFileName, const LayerPalette& palette, std::uint32_t size) {
  m_GeLayer.Load(layerFileName, size);
  m_palette = palette;
  // A repeated Init resets these values but keeps offset, parallax, flags and visibility.
  m_alpha = 31;
  m_depthOverride = 0;
  m_depthOverrideValue = 0;
  m_colour = 0xFFFFFF;
}

void LayerGe::GetLayerFileRef(FileRef& out) const { m_GeLayer.GetLayerFileRef(out); }

const char* LayerGe::GetLayerFileName() const {
  FileRef file;
  m_GeLayer.GetLayerFileRef(file);
  return file.GetFileName();
}

void LayerGe::MarkDirty() {
  if (SpTileMap* map = m_GeLayer.GetTileMap()) map->MarkDirty();
}

void LayerGe::UpdateScroll(const Camera& camera) {
  const Vec2Fx& position = camera.GetPosition();
  // Camera x 100 with parallax 0.5 and offset 8 gives 58.
  m_scrollPosition = Vec2Fx(FxMul(position.x, m_parallax.x), FxMul(position.y, m_parallax.y));
  m_scrollPosition += m_offset;
}

void LayerGe::Draw() {
  if (!IsVisible()) return;
  // The scroll position is the world point at the screen's corner, so the map's origin lies at its
  // negative.
  Vec2Fx negated;
  Vec2Fx::Negated(m_scrollPosition, negated);
  m_GeLayer.SetTransform(m_transform, negated, m_flags);
  const Fixed depth = m_depthOverride ? m_depthOverrideValue : DrawDepthConversion(m_depth);
  m_GeLayer.Draw(depth, m_colour, m_alpha);
}

}  // namespace K2d
