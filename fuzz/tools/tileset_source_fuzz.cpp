// A tileset source from arbitrary text: whatever the parser accepts writes a tileset
// the game's reader takes, and a refused source always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/tileset_file.h"
#include "tools/databuild/tileset_source.h"
#include "tools/writers/tileset_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tools::TilesetSource tiles;
  std::vector<std::string> errors;
  if (!Tools::DataBuild::ParseTilesetSource(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt",
                                            tiles, errors)) {
    if (errors.empty()) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> bytes = Tools::WriteTileset(tiles);
  if (TilesetFile::FindProblem(bytes.data(), bytes.size()) != nullptr) std::abort();
  return 0;
}
