// The program's allocator: one arena taken at start-up, served to the game
// thread; every other thread (SDL's, the file worker, the standard library's)
// allocates from malloc. Releases go by address, so either side may free
// anything.
#pragma once

#include <cstddef>

#include "runtime/memory/heap.h"

inline constexpr std::size_t kMainHeapSize = 0x10000000;

// Takes the arena and makes the calling thread the heap's thread. First step of
// the game thread; called once.
void InitMemory();

// Same as operator new and delete; FreeType's and the input service's memory.
void* MemAlloc(std::size_t size);
void MemFree(void* pointer);

// Blocks carry no description in this build.
void SetMemoryDescription(void* pointer, const char* text);
// Only the main heap exists here: selecting the other one changes nothing.
void SetMainHeapActive(bool active);
bool IsMainHeapActive();
// true: blocks are carved from the bottom of the arena (the default); false: from the top.
void SetAllocateFromBottom(bool fromBottom);

namespace Memory {

// The main heap, once InitMemory has run (a fatal check otherwise).
Heap& MainHeap();
bool IsHeapThread();
bool InArena(const void* pointer);

void* Allocate(std::size_t size);
void Release(void* pointer);
void* AllocateAligned(std::size_t size, std::size_t alignment);
void ReleaseAligned(void* pointer, std::size_t alignment);

}  // namespace Memory
