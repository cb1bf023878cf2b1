/*
 * Carries a save between disk and the replay's in-memory storage. Reading hands a path and a size
 * limit to the shared input reader; writing asks the storage what the game left there and replaces
 * up to two files through one helper that reports failures.
 */
#include "tools/replay/replay_save_files.h"

#include <cstring>

#include "platform/files/file_replace.h"
#include "runtime/save/memory_save_storage.h"
#include "tools/replay/replay_file.h"

namespace ReplayTools {

namespace {

// As the game's own save file.
constexpr unsigned kSaveFileMode = 0600;

bool Replace(const std::string& path, const std::vector<std::uint8_t>& bytes, std::FILE* errors) {
  const Platform::ReplaceResult result = Platform::ReplaceFile(path, bytes.data(), bytes.size(), kSaveFileMode);
  if (result.error == Platform::ReplaceError::kNone) return true;
  std::fprintf(errors, "velora_replay: %s cannot be written: %s\n", path.c_str(), std::strerror(result.code));
  return false;
}

}  // namespace

bool ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  return ReadInputFile(path, kMaxSaveFileBytes, "save file", bytes, error);
}

bool WriteSaveOut(const std::string& path, const MemorySaveStorage& storage, std::FILE* errors) {
  // A storage with no file to give is still a success: the reason goes to errors, path stays
  // untouched and the result is true, so false is left for a failed write.
  if (storage.m_writeCount == 0 || !storage.m_file) {
    std::fprintf(errors, "velora_replay: the game %s, so %s is not written\n",
                 storage.m_writeCount == 0 ? "never saved" : "removed its save file", path.c_str());
    return true;
  }
  if (storage.m_kept) {
    // Never the new file without the kept one: --save-out may name the damaged
    // save itself.
    const std::string keptPath = path + ".damaged";
    if (!Replace(keptPath, *storage.m_kept, errors)) return false;
    std::fprintf(errors, "velora_replay: the save the game could not use is kept as %s\n", keptPath.c_str());
  }
  return Replace(path, *storage.m_file, errors);
}

}  // namespace ReplayTools
