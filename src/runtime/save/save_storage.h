// The save file as the game sees it: one small file read whole, written whole
// and atomically, or removed. The platform layer supplies the real one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SaveStorage {
 public:
  enum class ReadStatus { kOk, kMissing, kUnreadable, kIoError };
  struct ReadResult {
    ReadStatus status = ReadStatus::kMissing;
    // Bytes placed in the buffer (at most its capacity).
    std::size_t bytesRead = 0;
    // The file held more than the buffer's capacity.
    bool longer = false;
    std::string error;
  };

  enum class WriteStatus { kOk, kCannotCreate, kIncomplete };
  struct WriteResult {
    WriteStatus status = WriteStatus::kOk;
    std::string error;
  };

  virtual ~SaveStorage() = default;

  // Whether the file can be opened for reading.
  virtual bool Exists() = 0;
  // Reads at most capacity bytes into out, never more.
  virtual ReadResult ReadAll(std::uint8_t* out, std::size_t capacity) = 0;
  // Replaces the file as a whole: on any failure the old file is left as it was.
  virtual WriteResult WriteAll(const std::uint8_t* bytes, std::size_t size) = 0;
  virtual void Remove() = 0;
  // The file's name for messages.
  virtual std::string Describe() const = 0;
};
