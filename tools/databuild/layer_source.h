// The readable source of a layer file (.lyb), one statement a line:
//
//   # a comment (outside the map)
//   tileset NAME.tsb          the tileset the cells name (required)
//   typeset NAME.tyb          the cell types' table; leave it out for a layer without collision
//   align X Y                 the alignment values the scene loader lines layers up by (default 0 0)
//   size W H                  the size in 256x256-pixel blocks (default: the map's, rounded up)
//   tile C MATRIX [TYPE]      the legend: character C is a cell of tileset matrix MATRIX and
//                             collision type TYPE (default 0); '.' is predefined as 0 0;
//                             C is any printable character but '#' and blank
//   map                       rows of cell characters, top row first, up to a line "end";
//   ...                       a row ends at its first blank (what follows is a comment)
//   end
//   object TYPE X Y [b1=N] [b2=N] [b3=N] [flags=N]    a scene object record, world pixels
//   zone X1 Y1 X2 Y2                                  a plain zone, world pixels, far corner inside
//   zonex X1 Y1 X2 Y2 P0 P1 P2 P3                     an extended zone with its four parameters
//
// A cell is 16 map pixels (8 world pixels); a block 16x16 cells. A map smaller than
// its size sits at the bottom-left and the rest is '.', so a ground line stays at the
// bottom. Identical blocks are stored once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/layer_writer.h"

namespace Tools::DataBuild {

// Appends "file:line: message" for every bad line and answers whether there was none.
bool ParseLayerSource(std::string_view text, const std::string& fileName, LayerSource& out,
                      std::vector<std::string>& errors);

}  // namespace Tools::DataBuild
