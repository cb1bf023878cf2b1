// The game's allocation pattern: thousands of small blocks live at once and
// churned all the time, a few large long-lived ones replaced now and then.
// Baseline: glibc malloc on the same sequence.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "runtime/memory/memory.h"

namespace {

// Replays a fixed sequence of free-then-allocate steps against several allocators, so results
// differ by allocator and not by workload. Churn first fills a table of slots with live blocks;
// each timed iteration then takes the next Op from Ops and replaces the block in its slot. Malloc,
// OwnHeap and Global give Churn the same Alloc and Free pair over different allocators.
constexpr std::size_t kSmallSlots = 4096;
constexpr std::size_t kLargeSlots = 16;
constexpr std::size_t kOps = 1 << 16;
constexpr unsigned kSeed = 1218;

struct Op {
  std::uint32_t slot;
  std::uint32_t size;
};

std::uint32_t Between(std::mt19937& random, std::uint32_t low, std::uint32_t high) {
  // Both ends are included: 8 to 128 gives 121 possible values. low must not exceed high, and the
  // full 32-bit range would make the divisor zero.
  return low + random() % (high - low + 1);
}

std::uint32_t SmallSize(std::mt19937& random) {
  const unsigned kind = random() % 100;
  if (kind < 85) return Between(random, 8, 128);
  if (kind < 98) return Between(random, 129, 1024);
  return Between(random, 1025, 16 * 1024);
}

// Slots below kSmallSlots are small blocks; the rest are the large ones.
const std::vector<Op>& Ops(bool withLarge) {
  static const auto build = [](bool large) {
    std::mt19937 random(kSeed);
    std::vector<Op> ops(kOps);
    for (Op& op : ops) {
      // About 65 of the 65536 steps replace a large block. With large false no number is drawn
      // here, so the small list is a sequence of its own, not the mixed one with steps removed.
      if (large && random() % 1000 == 0)
        op = {static_cast<std::uint32_t>(kSmallSlots + random() % kLargeSlots), Between(random, 64 << 10, 2 << 20)};
      else
        op = {static_cast<std::uint32_t>(random() % kSmallSlots), SmallSize(random)};
    }
    return ops;
  };
  static const std::vector<Op> s_mixed = build(true);
  static const std::vector<Op> s_small = build(false);
  return withLarge ? s_mixed : s_small;
}

struct Malloc {
  void* Alloc(std::size_t size) { return std::malloc(size); }
  void Free(void* p) { std::free(p); }
};

struct OwnHeap {
  OwnHeap() : m_memory(std::aligned_alloc(Heap::kGranule, kMainHeapSize)) { m_heap.Init(m_memory, kMainHeapSize); }
  ~OwnHeap() { std::free(m_memory); }
  void* Alloc(std::size_t size) { return m_heap.Alloc(size, 0); }
  void Free(void* p) {
    // Without large blocks the last 16 slots stay null and reach this call in Churn's final loop.
    if (p != nullptr) m_heap.Free(p);
  }
  void* m_memory;
  Heap m_heap;
};

// The global entry points, routing included.
struct Global {
  Global() {
    // The benchmark library may call Churn several times to settle the iteration count, building a
    // new Global each time; the static keeps InitMemory to one call.
    static const bool s_ready = [] {
      InitMemory();
      return true;
    }();
    (void)s_ready;
  }
  void* Alloc(std::size_t size) { return MemAlloc(size); }
  void Free(void* p) { MemFree(p); }
};

template <typename Allocator, bool kWithLarge>
void Churn(benchmark::State& state) {
  Allocator allocator;
  const std::vector<Op>& ops = Ops(kWithLarge);
  std::vector<void*> slots(kSmallSlots + kLargeSlots, nullptr);
  std::mt19937 random(kSeed + 1);
  for (std::size_t i = 0; i < kSmallSlots; ++i) slots[i] = allocator.Alloc(SmallSize(random));
  if (kWithLarge)
    for (std::size_t i = kSmallSlots; i < slots.size(); ++i) slots[i] = allocator.Alloc(Between(random, 64 << 10, 2 << 20));

  std::size_t next = 0;
  for (auto _ : state) {
    const Op op = ops[next];
    next = (next + 1) % ops.size();
    // Freeing first keeps at most one live block per slot, so the table's load stays steady.
    allocator.Free(slots[op.slot]);
    auto* p = static_cast<unsigned char*>(allocator.Alloc(op.size));
    p[0] = 1;  // the game writes what it allocates
    slots[op.slot] = p;
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(state.iterations());
  for (void* p : slots) allocator.Free(p);
}

BENCHMARK_TEMPLATE(Churn, Malloc, true)->Name("Mix/Baseline");
BENCHMARK_TEMPLATE(Churn, OwnHeap, true)->Name("Mix/Heap");
BENCHMARK_TEMPLATE(Churn, Global, true)->Name("Mix/MemAlloc");
BENCHMARK_TEMPLATE(Churn, Malloc, false)->Name("Small/Baseline");
BENCHMARK_TEMPLATE(Churn, OwnHeap, false)->Name("Small/Heap");

}  // namespace
