// A set of small integers as a bitmap with summary levels, so the nearest
// member below a position is found in a few word operations.
#pragma once

#include <cstddef>
#include <cstdint>

class FreeIndex {
 public:
  static constexpr std::size_t kNone = ~std::size_t{0};

  FreeIndex() = default;
  ~FreeIndex();
  FreeIndex(const FreeIndex&) = delete;
  FreeIndex& operator=(const FreeIndex&) = delete;

  // Room for positions 0 .. count - 1, all clear.
  void Reset(std::size_t count);
  void Set(std::size_t position);
  void Clear(std::size_t position);
  bool Test(std::size_t position) const;
  // The largest member below position, or kNone.
  std::size_t FindBelow(std::size_t position) const;

 private:
  static constexpr int kMaxLevels = 8;

  std::uint64_t* m_words = nullptr;  // one calloc'd buffer holding every level
  std::uint64_t* m_level[kMaxLevels] = {};
  int m_levels = 0;
};
