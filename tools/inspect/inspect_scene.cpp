/*
 * Prints a scene's layer entries after FindProblem has accepted the bytes; a refusal becomes the
 * Result's error text instead.
 */
#include <cstdio>

#include "tools/inspect/inspect.h"

#include "engine/formats/scene_file.h"

namespace Tools::Inspect {

Result InspectScene(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  char line[256];
  char problem[128];
  if (SceneFile::FindProblem(bytes.data(), bytes.size(), problem, sizeof problem)) {
    std::snprintf(line, sizeof line, "SceneFile \"%s\": %s", name.c_str(), problem);
    return Result{false, {}, line};
  }
  const SceneFile scene = SceneFile::Check(bytes.data(), bytes.size(), name.c_str());
  std::string out;
  int used = 0;
  // A first pass counts the used entries because the heading with their number comes before the
  // entries themselves.
  for (int i = 0; i < SceneFile::kEntryCount; ++i) used += scene.IsEntryEmpty(i) ? 0 : 1;
  std::snprintf(line, sizeof line, "%s: scene, %d of 10 layer entries used, %zu bytes\n", name.c_str(), used,
                bytes.size());
  out += line;
  for (int i = 0; i < SceneFile::kEntryCount; ++i) {
    if (scene.IsEntryEmpty(i)) {
      std::snprintf(line, sizeof line, "entry %d: empty\n", i);
    } else {
      // Parallax is stored in units of 1/4096, so 4096 prints as 1.0000 and 2048 as 0.5000.
      std::snprintf(line, sizeof line, "entry %d: \"%s\" parallax %.4f, %.4f\n", i, scene.GetLayerName(i),
                    scene.GetParallaxX(i) / 4096.0, scene.GetParallaxY(i) / 4096.0);
    }
    out += line;
  }
  return Result{true, out, {}};
}

}  // namespace Tools::Inspect
