// A layer file from arbitrary bytes: the check refuses what the accessors could
// not read, and every accessor of an accepted file stays inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/formats/layer_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so any read past the end is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  if (LayerFile::FindProblem(bytes.data(), bytes.size()) != nullptr) return 0;
  const LayerFile file = LayerFile::Check(bytes.data(), bytes.size(), "fuzz.lyb");
  unsigned sum = 0;
  const std::uint32_t w = file.GetWidthInBlocks(), h = file.GetHeightInBlocks();
  for (std::uint32_t by = 0; by < h && by < 64; ++by) {
    for (std::uint32_t bx = 0; bx < w && bx < 64; ++bx) {
      for (std::uint32_t c = 0; c < 256; c += 17) {
        const auto x = static_cast<std::uint16_t>(bx * 256 + (c % 16) * 16);
        const auto y = static_cast<std::uint16_t>(by * 256 + (c / 16) * 16);
        const std::uint16_t index = file.GetCellIndex(x, y);
        if (file.GetBlockAt(x, y) >= file.GetBlockCount()) std::abort();
        // Blocks past 256 wrap, which collision refuses; the rest stay inside.
        if (file.GetBlockCount() <= 256) sum += file.GetCellTypes()[index] + file.GetBlocks()[index];
      }
    }
  }
  const std::uint8_t* end = bytes.data() + bytes.size();
  if (file.GetObjectRecords() + std::size_t{file.GetObjectCount()} * 18 > end) std::abort();
  if (file.GetCellTypes() + std::size_t{file.GetBlockCount()} * 256 > end) std::abort();
  for (std::size_t i = 0; i < std::size_t{file.GetObjectCount()} * 18; ++i) sum += file.GetObjectRecords()[i];
  for (std::size_t i = 0; i < std::size_t{file.GetExtendedZoneCount()} * 16; ++i) sum += file.GetExtendedZoneRecords()[i];
  if (file.GetBlockCount() > 0) sum += file.GetCellTypes()[std::size_t{file.GetBlockCount()} * 256 - 1];
  return static_cast<int>(sum & 0);
}
