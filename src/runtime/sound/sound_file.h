// What a sound plays: the bytes of one loaded sound file. The file manager's
// references stand behind it in the game; tests use sounds held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sound {

class SoundFile {
 public:
  virtual ~SoundFile() = default;
  // The file's bytes; reading them while the file still loads is fatal.
  virtual const std::uint8_t* Data() const = 0;
  virtual std::size_t Size() const = 0;
  virtual const char* Name() const = 0;
  // The lookup2 hash of the lower-cased name, as data files are known by.
  virtual std::uint32_t NameHash() const = 0;
  // Two references to the same loaded file answer the same; a node belongs to a
  // handle only while both hold the same file.
  virtual const void* Identity() const { return this; }
};

// Shared like a file reference: the last holder lets the bytes go.
using SoundFileRef = std::shared_ptr<const SoundFile>;

class MemorySoundFile final : public SoundFile {
 public:
  static SoundFileRef Make(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes);

  MemorySoundFile(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
  const std::uint8_t* Data() const override { return m_bytes->data(); }
  std::size_t Size() const override { return m_bytes->size(); }
  const char* Name() const override { return m_name.c_str(); }
  std::uint32_t NameHash() const override { return m_hash; }

 private:
  std::string m_name;
  std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
  std::uint32_t m_hash;
};

// The hash a data file is known by, the file manager's own.
std::uint32_t FileNameHash(const char* name);

}  // namespace Sound
