/*
 * Stands in for a save file with an optional byte block in memory, where no block means no file;
 * reads and writes can be made to fail.
 */
#include "runtime/save/memory_save_storage.h"

#include <algorithm>

bool MemorySaveStorage::Exists() { return m_file.has_value(); }

SaveStorage::ReadResult MemorySaveStorage::ReadAll(std::uint8_t* out, std::size_t capacity) {
  ReadResult result;
  if (!m_file) {
    result.status = ReadStatus::kMissing;
    return result;
  }
  if (!m_unreadable.empty()) {
    result.status = ReadStatus::kUnreadable;
    result.error = m_unreadable;
    return result;
  }
  result.status = ReadStatus::kOk;
  // A 10-byte file read with capacity 8 gives 8 bytes and sets longer.
  result.bytesRead = std::min(capacity, m_file->size());
  result.longer = m_file->size() > capacity;
  std::copy_n(m_file->begin(), result.bytesRead, out);
  return result;
}

SaveStorage::WriteResult MemorySaveStorage::WriteAll(const std::uint8_t* bytes, std::size_t size) {
  // Failed attempts count too, and they leave the previous contents untouched.
  ++m_writeCount;
  if (m_failWrites) return {WriteStatus::kIncomplete, "no space left"};
  m_file.emplace(bytes, bytes + size);
  m_unreadable.clear();
  return {};
}

SaveStorage::KeepResult MemorySaveStorage::KeepCopy() {
  if (!m_file) return {false, "", "no file to keep"};
  m_kept = m_file;
  return {true, "savedata.dat.damaged (memory)", ""};
}

// The kept copy and the write count survive removal.
void MemorySaveStorage::Remove() {
  m_file.reset();
  m_unreadable.clear();
}

std::string MemorySaveStorage::Describe() const { return "savedata.dat (memory)"; }
