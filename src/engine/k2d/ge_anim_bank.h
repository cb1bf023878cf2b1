// The engine's shared entry per loaded animation bank, found by the address of
// its file data in 64 buckets. An entry lives exactly as long as its references;
// its bank is checked when the entry is made.
#pragma once

#include <cstdint>

#include "engine/formats/anim_file.h"
#include "engine/sprite/counted_ref.h"
#include "runtime/base/intrusive_list.h"
#include "runtime/files/file_ref.h"

class GeAnimBank {
 public:
  // The entry of a loaded file with one reference added (fatal while it still loads).
  static GeAnimBank* Acquire(const FileRef& file);

  GeAnimBank(const GeAnimBank&) = delete;
  GeAnimBank& operator=(const GeAnimBank&) = delete;

  void AddRef() { ++m_refCount; }
  // Unlinks the entry, releases its file and frees it at 0.
  void Release();
  std::uint32_t GetRefCount() const { return m_refCount; }

  const FileRef& GetFile() const { return m_file; }
  const char* GetFileName() const { return m_file.GetFileName(); }
  const void* GetData() const { return m_file.GetData(); }
  std::uint16_t GetFrameCount() const { return AnimFile::GetFrameCount(GetData()); }
  std::uint16_t GetNumFrames() const { return GetFrameCount(); }
  const AnimFrameRecord* GetFrameRecord(std::uint32_t index) const { return AnimFile::GetFrameRecord(GetData(), index); }

  static std::uint32_t LiveCount();

 private:
  GeAnimBank(const FileRef& file, std::uint32_t hash);
  ~GeAnimBank();

  std::uint32_t m_hash;
  ListLink<GeAnimBank> m_cacheLink;  // in its cache bucket
  std::uint32_t m_refCount = 1;
  FileRef m_file;

 public:
  // The entries of the cache with one hash bucket.
  using CacheBucket = IntrusiveList<GeAnimBank, &GeAnimBank::m_cacheLink>;
};

using GeAnimBankRef = CountedRef<GeAnimBank>;

// Loads the bank at once when it is not loaded yet (the file manager logs the
// wait), then holds its entry.
GeAnimBankRef GetAnimBankRef(const char* bankFileName);
