// Opening and reading files that come from outside (save, settings, data) without
// ever blocking: the kind of file is checked before it is opened, the open itself
// does not wait (a FIFO or a device never holds up the start), and anything but a
// regular file is refused with a reason that names what was found there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_descriptor.h"

namespace Platform {

enum class FileFault : std::uint8_t {
  kNone,
  kMissing,     // nothing at the path (or a folder on the way is missing)
  kNotRegular,  // a folder, FIFO, device or socket
  kError,       // permission denied, an I/O error, ...
  kTooLarge,    // more bytes than the reader takes
};

struct OpenedFile {
  FileDescriptor fd;
  FileFault fault = FileFault::kNone;
  int code = 0;        // the errno, when there was one
  std::string reason;  // for messages: "Permission denied", "a FIFO, not a regular file"
};

// What sits at the path, in words: "a folder", "a FIFO", "a device", ...
const char* FileKindName(unsigned mode);

// Opens a regular file for reading, never blocking.
OpenedFile OpenRegularFile(const std::string& path);

struct PrefixRead {
  FileFault fault = FileFault::kNone;
  std::size_t bytesRead = 0;  // at most the capacity
  bool longer = false;        // the file holds more than the capacity
  int code = 0;
  std::string reason;
};

// Reads the first `capacity` bytes of a regular file (all of it when shorter) and
// tells whether more follow.
PrefixRead ReadFilePrefix(const std::string& path, void* out, std::size_t capacity);

struct WholeFileRead {
  FileFault fault = FileFault::kNone;
  std::vector<std::uint8_t> bytes;
  int code = 0;
  std::string reason;
};

// A whole regular file of at most maxSize bytes, opened as above.
WholeFileRead ReadWholeFile(const std::string& path, std::size_t maxSize);

}  // namespace Platform
