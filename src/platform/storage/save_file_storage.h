// The save file on disk. Writes go to a temporary file in the same folder that
// is synced and then renamed over the old one, and the folder is synced after,
// so a crash or a full disk at any point leaves either the old file or the new one.
#pragma once

#include <string>

#include "runtime/save/save_storage.h"

namespace Platform {

class SaveFileStorage : public SaveStorage {
 public:
  static constexpr const char* kFolderName = "VeloraQ4";
  static constexpr const char* kFileName = "savedata.dat";

  // UserDataFolder() + "/VeloraQ4".
  static std::string DefaultFolder();

  explicit SaveFileStorage(std::string folder = DefaultFolder());

  bool Exists() override;
  ReadResult ReadAll(std::uint8_t* out, std::size_t capacity) override;
  WriteResult WriteAll(const std::uint8_t* bytes, std::size_t size) override;
  void Remove() override;
  std::string Describe() const override { return m_path; }

  const std::string& Folder() const { return m_folder; }
  const std::string& Path() const { return m_path; }

 protected:
  // Seam for tests that interrupt a write at its last step; answers 0 or an errno.
  virtual int RenameFile(const std::string& from, const std::string& to);

 private:
  std::string m_folder;
  std::string m_path;
};

}  // namespace Platform
