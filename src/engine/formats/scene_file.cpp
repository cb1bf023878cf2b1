/*
 * Checks a scene's length and layer names, then wraps the bytes for reading in place. Parallax
 * values are not tested, since any 32-bit number is accepted. Check stops on the first problem,
 * and Index guards the entry number for the accessors.
 */
#include "engine/formats/scene_file.h"

#include <cstdio>
#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/files/file_record.h"
#include "runtime/files/file_ref.h"

bool SceneFile::FindProblem(const void* data, std::size_t size, char* out, std::size_t outSize) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (p == nullptr || size < kSize) {
    std::snprintf(out, outSize, "file of %zu bytes, shorter than the 420 of a scene", p == nullptr ? 0 : size);
    return true;
  }
  for (int entry = 0; entry < kEntryCount; ++entry) {
    const std::uint8_t* name = p + entry * kNameSize;
    // The mark in the first byte makes the entry unused, so its other 31 bytes may hold anything.
    if (name[0] == kEmptyMark) continue;
    if (std::memchr(name, 0, kNameSize) == nullptr) {
      std::snprintf(out, outSize, "layer entry %d (offset %zu): name not terminated in its 32 bytes", entry,
                    entry * kNameSize);
      return true;
    }
  }
  return false;
}

SceneFile SceneFile::Check(const void* data, std::size_t size, const char* name) {
  char problem[128] = "";
  Assert(!FindProblem(data, size, problem, sizeof problem), "SceneFile \"%s\": %s\n",
         name != nullptr ? name : "<null>", problem);
  return SceneFile(static_cast<const std::uint8_t*>(data));
}

SceneFile SceneFile::FromRef(const FileRef& file) {
  const void* data = file.GetData();
  // Null data is given size 0 without looking up its record, and FindProblem then reports it as
  // too short.
  return Check(data, data != nullptr ? FileManager::FileRecord::FromData(data)->fileSize : 0, file.GetFileName());
}

std::size_t SceneFile::Index(int entry) {
  Assert(entry >= 0 && entry < kEntryCount, "SceneFile: entry %d of 10", entry);
  return static_cast<std::size_t>(entry);
}
