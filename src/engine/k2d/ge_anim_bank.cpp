#include "engine/k2d/ge_anim_bank.h"

#include <cstdint>

#include "runtime/base/lookup2.h"

namespace {

constexpr std::uint32_t kBuckets = 64;

struct Bucket {
  GeAnimBank* head = nullptr;
  GeAnimBank* tail = nullptr;
};

Bucket s_buckets[kBuckets];
std::uint32_t s_live = 0;

}  // namespace

GeAnimBank::GeAnimBank(const FileRef& file, std::uint32_t hash) : m_hash(hash), m_file(file) {
  Bucket& bucket = s_buckets[hash % kBuckets];
  m_pPrev = bucket.tail;
  if (bucket.tail) bucket.tail->m_pNext = this;
  else bucket.head = this;
  bucket.tail = this;
  ++s_live;
}

GeAnimBank::~GeAnimBank() {
  Bucket& bucket = s_buckets[m_hash % kBuckets];
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  else bucket.tail = m_pPrev;
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  else bucket.head = m_pNext;
  --s_live;
}

GeAnimBank* GeAnimBank::Acquire(const FileRef& file) {
  const void* data = file.GetData();
  const std::uint32_t hash = Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)));
  for (GeAnimBank* entry = s_buckets[hash % kBuckets].head; entry; entry = entry->m_pNext) {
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
