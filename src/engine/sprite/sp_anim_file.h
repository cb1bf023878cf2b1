// One shared entry per animation bank file that the sprite layer draws from.
// The bank is checked once, the first time its data is read through the entry.
#pragma once

#include <cstdint>

#include "engine/sprite/counted_ref.h"
#include "runtime/files/file_ref.h"

class SpAnimFile {
 public:
  // The entry of the file with one reference added; a miss makes it (count 1).
  static SpAnimFile* Acquire(const FileRef& file);
  static void AcquireShared(CountedPtr<SpAnimFile>& out, const FileRef& file);
  // Loads the file synchronously (with the file manager's warnings) when needed.
  static void AcquireByName(CountedPtr<SpAnimFile>& out, const char* name);

  SpAnimFile(const SpAnimFile&) = delete;
  SpAnimFile& operator=(const SpAnimFile&) = delete;

  void AddRef() { ++m_refCount; }
  // Unlinks and deletes the entry at 0.
  void Release();
  std::uint32_t GetRefCount() const { return m_refCount; }

  const FileRef& GetFile() const { return m_file; }
  const char* GetFileName() const { return m_file.GetFileName(); }
  // The checked bank data: fatal while the file still loads or when the bank is bad.
  const void* GetData();
  std::uint16_t GetFrameCount();

  // Entries alive, for tests and the debug view.
  static std::uint32_t LiveCount();

 private:
  SpAnimFile(const FileRef& file, std::uint32_t hash);
  ~SpAnimFile();

  FileRef m_file;
  std::uint32_t m_hash;
  SpAnimFile* m_pNext = nullptr;
  SpAnimFile* m_pPrev = nullptr;
  std::uint32_t m_refCount = 1;
  bool m_checked = false;
};
