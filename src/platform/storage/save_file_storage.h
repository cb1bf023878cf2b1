// The save file on disk. Writes go to a temporary file in the same folder that
// is synced and then renamed over the old one, and the folder is synced after,
// so a crash or a full disk at any point leaves either the old file or the new one.
// A file the game could not use is kept beside it as savedata.dat.damaged.
#pragma once

#include <string>

#include "platform/files/regular_file.h"
#include "runtime/save/save_storage.h"

namespace Platform {

class SaveFileStorage : public SaveStorage {
 public:
  static constexpr const char* kFolderName = "VeloraQ4";
  static constexpr const char* kFileName = "savedata.dat";
  static constexpr const char* kKeptSuffix = ".damaged";

  // UserDataFolder() + "/VeloraQ4".
  static std::string DefaultFolder();

  explicit SaveFileStorage(std::string folder = DefaultFolder());

  bool Exists() override;
  ReadResult ReadAll(std::uint8_t* out, std::size_t capacity) override;
  WriteResult WriteAll(const std::uint8_t* bytes, std::size_t size) override;
  KeepResult KeepCopy() override;
  void Remove() override;
  void RemoveStaleTemporaries() override;
  std::string Describe() const override { return m_path; }

  const std::string& Folder() const { return m_folder; }
  const std::string& Path() const { return m_path; }
  std::string KeptPath() const { return m_path + kKeptSuffix; }

 protected:
  // Seams for tests: a write interrupted at its last step (answers 0 or an
  // errno), a read that fails as a disk or a permission would even for root.
  virtual int RenameFile(const std::string& from, const std::string& to);
  virtual PrefixRead ReadPrefix(const std::string& path, void* out, std::size_t capacity);

 private:
  std::string m_folder;
  std::string m_path;
};

}  // namespace Platform
