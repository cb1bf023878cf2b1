#include "engine/k2d/ge_anim_bank.h"

#include <cstdint>

#include "runtime/base/lookup2.h"

namespace {

constexpr std::uint32_t kBuckets = 64;

using Bucket = GeAnimBank::CacheBucket;

Bucket s_buckets[kBuckets];
std::uint32_t s_live = 0;

}  // namespace

GeAnimBank::GeAnimBank(const FileRef& file, std::uint32_t hash) : m_hash(hash), m_file(file) {
  s_buckets[hash % kBuckets].PushBack(this);
  ++s_live;
}

GeAnimBank::~GeAnimBank() {
  s_buckets[m_hash % kBuckets].Remove(this);
  --s_live;
}

GeAnimBank* GeAnimBank::Acquire(const FileRef& file) {
  const void* data = file.GetData();
  const std::uint32_t hash = Math::Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)));
  for (GeAnimBank* entry = s_buckets[hash % kBuckets].First(); entry; entry = Bucket::Next(entry)) {
    if (entry->m_file == file) {
      entry->AddRef();
      return entry;
    }
  }
  AnimFile::Check(data, AnimFile::GetFileSize(file), file.GetFileName());
  return new GeAnimBank(file, hash);
}

void GeAnimBank::Release() {
  if (--m_refCount == 0) delete this;
}

std::uint32_t GeAnimBank::LiveCount() { return s_live; }

GeAnimBankRef GetAnimBankRef(const char* bankFileName) {
  const FileRef file(bankFileName, false);
  return GeAnimBankRef::Adopt(GeAnimBank::Acquire(file));
}
