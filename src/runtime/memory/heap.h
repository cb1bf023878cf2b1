// First-fit heap over one arena: 32-byte block headers, blocks tiling the arena
// without gaps, an address-ordered free list, splitting and coalescing. No lock:
// one thread owns a heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/memory/free_index.h"

struct HeapStats {
  std::size_t freeBytes = 0;
  std::size_t usedBytes = 0;
  std::size_t largestFree = 0;
  std::size_t freeBlocks = 0;
  std::size_t usedBlocks = 0;
};

// The header at the start of every block; the caller's data follows it.
struct MemoryBlock {
  std::uintptr_t m_following;  // address of the following block | kInUse | kLast
  MemoryBlock* m_preceding;    // null for the first block
  unsigned char m_reserved[16];
};
static_assert(sizeof(MemoryBlock) == 32);

class Heap {
 public:
  static constexpr std::size_t kHeaderSize = sizeof(MemoryBlock);
  static constexpr std::size_t kGranule = 32;
  static constexpr std::size_t kMinBlockSize = 64;
  // Arenas above this would not print in the reports' %d fields.
  static constexpr std::size_t kMaxArenaSize = std::size_t{1} << 30;
  static constexpr unsigned kAllocTopDown = 1;

  Heap() = default;
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  void Init(void* memory, std::size_t size);
  void* Alloc(std::size_t size, unsigned flags);
  void Free(void* pointer);
  void Validate() const;
  void Dump() const;
  HeapStats GetStats() const;

  bool IsInitialised() const { return m_start != 0; }
  bool Contains(const void* pointer) const {
    const auto at = reinterpret_cast<std::uintptr_t>(pointer);
    return at >= m_start && at < m_end;
  }
  std::uintptr_t ArenaStart() const { return m_start; }
  std::uintptr_t ArenaEnd() const { return m_end; }

  // Calls fn(address, size, used) for every block in address order.
  template <typename Fn>
  void ForEachBlock(Fn&& fn) const {
    for (MemoryBlock* block = m_first; block != nullptr; block = Next(block))
      fn(reinterpret_cast<const void*>(block), SizeOf(block), IsUsed(block));
  }
  // Calls fn(address, size) for every free block in free-list order.
  template <typename Fn>
  void ForEachFree(Fn&& fn) const {
    for (MemoryBlock* block = m_freeHead; block != nullptr; block = Links(block).m_nextFree)
      fn(reinterpret_cast<const void*>(block), SizeOf(block));
  }

 private:
  static constexpr std::uintptr_t kInUse = 1;
  static constexpr std::uintptr_t kLast = 2;
  static constexpr std::uintptr_t kFlagBits = kInUse | kLast;

  // Kept in the data area of a free block.
  struct FreeLinks {
    MemoryBlock* m_nextFree;
    MemoryBlock* m_prevFree;
  };

  static std::uintptr_t Address(const MemoryBlock* block) { return reinterpret_cast<std::uintptr_t>(block); }
  static MemoryBlock* BlockAt(std::uintptr_t at) { return reinterpret_cast<MemoryBlock*>(at); }
  static std::uintptr_t FollowingAddress(const MemoryBlock* block) { return block->m_following & ~kFlagBits; }
  static std::size_t SizeOf(const MemoryBlock* block) { return FollowingAddress(block) - Address(block); }
  static bool IsUsed(const MemoryBlock* block) { return (block->m_following & kInUse) != 0; }
  static bool IsLast(const MemoryBlock* block) { return (block->m_following & kLast) != 0; }
  static MemoryBlock* Next(const MemoryBlock* block) {
    return IsLast(block) ? nullptr : BlockAt(FollowingAddress(block));
  }
  static FreeLinks& Links(MemoryBlock* block) { return *reinterpret_cast<FreeLinks*>(block + 1); }

  // Inside the arena on the granule, and its following-block word names an end
  // on the granule, at least a minimum block further and not past the arena,
  // with the last bit set exactly when that end is the arena's.
  bool IsValidBlock(std::uintptr_t at) const {
    // Unsigned offsets fold the lower and upper bounds into one compare each.
    const std::uintptr_t offset = at - m_start;
    const std::uintptr_t arenaSize = m_end - m_start;
    if (!IsInitialised() || offset > arenaSize - kMinBlockSize || offset % kGranule != 0) return false;
    const std::uintptr_t size = FollowingAddress(BlockAt(at)) - at;
    if (size < kMinBlockSize || size > arenaSize - offset || size % kGranule != 0) return false;
    return IsLast(BlockAt(at)) == (size == arenaSize - offset);
  }
  // A stray pointer into a block's data rarely has a header whose predecessor
  // leads back to it. The same tests as IsValidBlock on the predecessor, less
  // those that its following block being this valid one already settles.
  bool HasConsistentPredecessor(const MemoryBlock* block) const {
    const MemoryBlock* preceding = block->m_preceding;
    if (block == m_first) return preceding == nullptr;
    const std::uintptr_t distance = Address(block) - Address(preceding);
    return Address(preceding) >= m_start && distance >= kMinBlockSize && distance <= Address(block) - m_start &&
           (Address(preceding) - m_start) % kGranule == 0 &&
           preceding->m_following == (Address(block) | (preceding->m_following & kInUse));
  }
  std::size_t GranuleOf(const MemoryBlock* block) const { return (Address(block) - m_start) / kGranule; }
  MemoryBlock* BlockOfGranule(std::size_t granule) const { return BlockAt(m_start + granule * kGranule); }

  void LinkFree(MemoryBlock* block, MemoryBlock* prevFree);
  void UnlinkFree(MemoryBlock* block);
  void ReplaceFree(MemoryBlock* oldBlock, MemoryBlock* newBlock);
  void SetPrecedingOfFollower(MemoryBlock* block);
  void FitRaise(const MemoryBlock* block);
  void FitLower(const MemoryBlock* block, std::size_t oldSize);
  void UpdateFit(const MemoryBlock* block);
  [[noreturn]] void ReportInvalidFree(const void* pointer) const;

  MemoryBlock* m_first = nullptr;
  MemoryBlock* m_last = nullptr;
  MemoryBlock* m_freeHead = nullptr;
  std::uintptr_t m_start = 0;
  std::uintptr_t m_end = 0;
  bool m_check = false;
  // Which granules start a free block: finds a freed block's place in the
  // free list without walking it.
  FreeIndex m_freeIndex;
  // The largest free block starting in each 64 granules: first fit without
  // walking the free list.
  MaxTree m_fit;
};
