// A replay's save in and out: --save's bytes become the headless storage's file,
// --save-out writes what the game left there, so playthroughs chain through saves
// as a player's would.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class MemorySaveStorage;

namespace ReplayTools {

// A save file is 480 bytes; one much larger is a typo, not a save. Any shorter
// length goes to the game as it is (it takes its damaged path).
inline constexpr std::size_t kMaxSaveFileBytes = 4096;

// False with "path: what is wrong" in error.
bool ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes the storage's file to path as a whole (an interrupted write leaves the
// old file), and the copy the game kept of a save it could not use to
// path + ".damaged" first (without it the new file is not written), each named
// on errors. When the game never wrote its file, nothing is written and errors
// says so. False when a file cannot be written.
bool WriteSaveOut(const std::string& path, const MemorySaveStorage& storage, std::FILE* errors);

}  // namespace ReplayTools
