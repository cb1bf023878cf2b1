// Handles on engine resources whose counting hooks do nothing on this platform
// (palettes here): they only carry a pointer.
#pragma once

#include <cstdint>

class ResourceRefBase {
 public:
  ResourceRefBase() = default;
  explicit ResourceRefBase(void* resource) : m_pResource(resource) {}
  void* GetRaw() const { return m_pResource; }
  bool IsNull() const { return m_pResource == nullptr; }

 private:
  void* m_pResource = nullptr;
};

template <typename T>
class ResourceRef : public ResourceRefBase {
 public:
  ResourceRef() = default;
  // Palettes never reach the draw: the name is not looked up and the handle stays empty.
  explicit ResourceRef(const char* /*fileName*/) {}
  T* Get() const { return static_cast<T*>(GetRaw()); }
};

struct Palette;
using PaletteRef = ResourceRef<Palette>;

// 0 for any index: no palette reaches the draw.
inline std::uint32_t LookupPaletteStub(const PaletteRef& /*palette*/, std::uint8_t /*index*/) { return 0; }
