// A level source from arbitrary text: whatever the parser accepts makes a scene the
// reader takes; its layers given in place parse and join into the level without
// reading past them, and a refused level always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/scene_file.h"
#include "tools/databuild/level_source.h"
#include "tools/writers/scene_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tools::DataBuild::LevelSource level;
  std::vector<std::string> errors;
  if (!Tools::DataBuild::ParseLevelSource(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.level",
                                          level, errors)) {
    if (errors.empty()) std::abort();
    return 0;
  }
  std::vector<Tools::SceneEntry> entries;
  for (const auto& layer : level.layers) entries.push_back(layer.entry);
  std::vector<std::uint8_t> scene;
  if (!Tools::WriteScene(entries, scene)) std::abort();
  char problem[128];
  if (SceneFile::FindProblem(scene.data(), scene.size(), problem, sizeof problem)) std::abort();
  std::vector<Tools::LayerSource> layers(level.layers.size());
  std::vector<std::vector<Tools::DataBuild::PlacedObject>> placed(level.layers.size());
  bool good = true;
  for (std::size_t i = 0; i < level.layers.size(); ++i) {
    if (level.layers[i].entry.layerName.empty() || !level.layers[i].from.empty()) continue;
    good = Tools::DataBuild::ParseLayerLines(level.layers[i].body, level.layers[i].where, layers[i], placed[i], errors) &&
           good;
  }
  if (good && !Tools::DataBuild::FinishLevel(level, layers, placed, errors) && errors.empty()) std::abort();
  for (const auto& layer : layers) {
    if (layer.blockMap.size() != std::size_t{layer.widthBlocks} * layer.heightBlocks && !layer.blockMap.empty()) std::abort();
  }
  return 0;
}
