/*
 * Keeps each record's reference count in step with the handles on it: construction and copying add
 * a reference, destruction gives it back, and a move passes it on with the count unchanged.
 */
#include "runtime/files/file_ref.h"

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_record.h"

FileRef::FileRef(void* data) : m_pData(data) {
  if (m_pData) FileManager::AddRef(m_pData);
}

// MakeRawRefAsync has already counted this handle's reference, so adding another would keep the
// record from ever being freed.
FileRef::FileRef(const char* name, bool async) : m_pData(FileManager::MakeRawRefAsync(name)) {
  if (async || IsLoaded()) return;
  DebugPrintf("FileManager: (WARNING) Forced wait state loading %s. This should be fixed in game code ASAP.\n",
              name);
  FileManager::LoadNow(FileManager::FileRecord::FromData(m_pData));
}

FileRef::FileRef(const FileRef& other) : m_pData(other.m_pData) {
  if (m_pData) FileManager::AddRef(m_pData);
}

FileRef::~FileRef() { FileManager::ReleaseRef(m_pData); }

FileRef& FileRef::operator=(FileRef&& other) noexcept {
  if (this != &other) {
    void* old = m_pData;
    m_pData = other.m_pData;
    other.m_pData = nullptr;
    // Released last, when both handles already hold their new values.
    FileManager::ReleaseRef(old);
  }
  return *this;
}

FileRef& FileRef::Assign(void* data) {
  if (data) FileManager::AddRef(data);
  void* old = m_pData;
  m_pData = data;
  FileManager::ReleaseRef(old);
  return *this;
}

bool FileRef::IsLoaded() const { return FileManager::IsRefLoaded(m_pData); }

void* FileRef::GetData() const {
  // A null handle is fatal here too, because IsLoaded is false for null.
  Assert(IsLoaded(), "FileManager:(ERROR) Dereferencing FileRef which is asynchorously loading, %s.\n",
         GetFileName());
  return m_pData;
}

const char* FileRef::GetFileName() const { return FileManager::GetRefName(m_pData); }

std::uint32_t FileRef::GetHash() const { return FileManager::GetRefHash(m_pData); }
