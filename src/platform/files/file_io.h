// Plain file access below the game's data folder: open, size, read, existence.
// Paths are full paths the resolver has already built.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// An open file, or kNoFile. Owned by whoever opened it until CloseFile.
using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

enum class OpenError : std::uint8_t {
  None,
  NotFound,    // no such file or folder on the way
  NotRegular,  // a folder, device or pipe: never a data file
  Other,       // permissions, name too long, out of handles ...
};

struct OpenResult {
  FileHandle handle = kNoFile;
  OpenError error = OpenError::None;
  int code = 0;  // errno for Other
};

// Opens a file for reading. Whether it is a regular file is QueryRegularFile's
// question: asking again on every open would double the cost of a small file.
OpenResult OpenForRead(const char* path);

// Size of a regular file by its path, without opening it; NotRegular for folders
// and devices. *size is set only on success.
OpenError QueryRegularFile(const char* path, std::int64_t* size, int* code);
void CloseFile(FileHandle handle);

// Size in bytes of an open file, or -1 when it cannot be asked.
std::int64_t FileSizeOf(FileHandle handle);

// The one read loop of every whole-file read (data files, the save file, the
// settings): from `offset` until `capacity` bytes or the end of the file, whichever
// comes first; retries short and interrupted reads. Returns the bytes read, or -1
// with errno in *code.
std::int64_t ReadAt(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t capacity, int* code);
inline std::int64_t ReadFromStart(FileHandle handle, void* buffer, std::uint32_t capacity, int* code) {
  return ReadAt(handle, 0, buffer, capacity, code);
}

// True when a regular file of that path exists.
bool RegularFileExists(const char* path);

// Block size of the volume holding the folder (the read granularity buffers are
// rounded to); a sane default when it cannot be asked.
std::uint32_t VolumeBlockSize(const char* folder);

}  // namespace Platform
