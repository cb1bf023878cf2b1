#include "runtime/memory/memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "runtime/base/assert.h"

namespace {

// Never destroyed: static objects release into it until the process is gone.
alignas(Heap) unsigned char s_mainHeapStorage[sizeof(Heap)];
Heap* s_currentHeap = nullptr;
unsigned s_allocFlags = 0;
std::atomic<std::uintptr_t> s_arenaStart{0};
std::atomic<std::uintptr_t> s_arenaEnd{0};
thread_local bool t_heapThread = false;

// Heap blocks released on other threads (std::thread frees its start state on
// the new thread), linked through their first word; the heap's thread takes
// them in at its next allocation or release, so the heap needs no lock.
std::atomic<void*> s_foreignFrees{nullptr};

[[noreturn]] void ReportOutOfMemory(std::size_t size) {
  DebugPrintfBreak("Out of memory trying to allocate %zu bytes (use MEMDEBUG for module/line info)", size);
}

void TakeInForeignFrees() {
  if (s_foreignFrees.load(std::memory_order_relaxed) == nullptr) return;
  void* pointer = s_foreignFrees.exchange(nullptr, std::memory_order_acquire);
  while (pointer != nullptr) {
    void* next = *static_cast<void**>(pointer);
    s_currentHeap->Free(pointer);
    pointer = next;
  }
}

void QueueForeignFree(void* pointer) {
  const auto at = reinterpret_cast<std::uintptr_t>(pointer);
  // The link goes into the block's data: only a pointer where a block's data can start.
  if ((at - s_arenaStart.load(std::memory_order_acquire)) % Heap::kGranule != 0)
    DebugPrintfBreak("Attempt to free invalid pointer (%p) (use MEMDEBUG for module/line info)", pointer);
  void* head = s_foreignFrees.load(std::memory_order_relaxed);
  do {
    *static_cast<void**>(pointer) = head;
  } while (!s_foreignFrees.compare_exchange_weak(head, pointer, std::memory_order_release,
                                                 std::memory_order_relaxed));
}

constexpr std::size_t kMallocAlignment = alignof(std::max_align_t);

}  // namespace

void InitMemory() {
  Assert(s_currentHeap == nullptr, "InitMemory called twice");
  // glibc maps a block this large lazily; it must not be written here.
  void* arena = std::aligned_alloc(Heap::kGranule, kMainHeapSize);
  Assert(arena != nullptr, "Could not take %zu bytes for the main heap", kMainHeapSize);
  Heap* heap = new (s_mainHeapStorage) Heap;
  heap->Init(arena, kMainHeapSize);
  s_currentHeap = heap;
  (void)heap->GetStats();
  s_arenaStart.store(heap->ArenaStart(), std::memory_order_release);
  s_arenaEnd.store(heap->ArenaEnd(), std::memory_order_release);
  t_heapThread = true;
}

void* MemAlloc(std::size_t size) { return Memory::Allocate(size); }
void MemFree(void* pointer) { Memory::Release(pointer); }

void SetMemoryDescription(void*, const char*) {}
void SetMainHeapActive(bool) {}
bool IsMainHeapActive() { return true; }

void SetAllocateFromBottom(bool fromBottom) {
  if (fromBottom)
    s_allocFlags &= ~Heap::kAllocTopDown;
  else
    s_allocFlags |= Heap::kAllocTopDown;
}

namespace Memory {

Heap& MainHeap() {
  Assert(s_currentHeap != nullptr, "The main heap is not set up");
  return *s_currentHeap;
}

bool IsHeapThread() { return t_heapThread; }

bool InArena(const void* pointer) {
  const auto at = reinterpret_cast<std::uintptr_t>(pointer);
  return at >= s_arenaStart.load(std::memory_order_acquire) && at < s_arenaEnd.load(std::memory_order_acquire);
}

void* Allocate(std::size_t size) {
  if (t_heapThread) {
    TakeInForeignFrees();
    return s_currentHeap->Alloc(size, s_allocFlags);
  }
  void* pointer = std::malloc(size == 0 ? 1 : size);
  if (pointer == nullptr) ReportOutOfMemory(size);
  return pointer;
}

void Release(void* pointer) {
  if (pointer == nullptr) return;
  if (!InArena(pointer)) {
    std::free(pointer);
  } else if (t_heapThread) {
    TakeInForeignFrees();
    s_currentHeap->Free(pointer);
  } else {
    QueueForeignFree(pointer);
  }
}

// Heap data is 32-byte aligned; a larger alignment over-allocates and keeps the
// block's own pointer just below the aligned one.
void* AllocateAligned(std::size_t size, std::size_t alignment) {
  if (t_heapThread) {
    if (alignment <= Heap::kGranule) return Allocate(size);
    if (size > SIZE_MAX - alignment) ReportOutOfMemory(size);
    void* block = Allocate(size + alignment);
    const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(block) + alignment) & ~(alignment - 1);
    reinterpret_cast<void**>(aligned)[-1] = block;
    return reinterpret_cast<void*>(aligned);
  }
  if (alignment <= kMallocAlignment) return Allocate(size);
  if (size > SIZE_MAX - alignment) ReportOutOfMemory(size);
  const std::size_t rounded = size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
  void* pointer = std::aligned_alloc(alignment, rounded);
  if (pointer == nullptr) ReportOutOfMemory(size);
  return pointer;
}

void ReleaseAligned(void* pointer, std::size_t alignment) {
  if (pointer != nullptr && alignment > Heap::kGranule && InArena(pointer)) pointer = static_cast<void**>(pointer)[-1];
  Release(pointer);
}

}  // namespace Memory
