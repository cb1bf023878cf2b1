// The level's collision map: the collision layer of the scene's playfield and an
// offset the probes do not read. Probes point at its layer.
#pragma once

#include <cstddef>

#include "engine/collision/map_probe.h"
#include "engine/sprite/collision_layer.h"
#include "runtime/base/vec2fx.h"

class FileRef;

class CollisionMap {
 public:
  // Doubled 16-bit boxes stop being probed past 32766 - step map pixels, so a wider or
  // taller map would let objects fall through its far part.
  static constexpr unsigned kMaxBlocks = 127;

  CollisionMap() = default;
  CollisionMap(const CollisionMap&) = delete;
  CollisionMap& operator=(const CollisionMap&) = delete;

  // Fatal, naming the file, for a layer over kMaxBlocks blocks wide or tall.
  void Build(const FileRef& layerFile);
  void Build(const char* layerFileName);
  void BuildFromBytes(const void* layerData, std::size_t layerSize, const char* layerName, const void* typesetData,
                      std::size_t typesetSize);

  const Sp::CollisionLayer& GetLayer() const { return m_layer; }
  const Vec2Fx& GetOffset() const { return m_offset; }
  void SetOffset(const Vec2Fx& offset) { m_offset = offset; }

  // A request on this map with the given class selection (the game's entities select
  // class bits 4: ground only).
  MapProbe MakeProbe(std::uint32_t selectMode, std::uint32_t selectValue) const;

 private:
  void CheckSize() const;

  Sp::CollisionLayer m_layer;
  Vec2Fx m_offset;
};
