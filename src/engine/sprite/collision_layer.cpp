#include "engine/sprite/collision_layer.h"

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"

namespace Sp {

void CollisionLayer::Build(const FileRef& layerFile) {
  m_layerFile = layerFile;
  const LayerFile file = LayerFile::FromRef(m_layerFile);
  if (file.GetTypesetName()[0] == 0) {
    DebugPrintfBreak("attempting to build Sp::CollisionLayer from \"%s\" without a defined typeset\n",
                     m_layerFile.GetFileName());
  }
  // More blocks would wrap their cell indices into the types of other blocks.
  Assert(file.GetBlockCount() <= kMaxCollisionBlocks, "Sp::CollisionLayer: \"%s\" has %u blocks, at most 256 allowed",
         m_layerFile.GetFileName(), static_cast<unsigned>(file.GetBlockCount()));
  m_typesetFile = FileManager::MakeRef(file.GetTypesetName());
  m_file = file;
  m_pCellValues = nullptr;
  m_pCellTypes = file.GetCellTypes();
  m_useTypeBytes = 1;
  m_typeShift = 0;
  m_typeMask = 0;
  m_widthPixels = std::uint32_t{file.GetWidthInBlocks()} * LayerFile::kBlockPixels;
  m_heightPixels = std::uint32_t{file.GetHeightInBlocks()} * LayerFile::kBlockPixels;
}

void CollisionLayer::Build(const char* layerFileName) { Build(FileManager::MakeRef(layerFileName)); }

}  // namespace Sp
