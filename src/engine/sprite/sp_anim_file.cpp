#include "engine/sprite/sp_anim_file.h"

#include <cstdint>

#include "engine/formats/anim_file.h"
#include "runtime/base/lookup2.h"

namespace {

constexpr std::uint32_t kBuckets = 64;

struct Bucket {
  SpAnimFile* head = nullptr;
  SpAnimFile* tail = nullptr;
};

Bucket s_buckets[kBuckets];
std::uint32_t s_live = 0;

std::uint32_t AddressHash(const void* data) {
  return Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)));
}

}  // namespace

SpAnimFile::SpAnimFile(const FileRef& file, std::uint32_t hash) : m_file(file), m_hash(hash) {
  Bucket& bucket = s_buckets[hash % kBuckets];
  m_pPrev = bucket.tail;
  if (bucket.tail) bucket.tail->m_pNext = this;
  else bucket.head = this;
  bucket.tail = this;
  ++s_live;
}

SpAnimFile::~SpAnimFile() {
  Bucket& bucket = s_buckets[m_hash % kBuckets];
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  else bucket.tail = m_pPrev;
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  else bucket.head = m_pNext;
  --s_live;
}

SpAnimFile* SpAnimFile::Acquire(const FileRef& file) {
  const std::uint32_t hash = AddressHash(file.RawData());
  for (SpAnimFile* entry = s_buckets[hash % kBuckets].head; entry; entry = entry->m_pNext) {
    if (entry->m_file == file) {
      entry->AddRef();
      return entry;
    }
  }
  return new SpAnimFile(file, hash);
}

void SpAnimFile::AcquireShared(CountedPtr<SpAnimFile>& out, const FileRef& file) {
  out = CountedPtr<SpAnimFile>::Adopt(Acquire(file));
}

void SpAnimFile::AcquireByName(CountedPtr<SpAnimFile>& out, const char* name) {
  const FileRef file(name, false);
  AcquireShared(out, file);
}

void SpAnimFile::Release() {
  if (--m_refCount == 0) delete this;
}

const void* SpAnimFile::GetData() {
  const void* data = m_file.GetData();
  if (!m_checked) {
    AnimFile::Check(data, AnimFile::GetFileSize(m_file), m_file.GetFileName());
    m_checked = true;
  }
  return data;
}

std::uint16_t SpAnimFile::GetFrameCount() { return AnimFile::GetFrameCount(GetData()); }

std::uint32_t SpAnimFile::LiveCount() { return s_live; }
