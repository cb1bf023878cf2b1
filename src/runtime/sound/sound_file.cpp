/*
 * Backs a sound with bytes held in memory, known by the file manager's name hash.
 */
#include "runtime/sound/sound_file.h"

#include <utility>

#include "runtime/files/file_manager.h"

namespace Sound {

std::uint32_t FileNameHash(const char* name) { return FileManager::HashFileName(name); }

// The hash reads m_name because name has been moved from, so m_name must stay declared before
// m_hash.
MemorySoundFile::MemorySoundFile(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : m_name(std::move(name)), m_bytes(std::move(bytes)), m_hash(FileNameHash(m_name.c_str())) {}

SoundFileRef MemorySoundFile::Make(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  return std::make_shared<MemorySoundFile>(std::move(name), std::move(bytes));
}

}  // namespace Sound
