#include "runtime/fonts/font_manager.h"

#include <cstring>

#include FT_MODULE_H

#include "runtime/base/assert.h"
#include "runtime/memory/memory.h"

FontManager* FontManager::s_singleton = nullptr;

namespace {

FT_Library s_library = nullptr;
FT_Memory s_memory = nullptr;

// FreeType's blocks go to the secondary heap (the main one on this platform).
class SecondaryHeapScope {
 public:
  SecondaryHeapScope() : m_wasMain(IsMainHeapActive()) { SetMainHeapActive(false); }
  ~SecondaryHeapScope() { SetMainHeapActive(m_wasMain); }

 private:
  bool m_wasMain;
};

void* Allocate(FT_Memory, long size) {
  SecondaryHeapScope heap;
  return MemAlloc(static_cast<std::size_t>(size));
}

void Free(FT_Memory, void* block) {
  if (block != nullptr) MemFree(block);
}

void* Reallocate(FT_Memory, long currentSize, long newSize, void* block) {
  SecondaryHeapScope heap;
  void* fresh = MemAlloc(static_cast<std::size_t>(newSize));
  if (block != nullptr) {
    std::memcpy(fresh, block, static_cast<std::size_t>(currentSize < newSize ? currentSize : newSize));
    MemFree(block);
  }
  return fresh;
}

FontManager s_fontManager;

}  // namespace

FontManager::FontManager() {
  Assert(s_singleton == 0);
  s_singleton = this;
}

FontManager::~FontManager() {
  Assert(s_singleton != 0);
  s_singleton = nullptr;
}

void FontManager::Init() {
  s_memory = static_cast<FT_Memory>(MemAlloc(sizeof(*s_memory)));
  s_memory->user = nullptr;
  s_memory->alloc = &Allocate;
  s_memory->free = &Free;
  s_memory->realloc = &Reallocate;
  const FT_Error error = FT_New_Library(s_memory, &s_library);
  Assert(error == false, "FontManager: New library unsuccessful : error %i\n", error);
  FT_Add_Default_Modules(s_library);
}

void FontManager::Shutdown() {
  // FT_Done_FreeType would hand the record to the C library's free(); it came from
  // our allocator, so the library is closed alone and the record freed here.
  const FT_Error error = FT_Done_Library(s_library);
  Assert(error == false, "FontManager: Shutdown unsuccessful : error %i\n", error);
  s_library = nullptr;
  MemFree(s_memory);
  s_memory = nullptr;
}

FT_Library& FontManager::GetLibrary() { return s_library; }

bool FontManager::IsInitialised() { return s_library != nullptr; }
