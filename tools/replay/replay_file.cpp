/*
 * Maps each fault of the platform's whole-file read to one message that begins with the path.
 */
#include "tools/replay/replay_file.h"

#include "platform/files/regular_file.h"

namespace ReplayTools {

bool ReadInputFile(const std::string& path, std::size_t maxBytes, const char* what, std::vector<std::uint8_t>& bytes,
                   std::string& error, bool* missing) {
  // Clearing first means a failed call leaves no bytes or missing flag from an earlier one.
  bytes.clear();
  if (missing != nullptr) *missing = false;
  Platform::WholeFileRead read = Platform::ReadWholeFile(path, maxBytes);
  switch (read.fault) {
    case Platform::FileFault::kNone: bytes = std::move(read.bytes); return true;
    case Platform::FileFault::kMissing:
      if (missing != nullptr) *missing = true;
      error = path + ": cannot be opened: " + read.reason;
      return false;
    case Platform::FileFault::kTooLarge:
      error = path + ": larger than " + std::to_string(maxBytes) + " bytes; not a " + what;
      return false;
    // Both fall out to the general message below, which carries the platform's reason.
    case Platform::FileFault::kNotRegular:
    case Platform::FileFault::kError: break;
  }
  error = path + ": cannot be read: " + read.reason;
  return false;
}

}  // namespace ReplayTools
