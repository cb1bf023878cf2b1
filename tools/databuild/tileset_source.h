// The readable source of a sample tileset (.tsb): one tile a line,
//   NUMBER KIND R G B        # comment
// numbered 1, 2, 3... in order (matrix 0 is the empty tile and is made by itself);
// KIND is one of sky, ground, grass, brick, stone, wood, water, cloud, leaves, sand,
// metal, hill, or a level look: spikes, hay, fence, roof, window, door, cobble, castle,
// battlement, star, mat, trunk, bush, flower, plank, chimney, banner, lamp, column,
// rope; R G B the base colour. Each tile shows its number, unless a line
//   numbers off
// comes before it ('numbers on' turns them back on).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/tileset_writer.h"

namespace Tools::DataBuild {

bool ParseTilesetSource(std::string_view text, const std::string& fileName, TilesetSource& out,
                        std::vector<std::string>& errors);

}  // namespace Tools::DataBuild
