// A sound file held by the file manager: what the game's handles play.
#pragma once

#include "runtime/files/file_ref.h"
#include "runtime/sound/sound_file.h"

namespace Sound {

class FileRefSound final : public SoundFile {
 public:
  explicit FileRefSound(FileRef file);
  // Fatal while the file still loads (the file reference's own check).
  const std::uint8_t* Data() const override;
  std::size_t Size() const override;
  const char* Name() const override { return m_file.GetFileName(); }
  std::uint32_t NameHash() const override { return m_file.GetHash(); }
  const void* Identity() const override { return m_file.RawData(); }

 private:
  FileRef m_file;
};

// Null for a null reference, which makes an empty handle.
SoundFileRef MakeSoundFile(const FileRef& file);

}  // namespace Sound
