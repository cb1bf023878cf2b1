// The engine's shared entry per loaded animation bank, found by the address of
// its file data in 64 buckets. An entry lives exactly as long as its references
// and holds its file until then; its bank is checked when the entry is made.
#pragma once

#include <cstdint>

#include "engine/formats/anim_file.h"
#include "engine/sprite/counted_ref.h"
#include "runtime/base/counted_cache.h"
#include "runtime/files/file_ref.h"

class GeAnimBank : public CountedCache<GeAnimBank, 64>::Entry {
 public:
  using Cache = CountedCache<GeAnimBank, 64>;

  // The entry of a loaded file with one reference added (fatal while it still loads).
  static GeAnimBank* Acquire(const FileRef& file);

  const FileRef& GetFile() const { return m_file; }
  const char* GetFileName() const { return m_file.GetFileName(); }
  const void* GetData() const { return m_file.GetData(); }
  std::uint16_t GetFrameCount() const { return AnimFile::GetFrameCount(GetData()); }
  std::uint16_t GetNumFrames() const { return GetFrameCount(); }
  const AnimFrameRecord* GetFrameRecord(std::uint32_t index) const { return AnimFile::GetFrameRecord(GetData(), index); }

  // The game's one cache of banks.
  static Cache& GetCache();
  static std::uint32_t LiveCount() { return GetCache().LiveCount(); }

 private:
  friend Cache;

  explicit GeAnimBank(const FileRef& file) : m_file(file) {}
  ~GeAnimBank() = default;

  FileRef m_file;
};

using GeAnimBankRef = CountedRef<GeAnimBank>;

// Loads the bank at once when it is not loaded yet (the file manager logs the
// wait), then holds its entry.
GeAnimBankRef GetAnimBankRef(const char* bankFileName);
