// File helpers for the data builder and for tests that put fixtures in a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Tools {

enum class WriteResult { Unchanged, Written, Failed };

// Writes bytes to path unless the file already holds exactly them, so an
// unchanged rebuild leaves every file and its time alone. Parent folders are
// made as needed; the file is replaced through a temporary beside it.
WriteResult WriteFileIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes = std::uintmax_t{1} << 30);

}  // namespace Tools
