/*
 * Binds a layer file to the typeset it names, so that cell types can be looked up by map pixel.
 * Each Build path checks the layer first, then Set validates the typeset and stores pointers into
 * both. Nothing is copied, so the bytes must outlive the object: file references see to that in
 * Build, the caller in BuildFromBytes.
 */
#include "engine/sprite/collision_layer.h"

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_record.h"

namespace Sp {

namespace {

// Block 255 ends at cell 255 * 256 + 255 = 65535, the last one a 16-bit index can reach.
LayerFile CheckForCollision(const void* data, std::size_t size, const char* name) {
  const LayerFile file = LayerFile::Check(data, size, name);
  if (file.GetTypesetName()[0] == 0) {
    DebugPrintfBreak("attempting to build Sp::CollisionLayer from \"%s\" without a defined typeset\n", name);
  }
  // More blocks would wrap their cell indices into the types of other blocks.
  Assert(file.GetBlockCount() <= CollisionLayer::kMaxCollisionBlocks,
         "Sp::CollisionLayer: \"%s\" has %u blocks, at most 256 allowed", name,
         static_cast<unsigned>(file.GetBlockCount()));
  return file;
}

}  // namespace

void CollisionLayer::Build(const FileRef& layerFile) {
  // Held before the data is read, since the pointers kept later lead into this file.
  m_layerFile = layerFile;
  const void* data = m_layerFile.GetData();
  const LayerFile file = CheckForCollision(data, FileManager::FileRecord::FromData(data)->fileSize,
                                           m_layerFile.GetFileName());
  // The name comes out of the layer's own data, so the layer has to be checked before this.
  m_typesetFile = FileManager::MakeRef(file.GetTypesetName());
  Set(file, m_layerFile.GetFileName(), m_typesetFile.GetData(),
      FileManager::FileRecord::FromData(m_typesetFile.GetData())->fileSize);
}

void CollisionLayer::Build(const char* layerFileName) { Build(FileManager::MakeRef(layerFileName)); }

void CollisionLayer::BuildFromBytes(const void* layerData, std::size_t layerSize, const char* layerName,
                                    const void* typesetData, std::size_t typesetSize) {
  m_layerFile = FileRef();
  m_typesetFile = FileRef();
  Set(CheckForCollision(layerData, layerSize, layerName), layerName, typesetData, typesetSize);
}

void CollisionLayer::Set(const LayerFile& file, const char* name, const void* typesetData, std::size_t typesetSize) {
  // Every probe reads records by type from here on, so the whole table must be inside the file.
  TypesetFile::Validate(typesetData, typesetSize, file.GetTypesetName());
  m_file = file;
  // Only the pointer is kept, so the name must live as long as the layer.
  m_pLayerName = name;
  m_pTypesetData = typesetData;
  m_typesetSize = typesetSize;
  m_pCellValues = nullptr;
  m_pCellTypes = file.GetCellTypes();
  // With this set, GetCellType reads the type byte directly and leaves values, mask and shift
  // alone.
  m_useTypeBytes = 1;
  m_typeShift = 0;
  m_typeMask = 0;
  m_widthPixels = std::uint32_t{file.GetWidthInBlocks()} * LayerFile::kBlockPixels;
  m_heightPixels = std::uint32_t{file.GetHeightInBlocks()} * LayerFile::kBlockPixels;
}

}  // namespace Sp
