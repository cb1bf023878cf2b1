/*
 * Loads a layer file into a tile map and places it on the screen for the draw queue. Load must
 * come first, since SetTransform and Draw do nothing without a map. SetTransform stores the
 * placement that later Draw calls use.
 */
#include "engine/k2d/ge_layer.h"

#include "engine/formats/layer_file.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_tile_map.h"
#include "engine/sprite/sp_tileset.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"

GeLayer::GeLayer() = default;
GeLayer::~GeLayer() = default;

void GeLayer::Load(const char* layerFileName, std::uint32_t /*size*/) {
  const FileRef file = FileManager::MakeRef(layerFileName);
  // Frees the old map before the new one is built, so the two never exist together.
  m_pTileMap.reset();
  m_pTileMap = std::make_unique<SpTileMap>(file, kCapacity, kMaxTiles);
  m_pTileMap->GetTileset()->MapAll();
  m_layerHeight = static_cast<float>(LayerFile::FromRef(file).GetHeightInBlocks()) * LayerFile::kBlockPixels;
}

void GeLayer::GetLayerFileRef(FileRef& out) const {
  out = m_pTileMap ? m_pTileMap->GetLayerFileRef() : FileRef();
}

void GeLayer::SetTransform(const MtxFx22& matrix, const Vec2Fx& position, std::uint32_t flags) {
  if (!m_pTileMap) return;
  // m10 comes before m01 because the queue's matrix is the transpose of the fixed-point one.
  m_transform = Mtx22{FxToFloat(matrix.m00), FxToFloat(matrix.m10), FxToFloat(matrix.m01), FxToFloat(matrix.m11)};
  const float w = static_cast<float>(GetLogicalScreenWidth());
  const float h = static_cast<float>(GetLogicalScreenHeight());
  const Vec2 p = position.ToVec2();
  // World pixels are drawn 2x2; the screen's origin is its centre, y up.
  m_screenPosition = Vec2(2.0f * p.x - w / 2.0f, -(2.0f * p.y - h / 2.0f));
  Vec2 shift;
  // The shift goes through the matrix so that it turns and scales with the layer. With the
  // identity, a zero origin and a height of 320 it is (0, -320).
  Vec2(-m_origin.x, m_origin.y - m_layerHeight).MulMtx22(m_transform, shift);
  m_screenPosition += shift;
  m_flags = flags;
}

void GeLayer::Draw(Fixed depth, std::uint32_t colour, std::uint32_t alpha) {
  if (!m_pTileMap) return;
  SpDrawManager::GetSingleton().AddTileMap(m_pTileMap.get(), m_transform, m_screenPosition, m_flags,
                                           static_cast<float>(depth / 4096.0), colour, ScaleAlpha(alpha), 0);
}
