/*
 * Fills one allocation with fixed-size zone records decoded from a layer's bytes, then lets
 * callers append into the spare slots. Both load calls drop the old records first and meet in
 * Fill, which sizes the array, decodes each record and sets the count. The array never grows after
 * that, so a reference from GetZone stays good until the next load.
 */
#include "engine/k2d/zone_array.h"

#include <limits>

#include "engine/formats/layer_file.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_ref.h"

namespace {

// Low byte first, whatever the alignment: bytes 0x34, 0x12 give 0x1234.
std::uint16_t Word(const std::uint8_t* p, std::size_t at) { return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)); }

// The far pixel of a record lies inside its zone, so the rect ends one pixel on.
K2d::Rect RectOfRecord(const std::uint8_t* p) {
  // Stored corners 0 and 15 give a rect from 0 to 16.
  return K2d::Rect(IntToFx(Word(p, 0)), IntToFx(Word(p, 2)), IntToFx(Word(p, 4) + 1), IntToFx(Word(p, 6) + 1));
}

}  // namespace

void ZoneArray::Load(const char* layerFileName, bool extended, std::uint32_t extra) {
  m_pRecords.reset();
  m_count = m_capacity = 0;
  // The reference stays until the records are copied, then goes.
  const FileRef file(layerFileName, false);
  Fill(LayerFile::FromRef(file), file.GetFileName(), extended, extra);
}

void ZoneArray::LoadFromBytes(const void* data, std::size_t size, const char* name, bool extended,
                              std::uint32_t extra) {
  m_pRecords.reset();
  m_count = m_capacity = 0;
  Fill(LayerFile::Check(data, size, name), name, extended, extra);
}

void ZoneArray::Fill(const LayerFile& layer, const char* name, bool extended, std::uint32_t extra) {
  m_fileName = name != nullptr ? name : "<null>";
  const std::uint32_t count = extended ? layer.GetExtendedZoneCount() : layer.GetPlainZoneCount();
  // Tested before adding because the sum would wrap: count 10 with extra 0xFFFFFFFF would give 9
  // slots for 10 records.
  Assert(extra <= std::numeric_limits<std::uint32_t>::max() - count, "ZoneArray \"%s\": %u extra zones",
         m_fileName.c_str(), extra);
  m_capacity = count + extra;
  m_pRecords = std::make_unique<ZoneRecord[]>(m_capacity);
  const std::uint8_t* records = extended ? layer.GetExtendedZoneRecords() : layer.GetPlainZoneRecords();
  const std::size_t stride = extended ? LayerFile::kExtendedZoneSize : LayerFile::kPlainZoneSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* p = records + i * stride;
    ZoneRecord& record = m_pRecords[i];
    record.rect = RectOfRecord(p);
    if (extended) {
      record.p0 = Word(p, 8);
      record.p1 = Word(p, 10);
      record.p2 = Word(p, 12);
      record.p3 = Word(p, 14);
    }
  }
  // Add writes at m_count, so the first added record lands right after the loaded ones.
  m_count = count;
}

const ZoneRecord& ZoneArray::GetZone(std::uint32_t index) const {
  Assert(index < m_count, "ZoneArray \"%s\": zone %u of %u", m_fileName.c_str(), index, m_count);
  return m_pRecords[index];
}

std::uint32_t ZoneArray::Add(const ZoneRecord& record) {
  // Before a load both numbers are 0, so this also answers kFull then.
  if (m_count >= m_capacity) return kFull;
  m_pRecords[m_count] = record;
  return m_count++;
}
