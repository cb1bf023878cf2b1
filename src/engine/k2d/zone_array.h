// The zone rectangles of one layer file, copied out of it, with room for more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/k2d/rect.h"

class LayerFile;

struct ZoneRecord {
  K2d::Rect rect;
  std::uint16_t p0 = 0;  // the parameters of an extended record; 0 for a plain one
  std::uint16_t p1 = 0;
  std::uint16_t p2 = 0;
  std::uint16_t p3 = 0;
};

class ZoneArray {
 public:
  static constexpr std::uint32_t kFull = 0xFFFFFFFF;

  ZoneArray() = default;
  ZoneArray(const ZoneArray&) = delete;
  ZoneArray& operator=(const ZoneArray&) = delete;

  // The plain or the extended records of the layer file, then extra empty slots.
  // A bad file is fatal naming it.
  void Load(const char* layerFileName, bool extended, std::uint32_t extra);
  // The same over bytes the caller holds; name is for the messages.
  void LoadFromBytes(const void* data, std::size_t size, const char* name, bool extended, std::uint32_t extra);

  // A record loaded or added; any other index is fatal naming the file.
  const ZoneRecord& GetZone(std::uint32_t index) const;
  // The index of the slot the record went to, or kFull (slot 0 is a real index).
  std::uint32_t Add(const ZoneRecord& record);

  std::uint32_t GetCount() const { return m_count; }
  std::uint32_t GetCapacity() const { return m_capacity; }

 private:
  void Fill(const LayerFile& layer, const char* name, bool extended, std::uint32_t extra);

  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
  std::unique_ptr<ZoneRecord[]> m_pRecords;
  std::string m_fileName = "<not loaded>";
};
