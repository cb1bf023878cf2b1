// The readable source of a level: a scene (.scn) and the layer files it names,
// joined from the layers' text maps (layer_source.h). One statement a line:
//
//   # a comment
//   layer NAME.lyb from=FILE [parallax=X,Y]   the next scene entry, built from its text map;
//                                             FILE relative to the manifest's folder, parallax
//                                             in camera widths (1 moves with the camera, default 1,1)
//   empty                                     an unused scene entry
//   object KIND|TYPE X Y [b1=N] [b2=N] [b3=N] [flipx] [flipy] [flags=N]
//                                             a scene object in world pixels, after those of the
//                                             first layer's own map
//   zone X1 Y1 X2 Y2                          a plain zone of the last playfield layer ('_pf')
//   zonex X1 Y1 X2 Y2 P0 P1 P2 P3             an extended zone of it
//
// At most ten entries; a level needs a playfield layer.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/layer_writer.h"
#include "tools/writers/scene_writer.h"

namespace Tools::DataBuild {

struct LevelLayer {
  Tools::SceneEntry entry;      // an empty name: an unused entry
  std::filesystem::path from;   // relative to the manifest's folder
  int line = 0;
};

struct LevelSource {
  std::vector<LevelLayer> layers;
  std::vector<std::array<std::uint8_t, 18>> objects;
  std::vector<std::array<std::uint16_t, 4>> plainZones;
  std::vector<std::array<std::uint16_t, 8>> extendedZones;
};

// The object type of a kind name ("coin_gold" is 57), or nothing.
std::optional<std::uint8_t> ObjectTypeOfKind(std::string_view kind);

// Appends "file:line: message" for every bad line and answers whether there was none.
bool ParseLevelSource(std::string_view text, const std::string& fileName, LevelSource& out,
                      std::vector<std::string>& errors);

// Adds the level's objects to its first layer and its zones to its last playfield;
// layers[i] is the parsed map of out.layers[i] (unused entries: ignored).
void JoinLevel(const LevelSource& level, std::vector<Tools::LayerSource>& layers);

}  // namespace Tools::DataBuild
