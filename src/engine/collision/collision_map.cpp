/*
 * Loads the level's collision layer by one of three routes, each ending in the same size check,
 * and hands out probes that refer to it.
 */
#include "engine/collision/collision_map.h"

#include "runtime/base/assert.h"

void CollisionMap::Build(const FileRef& layerFile) {
  m_layer.Build(layerFile);
  CheckSize();
}

void CollisionMap::Build(const char* layerFileName) {
  m_layer.Build(layerFileName);
  CheckSize();
}

void CollisionMap::BuildFromBytes(const void* layerData, std::size_t layerSize, const char* layerName,
                                  const void* typesetData, std::size_t typesetSize) {
  m_layer.BuildFromBytes(layerData, layerSize, layerName, typesetData, typesetSize);
  CheckSize();
}

// A block is 256 pixels, so 127 blocks end at 32512, while 128 would reach 32768, one past the
// largest signed 16-bit coordinate.
void CollisionMap::CheckSize() const {
  Assert(m_layer.GetWidthInBlocks() <= kMaxBlocks && m_layer.GetHeightInBlocks() <= kMaxBlocks,
         "CollisionMap: \"%s\" is %u x %u blocks; a collision map is at most 127 x 127 blocks",
         m_layer.GetLayerFileName(), static_cast<unsigned>(m_layer.GetWidthInBlocks()),
         static_cast<unsigned>(m_layer.GetHeightInBlocks()));
}

MapProbe CollisionMap::MakeProbe(std::uint32_t selectMode, std::uint32_t selectValue) const {
  MapProbe probe;
  // The probe keeps a pointer to this map's layer, so the map must outlive it.
  probe.layer = &m_layer;
  probe.selectMode = selectMode;
  probe.selectValue = selectValue;
  return probe;
}
