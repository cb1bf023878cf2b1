/*
 * Checks the arena heap behind new, delete and MemAlloc: which allocations land in it, which
 * thread may use it, and how it fails. Most tests note the number of used blocks, allocate and
 * release, then expect the same number again, so a leak or a lost release shows up as a
 * difference. Blocks that other threads release come back only when the game thread next
 * allocates, so threaded tests join, make one small allocation and then count. The death tests
 * expect the process to stop with an exact message.
 */
#include "runtime/memory/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/death.h"

namespace {

using TestSupport::Literal;

// Each test runs in its own process under CTest; run together they share one heap.
void UseMainHeap() {
  // A function-local static runs its initialiser once per process, so every test may call this
  // first while InitMemory, which is fatal the second time, runs just once.
  static const bool s_ready = [] {
    InitMemory();
    return true;
  }();
  (void)s_ready;
}

// Compared with an earlier reading, never with a fixed number, because a shared heap may already
// hold blocks of the test framework.
std::size_t UsedBlocks() { return Memory::MainHeap().GetStats().usedBlocks; }

TEST(Memory, GameThreadAllocatesFromTheArena) {
  UseMainHeap();
  EXPECT_TRUE(Memory::IsHeapThread());
  EXPECT_TRUE(IsMainHeapActive());
  const std::size_t before = UsedBlocks();
  auto* single = new int(7);
  auto* array = new char[100];
  auto* quiet = new (std::nothrow) double(1.5);
  void* raw = MemAlloc(40);
  for (const void* p : {static_cast<const void*>(single), static_cast<const void*>(array),
                        static_cast<const void*>(quiet), static_cast<const void*>(raw)})
    EXPECT_TRUE(Memory::InArena(p)) << p;
  EXPECT_EQ(UsedBlocks(), before + 4);
  delete single;
  delete[] array;
  delete quiet;
  MemFree(raw);
  MemFree(nullptr);
  EXPECT_EQ(UsedBlocks(), before);
  Memory::MainHeap().Validate();
}

TEST(Memory, StandardContainersLiveInTheArena) {
  UseMainHeap();
  const std::size_t before = UsedBlocks();
  {
    std::vector<std::string> names;
    // Each text is over 40 characters, so each string needs a block of its own besides the
    // vector's storage.
    for (int i = 0; i < 200; ++i) names.push_back("a name long enough to leave the small buffer " + std::to_string(i));
    EXPECT_TRUE(Memory::InArena(names.data()));
    EXPECT_TRUE(Memory::InArena(names.back().data()));
  }
  EXPECT_EQ(UsedBlocks(), before);
}

TEST(Memory, OtherThreadsUseMallocAndMayFreeEitherKind) {
  UseMainHeap();
  const std::size_t before = UsedBlocks();
  auto* fromGame = new std::string(100, 'g');
  std::string* fromWorker = nullptr;
  // Both flags start at the value the test rejects, so a worker that never sets them fails the
  // test.
  bool workerInArena = true;
  bool workerIsHeapThread = true;
  std::thread worker([&] {
    workerIsHeapThread = Memory::IsHeapThread();
    fromWorker = new std::string(100, 'w');
    workerInArena = Memory::InArena(fromWorker);
    delete fromGame;  // a heap block released off the heap's thread
  });
  worker.join();
  EXPECT_FALSE(workerIsHeapThread);
  EXPECT_FALSE(workerInArena);
  delete fromWorker;  // a malloc block released on the heap's thread
  // The worker's release is taken in at the next allocation of this thread.
  MemFree(MemAlloc(1));
  EXPECT_EQ(UsedBlocks(), before);
  Memory::MainHeap().Validate();
}

TEST(Memory, ManyThreadsReleaseHeapBlocks) {
  UseMainHeap();
  const std::size_t before = UsedBlocks();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  {
    std::vector<std::vector<int*>> blocks(kThreads);
    // Filled on the game thread, so all 2000 integers are heap blocks; each worker then releases
    // its own 500.
    for (auto& list : blocks)
      for (int i = 0; i < kPerThread; ++i) list.push_back(new int(i));
    std::vector<std::thread> threads;
    for (auto& list : blocks)
      threads.emplace_back([&list] {
        for (int* p : list) delete p;
      });
    // The game thread keeps allocating while they release.
    for (int i = 0; i < 2000; ++i) MemFree(MemAlloc(i % 300));
    for (auto& t : threads) t.join();
  }
  MemFree(MemAlloc(1));
  EXPECT_EQ(UsedBlocks(), before);
  Memory::MainHeap().Validate();
}

// sizeof(Wide) is rounded up from 200 to 256, a multiple of 128, which keeps the later elements of
// an array aligned once the first one is.
struct alignas(128) Wide {
  unsigned char bytes[200];
};

TEST(Memory, OverAlignedNewOnEitherThread) {
  UseMainHeap();
  const std::size_t before = UsedBlocks();
  auto* game = new Wide;
  auto* games = new Wide[3];
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(game) % 128, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(games) % 128, 0u);
  EXPECT_TRUE(Memory::InArena(game));
  // Writes all 768 bytes, so a block sized without the padding would be overrun.
  std::memset(games, 1, 3 * sizeof(Wide));
  Wide* worker = nullptr;
  std::thread([&] {
    worker = new Wide;
    delete game;
  }).join();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(worker) % 128, 0u);
  EXPECT_FALSE(Memory::InArena(worker));
  delete worker;
  delete[] games;
  MemFree(MemAlloc(1));
  EXPECT_EQ(UsedBlocks(), before);
}

TEST(Memory, AllocateFromTopThenBottom) {
  UseMainHeap();
  void* low = MemAlloc(64);
  // The direction is switched back right after one allocation, since later tests in the same
  // process would otherwise allocate from the top.
  SetAllocateFromBottom(false);
  void* high = MemAlloc(64);
  SetAllocateFromBottom(true);
  void* lowAgain = MemAlloc(64);
  EXPECT_GT(reinterpret_cast<std::uintptr_t>(high), Memory::MainHeap().ArenaEnd() - 1024);
  EXPECT_LT(reinterpret_cast<std::uintptr_t>(lowAgain), reinterpret_cast<std::uintptr_t>(high));
  MemFree(low);
  MemFree(high);
  MemFree(lowAgain);
  Memory::MainHeap().Validate();
}

TEST(Memory, DescriptionsAndHeapSelectionChangeNothing) {
  UseMainHeap();
  void* p = MemAlloc(10);
  SetMemoryDescription(p, "level01.lyb");
  SetMainHeapActive(false);
  // Deselecting the heap has no effect: it still reports active and the next allocation still
  // comes from the arena.
  EXPECT_TRUE(IsMainHeapActive());
  void* q = MemAlloc(10);
  EXPECT_TRUE(Memory::InArena(q));
  SetMainHeapActive(true);
  MemFree(q);
  MemFree(p);
}

TEST(MemoryDeath, ExhaustionThroughNew) {
  UseMainHeap();
  // volatile: a new whose result is unused may be left out.
  EXPECT_DEATH(char* volatile p = new char[kMainHeapSize]; (void)p,
               Literal("Out of memory trying to allocate " + std::to_string(kMainHeapSize) +
                       " bytes (use MEMDEBUG for module/line info)"));
}

TEST(MemoryDeath, DoubleDelete) {
  UseMainHeap();
  // Both releases inside the statement: any allocation in between could reuse the block.
  EXPECT_DEATH(
      {
        void* volatile p = ::operator new(8);
        ::operator delete(p);
        ::operator delete(p);
      },
      Literal("Attempt to free invalid pointer (") + "0x[0-9a-f]+" +
          Literal(") (use MEMDEBUG for module/line info)"));
}

TEST(MemoryDeath, InitTwice) {
  UseMainHeap();
  // UseMainHeap has already initialised the heap, so this call is the second.
  EXPECT_DEATH(InitMemory(), "InitMemory called twice");
}

}  // namespace
