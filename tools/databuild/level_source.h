// The readable source of a level: a scene (.scn) and the layer files it names. One
// statement a line ('#' starts a comment):
//
//   include FILE                              the lines of FILE here: shared legends, map
//                                             rows (source_lines.h); FILE relative to the
//                                             manifest's folder
//   layer NAME.lyb [parallax=X,Y] [from=FILE] the next scene entry: with from=, built from
//                                             the layer source FILE (layer_source.h); without,
//   ...                                       from the layer statements that follow (tileset,
//   endlayer                                  typeset, align, size, tile, mark, map ... end);
//                                             parallax in camera widths (default 1,1)
//   empty                                     an unused scene entry
//   backdrop                                  a scene of backgrounds only, which a world adds
//                                             after a level's scene: no playfield, objects,
//                                             zones or start
//   object KIND|TYPE X Y [b1=N] [b2=N] [b3=N] [flipx] [flipy] [flags=N]
//                                             a scene object; X and Y in world pixels, or in
//                                             cells of 8 pixels written "12c"
//   bounds X1 Y1 X2 Y2                        zone 0, the level's bounds (default: the whole
//                                             playfield, or the first zone of the old form)
//   zone X1 Y1 X2 Y2                          a further plain zone
//   roomexit X1 Y1 X2 Y2 DOOR                 a room's return zone: extended zone 0, leaving
//                                             to the main scene's door DOOR
//   trigger X1 Y1 X2 Y2 SCENE                 a zone that starts cut-scene SCENE once
//   zonex X1 Y1 X2 Y2 P0 P1 P2 P3             an extended zone as it is stored
//
// Zones go to the last playfield layer ('_pf'), corners in world pixels or cells, the
// far corner inside. Objects go to the first layer, which must be the playfield: its
// own objects and marks first, then those of the level.
//
// A level is refused, naming its file and line, when a map letter has no legend, an
// object lies outside zone 0, a map passes the collision map's limits, there is no
// start, there are more than 10 gold or 50 silver coins, a door (types 50, 51) has no
// room number (b1), or a layer is aligned off the playfield in one axis only. At most
// ten entries; a level needs a playfield layer.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/databuild/layer_source.h"
#include "tools/databuild/object_kinds.h"
#include "tools/databuild/source_lines.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/scene_writer.h"

namespace Tools::DataBuild {

struct LevelLayer {
  Tools::SceneEntry entry;        // an empty name: an unused entry
  std::filesystem::path from;     // relative to the manifest's folder; empty for a layer given in place
  std::vector<SourceLine> body;   // the statements of a layer given in place
  int line = 0;
  std::string where;              // "file:line" of its 'layer' statement
};

struct LevelSource {
  std::vector<LevelLayer> layers;
  std::vector<std::array<std::uint8_t, 18>> objects;
  std::vector<std::string> objectWhere;  // "file:line" of each object
  std::optional<std::array<std::uint16_t, 4>> bounds;
  std::string boundsWhere;
  std::vector<std::array<std::uint16_t, 4>> plainZones;
  std::vector<std::array<std::uint16_t, 8>> roomExits;
  std::vector<std::array<std::uint16_t, 8>> extendedZones;
  std::string fileName;
  bool backdrop = false;
};

// Appends "file:line: message" for every bad line and answers whether there was none.
// Includes are refused here.
bool ParseLevelSource(std::string_view text, const std::string& fileName, LevelSource& out,
                      std::vector<std::string>& errors);

// The same over lines read with their includes.
bool ParseLevelLines(const std::vector<SourceLine>& lines, const std::string& fileName, LevelSource& out,
                     std::vector<std::string>& errors);

// Adds the level's objects to its first layer and its zones to its last playfield;
// layers[i] is the parsed map of out.layers[i] (unused entries: ignored).
void JoinLevel(const LevelSource& level, std::vector<Tools::LayerSource>& layers);

// Joins as JoinLevel, with the objects each layer placed itself (placed[i] of
// layers[i]), and checks the level as a whole: appends "file:line: message" for each
// fault and answers whether there was none.
bool FinishLevel(const LevelSource& level, std::vector<Tools::LayerSource>& layers,
                 const std::vector<std::vector<PlacedObject>>& placed, std::vector<std::string>& errors);

}  // namespace Tools::DataBuild
