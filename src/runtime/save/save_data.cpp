#include "runtime/save/save_data.h"

#include <algorithm>
#include <array>

#include "runtime/base/assert.h"
#include "runtime/base/lookup2.h"
#include "runtime/save/little_endian.h"
#include "runtime/save/save_storage.h"

namespace {

constexpr std::size_t kCoveredHeadOffset = 4;
constexpr std::size_t kCoveredHeadSize = SaveData::kChecksumOffset - kCoveredHeadOffset;  // 460
constexpr std::size_t kCoveredTailSize = SaveData::kBufferSize - SaveData::kTailOffset;   // 12

std::array<std::uint8_t, SaveData::kBufferSize> s_buffer{};
SaveStorage* s_storage = nullptr;
bool s_fileMissing = true;
bool s_writeEnabled = true;
int s_readCode = SaveData::kReadDamaged;
// The file at start-up could not be read: it is never written, kept or removed.
bool s_unreadable = false;
bool s_refusalTold = false;
// The file on disk is one the game could not use: keep it before replacing it.
bool s_keepBeforeReplace = false;
// The file (or the buffer written) is exactly one block.
bool s_exactBlock = false;
std::uint32_t s_machineId = 0;

// No machine id on this platform.
constexpr std::uint32_t ComputeMachineId() { return 0; }

SaveStorage& Storage() {
  Assert(s_storage != nullptr, "save file storage not set");
  return *s_storage;
}

// The first progress that is not saved because of it says so, once.
void TellRefusal() {
  if (s_refusalTold) return;
  s_refusalTold = true;
  DebugPrintf("SaveData: progress not saved: %s cannot be read\n", Storage().Describe().c_str());
}

// Once per start, before the first write or removal of a file the game could not use.
void KeepFile(SaveStorage& storage) {
  s_keepBeforeReplace = false;
  if (!storage.Exists()) return;
  const SaveStorage::KeepResult result = storage.KeepCopy();
  const bool kept = result.kept;
  Assert(kept, "cannot keep a copy of %s before replacing it: %s", storage.Describe().c_str(), result.error.c_str());
  DebugPrintf("SaveData: the save file the game could not use is kept as %s\n", result.name.c_str());
}

}  // namespace

void SaveData::SetStorage(SaveStorage* storage) { s_storage = storage; }
SaveStorage* SaveData::GetStorage() { return s_storage; }

void SaveData::Init(std::size_t imageSize) {
  const std::size_t rounded = (imageSize + kBufferAlignment - 1) / kBufferAlignment * kBufferAlignment;
  Assert(rounded == kBufferSize);
  s_buffer.fill(0);
  s_readCode = kReadDamaged;
  // A new start: a block from an earlier one is lifted and decided again.
  if (s_unreadable) s_writeEnabled = true;
  s_unreadable = false;
  s_refusalTold = false;
  s_keepBeforeReplace = false;
  Storage().RemoveStaleTemporaries();
  CheckFileExists();
  if (!s_fileMissing) Read();
  // Only a whole, valid file of exactly one block is the game's own; anything
  // else is worth keeping before the first write replaces it.
  s_keepBeforeReplace = !s_fileMissing && !s_unreadable && !(s_exactBlock && IsSaveValid());
}

std::uint8_t* SaveData::GetBuffer() { return s_buffer.data(); }
SaveData::Buffer SaveData::GetBufferSpan() { return Buffer(s_buffer); }

void SaveData::CheckFileExists() { s_fileMissing = !Storage().Exists(); }
bool SaveData::IsFileMissing() { return s_fileMissing; }
bool SaveData::IsFileUnreadable() { return s_unreadable; }

int SaveData::Read() {
  SaveStorage& storage = Storage();
  const SaveStorage::ReadResult result = storage.ReadAll(s_buffer.data(), s_buffer.size());
  s_exactBlock = false;
  s_readCode = kReadDamaged;
  switch (result.status) {
    case SaveStorage::ReadStatus::kMissing:
      // Gone since the existence check.
      s_fileMissing = true;
      s_buffer.fill(0);
      return s_readCode;
    case SaveStorage::ReadStatus::kUnreadable:
      s_buffer.fill(0);
      if (!s_unreadable) {
        DebugPrintf("SaveData: %s cannot be read (%s); it is left as it is and nothing will be saved until the "
                    "game ends\n",
                    storage.Describe().c_str(), result.error.c_str());
      }
      s_unreadable = true;
      s_writeEnabled = false;
      return s_readCode;
    case SaveStorage::ReadStatus::kOk: break;
  }
  if (result.bytesRead < kBufferSize) {
    // Never let part of a damaged file pass for a save.
    s_buffer.fill(0);
    DebugPrintf("SaveData: %s is shorter than %zu bytes (%zu)\n", storage.Describe().c_str(), kBufferSize,
                result.bytesRead);
    return s_readCode;
  }
  if (result.longer) {
    DebugPrintf("SaveData: %s is longer than %zu bytes; its first %zu bytes are read\n", storage.Describe().c_str(),
                kBufferSize, kBufferSize);
  }
  s_exactBlock = !result.longer;
  s_readCode = kReadOk;
  return s_readCode;
}

int SaveData::Write() {
  // The player's real save may be behind that file: it stays as it is.
  if (s_unreadable) {
    TellRefusal();
    return 0;
  }
  SaveStorage& storage = Storage();
  if (s_keepBeforeReplace) KeepFile(storage);
  const SaveStorage::WriteResult result = storage.WriteAll(s_buffer.data(), s_buffer.size());
  const bool file = result.status != SaveStorage::WriteStatus::kCannotCreate;
  Assert(file, "cannot create %s: %s", storage.Describe().c_str(), result.error.c_str());
  const int readCount = result.status == SaveStorage::WriteStatus::kOk ? 1 : 0;
  Assert(readCount == 1, "cannot write %s: %s", storage.Describe().c_str(), result.error.c_str());
  // The file now holds the buffer.
  s_readCode = kReadOk;
  s_exactBlock = true;
  CheckFileExists();
  return 0;
}

void SaveData::Delete() {
  if (s_unreadable) return;
  SaveStorage& storage = Storage();
  if (s_keepBeforeReplace) KeepFile(storage);
  storage.Remove();
}

void SaveData::SetWriteEnabled(bool enabled) { s_writeEnabled = enabled && !s_unreadable; }
bool SaveData::IsWriteEnabled() { return s_writeEnabled; }

std::uint32_t SaveData::GetHeader() { return SaveBytes::LoadU32(&s_buffer[kHeaderOffset]); }

bool SaveData::IsSaveValid() {
  if (CheckStorage() != 0 || s_fileMissing || s_readCode != kReadOk) return false;
  if (GetHeader() != kValidHeader || !SaveBytes::VerifySaveChecksum(s_buffer)) return false;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SaveSlot record;
    record.LoadFrom(std::span<const std::uint8_t, SaveSlot::kSize>(&s_buffer[GetSlotOffset(slot)], SaveSlot::kSize));
    if (!record.IsPlausible()) return false;
  }
  return true;
}

SaveData::SaveData() { Reset(); }

void SaveData::Reset() {
  SaveBytes::StoreU32(&s_buffer[kHeaderOffset], kValidHeader);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SaveSlot().StoreTo(std::span<std::uint8_t, SaveSlot::kSize>(&s_buffer[GetSlotOffset(slot)], SaveSlot::kSize));
  }
  Flush();
}

bool SaveData::Flush() {
  if (s_writeEnabled) {
    Write();
  } else if (s_unreadable) {
    TellRefusal();
  }
  return true;
}

void SaveData::ValidateHeader() {
  if (GetHeader() != kValidHeader) Reset();
}

std::uint32_t SaveBytes::GetSaveMachineId() {
  if (s_machineId == 0) s_machineId = ComputeMachineId();
  return s_machineId;
}

void SaveBytes::ClearSaveMachineIdCache() { s_machineId = 0; }

std::uint32_t SaveBytes::ComputeSaveChecksumValue(std::span<const std::uint8_t, SaveData::kBufferSize> buffer) {
  const std::uint32_t a = Math::lookup2(&buffer[kCoveredHeadOffset], kCoveredHeadSize, 0);
  const std::uint32_t b = Math::lookup2(&buffer[SaveData::kTailOffset], kCoveredTailSize, 0);
  std::array<std::uint8_t, 12> words{};
  SaveBytes::StoreU32(&words[0], a);
  SaveBytes::StoreU32(&words[4], b);
  SaveBytes::StoreU32(&words[8], SaveBytes::GetSaveMachineId());
  return Math::lookup2(words.data(), words.size(), 0);
}

void SaveBytes::ComputeSaveChecksum(SaveData::Buffer buffer) {
  SaveBytes::StoreU32(&buffer[SaveData::kChecksumOffset], SaveBytes::ComputeSaveChecksumValue(buffer));
}

bool SaveBytes::VerifySaveChecksum(std::span<const std::uint8_t, SaveData::kBufferSize> buffer) {
  return SaveBytes::LoadU32(&buffer[SaveData::kChecksumOffset]) == SaveBytes::ComputeSaveChecksumValue(buffer);
}
