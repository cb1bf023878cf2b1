// Shared entries found by a 32-bit hash in a power-of-two number of buckets, each
// entry counted: the first Acquire of a key makes it with one reference, later ones
// add one, and the last Release takes it out of its bucket and frees it, so a key
// acquired again gets a new entry. New entries go to their bucket's tail and look-ups
// walk from its head.
//
// T derives from CountedCache<T, Buckets>::Entry and makes the cache a friend, so
// the last Release can delete it. Dropping a cache lets go of the entries still
// held: they stay usable and free themselves with their last reference, so no
// holder has to go before the cache does.
#pragma once

#include <cstdint>

#include "runtime/base/intrusive_list.h"

template <typename T, std::uint32_t Buckets>
class CountedCache {
  static_assert(Buckets != 0 && (Buckets & (Buckets - 1)) == 0, "CountedCache: the bucket count is a power of two");

 public:
  class Entry {
   public:
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    void AddRef() { ++m_refCount; }
    void Release() {
      if (--m_refCount != 0) return;
      if (m_pCache != nullptr) m_pCache->Unlink(this);
      CountedCache::Free(static_cast<T*>(this));
    }
    std::uint32_t GetRefCount() const { return m_refCount; }

   protected:
    Entry() = default;
    ~Entry() = default;

   private:
    friend class CountedCache;

    CountedCache* m_pCache = nullptr;  // null once the cache is dropped
    ListLink<Entry> m_link;            // in its bucket
    std::uint32_t m_hash = 0;
    std::uint32_t m_refCount = 1;
  };

  CountedCache() = default;
  CountedCache(const CountedCache&) = delete;
  CountedCache& operator=(const CountedCache&) = delete;
  ~CountedCache() { Drop(); }

  // The first entry of the hash's bucket that isHit(const T&) accepts, with a
  // reference added; on a miss, make() builds the entry (count 1) and it joins the
  // bucket's tail.
  template <typename IsHit, typename Make>
  T* Acquire(std::uint32_t hash, IsHit&& isHit, Make&& make) {
    for (Entry* entry = BucketOf(hash).First(); entry != nullptr; entry = Bucket::Next(entry)) {
      T* candidate = static_cast<T*>(entry);
      if (isHit(static_cast<const T&>(*candidate))) {
        candidate->AddRef();
        return candidate;
      }
    }
    T* made = make();
    Link(made, hash);
    return made;
  }

  // Entries in the cache.
  std::uint32_t LiveCount() const { return m_live; }

  // Lets go of every entry: each stays with its holders and is freed by its last
  // Release; the cache is empty after.
  void Drop() {
    for (Bucket& bucket : m_buckets) {
      while (Entry* entry = bucket.First()) {
        bucket.Remove(entry);
        entry->m_pCache = nullptr;
      }
    }
    m_live = 0;
  }

 private:
  using Bucket = IntrusiveList<Entry, &Entry::m_link>;

  static void Free(T* entry) { delete entry; }

  Bucket& BucketOf(std::uint32_t hash) { return m_buckets[hash & (Buckets - 1)]; }

  void Link(Entry* entry, std::uint32_t hash) {
    entry->m_pCache = this;
    entry->m_hash = hash;
    BucketOf(hash).PushBack(entry);
    ++m_live;
  }

  void Unlink(Entry* entry) {
    BucketOf(entry->m_hash).Remove(entry);
    entry->m_pCache = nullptr;
    --m_live;
  }

  Bucket m_buckets[Buckets];
  std::uint32_t m_live = 0;
};
