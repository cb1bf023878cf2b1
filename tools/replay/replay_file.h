// The replay's own inputs (scripts, expectations, saves) read whole through the
// opener that checks the kind first, so a FIFO or a device named by mistake is
// refused at once instead of holding the run up in an open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ReplayTools {

// False with "path: what is wrong" in error: missing (then *missing is set, when
// given), not a regular file, unreadable, or more than maxBytes ("larger than N
// bytes; not a <what>").
bool ReadInputFile(const std::string& path, std::size_t maxBytes, const char* what, std::vector<std::uint8_t>& bytes,
                   std::string& error, bool* missing = nullptr);

}  // namespace ReplayTools
