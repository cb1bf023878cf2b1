// A small file replaced as a whole: the bytes go to a fresh temporary file in the
// same folder, which is synced and renamed over the old one, and the folder is
// synced after, so a crash or a full disk at any point leaves either the old file
// or the new one, and two writers never share a temporary file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Platform {

enum class ReplaceError { kNone, kCannotCreate, kIncomplete };

struct ReplaceResult {
  ReplaceError error = ReplaceError::kNone;
  int code = 0;  // the errno of the step that failed
  // The new file is in place, but the folder could not be synced (an errno): a
  // crash soon after may still bring the old file back. Nothing is printed here,
  // as the settings are written from the first thread.
  int folderSyncError = 0;
};

// Answers 0 or an errno; a seam for tests that interrupt a write at its last step.
using RenameStep = std::function<int(const std::string& from, const std::string& to)>;

int RenamePath(const std::string& from, const std::string& to);

// The new file gets the permission bits `mode`. kCannotCreate when no temporary
// file could be made (the folder is missing or not writable); kIncomplete when a
// later step failed, the temporary file then being removed again.
ReplaceResult ReplaceFile(const std::string& path, const void* bytes, std::size_t size, unsigned mode,
                          const RenameStep& rename = RenamePath);

// A temporary file younger than this may still be another instance's write in
// progress; an older one was left by a write that never finished.
inline constexpr int kStaleTemporarySeconds = 60;

// Removes the temporary files that interrupted replaces of `path` left behind:
// regular files in its folder named as ReplaceFile names them (path + "." + six
// letters or digits) and last changed at least `staleSeconds` ago. Answers how
// many were removed.
int RemoveStaleTemporaries(const std::string& path, int staleSeconds = kStaleTemporarySeconds);

// Whether `name` is one of ReplaceFile's temporary names for the file `base`.
bool IsTemporaryName(const std::string& name, const std::string& base);

}  // namespace Platform
