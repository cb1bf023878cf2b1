/*
 * Stores file references in a chain of equally sized chunks, the first of which shares the list's
 * own allocation. A null FileRef marks an empty slot, so adding takes the first null and the load
 * checks skip nulls. Slots are constructed as soon as their chunk is made, which lets them be
 * filled and emptied by plain assignment.
 */
#include "runtime/files/file_ref_list.h"

#include <new>

namespace {

constexpr std::uint64_t kBlockUnit = 32;
// The sizes the slot counts were laid out with: 4-byte slots, 32-bit count and links.
constexpr std::uint64_t kSlotBytes = 4;
constexpr std::uint64_t kListHeaderBytes = 12;

}  // namespace

// Fills the rounded-up block with slots: capacity 6 needs 24 + 12 = 36 bytes, which rounds up to
// 64, and the 52 left after the header give 13 slots.
std::uint32_t FileRefList::SlotsForCapacity(std::uint32_t capacity) {
  const std::uint64_t block = (capacity * kSlotBytes + kListHeaderBytes + kBlockUnit - 1) / kBlockUnit * kBlockUnit;
  return static_cast<std::uint32_t>((block - kListHeaderBytes) / kSlotBytes);
}

// The first chunk's slots start right at the end of the list object, so that address must be
// aligned for a FileRef.
static_assert(sizeof(FileRefList) % alignof(FileRef) == 0);

void FileRefList::InitSlots(Chunk* chunk, std::uint32_t slotCount) {
  chunk->slotCount = slotCount;
  chunk->next = nullptr;
  FileRef* slots = chunk->Slots();
  for (std::uint32_t i = 0; i < slotCount; ++i) new (&slots[i]) FileRef();
}

FileRefList::Chunk* FileRefList::NewChunk(std::uint32_t slotCount) {
  auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk) + slotCount * sizeof(FileRef)));
  InitSlots(chunk, slotCount);
  return chunk;
}

FileRefList* FileRefList::Create(std::uint32_t capacity) {
  const std::uint32_t slots = SlotsForCapacity(capacity);
  // Only the slot count follows the 4-byte layout; the memory is sized with the real FileRef.
  void* block = ::operator new(sizeof(FileRefList) + std::size_t{slots} * sizeof(FileRef));
  return new (block) FileRefList(slots);
}

FileRefList::FileRefList(std::uint32_t slotCount) { InitSlots(&m_first, slotCount); }

FileRefList::~FileRefList() {
  // Frees the later chunks, leaving just the first chunk's slots to destroy; their memory goes
  // with the list's block.
  Clear();
  FileRef* slots = m_first.Slots();
  for (std::uint32_t i = 0; i < m_first.slotCount; ++i) slots[i].~FileRef();
}

void FileRefList::Add(const FileRef& ref) {
  Chunk* chunk = &m_first;
  for (;;) {
    FileRef* slots = chunk->Slots();
    for (std::uint32_t i = 0; i < chunk->slotCount; ++i) {
      if (slots[i].IsNull()) {
        slots[i] = ref;
        ++m_used;
        return;
      }
    }
    if (!chunk->next) break;
    chunk = chunk->next;
  }
  // Reached only when every slot is taken. Copying the last chunk's count keeps all chunks the
  // same size.
  chunk->next = NewChunk(chunk->slotCount);
  chunk->next->Slots()[0] = ref;
  ++m_used;
}

FileRef* FileRefList::FindSlot(void* data) {
  for (Chunk* chunk = &m_first; chunk; chunk = chunk->next) {
    FileRef* slots = chunk->Slots();
    for (std::uint32_t i = 0; i < chunk->slotCount; ++i)
      if (slots[i].RawData() == data) return &slots[i];
  }
  return nullptr;
}

void FileRefList::Remove(const FileRef& ref) {
  FileRef* slot = FindSlot(ref.RawData());
  if (!slot) return;
  *slot = FileRef();
  --m_used;
}

void FileRefList::Clear() {
  m_used = 0;
  for (Chunk* chunk = &m_first; chunk; chunk = chunk->next) {
    FileRef* slots = chunk->Slots();
    for (std::uint32_t i = 0; i < chunk->slotCount; ++i) slots[i] = FileRef();
  }
  // Every slot is already null here, so the destructors below release nothing.
  Chunk* chunk = m_first.next;
  m_first.next = nullptr;
  while (chunk) {
    Chunk* next = chunk->next;
    FileRef* slots = chunk->Slots();
    for (std::uint32_t i = 0; i < chunk->slotCount; ++i) slots[i].~FileRef();
    ::operator delete(static_cast<void*>(chunk));
    chunk = next;
  }
}

// True for an empty list as well, since null slots do not count as pending.
bool FileRefList::AreAllLoaded() const { return !AnyPending(); }

bool FileRefList::AnyPending() const {
  for (const Chunk* chunk = &m_first; chunk; chunk = chunk->next) {
    const FileRef* slots = chunk->Slots();
    for (std::uint32_t i = 0; i < chunk->slotCount; ++i)
      if (!slots[i].IsNull() && !slots[i].IsLoaded()) return true;
  }
  return false;
}

std::uint32_t FileRefList::ChunkCount() const {
  std::uint32_t count = 0;
  for (const Chunk* chunk = &m_first; chunk; chunk = chunk->next) ++count;
  return count;
}
