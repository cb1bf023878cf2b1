// The process's operator new and delete, routed through the program's allocator.
// Linked only into the game program and the allocator's own tests.
#include <cstddef>
#include <new>

#include "runtime/memory/memory.h"

// Referenced by the link option of runtime_memory_new, so the archive member
// holding these operators is always linked.
extern "C" const int VeloraOperatorNewAnchor = 0;

namespace {
// align_val_t is a scoped enum, so it needs an explicit cast before it can be used as a byte
// count.
std::size_t Alignment(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }
}  // namespace

// Size zero needs no case here, since Allocate asks malloc for one byte instead. When malloc
// fails, the report does not return, so no null comes back from that path.
void* operator new(std::size_t size) { return Memory::Allocate(size); }
void* operator new[](std::size_t size) { return Memory::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Memory::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Memory::Allocate(size); }
// On the heap's thread an alignment above 32 over-allocates. For 100 bytes at alignment 64 the
// heap gives 164; if they start at 0x1020, the caller gets 0x1040 and the block's own pointer sits
// at 0x1038.
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Memory::AllocateAligned(size, Alignment(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Memory::AllocateAligned(size, Alignment(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Memory::AllocateAligned(size, Alignment(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Memory::AllocateAligned(size, Alignment(alignment));
}

// The address decides the route, so a block may be deleted on a different thread from the one that
// made it: malloc's go to free, arena blocks to the heap or its queue. Null is ignored.
void operator delete(void* pointer) noexcept { Memory::Release(pointer); }
void operator delete[](void* pointer) noexcept { Memory::Release(pointer); }
// A new-expression calls this form itself when the constructor throws after a nothrow allocation.
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Memory::Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Memory::Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Memory::Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Memory::Release(pointer); }
// The alignment must be the one given to new: above 32 it makes ReleaseAligned read the block's
// own pointer from just below an arena address.
void operator delete(void* pointer, std::align_val_t alignment) noexcept {
  Memory::ReleaseAligned(pointer, Alignment(alignment));
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept {
  Memory::ReleaseAligned(pointer, Alignment(alignment));
}
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  Memory::ReleaseAligned(pointer, Alignment(alignment));
}
void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  Memory::ReleaseAligned(pointer, Alignment(alignment));
}
void operator delete(void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  Memory::ReleaseAligned(pointer, Alignment(alignment));
}
void operator delete[](void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  Memory::ReleaseAligned(pointer, Alignment(alignment));
}
