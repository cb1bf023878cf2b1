/*
 * Answers a layer's size by asking the derived class for its file and reading the header on each
 * call.
 */
#include "engine/k2d/layer.h"

#include "engine/formats/layer_file.h"

namespace K2d {

Layer::~Layer() = default;

std::uint16_t Layer::GetHeightInBlocks() const {
  FileRef file;
  GetLayerFileRef(file);
  return LayerFile::FromRef(file).GetHeightInBlocks();
}

std::uint16_t Layer::GetWidthInBlocks() const {
  FileRef file;
  GetLayerFileRef(file);
  return LayerFile::FromRef(file).GetWidthInBlocks();
}

}  // namespace K2d
