// The save file as the game sees it: one small file read whole, written whole
// and atomically, kept aside or removed. The platform layer supplies the real one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SaveStorage {
 public:
  // kUnreadable: something is there but cannot be read (permission, an I/O
  // error, a folder, FIFO or device); it must be left as it is.
  enum class ReadStatus { kOk, kMissing, kUnreadable };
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

  struct KeepResult {
    bool kept = false;
    std::string name;  // of the kept copy, for messages
    std::string error;
  };

  virtual ~SaveStorage() = default;

  // Whether anything is at the file's path, readable or not. Never opens it.
  virtual bool Exists() = 0;
  // Reads at most capacity bytes into out, never more, and never blocks.
  virtual ReadResult ReadAll(std::uint8_t* out, std::size_t capacity) = 0;
  // Replaces the file as a whole: on any failure the old file is left as it was.
  virtual WriteResult WriteAll(const std::uint8_t* bytes, std::size_t size) = 0;
  // Keeps the file as it is under a name of its own (the one kept copy, which it
  // replaces), before the game replaces or removes a file it could not use.
  virtual KeepResult KeepCopy() = 0;
  virtual void Remove() = 0;
  // Removes what interrupted writes left behind; called once at start-up.
  virtual void RemoveStaleTemporaries() {}
  // The file's name for messages.
  virtual std::string Describe() const = 0;
};
