/*
 * Exercises a heap that splits one arena into blocks, each with a header in front of its data, and
 * merges neighbouring free blocks on release. Scripted sequences compare the exact block layout,
 * and random ones check that the structure stays sound and that live data is not overwritten. The
 * death tests then damage headers or pass bad pointers and expect the heap to stop with a given
 * message. Expected sizes include the 32-byte header and rounding to 32-byte granules, with 64
 * bytes as the smallest block.
 */
#include "runtime/memory/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/death.h"

namespace {

using TestSupport::Literal;

// A heap over its own malloc'd arena of exactly the given size.
class TestHeap {
 public:
  // The arena starts on a granule and its size must be a multiple of one, which aligned_alloc may
  // also require. Init then has nothing to trim, and the layouts add up to exactly the given size.
  explicit TestHeap(std::size_t size) : m_memory(std::aligned_alloc(Heap::kGranule, size)) {
    m_heap.Init(m_memory, size);
  }
  // Returns the whole arena at once, so a test may end with blocks still allocated.
  ~TestHeap() { std::free(m_memory); }
  Heap& operator*() { return m_heap; }
  Heap* operator->() { return &m_heap; }

 private:
  void* m_memory;
  Heap m_heap;
};

// "U64 F960": the blocks in address order, used or free with their sizes.
std::string Layout(const Heap& heap) {
  std::string out;
  heap.ForEachBlock([&](const void*, std::size_t size, bool used) {
    if (!out.empty()) out += ' ';
    out += (used ? 'U' : 'F') + std::to_string(size);
  });
  return out;
}

// The structure every sequence must keep: blocks tile the arena, the free list
// holds exactly the free blocks in address order, no two free blocks touch.
void ExpectSound(Heap& heap) {
  // Comes first because it is fatal on a broken link, so the walks below follow links that have
  // been checked.
  heap.Validate();
  std::vector<const void*> freeInMemory;
  std::size_t total = 0;
  bool lastFree = false;
  heap.ForEachBlock([&](const void* at, std::size_t size, bool used) {
    EXPECT_FALSE(lastFree && !used) << "adjacent free blocks at " << at;
    EXPECT_EQ(size % Heap::kGranule, 0u);
    if (!used) freeInMemory.push_back(at);
    lastFree = !used;
    total += size;
  });
  // The sizes add up to the arena, so no bytes are lost between blocks.
  EXPECT_EQ(total, heap.ArenaEnd() - heap.ArenaStart());
  std::vector<const void*> freeList;
  heap.ForEachFree([&](const void* at, std::size_t) { freeList.push_back(at); });
  // Comparing the sequences checks membership, order and duplicates in one go.
  EXPECT_EQ(freeList, freeInMemory);
}

struct SequenceCase {
  const char* name;
  // Must be a multiple of the granule, since TestHeap allocates exactly this much.
  std::size_t arena;
  // "a<slot>:<bytes>" allocates, "f<slot>" frees, "t"/"b" switch to top-down/bottom-up.
  const char* steps;
  const char* layout;
};

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class HeapSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(HeapSequence, EndsInLayout) {
  const SequenceCase& c = GetParam();
  TestHeap heap(c.arena);
  std::map<int, void*> slots;
  // The direction stays in force until the next t or b step.
  unsigned flags = 0;
  std::istringstream steps(c.steps);
  for (std::string step; steps >> step;) {
    if (step == "t") {
      flags = Heap::kAllocTopDown;
    } else if (step == "b") {
      flags = 0;
    } else if (step[0] == 'a') {
      const int slot = std::stoi(step.substr(1));
      const std::size_t bytes = std::stoul(step.substr(step.find(':') + 1));
      void* p = heap->Alloc(bytes, flags);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % Heap::kGranule, 0u);
      // Fills all the bytes asked for, so a block that is too small would spoil the next header
      // and fail the check after this step.
      std::memset(p, 0xA5, bytes);
      slots[slot] = p;
    } else {
      // The slot keeps its old pointer, so a script must not free it twice.
      heap->Free(slots.at(std::stoi(step.substr(1))));
    }
    ExpectSound(*heap);
  }
  EXPECT_EQ(Layout(*heap), c.layout);
}

// A block takes bytes + 32, rounded up to 32 and at least 64: 33 bytes need 65 and get 96. A hole
// is split only if at least 64 bytes remain. Freeing a0:96 leaves a hole of 128; a2:64 needs 96,
// and the remaining 32 go with it as U128. With a hole of 160 the remainder is 64 and becomes F64.
// Bottom-up takes the lowest hole that fits, and top-down takes the highest and carves from its
// upper end.
INSTANTIATE_TEST_SUITE_P(
    Heap, HeapSequence,
    testing::Values(
        SequenceCase{"FreshArenaIsOneFreeBlock", 1024, "", "F1024"},
        SequenceCase{"ZeroBytesGiveDistinct64ByteBlocks", 1024, "a0:0 a1:0", "U64 U64 F896"},
        SequenceCase{"SizesRoundToThe32ByteGranule", 1024, "a0:32 a1:33 a2:64 a3:65 a4:3", "U64 U96 U96 U128 U64 F576"},
        SequenceCase{"HoleOfNeedPlus32IsTakenWhole", 1024, "a0:96 a1:0 f0 a2:64", "U128 U64 F832"},
        SequenceCase{"HoleOfNeedPlus64IsSplit", 1024, "a0:128 a1:0 f0 a2:64", "U96 F64 U64 F800"},
        SequenceCase{"RestUnder64IsHandedOutWithTheBlock", 1024, "a0:960", "U1024"},
        SequenceCase{"WholeArenaAndBack", 256, "a0:224 f0", "F256"},
        SequenceCase{"FreeMergesWithFollowingFree", 1024, "a0:0 a1:0 f1", "U64 F960"},
        SequenceCase{"FreeMergesWithPrecedingFree", 1024, "a0:0 a1:0 a2:0 f0 f1", "F128 U64 F832"},
        SequenceCase{"FreeBetweenTwoFreeBlocksLeavesOne", 1024, "a0:0 a1:0 a2:0 a3:0 f0 f2 f1", "F192 U64 F768"},
        SequenceCase{"FreeWithUsedNeighboursStaysApart", 1024, "a0:0 a1:0 a2:0 a3:0 a4:0 f3 f1",
                     "U64 F64 U64 F64 U64 F704"},
        SequenceCase{"FirstFitTakesTheLowestHole", 1024, "a0:0 a1:0 a2:0 a3:0 a4:0 f1 f3 a5:0",
                     "U64 U64 U64 F64 U64 F704"},
        SequenceCase{"FirstFitSkipsHolesTooSmall", 1024, "a0:0 a1:0 a2:0 a3:128 a4:0 f1 f3 a5:64",
                     "U64 F64 U64 U96 F64 U64 F608"},
        SequenceCase{"TopDownCarvesFromTheTop", 1024, "t a0:0 a1:100", "F800 U160 U64"},
        SequenceCase{"TopDownFreeOfLastBlock", 1024, "t a0:0 a1:0 f0", "F896 U64 F64"},
        SequenceCase{"TopDownTakesHighestHoleThatFits", 1024, "a0:0 a1:0 a2:0 a3:0 a4:700 f0 f2 t a5:0",
                     "F64 U64 U64 U64 U768"},
        SequenceCase{"TopDownInAnArenaOfWholeIndexWords", 2048, "t a0:0 a1:0 f0", "F1920 U64 F64"},
        SequenceCase{"TopDownThenBottomUp", 1024, "t a0:0 a1:0 f0 b a2:0", "U64 F832 U64 F64"}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(Heap, ReleasedBlockIsInTheFreeListOnce) {
  TestHeap heap(1024);
  void* a = heap->Alloc(0, 0);
  void* b = heap->Alloc(0, 0);
  void* c = heap->Alloc(0, 0);
  // Keeps c from merging with the free rest of the arena, so that two separate free entries are
  // expected.
  heap->Alloc(0, 0);
  heap->Free(a);
  heap->Free(c);
  // Freeing b joins a, b and c into one block of 3 * 64 = 192. Its old neighbours must not stay in
  // the list as entries of their own.
  heap->Free(b);
  int entries = 0;
  heap->ForEachFree([&](const void* at, std::size_t size) {
    ++entries;
    if (entries == 1) {
      // The walk reports header addresses; the data begins one header later.
      EXPECT_EQ(static_cast<const char*>(at) + Heap::kHeaderSize, a);
      EXPECT_EQ(size, 192u);
    }
  });
  EXPECT_EQ(entries, 2);
}

TEST(Heap, InitRoundsTheArenaToTheGranule) {
  std::vector<unsigned char> memory(1000 + 64);
  Heap heap;
  // The offset of 3 puts both ends off the granule, so the start has to move up and the end down,
  // within the 1000 bytes given.
  heap.Init(memory.data() + 3, 1000);
  EXPECT_EQ(heap.ArenaStart() % Heap::kGranule, 0u);
  EXPECT_GE(heap.ArenaStart(), reinterpret_cast<std::uintptr_t>(memory.data() + 3));
  EXPECT_LE(heap.ArenaEnd(), reinterpret_cast<std::uintptr_t>(memory.data() + 1003));
  EXPECT_EQ((heap.ArenaEnd() - heap.ArenaStart()) % Heap::kGranule, 0u);
  ExpectSound(heap);
}

TEST(Heap, StatsCountBlocksWithHeaders) {
  TestHeap heap(4096);
  void* a = heap->Alloc(100, 0);  // 160
  heap->Alloc(10, 0);             // 64
  void* c = heap->Alloc(300, 0);  // 352
  // Separates c from the rest of the arena, so the free blocks are 160, 352 and 3456 bytes.
  heap->Alloc(0, 0);              // 64
  heap->Free(a);
  heap->Free(c);
  const HeapStats stats = heap->GetStats();
  EXPECT_EQ(stats.usedBytes, 128u);
  EXPECT_EQ(stats.usedBlocks, 2u);
  EXPECT_EQ(stats.freeBytes, 4096u - 128u);
  EXPECT_EQ(stats.freeBlocks, 3u);
  EXPECT_EQ(stats.largestFree, 4096u - 160 - 64 - 352 - 64);
}

// Random sequences, both directions: the structure stays sound, no two live
// blocks overlap, and the stats add up.
class HeapRandom : public testing::TestWithParam<unsigned> {};

TEST_P(HeapRandom, StaysSoundAndStatsAddUp) {
  constexpr std::size_t kArena = 64 * 1024;
  TestHeap heap(kArena);
  // The seed is the test parameter, so a failing sequence can be run again.
  std::mt19937 random(GetParam());
  struct Live {
    unsigned char* data;
    std::size_t size;
    unsigned char fill;
  };
  std::vector<Live> live;
  std::size_t liveBytes = 0;
  for (int step = 0; step < 3000; ++step) {
    // Running out of memory is fatal, so allocation pauses once a quarter of the arena is in use.
    // That leaves room even when the free space is scattered.
    const bool allocate = live.empty() || (random() % 100 < 55 && liveBytes < kArena / 4);
    if (allocate) {
      const std::size_t size = random() % 8 == 0 ? random() % 2000 : random() % 200;
      const unsigned flags = random() % 10 == 0 ? Heap::kAllocTopDown : 0;
      auto* data = static_cast<unsigned char*>(heap->Alloc(size, flags));
      const auto fill = static_cast<unsigned char>(random());
      std::memset(data, fill, size);
      live.push_back({data, size, fill});
      // A rough cost per block that steers the limit above and is not compared with the stats. The
      // same amount is taken off on release.
      liveBytes += size + Heap::kMinBlockSize;
    } else {
      const std::size_t index = random() % live.size();
      // Copied, because the entry is overwritten below.
      const Live block = live[index];
      // The data must be checked before the release, since the heap then keeps its free list link
      // in it.
      for (std::size_t i = 0; i < block.size; ++i) ASSERT_EQ(block.data[i], block.fill) << "overwritten at " << i;
      heap->Free(block.data);
      // Order does not matter here, so the last entry fills the gap. This also works when the
      // entry is itself the last.
      live[index] = live.back();
      live.pop_back();
      liveBytes -= block.size + Heap::kMinBlockSize;
    }
    // The full walk runs on every hundredth step and on the last one.
    if (step % 100 == 0 || step == 2999) {
      ExpectSound(*heap);
      const HeapStats stats = heap->GetStats();
      EXPECT_EQ(stats.freeBytes + stats.usedBytes, kArena);
      EXPECT_EQ(stats.usedBlocks, live.size());
      std::size_t freeBlocks = 0;
      heap->ForEachFree([&](const void*, std::size_t) { ++freeBlocks; });
      EXPECT_EQ(stats.freeBlocks, freeBlocks);
    }
  }
  for (const Live& block : live) heap->Free(block.data);
  // Whatever the order of release, merging must bring back the single block of a fresh heap.
  EXPECT_EQ(Layout(*heap), "F" + std::to_string(kArena));
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeapRandom, testing::Values(1u, 2u, 3u, 20261218u));

std::string Pointer(const void* p) {
  char text[32];
  // The expected text contains the address, so it has to be printed in the same form as in the
  // heap's own message.
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

std::string InvalidFree(const void* p) {
  return "Attempt to free invalid pointer (" + Pointer(p) + ") (use MEMDEBUG for module/line info)";
}

TEST(HeapDeath, ExhaustionNamesTheRequestedSize) {
  TestHeap heap(1024);
  // Takes 544 of the 1024 bytes. The 480 left cannot hold a second block of 544.
  heap->Alloc(500, 0);
  EXPECT_DEATH(heap->Alloc(500, 0),
               Literal("Out of memory trying to allocate 500 bytes (use MEMDEBUG for module/line info)"));
  // Adding the header to such a size would wrap round to a small number. The request must still
  // fail and report the size as it was asked for.
  EXPECT_DEATH(heap->Alloc(SIZE_MAX, 0),
               Literal("Out of memory trying to allocate " + std::to_string(SIZE_MAX) +
                       " bytes (use MEMDEBUG for module/line info)"));
  EXPECT_DEATH(heap->Alloc(SIZE_MAX - 10, Heap::kAllocTopDown), "Out of memory trying to allocate");
}

TEST(HeapDeath, FreeOfNull) {
  TestHeap heap(1024);
  EXPECT_DEATH(heap->Free(nullptr), Literal("Attempt to free NULL pointer (use MEMDEBUG for module/line info)"));
}

TEST(HeapDeath, DoubleFree) {
  TestHeap heap(1024);
  void* a = heap->Alloc(10, 0);
  void* b = heap->Alloc(10, 0);
  // Keeps b apart from the free rest of the arena, so its first release merges with nothing.
  heap->Alloc(10, 0);
  heap->Free(b);
  EXPECT_DEATH(heap->Free(b), Literal(InvalidFree(b)));
  // Merged into its free neighbour, the stale header still says free.
  heap->Free(a);
  EXPECT_DEATH(heap->Free(b), Literal(InvalidFree(b)));
  // The merged block begins at a, so this pointer names a real block that is already free.
  EXPECT_DEATH(heap->Free(a), Literal(InvalidFree(a)));
}

TEST(HeapDeath, PointersThatAreNoBlock) {
  TestHeap heap(1024);
  auto* a = static_cast<unsigned char*>(heap->Alloc(400, 0));
  // Zeroes the data, so that a pointer into the block finds known zero bytes where a header would
  // be.
  std::memset(a, 0, 400);
  int local = 0;
  EXPECT_DEATH(heap->Free(&local), Literal(InvalidFree(&local)));
  EXPECT_DEATH(heap->Free(a + 64), Literal(InvalidFree(a + 64)));
  EXPECT_DEATH(heap->Free(a + 1), Literal(InvalidFree(a + 1)));
  // Its header would sit exactly at the end of the arena.
  void* pastEnd = reinterpret_cast<void*>(heap->ArenaEnd() + Heap::kHeaderSize);
  EXPECT_DEATH(heap->Free(pastEnd), Literal(InvalidFree(pastEnd)));
  // Its header would lie in front of the arena.
  void* atStart = reinterpret_cast<void*>(heap->ArenaStart());
  EXPECT_DEATH(heap->Free(atStart), Literal(InvalidFree(atStart)));

  // A header forged in the data (in use, following block inside the arena)
  // still fails: its predecessor does not lead back to it.
  auto* forged = reinterpret_cast<MemoryBlock*>(a + 64);
  // The low bit marks the block as used. The distance of 128 is a multiple of the granule and
  // stays within the arena, so the link looks plausible by itself.
  forged->m_following = (reinterpret_cast<std::uintptr_t>(forged) + 128) | 1;
  forged->m_preceding = reinterpret_cast<MemoryBlock*>(heap->ArenaStart());
  EXPECT_DEATH(heap->Free(forged + 1), Literal(InvalidFree(forged + 1)));
}

class HeapCorruption : public testing::Test {
 protected:
  // Leaves free a, used b, free c, one used block and the free rest. The free list thus has three
  // entries, with a as its head, and both lists have links to break.
  HeapCorruption() : m_heap(1024) {
    m_a = m_heap->Alloc(0, 0);
    m_b = m_heap->Alloc(0, 0);
    m_c = m_heap->Alloc(0, 0);
    m_heap->Alloc(0, 0);
    m_heap->Free(m_a);
    m_heap->Free(m_c);
  }
  // The header lies directly in front of the data, so stepping back by one MemoryBlock reaches it.
  static MemoryBlock* Header(void* p) { return static_cast<MemoryBlock*>(p) - 1; }
  // The message names the last block reached before the bad link, by its header address and its
  // full size.
  std::string LastGood(const char* list, void* p, int size) {
    return std::string("Last good ") + list + ": " + std::to_string(size) + " bytes at " + Pointer(Header(p)) +
           " from module <Use MEMDEBUG>, line 0";
  }

  TestHeap m_heap;
  void* m_a;
  void* m_b;
  void* m_c;
};

TEST_F(HeapCorruption, HeadOfMemoryList) {
  Header(m_a)->m_following = 12345;
  EXPECT_DEATH(m_heap->Validate(), Literal("Head of memory list is invalid"));
  EXPECT_DEATH(m_heap->Dump(), Literal("Head of memory list is invalid"));
  // b itself is intact, but its predecessor no longer leads to it, and a release checks that as
  // well.
  EXPECT_DEATH(m_heap->Free(m_b), Literal(InvalidFree(m_b)));
}

TEST_F(HeapCorruption, LinkInMemoryList) {
  // The link of c points nowhere useful, so b is the last block reported as good.
  Header(m_c)->m_following = ~std::uintptr_t{0};
  EXPECT_DEATH(m_heap->Validate(), Literal(LastGood("link", m_b, 64)));
  EXPECT_DEATH(m_heap->GetStats(), Literal(LastGood("link", m_b, 64)));
}

TEST_F(HeapCorruption, PrecedingLinkInMemoryList) {
  // The walk reaches c from b, but c names a as its predecessor.
  Header(m_c)->m_preceding = Header(m_a);
  EXPECT_DEATH(m_heap->Validate(), Literal(LastGood("link", m_b, 64)));
}

TEST_F(HeapCorruption, HeadOfFreeList) {
  // Sets the used bit on the first free block, so the free list now begins with a block that
  // claims to be in use.
  Header(m_a)->m_following |= 1;
  EXPECT_DEATH(m_heap->Validate(), Literal("Head of free list is invalid"));
}

// The first bad link is a data address and not a header. The second leads back to the block
// itself, which cannot happen in a list sorted by address.
TEST_F(HeapCorruption, LinkInFreeList) {
  *static_cast<void**>(m_a) = m_b;  // the first free block's next-free word
  EXPECT_DEATH(m_heap->Validate(), Literal(LastGood("free list link", m_a, 64)));
  *static_cast<void**>(m_a) = Header(m_a);  // a loop
  EXPECT_DEATH(m_heap->Validate(), Literal(LastGood("free list link", m_a, 64)));
}

// Four used 64-byte blocks a b c d and the free rest; each case breaks one
// header field that a release checks, then releases the named block.
struct ReleaseCheckCase {
  const char* name;
  char target;  // the block released
  // A plain function pointer, so the lambdas in the table must not capture. The arena end is
  // passed in for the cases that need it.
  void (*corrupt)(MemoryBlock* blocks[4], std::uintptr_t arenaEnd);
};

void PrintTo(const ReleaseCheckCase& c, std::ostream* out) { *out << c.name; }

// Block addresses are multiples of 32, so the low bits of m_following are free to hold flags: this
// one for a used block, the next for the last block of the arena.
constexpr std::uintptr_t kUsedBit = 1;
constexpr std::uintptr_t kLastBit = 2;

std::uintptr_t At(const MemoryBlock* block) { return reinterpret_cast<std::uintptr_t>(block); }

class HeapReleaseCheck : public testing::TestWithParam<ReleaseCheckCase> {};

TEST_P(HeapReleaseCheck, IsFatal) {
  const ReleaseCheckCase& c = GetParam();
  TestHeap heap(1024);
  void* data[4];
  MemoryBlock* blocks[4];
  for (int i = 0; i < 4; ++i) {
    data[i] = heap->Alloc(0, 0);
    blocks[i] = static_cast<MemoryBlock*>(data[i]) - 1;
  }
  // The damage is done in this process, and the child that runs the release inherits it.
  c.corrupt(blocks, heap->ArenaEnd());
  // Block letters map to indices, a to 0 and c to 2.
  void* target = data[c.target - 'a'];
  EXPECT_DEATH(heap->Free(target), Literal(InvalidFree(target)));
}

// Most cases break one link of c and leave the other fields intact. The smallest block is 64
// bytes, so a following block at +32 is too close, and +80 is not a multiple of 32. b[0] - 2 lies
// 64 bytes in front of the arena. The last bit has to agree with the address: it is wrong to miss
// it at the arena end and wrong to carry it before the end.
INSTANTIATE_TEST_SUITE_P(
    Heap, HeapReleaseCheck,
    testing::Values(
        ReleaseCheckCase{"PredecessorNull", 'c', [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_preceding = nullptr; }},
        ReleaseCheckCase{"PredecessorBelowArena", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_preceding = b[0] - 2; }},
        ReleaseCheckCase{"PredecessorOffGranule", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t) {
                           b[2]->m_preceding = reinterpret_cast<MemoryBlock*>(At(b[1]) + 4);
                         }},
        ReleaseCheckCase{"PredecessorTwoBack", 'c', [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_preceding = b[0]; }},
        ReleaseCheckCase{"PredecessorIsItself", 'c', [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_preceding = b[2]; }},
        ReleaseCheckCase{"PredecessorAfter", 'c', [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_preceding = b[3]; }},
        ReleaseCheckCase{"FirstBlockWithPredecessor", 'a',
                         [](MemoryBlock* b[4], std::uintptr_t) { b[0]->m_preceding = b[1]; }},
        ReleaseCheckCase{"PredecessorLeadsElsewhere", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t) { b[1]->m_following = At(b[3]) | kUsedBit; }},
        ReleaseCheckCase{"PredecessorMarkedLast", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t) { b[1]->m_following |= kLastBit; }},
        ReleaseCheckCase{"FollowingTooClose", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_following = (At(b[2]) + 32) | kUsedBit; }},
        ReleaseCheckCase{"FollowingOffGranule", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_following = (At(b[2]) + 80) | kUsedBit; }},
        ReleaseCheckCase{"FollowingPastArena", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t end) { b[2]->m_following = (end + 32) | kUsedBit; }},
        ReleaseCheckCase{"FollowingAtEndWithoutLastBit", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t end) { b[2]->m_following = end | kUsedBit; }},
        ReleaseCheckCase{"LastBitBeforeEnd", 'c',
                         [](MemoryBlock* b[4], std::uintptr_t) { b[2]->m_following |= kLastBit; }}),
    [](const testing::TestParamInfo<ReleaseCheckCase>& info) { return std::string(info.param.name); });

// The fixture above is sound until a case breaks it.
TEST(HeapReleaseCheck, UntouchedBlocksReleaseCleanly) {
  TestHeap heap(1024);
  void* data[4];
  for (void*& p : data) p = heap->Alloc(0, 0);
  heap->Free(data[2]);
  heap->Free(data[0]);
  // Both neighbours are free by now, so this release merges on both sides. The next one joins the
  // result with the free rest.
  heap->Free(data[1]);
  heap->Free(data[3]);
  ExpectSound(*heap);
  EXPECT_EQ(Layout(*heap), "F1024");
}

TEST(HeapDump, PrintsEveryBlockAndTheTotals) {
  TestHeap heap(8192);
  // 1000 + 32 rounds up to 1056, and 2000 + 32 to 2048. That leaves 8192 - 1056 - 64 - 2048 = 5024
  // for the last block.
  void* a = heap->Alloc(1000, 0);  // 1056
  heap->Alloc(0, 0);               // 64
  heap->Alloc(2000, 0);            // 2048
  heap->Free(a);
  // Starts after the allocations, so the captured text holds the dump alone.
  testing::internal::CaptureStderr();
  heap->Dump();
  const std::string out = testing::internal::GetCapturedStderr();

  const std::string dashes(70, '-');
  char blocks[256];
  const std::uintptr_t s = heap->ArenaStart();
  // Each address is the arena start plus the sizes before it: 1056, then 1120, then 3168.
  std::snprintf(blocks, sizeof blocks,
                "%08lx    1056 ----\n"
                "%08lx      64 Used <Use MEMDEBUG>(0)\n"
                "%08lx    2048 Used <Use MEMDEBUG>(0)\n"
                "%08lx    5024 ----\n",
                static_cast<unsigned long>(s), static_cast<unsigned long>(s + 1056),
                static_cast<unsigned long>(s + 1120), static_cast<unsigned long>(s + 3168));
  // The totals are whole kilobytes, rounded down: 6080 bytes free print as 5k, 2112 used as 2k and
  // the largest block of 5024 as 4k.
  EXPECT_EQ(out, "\nAddress    Size  Type File(line#)                    [description]\n" + dashes + "\n" + blocks +
                     dashes + "\nfreeMem:5k usedMem:2k lrgstFree:4k numFreeBlks:2 numAllocs:2\n");
}

}  // namespace
