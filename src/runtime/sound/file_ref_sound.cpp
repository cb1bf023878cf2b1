/*
 * Presents a file manager's file as a sound file by forwarding to the held reference.
 */
#include "runtime/sound/file_ref_sound.h"

#include "runtime/files/file_manager.h"

namespace Sound {

FileRefSound::FileRefSound(FileRef file) : m_file(std::move(file)) {}

const std::uint8_t* FileRefSound::Data() const { return static_cast<const std::uint8_t*>(m_file.GetData()); }

// Asks the file manager by name on each call; nothing is cached.
std::size_t FileRefSound::Size() const { return FileManager::GetFileSize(m_file.GetFileName()); }

SoundFileRef MakeSoundFile(const FileRef& file) {
  if (file.IsNull()) return nullptr;
  return std::make_shared<FileRefSound>(file);
}

}  // namespace Sound
