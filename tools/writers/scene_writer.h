// Writes scene files (.scn): up to ten layer names with their parallax.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

struct SceneEntry {
  std::string layerName;           // empty: an unused entry ('<')
  std::int32_t parallaxX = 4096;   // 20.12
  std::int32_t parallaxY = 4096;
};

// Entries past those given are unused. False (nothing written) with more than ten
// entries or a name of 32 characters or more; *problem then says which.
bool WriteScene(const std::vector<SceneEntry>& entries, std::vector<std::uint8_t>& out, std::string* problem = nullptr);

}  // namespace Tools
