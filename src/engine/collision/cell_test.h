// The cell tests of a collision layer: whether the cell under a map pixel stops a
// mover travelling in a direction, and how deep the pixel lies in its solid part.
#pragma once

#include <cstdint>

#include "engine/collision/direction.h"
#include "engine/collision/map_probe.h"
#include "engine/formats/typeset_file.h"
#include "engine/sprite/collision_layer.h"

namespace CellTest {

inline constexpr int kCellMask = 15;

// Points on the map's top row or left column read type 0.
inline std::uint8_t TypeAt(const Sp::CollisionLayer& layer, std::uint16_t x, std::uint16_t y) {
  return (x == 0 || y == 0) ? 0 : layer.GetCellType(x, y);
}

inline bool PassesSelect(const CellTypeRecord& record, const MapProbe& probe) {
  switch (probe.selectMode) {
    case MapProbe::kSelectClassBits: return ((1u << record.GetClass()) & probe.selectValue) != 0;
    case MapProbe::kSelectClass: return record.GetClass() == probe.selectValue;
    case MapProbe::kSelectIdBits: return ((1u << (record.GetId() & 31)) & probe.selectValue) != 0;
    case MapProbe::kSelectId: return record.GetId() == probe.selectValue;
    default: return true;
  }
}

inline bool PassesFlags(const CellTypeRecord& record, const MapProbe& probe) {
  const std::uint32_t flags = record.GetGameFlags();
  if (probe.anyOfFlags != 0 && (flags & probe.anyOfFlags) == 0) return false;
  if (probe.allOfFlags != 0 && (flags & probe.allOfFlags) != probe.allOfFlags) return false;
  if (probe.noneOfFlags != 0 && (flags & probe.noneOfFlags) != 0) return false;
  if (probe.notAllOfFlags != 0 && (flags & probe.notAllOfFlags) == probe.notAllOfFlags) return false;
  return true;
}

// How far into the solid part the pixel (cx, cy) of the cell lies, seen from side s.
inline std::uint32_t ProfileDepth(const CellTypeRecord& record, std::uint32_t cx, std::uint32_t cy, std::uint32_t side) {
  std::uint32_t a = 0, i = 0;
  switch (side) {
    case Direction::kLeft: a = cx, i = cy; break;
    case Direction::kRight: a = kCellMask - cx, i = cy; break;
    case Direction::kUp: a = cy, i = cx; break;
    default: a = kCellMask - cy, i = cx; break;
  }
  const std::uint32_t p = record.GetProfile(side, i);
  return a < p ? 0 : a - p + 1;
}

// The record under the pixel when it takes part for a mover in direction d (its side
// check included); a null record otherwise.
[[gnu::always_inline]] inline CellTypeRecord Candidate(const Sp::CollisionLayer& layer, std::uint16_t x, std::uint16_t y,
                                std::uint32_t direction, const MapProbe& probe) {
  if (x >= std::uint32_t{layer.GetWidthInBlocks()} * 256 || y >= std::uint32_t{layer.GetHeightInBlocks()} * 256)
    return CellTypeRecord();
  const CellTypeRecord record = layer.GetTypeRecord(TypeAt(layer, x, y));
  if (record.IsNull() || !PassesSelect(record, probe) || !PassesFlags(record, probe)) return CellTypeRecord();
  if (probe.checkSide != 0 && !record.IsSolidOn(Direction::Opposite(direction))) return CellTypeRecord();
  return record;
}

// Hit or not, consulting the profile unless the record is a full cell.
inline bool Hits(const Sp::CollisionLayer& layer, std::uint16_t x, std::uint16_t y, std::uint32_t direction,
                 const MapProbe& probe) {
  const CellTypeRecord record = Candidate(layer, x, y, direction, probe);
  if (record.IsNull()) return false;
  return record.IsFullCell() || ProfileDepth(record, x & kCellMask, y & kCellMask, Direction::Opposite(direction)) != 0;
}

// The depth the mover must back off; a full cell still takes its depth from its profile.
inline std::uint32_t Depth(const Sp::CollisionLayer& layer, std::uint16_t x, std::uint16_t y, std::uint32_t direction,
                           const MapProbe& probe) {
  const CellTypeRecord record = Candidate(layer, x, y, direction, probe);
  if (record.IsNull()) return 0;
  return ProfileDepth(record, x & kCellMask, y & kCellMask, Direction::Opposite(direction));
}

// Hits and Depth for many pixels of one probe and direction: the layer's pointers, the
// typeset's n and the side are read once, and the record checks are redone only when
// the type differs from the previous sample's (they depend on nothing else).
class Reader {
 public:
  Reader(const Sp::CollisionLayer& layer, std::uint32_t direction, const MapProbe& probe)
      : m_view(layer.GetCellView()),
        m_pTypeset(static_cast<const std::uint8_t*>(layer.GetTypesetData())),
        m_maxType(m_pTypeset != nullptr ? TypesetFile::GetMaxType(m_pTypeset) : 0),
        m_probe(probe),
        m_side(Direction::Opposite(direction)),
        m_alongX(m_side >= Direction::kUp),
        m_flip((m_side == Direction::kRight || m_side == Direction::kDown) ? kCellMask : 0) {}

  bool Hits(std::uint16_t x, std::uint16_t y) {
    const CellTypeRecord record = CandidateAt(x, y);
    if (record.IsNull()) return false;
    return m_full || DepthIn(x, y) != 0;
  }

  std::uint32_t Depth(std::uint16_t x, std::uint16_t y) {
    if (CandidateAt(x, y).IsNull()) return 0;
    return DepthIn(x, y);
  }

 private:
  CellTypeRecord CandidateAt(std::uint16_t x, std::uint16_t y) {
    if (x >= m_view.widthPixels || y >= m_view.heightPixels) return CellTypeRecord();
    const std::uint32_t type = (x == 0 || y == 0) ? 0 : m_view.TypeAt(x, y);
    if (type != m_lastType) Select(type);
    return m_record;
  }

  void Select(std::uint32_t type) {
    m_lastType = type;
    m_record = CellTypeRecord();
    if (m_pTypeset == nullptr || type > m_maxType) return;
    const CellTypeRecord record(m_pTypeset + TypesetFile::kHeaderSize + std::size_t{type} * CellTypeRecord::kSize);
    if (!PassesSelect(record, m_probe) || !PassesFlags(record, m_probe)) return;
    if (m_probe.checkSide != 0 && !record.IsSolidOn(m_side)) return;
    m_record = record;
    m_full = record.IsFullCell();
    m_pProfile = record.GetProfileRow(m_side);
  }

  // ProfileDepth for the fixed side of the current record.
  std::uint32_t DepthIn(std::uint16_t x, std::uint16_t y) const {
    const std::uint32_t cx = x & kCellMask, cy = y & kCellMask;
    const std::uint32_t a = (m_alongX ? cy : cx) ^ m_flip;
    const std::uint32_t p = m_pProfile[m_alongX ? cx : cy];
    return a < p ? 0 : a - p + 1;
  }

  Sp::CollisionLayer::CellView m_view;
  const std::uint8_t* m_pTypeset;
  std::uint32_t m_maxType;
  const MapProbe& m_probe;
  std::uint32_t m_side;
  bool m_alongX;
  std::uint32_t m_flip;
  std::uint32_t m_lastType = 0x100;  // no type yet
  CellTypeRecord m_record;
  bool m_full = false;
  const std::uint8_t* m_pProfile = nullptr;
};

}  // namespace CellTest
