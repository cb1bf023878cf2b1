/*
 * Hands out blocks from one arena supplied by the caller. The blocks tile the arena in address
 * order, each linked to its neighbours; the free ones are also on a list of their own, mirrored by
 * a bitmap of their start granules (m_freeIndex) and a tree of the largest free size per bitmap
 * word (m_fit). After Init, Alloc takes a free block and splits off the surplus, and Free merges a
 * block with its free neighbours; both must keep list, bitmap and tree in step. Validate, Dump and
 * GetStats only walk the blocks.
 */
#include "runtime/memory/heap.h"

#include <cinttypes>
#include <string_view>

#include "runtime/base/assert.h"

namespace {

// Blocks carry no module, line or description in this build.
constexpr const char* kNoModule = "<Use MEMDEBUG>";
constexpr const char* kDashes = "----------------------------------------------------------------------";
static_assert(std::string_view(kDashes).size() == 70);

// How many free blocks Alloc tries from the list head before it turns to the tree.
constexpr int kDirectLooks = 2;

constexpr std::size_t RoundUp(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }

// The module name as the reports print it: the part after the last slash.
const char* ModuleName(const char* path) {
  const char* name = path;
  for (const char* at = path; *at != 0; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

}  // namespace

Heap::~Heap() = default;

void Heap::Init(void* memory, std::size_t size) {
  Assert(memory != nullptr, "Heap given no memory");
  const auto given = reinterpret_cast<std::uintptr_t>(memory);
  // Caller data sits a header past a block start: keep both on the 32-byte granule.
  const std::uintptr_t start = RoundUp(given, kGranule);
  const std::size_t lost = start - given;
  // Tested before the subtraction below, which would wrap if alignment cost more than size.
  Assert(size >= lost + kMinBlockSize, "Heap of %zu bytes is too small", size);
  const std::size_t arenaSize = (size - lost) / kGranule * kGranule;
  Assert(arenaSize <= kMaxArenaSize, "Heap of %zu bytes is too large", size);

  m_start = start;
  m_end = start + arenaSize;
  m_check = false;
  MemoryBlock* block = BlockAt(start);
  // One free block spans the whole arena. Its link points at m_end, so its size works out like
  // that of any other block, and kLast says that nothing follows.
  block->m_following = m_end | kLast;
  block->m_preceding = nullptr;
  m_first = m_last = block;
  m_freeHead = nullptr;
  // One bit per granule and one leaf per 64 granules, or 2048 bytes of arena. Both must be empty
  // before LinkFree enters the first block.
  m_freeIndex.Reset(arenaSize / kGranule);
  m_fit.Reset(m_freeIndex.Words());
  LinkFree(block, nullptr);
}

void* Heap::Alloc(std::size_t size, unsigned flags) {
  if (m_check) Validate();
  // Also keeps the size arithmetic below from wrapping.
  if (size > m_end - m_start)
    DebugPrintfBreak("Out of memory trying to allocate %zu bytes (use MEMDEBUG for module/line info)", size);

  const std::size_t data = size < 4 ? 4 : RoundUp(size, 4);
  // Whole granules plus the header: 100 bytes take 128 and a header. Size 0 was raised to 4 above,
  // so it still gets a block of its own.
  const std::size_t need = (data + kGranule - 1) / kGranule * kGranule + kHeaderSize;

  MemoryBlock* found = nullptr;
  if ((flags & kAllocTopDown) == 0) {
    // The lowest free block that fits, as a walk of the free list finds it: the
    // first few entries directly (they usually serve small blocks), then the tree.
    int looked = 0;
    for (MemoryBlock* block = m_freeHead; block != nullptr && looked < kDirectLooks;
         block = Links(block).m_nextFree, ++looked) {
      if (SizeOf(block) >= need) {
        found = block;
        break;
      }
    }
    // Nothing is free below the head: the tree is searched up from there.
    const std::size_t word = found != nullptr || m_freeHead == nullptr
                                 ? MaxTree::kNone
                                 : m_fit.FindFirstFrom(GranuleOf(m_freeHead) / FreeIndex::kWordBits,
                                                       static_cast<std::uint32_t>(need));
    // The leaf gives the largest free block that starts in this word, so one of its bits is sure
    // to fit. Going from the lowest bit up finds the one at the lowest address.
    if (word != MaxTree::kNone) {
      for (std::uint64_t bits = m_freeIndex.Word(word); bits != 0; bits &= bits - 1) {
        MemoryBlock* block = BlockOfGranule(word * FreeIndex::kWordBits + static_cast<std::size_t>(__builtin_ctzll(bits)));
        if (SizeOf(block) >= need) {
          found = block;
          break;
        }
      }
    }
  } else {
    // The highest free block that fits, as a walk back from the last block finds it.
    for (std::size_t g = m_freeIndex.FindBelow((m_end - m_start) / kGranule); g != FreeIndex::kNone;
         g = m_freeIndex.FindBelow(g)) {
      MemoryBlock* block = BlockOfGranule(g);
      if (SizeOf(block) >= need) {
        found = block;
        break;
      }
    }
  }
  if (found == nullptr)
    DebugPrintfBreak("Out of memory trying to allocate %zu bytes (use MEMDEBUG for module/line info)", size);

  const std::size_t blockSize = SizeOf(found);
  MemoryBlock* used = found;
  // A surplus of 36 bytes or less stays with the allocation: for a need of 160, a block of 192 is
  // used whole, while one of 224 leaves 64 free.
  if (blockSize > need + 36) {
    if ((flags & kAllocTopDown) == 0) {
      MemoryBlock* rest = BlockAt(Address(found) + need);
      // The rest inherits the old link with its kLast flag. ReplaceFree reads the sizes of both
      // blocks, so this link must be set before it and the one in found changed only after it.
      rest->m_following = found->m_following;
      rest->m_preceding = found;
      ReplaceFree(found, rest);
      found->m_following = Address(rest) | kInUse;
      SetPrecedingOfFollower(rest);
    } else {
      // Cutting from the top leaves found at its address, so its place in the list and the bitmap
      // stands and only its size changes. Its link is shortened before FitLower, which may measure
      // it again.
      used = BlockAt(Address(found) + blockSize - need);
      used->m_following = found->m_following | kInUse;
      used->m_preceding = found;
      found->m_following = Address(used);
      FitLower(found, blockSize);
      SetPrecedingOfFollower(used);
    }
  } else {
    UnlinkFree(found);
    found->m_following |= kInUse;
  }
  return used + 1;
}

void Heap::Free(void* pointer) {
  if (m_check) Validate();
  if (pointer == nullptr) DebugPrintfBreak("Attempt to free NULL pointer (use MEMDEBUG for module/line info)");
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(pointer) - kHeaderSize;
  if (!IsValidBlock(at)) ReportInvalidFree(pointer);
  MemoryBlock* block = BlockAt(at);
  if (!IsUsed(block) || !HasConsistentPredecessor(block)) ReportInvalidFree(pointer);

  block->m_following &= ~kInUse;
  MemoryBlock* preceding = block->m_preceding;
  MemoryBlock* following = Next(block);
  // Each Free merges at once, so two free blocks never lie side by side, and one look in each
  // direction is enough.
  const bool precedingFree = preceding != nullptr && !IsUsed(preceding);
  const bool followingFree = following != nullptr && !IsUsed(following);
  if (precedingFree) {
    // The preceding block grows over this one, keeping its place in the list and taking over kLast
    // if set. A free follower has to leave the list before it is swallowed too.
    preceding->m_following = block->m_following;
    if (followingFree) {
      UnlinkFree(following);
      preceding->m_following = following->m_following;
    }
    FitRaise(preceding);
    SetPrecedingOfFollower(preceding);
  } else if (followingFree) {
    // The block takes the follower's place in the list, as no free block lies between them. The
    // merged size is set first because ReplaceFree enters it in the tree.
    block->m_following = following->m_following;
    ReplaceFree(following, block);
    SetPrecedingOfFollower(block);
  } else {
    // The bitmap finds the nearest free block below, which keeps the list in address order without
    // a walk.
    const std::size_t below = m_freeIndex.FindBelow(GranuleOf(block));
    LinkFree(block, below == FreeIndex::kNone ? nullptr : BlockOfGranule(below));
  }
}

// Follows the block list, then the free list, and last compares the sum of all block sizes with
// the arena. A block counts as good only after its address and back link are checked, so a report
// can name the last good one.
void Heap::Validate() const {
  const char* const lastGoodLink = "Last good link: %d bytes at %p from module %s, line %d";
  if (!IsInitialised() || !IsValidBlock(Address(m_first)) || m_first->m_preceding != nullptr)
    DebugPrintfBreak("Head of memory list is invalid");
  const MemoryBlock* good = m_first;
  std::size_t total = SizeOf(good);
  while (!IsLast(good)) {
    const std::uintptr_t at = FollowingAddress(good);
    if (!IsValidBlock(at) || BlockAt(at)->m_preceding != good)
      DebugPrintfBreak(lastGoodLink, static_cast<int>(SizeOf(good)), static_cast<const void*>(good), kNoModule, 0);
    good = BlockAt(at);
    total += SizeOf(good);
  }
  if (good != m_last)
    DebugPrintfBreak(lastGoodLink, static_cast<int>(SizeOf(good)), static_cast<const void*>(good), kNoModule, 0);

  if (m_freeHead != nullptr) {
    if (!IsValidBlock(Address(m_freeHead)) || IsUsed(m_freeHead) || Links(m_freeHead).m_prevFree != nullptr)
      DebugPrintfBreak("Head of free list is invalid");
    MemoryBlock* goodFree = m_freeHead;
    for (MemoryBlock* next = Links(goodFree).m_nextFree; next != nullptr; next = Links(goodFree).m_nextFree) {
      // Strictly rising addresses also rule out a loop in the list.
      if (Address(next) <= Address(goodFree) || !IsValidBlock(Address(next)) || IsUsed(next) ||
          Links(next).m_prevFree != goodFree)
        DebugPrintfBreak("Last good free list link: %d bytes at %p from module %s, line %d",
                         static_cast<int>(SizeOf(goodFree)), static_cast<const void*>(goodFree), kNoModule, 0);
      goodFree = next;
    }
  }

  if (total != m_end - m_start)
    DebugPrintfBreak("Memory list and free list look ok, but all nodes in memory list add up to %d bytes (should be %d "
                     "bytes)",
                     static_cast<int>(total), static_cast<int>(m_end - m_start));
}

void Heap::Dump() const {
  DebugPrintf("\nAddress    Size  Type File(line#)                    [description]\n");
  DebugPrintf("%s\n", kDashes);
  HeapStats stats;
  std::uintptr_t at = IsInitialised() ? Address(m_first) : 0;
  for (;;) {
    if (!IsValidBlock(at)) {
      // Runs first because it can name the broken link; the message after it is for a walk in
      // which Validate finds nothing wrong.
      Validate();
      DebugPrintfBreak("List walk reveals no bad links, and memory list size checks out... go figure");
    }
    const MemoryBlock* block = BlockAt(at);
    const std::size_t size = SizeOf(block);
    if (IsUsed(block)) {
      DebugPrintf("%08" PRIxPTR " % 7d Used %s(%u)\n", at, static_cast<int>(size), ModuleName(kNoModule), 0u);
      // Sizes include header and padding, so used and free bytes together make up the arena.
      stats.usedBytes += size;
      ++stats.usedBlocks;
    } else {
      DebugPrintf("%08" PRIxPTR " %7u ----\n", at, static_cast<unsigned>(size));
      stats.freeBytes += size;
      ++stats.freeBlocks;
      if (size > stats.largestFree) stats.largestFree = size;
    }
    if (IsLast(block)) break;
    at = FollowingAddress(block);
  }
  DebugPrintf("%s\n", kDashes);
  DebugPrintf("freeMem:%uk usedMem:%uk lrgstFree:%uk numFreeBlks:%u numAllocs:%u\n",
              static_cast<unsigned>(stats.freeBytes / 1024), static_cast<unsigned>(stats.usedBytes / 1024),
              static_cast<unsigned>(stats.largestFree / 1024), static_cast<unsigned>(stats.freeBlocks),
              static_cast<unsigned>(stats.usedBlocks));
}

HeapStats Heap::GetStats() const {
  HeapStats stats;
  if (!IsInitialised()) return stats;
  for (std::uintptr_t at = Address(m_first);;) {
    // A broken list is reported, never walked out of the arena.
    if (!IsValidBlock(at)) Validate();
    const MemoryBlock* block = BlockAt(at);
    const std::size_t size = SizeOf(block);
    if (IsUsed(block)) {
      stats.usedBytes += size;
      ++stats.usedBlocks;
    } else {
      stats.freeBytes += size;
      ++stats.freeBlocks;
      if (size > stats.largestFree) stats.largestFree = size;
    }
    if (IsLast(block)) break;
    at = FollowingAddress(block);
  }
  return stats;
}

// Here prevFree must be the nearest free block below, or null if there is none. The block's own
// link must be set already, since FitRaise reads its size.
void Heap::LinkFree(MemoryBlock* block, MemoryBlock* prevFree) {
  MemoryBlock* nextFree = prevFree != nullptr ? Links(prevFree).m_nextFree : m_freeHead;
  Links(block) = {nextFree, prevFree};
  if (prevFree != nullptr)
    Links(prevFree).m_nextFree = block;
  else
    m_freeHead = block;
  if (nextFree != nullptr) Links(nextFree).m_prevFree = block;
  m_freeIndex.Set(GranuleOf(block));
  FitRaise(block);
}

void Heap::UnlinkFree(MemoryBlock* block) {
  const FreeLinks links = Links(block);
  if (links.m_prevFree != nullptr)
    Links(links.m_prevFree).m_nextFree = links.m_nextFree;
  else
    m_freeHead = links.m_nextFree;
  if (links.m_nextFree != nullptr) Links(links.m_nextFree).m_prevFree = links.m_prevFree;
  // The bit goes before FitLower runs, or a recount would still find this block.
  m_freeIndex.Clear(GranuleOf(block));
  FitLower(block, SizeOf(block));
}

void Heap::ReplaceFree(MemoryBlock* oldBlock, MemoryBlock* newBlock) {
  const FreeLinks links = Links(oldBlock);
  Links(newBlock) = links;
  if (links.m_prevFree != nullptr)
    Links(links.m_prevFree).m_nextFree = newBlock;
  else
    m_freeHead = newBlock;
  if (links.m_nextFree != nullptr) Links(links.m_nextFree).m_prevFree = newBlock;
  m_freeIndex.Clear(GranuleOf(oldBlock));
  // Both bits change before the tree does: when the two blocks start in the same word, a recount
  // in FitLower already sees the new one.
  m_freeIndex.Set(GranuleOf(newBlock));
  FitLower(oldBlock, SizeOf(oldBlock));
  FitRaise(newBlock);
}

void Heap::FitRaise(const MemoryBlock* block) {
  const std::size_t word = GranuleOf(block) / FreeIndex::kWordBits;
  const auto size = static_cast<std::uint32_t>(SizeOf(block));
  if (size > m_fit.Leaf(word)) m_fit.Set(word, size);
}

// Only the loss of a word's largest free block needs the word counted again.
void Heap::FitLower(const MemoryBlock* block, std::size_t oldSize) {
  // With free blocks of 96 and 256 bytes in one word, losing the 96 leaves the leaf at 256; losing
  // the 256 brings a recount, down to 96.
  if (oldSize >= m_fit.Leaf(GranuleOf(block) / FreeIndex::kWordBits)) UpdateFit(block);
}

void Heap::UpdateFit(const MemoryBlock* block) {
  const std::size_t word = GranuleOf(block) / FreeIndex::kWordBits;
  std::size_t largest = 0;
  // Each turn drops the lowest set bit, so every free block starting in the word is measured once.
  // With none left the leaf becomes 0, which no search matches.
  for (std::uint64_t bits = m_freeIndex.Word(word); bits != 0; bits &= bits - 1) {
    const std::size_t size = SizeOf(BlockOfGranule(word * FreeIndex::kWordBits + static_cast<std::size_t>(__builtin_ctzll(bits))));
    if (size > largest) largest = size;
  }
  m_fit.Set(word, static_cast<std::uint32_t>(largest));
}

// To be called once the block's own link is final, since both kLast and the follower are read from
// it. Without this call m_last or the follower's back link would still name the old neighbour, and
// Validate would report it.
void Heap::SetPrecedingOfFollower(MemoryBlock* block) {
  if (IsLast(block))
    m_last = block;
  else
    Next(block)->m_preceding = block;
}

void Heap::ReportInvalidFree(const void* pointer) const {
  DebugPrintfBreak("Attempt to free invalid pointer (%p) (use MEMDEBUG for module/line info)", pointer);
}
