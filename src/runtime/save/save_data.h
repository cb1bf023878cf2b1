// The save file's image: one 480-byte buffer read whole at start-up and written
// whole on every commit. Layout (little-endian): header word at 0 (1 = valid),
// reserved word at 4, three slot records at 8 + 152 * slot, checksum at 464,
// 12 reserved bytes at 468. Reserved bytes are carried over from the file read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/save/save_slot.h"

class SaveStorage;

class SaveData {
 public:
  static constexpr std::size_t kImageSize = 472;
  static constexpr std::size_t kBufferAlignment = 32;
  static constexpr std::size_t kBufferSize = 480;
  static constexpr std::size_t kHeaderOffset = 0;
  static constexpr std::size_t kSlotAreaOffset = 8;
  static constexpr std::size_t kChecksumOffset = 464;
  static constexpr std::size_t kTailOffset = 468;
  static constexpr int kSlotCount = 3;
  static constexpr std::uint32_t kValidHeader = 1;
  static constexpr int kReadOk = 0;
  static constexpr int kReadDamaged = 6;

  using Buffer = std::span<std::uint8_t, kBufferSize>;

  // Where the file lives; set once before Init (the platform layer's file, or a
  // memory one in tests). Not owned.
  static void SetStorage(SaveStorage* storage);
  static SaveStorage* GetStorage();

  // Removes what interrupted writes left behind, zeroes the buffer and reads the
  // file when there is one (the result is kept for IsSaveValid, not acted on).
  static void Init(std::size_t imageSize = kImageSize);
  static std::uint8_t* GetBuffer();
  static Buffer GetBufferSpan();
  static std::size_t GetSlotOffset(int slot) { return kSlotAreaOffset + SaveSlot::kSize * static_cast<std::size_t>(slot); }

  // Missing means nothing is there: a file that cannot be read is not missing.
  static void CheckFileExists();
  static bool IsFileMissing();
  // 0 when a whole 480-byte block was read (a longer file gives its first block),
  // else 6 with the buffer zeroed, so a short file always fails the header check.
  // A file that is there but cannot be read (permission, I/O error, a folder,
  // FIFO or device) is named in one line, left as it is, and writing stays off
  // until the program ends.
  static int Read();
  // The file found at start-up could not be read; nothing will be written.
  static bool IsFileUnreadable();
  // Replaces the file as a whole; a failure is a fatal assertion and leaves the
  // old file as it was. A file the game could not use (damaged, wrong header,
  // checksum or length) is first kept aside under its own name.
  static int Write();
  // Removes the file; one the game could not use is kept aside instead.
  static void Delete();

  // Writing cannot be turned back on while the file found at start-up is unreadable.
  static void SetWriteEnabled(bool enabled);
  static bool IsWriteEnabled();

  static std::uint32_t GetHeader();

  // What the title screen needs before it trusts the slots: the file exists and
  // was read whole, the header is 1, the checksum holds and every slot holds
  // values the game can use. Anything else takes the save menu.
  static bool IsSaveValid();

  // Console storage steps; nothing to do here.
  static int PrepareCreate() { return 0; }
  static int PrepareWrite() { return 0; }
  static int CheckStorage() { return 0; }
  static int GetFreeSpace() { return 0; }

  // Built over the buffer: header 1, slots cleared, flushed (no checksum).
  SaveData();
  ~SaveData() = default;
  SaveData(const SaveData&) = delete;
  SaveData& operator=(const SaveData&) = delete;

  // The buffer is program-wide, so these need no instance.
  static void Reset();
  static bool Flush();
  static void ValidateHeader();
};

namespace SaveBytes {

// The checksum over bytes 4..463 and 468..479 of the buffer and the machine id;
// the header is not covered.
std::uint32_t ComputeSaveChecksumValue(std::span<const std::uint8_t, SaveData::kBufferSize> buffer);
void ComputeSaveChecksum(SaveData::Buffer buffer);
bool VerifySaveChecksum(std::span<const std::uint8_t, SaveData::kBufferSize> buffer);
// The machine id is 0 on this platform; the cache is kept so the save menu can clear it.
std::uint32_t GetSaveMachineId();
void ClearSaveMachineIdCache();

}  // namespace SaveBytes
