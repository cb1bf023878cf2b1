// A preload set: keeps a group of files referenced (so in memory) while it lives
// and answers whether all of them have arrived. Slots live in chunks sized to
// whole 32-byte units; growing links another chunk and never moves a slot.
#pragma once

#include <cstdint>

#include "runtime/files/file_ref.h"

class FileRefList {
 public:
  // The first chunk holds at least capacity slots: capacity 1 gives 5, 32 gives
  // 37, 50 gives 53. Release with delete.
  static FileRefList* Create(std::uint32_t capacity);
  static void operator delete(void* block) { ::operator delete(block); }
  ~FileRefList();
  FileRefList(const FileRefList&) = delete;
  FileRefList& operator=(const FileRefList&) = delete;

  // Stores a copy in the first empty slot; no duplicate check.
  void Add(const FileRef& ref);
  // Clears the first slot holding the same file (a null reference matches the
  // first empty slot); nothing when there is none.
  void Remove(const FileRef& ref);
  // Releases every reference and frees every chunk but the first.
  void Clear();

  bool AreAllLoaded() const;
  bool AnyPending() const;

  std::uint32_t UsedCount() const { return m_used; }
  std::uint32_t FirstChunkSlots() const { return m_first.slotCount; }
  std::uint32_t ChunkCount() const;

  static std::uint32_t SlotsForCapacity(std::uint32_t capacity);

 private:
  struct Chunk {
    std::uint32_t slotCount;
    Chunk* next;
    FileRef* Slots() { return reinterpret_cast<FileRef*>(this + 1); }
    const FileRef* Slots() const { return reinterpret_cast<const FileRef*>(this + 1); }
  };

  explicit FileRefList(std::uint32_t slotCount);
  static void InitSlots(Chunk* chunk, std::uint32_t slotCount);
  static Chunk* NewChunk(std::uint32_t slotCount);
  FileRef* FindSlot(void* data);

  std::uint32_t m_used = 0;
  Chunk m_first;  // its slots follow the list in the same block
};
