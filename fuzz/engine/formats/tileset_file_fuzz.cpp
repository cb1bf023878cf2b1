// A tileset from arbitrary bytes: every quadrant block of an accepted file but
// matrix 0's lies inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/formats/tileset_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (TilesetFile::FindProblem(bytes.data(), bytes.size()) != nullptr) return 0;
  const TilesetFile file = TilesetFile::Check(bytes.data(), bytes.size(), "fuzz.tsb");
  unsigned sum = 0;
  for (std::uint32_t m = 1; m < file.GetMatrixCount(); ++m) {
    for (int q = 0; q < 4; ++q) {
      const std::uint8_t* block = file.GetQuadrantPixels(m, q);
      if (block + TilesetFile::kBlockBytes > bytes.data() + bytes.size()) std::abort();
      sum += block[0] + block[TilesetFile::kBlockBytes - 1];
    }
  }
  return static_cast<int>(sum & 0);
}
