/*
 * Confirms that a typeset's records fit its size before GetMaxType and GetRecord read them
 * unchecked. Check reports the fault through its result and *problem, and the two Validate
 * overloads make it fatal.
 */
#include "engine/formats/typeset_file.h"

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref.h"

namespace TypesetFile {

namespace {

const std::uint8_t* Bytes(const void* data) { return static_cast<const std::uint8_t*>(data); }

std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

// Writes *problem only on failure. The contents of the records are not examined.
bool Check(const void* data, std::size_t size, const char** problem) {
  if (data == nullptr || size < kHeaderSize) {
    *problem = "type count n (offset 0) past the end of the file";
    return false;
  }
  // n = 0xFFFFFFFF must not wrap to zero records.
  const std::uint64_t records = std::uint64_t{Load32(Bytes(data))} + 1;
  // n = 1 means two records, so 4 + 2 * 72 = 148 bytes; even n = 0 needs 76.
  const std::uint64_t needed = kHeaderSize + records * CellTypeRecord::kSize;
  if (needed > size) {
    *problem = "records (n + 1 of 72 bytes from offset 4) past the end of the file";
    return false;
  }
  return true;
}

void Validate(const void* data, std::size_t size, const char* fileName) {
  const char* problem = "";
  Assert(Check(data, size, &problem), "TypesetFile: \"%s\" is not a valid typeset: %s",
         fileName != nullptr ? fileName : "<null>", problem);
}

// Asks the file manager for the size by file name, then validates the loaded bytes against it.
void Validate(const FileRef& file) {
  Validate(file.GetData(), FileManager::GetFileSize(file.GetFileName()), file.GetFileName());
}

}  // namespace TypesetFile
