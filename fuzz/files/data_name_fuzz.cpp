// Data names come from data files: whatever the bytes, an accepted name must
// resolve to a path inside the data folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/files/data_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);  // a C string ends at its first 0
  if (FileManager::CheckDataName(name.c_str()) != FileManager::DataNameError::None) return 0;
  const std::string folder = "/data";
  const std::string path = FileManager::JoinDataPath(folder, name.c_str());
  if (path.compare(0, folder.size() + 1, folder + "/") != 0) __builtin_trap();
  if (path.size() != folder.size() + 1 + std::string(name.c_str()).size()) __builtin_trap();
  std::size_t start = folder.size() + 1;
  for (;;) {
    const std::size_t end = path.find('/', start);
    const std::string component = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (component == "..") __builtin_trap();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (path.find('\\') != std::string::npos) __builtin_trap();
  return 0;
}
