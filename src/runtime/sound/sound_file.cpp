#include "runtime/sound/sound_file.h"

#include "runtime/base/lookup2.h"

namespace Sound {

std::uint32_t FileNameHash(const char* name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return HashString(lower.c_str());
}

MemorySoundFile::MemorySoundFile(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : m_name(std::move(name)), m_bytes(std::move(bytes)), m_hash(FileNameHash(m_name.c_str())) {}

SoundFileRef MemorySoundFile::Make(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  return std::make_shared<MemorySoundFile>(std::move(name), std::move(bytes));
}

}  // namespace Sound
