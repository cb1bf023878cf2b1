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
//   mark C KIND|TYPE [b1=N] [b2=N] [b3=N] [flipx] [flipy] [on=T]
//                             the legend of an object: character C in the map places a
//                             scene object there (kind names as in level_source.h) and
//                             shows the cell of legend character T (default '.'); it
//                             stands at the cell's bottom centre, pickups and sparkles
//                             float at its centre, a candelabra (50) 16 pixels above
//                             the floor, where the game expects each
//   map                       rows of cell characters, top row first, up to a line "end";
//   ...                       a row ends at its first blank (what follows is a comment)
//   end
//   object TYPE X Y [b1=N] [b2=N] [b3=N] [flags=N]    a scene object record, world pixels
//   zone X1 Y1 X2 Y2                                  a plain zone, world pixels, far corner inside
//   zonex X1 Y1 X2 Y2 P0 P1 P2 P3                     an extended zone with its four parameters
//
// A cell is 16 map pixels (8 world pixels); a block 16x16 cells. A map smaller than
// its size sits at the bottom-left and the rest is '.', so a ground line stays at the
// bottom. Identical blocks are stored once. A layer with a typeset is a collision
// layer: at most 127 x 127 blocks and 256 stored blocks, as the game's map takes.
// 'include FILE' lines bring in shared legends or map rows (source_lines.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/databuild/source_lines.h"
#include "tools/writers/layer_writer.h"

namespace Tools::DataBuild {

// A scene object record with the source line that placed it.
struct PlacedObject {
  std::array<std::uint8_t, 18> record;
  std::string where;  // "file:line"
};

inline constexpr int kMaxCollisionBlocksPerSide = 127;
inline constexpr std::size_t kMaxCollisionBlocks = 256;

// Appends "file:line: message" for every bad line and answers whether there was none.
// Includes are refused here; the objects go to out.objects.
bool ParseLayerSource(std::string_view text, const std::string& fileName, LayerSource& out,
                      std::vector<std::string>& errors);

// The same over lines read with their includes; the objects, 'object' lines first,
// then the map's marks top row first, go to placed instead of out.objects. fileName
// names the layer in messages about the whole layer.
bool ParseLayerLines(const std::vector<SourceLine>& lines, const std::string& fileName, LayerSource& out,
                     std::vector<PlacedObject>& placed, std::vector<std::string>& errors);

}  // namespace Tools::DataBuild
