/*
 * Checks a cache that hands out reference-counted entries by key: a miss makes an entry, a hit
 * adds a reference, and the last Release frees it. Probe logs its making and its destruction in
 * two vectors of the fixture, so the tests can read both as lists of keys. A Get takes one
 * reference even when its result is dropped, and the test has to pay it back with a Release.
 */
#include "runtime/base/counted_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Four buckets, so keys 1, 5 and 9 share one and a look-up must walk past the others.
class Probe : public CountedCache<Probe, 4>::Entry {
 public:
  using Cache = CountedCache<Probe, 4>;

  // The key doubles as the hash: 1, 5 and 9 all leave 1 when divided by 4. The first lambda picks
  // the matching entry out of a bucket, and the second runs on a miss, so made grows just when an
  // entry is built.
  static Probe* Acquire(Cache& cache, int key, std::vector<int>& made, std::vector<int>& freed) {
    return cache.Acquire(
        static_cast<std::uint32_t>(key), [key](const Probe& p) { return p.m_key == key; },
        [&] {
          made.push_back(key);
          return new Probe(key, freed);
        });
  }

  int GetKey() const { return m_key; }

 private:
  // The maker lambda may call the private constructor because it sits in a member of Probe.
  // Freeing happens on the cache's side and needs this friendship to reach the destructor.
  friend Cache;

  Probe(int key, std::vector<int>& freed) : m_key(key), m_freed(freed) {}
  ~Probe() { m_freed.push_back(m_key); }

  int m_key;
  std::vector<int>& m_freed;
};

class CountedCacheTest : public testing::Test {
 protected:
  Probe* Get(int key) { return Probe::Acquire(*cache, key, made, freed); }

  // Members are destroyed in reverse order, so both vectors go before the cache. ~Probe writes to
  // freed, hence no probe may outlive its test.
  std::unique_ptr<Probe::Cache> cache = std::make_unique<Probe::Cache>();
  std::vector<int> made;
  std::vector<int> freed;
};

TEST_F(CountedCacheTest, MissMakesTheEntryWithOneReference) {
  Probe* p = Get(1);
  EXPECT_EQ(p->GetKey(), 1);
  EXPECT_EQ(p->GetRefCount(), 1u);
  EXPECT_EQ(made, std::vector<int>{1});
  EXPECT_EQ(cache->LiveCount(), 1u);
  p->Release();
}

TEST_F(CountedCacheTest, HitAddsAReferenceAndMakesNothing) {
  Probe* a = Get(1);
  Probe* b = Get(1);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetRefCount(), 2u);
  EXPECT_EQ(made, std::vector<int>{1});
  EXPECT_EQ(cache->LiveCount(), 1u);
  a->Release();
  b->Release();
}

TEST_F(CountedCacheTest, KeysSharingABucketStayApart) {
  Probe* one = Get(1);
  Probe* five = Get(5);
  Probe* nine = Get(9);
  EXPECT_NE(one, five);
  EXPECT_NE(five, nine);
  EXPECT_EQ(made, (std::vector<int>{1, 5, 9}));
  // The last of the bucket is found past the first two.
  EXPECT_EQ(Get(9), nine);
  EXPECT_EQ(nine->GetRefCount(), 2u);
  // Taking out the middle one leaves both ends found.
  five->Release();
  EXPECT_EQ(freed, std::vector<int>{5});
  EXPECT_EQ(Get(1), one);
  EXPECT_EQ(Get(9), nine);
  EXPECT_EQ(made, (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(cache->LiveCount(), 2u);
  // Two Gets of 1 and three of 9 are still open, so the list repeats each pointer that many times.
  for (Probe* p : {one, one, nine, nine, nine}) p->Release();
  EXPECT_EQ(cache->LiveCount(), 0u);
}

TEST_F(CountedCacheTest, LastReleaseFreesAndTheKeyIsMadeAgain) {
  Probe* a = Get(2);
  Get(2);
  a->Release();
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(cache->LiveCount(), 1u);
  a->Release();
  EXPECT_EQ(freed, std::vector<int>{2});
  EXPECT_EQ(cache->LiveCount(), 0u);
  // The new entry may land at the freed address, so made and the fresh count of 1 show that it was
  // built again, not the pointer.
  Probe* again = Get(2);
  EXPECT_EQ(made, (std::vector<int>{2, 2}));
  EXPECT_EQ(again->GetRefCount(), 1u);
  again->Release();
}

TEST_F(CountedCacheTest, TwoCachesShareNothing) {
  Probe::Cache other;
  Probe* here = Get(3);
  Probe* there = Probe::Acquire(other, 3, made, freed);
  EXPECT_NE(here, there);
  EXPECT_EQ(cache->LiveCount(), 1u);
  EXPECT_EQ(other.LiveCount(), 1u);
  here->Release();
  EXPECT_EQ(other.LiveCount(), 1u);
  there->Release();
  EXPECT_EQ(other.LiveCount(), 0u);
}

TEST_F(CountedCacheTest, DroppedCacheLeavesHeldEntriesToTheirHolders) {
  Probe* held = Get(1);
  Probe* shared = Get(5);
  Get(5);
  cache.reset();
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(shared->GetRefCount(), 2u);
  // Their releases no longer reach the cache (the sanitizer build would see it).
  shared->Release();
  shared->Release();
  held->Release();
  EXPECT_EQ(freed, (std::vector<int>{5, 1}));
}

TEST_F(CountedCacheTest, DroppedEntriesAreNotFoundAgain) {
  Probe* old = Get(1);
  cache->Drop();
  EXPECT_EQ(cache->LiveCount(), 0u);
  Probe* fresh = Get(1);
  // Comparing pointers is sound here, as old is still held and its address can't be reused.
  EXPECT_NE(fresh, old);
  EXPECT_EQ(made, (std::vector<int>{1, 1}));
  old->Release();
  EXPECT_EQ(cache->LiveCount(), 1u);  // the old entry's release leaves the new one be
  EXPECT_EQ(Get(1), fresh);
  fresh->Release();
  fresh->Release();
  EXPECT_EQ(freed, (std::vector<int>{1, 1}));
}

}  // namespace
