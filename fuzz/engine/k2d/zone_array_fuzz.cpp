// Zone records from arbitrary layer bytes: an accepted file loads both record
// sets inside its bytes, and every loaded or added zone reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/formats/layer_file.h"
#include "engine/k2d/zone_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so any read past the end is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  if (LayerFile::FindProblem(bytes.data(), bytes.size()) != nullptr) return 0;
  Fixed sum = 0;
  for (const bool extended : {false, true}) {
    ZoneArray zones;
    zones.LoadFromBytes(bytes.data(), bytes.size(), "fuzz.lyb", extended, 2);
    const LayerFile file = LayerFile::Check(bytes.data(), bytes.size(), "fuzz.lyb");
    if (zones.GetCount() != (extended ? file.GetExtendedZoneCount() : file.GetPlainZoneCount())) std::abort();
    if (zones.Add(ZoneRecord{}) != zones.GetCount() - 1) std::abort();
    if (zones.Add(ZoneRecord{}) != zones.GetCount() - 1) std::abort();
    if (zones.Add(ZoneRecord{}) != ZoneArray::kFull) std::abort();
    for (std::uint32_t i = 0; i < zones.GetCount(); ++i) {
      const ZoneRecord& record = zones.GetZone(i);
      sum += record.rect.x1 + record.rect.y2 + record.p3;
    }
  }
  return static_cast<int>(sum & 0);
}
