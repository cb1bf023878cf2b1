// A layer source from arbitrary text: whatever the parser accepts writes a layer file
// the game's reader takes, and a refused source always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/layer_file.h"
#include "tools/databuild/layer_source.h"
#include "tools/writers/layer_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tools::LayerSource layer;
  std::vector<std::string> errors;
  if (!Tools::DataBuild::ParseLayerSource(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt",
                                          layer, errors)) {
    if (errors.empty()) std::abort();
    return 0;
  }
  // Large maps are legal but slow to write; the reader's checks do not depend on size.
  if (std::size_t{layer.widthBlocks} * layer.heightBlocks > 4096) return 0;
  const std::vector<std::uint8_t> bytes = Tools::WriteLayerFile(layer);
  if (LayerFile::FindProblem(bytes.data(), bytes.size()) != nullptr) std::abort();
  return 0;
}
