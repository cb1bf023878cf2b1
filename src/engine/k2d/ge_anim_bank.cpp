/*
 * Shares one counted entry per bank file, found by a hash of the data address and confirmed by
 * comparing file references.
 */
#include "engine/k2d/ge_anim_bank.h"

#include <cstdint>

#include "runtime/base/lookup2.h"

GeAnimBank::Cache& GeAnimBank::GetCache() {
  static Cache s_cache;
  return s_cache;
}

GeAnimBank* GeAnimBank::Acquire(const FileRef& file) {
  const void* data = file.GetData();
  const std::uint32_t hash = Math::Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)));
  return GetCache().Acquire(
      hash, [&file](const GeAnimBank& entry) { return entry.m_file == file; },
      [&] {
        // Runs only on a miss, so a hit skips the check.
        AnimFile::Check(data, AnimFile::GetFileSize(file), file.GetFileName());
        return new GeAnimBank(file);
      });
}

GeAnimBankRef GetAnimBankRef(const char* bankFileName) {
  const FileRef file(bankFileName, false);
  // Acquire has already added this reference.
  return GeAnimBankRef::Adopt(GeAnimBank::Acquire(file));
}
