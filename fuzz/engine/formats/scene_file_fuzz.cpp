// A scene from arbitrary bytes: every name of an accepted file ends inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/formats/scene_file.h"

// Reads the parallax values of all entries, and the names of non-empty ones, from files that
// FindProblem accepts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  char problem[128];
  if (SceneFile::FindProblem(bytes.data(), bytes.size(), problem, sizeof problem)) return 0;
  const SceneFile scene = SceneFile::Check(bytes.data(), bytes.size(), "fuzz.scn");
  std::int64_t sum = 0;
  for (int i = 0; i < SceneFile::kEntryCount; ++i) {
    sum += scene.GetParallaxX(i) + scene.GetParallaxY(i);
    if (scene.IsEntryEmpty(i)) continue;
    const char* name = scene.GetLayerName(i);
    // Each name's terminator must lie before the next 32-byte boundary: offset 31 at most for
    // entry 0, 63 for entry 1.
    if (name + std::strlen(name) >= reinterpret_cast<const char*>(bytes.data()) + 32 * (i + 1)) std::abort();
  }
  return static_cast<int>(sum & 0);
}
