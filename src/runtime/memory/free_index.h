// The heap's indexes of its free blocks, kept outside the arena. The hot
// operations are inline: they run on every allocation and release.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A set of small integers as a bitmap with summary levels, so the nearest
// member below a position is found in a few word operations.
class FreeIndex {
 public:
  static constexpr std::size_t kNone = ~std::size_t{0};
  static constexpr std::size_t kWordBits = 64;

  FreeIndex() = default;
  ~FreeIndex();
  FreeIndex(const FreeIndex&) = delete;
  FreeIndex& operator=(const FreeIndex&) = delete;

  // Room for positions 0 .. count - 1, all clear.
  void Reset(std::size_t count);

  void Set(std::size_t position) {
    for (int level = 0; level < m_levels; ++level) {
      std::uint64_t& word = m_level[level][position / kWordBits];
      const bool wasEmpty = word == 0;
      word |= std::uint64_t{1} << (position % kWordBits);
      if (!wasEmpty) return;
      position /= kWordBits;
    }
  }

  void Clear(std::size_t position) {
    for (int level = 0; level < m_levels; ++level) {
      std::uint64_t& word = m_level[level][position / kWordBits];
      word &= ~(std::uint64_t{1} << (position % kWordBits));
      if (word != 0) return;
      position /= kWordBits;
    }
  }

  bool Test(std::size_t position) const { return (m_level[0][position / kWordBits] >> (position % kWordBits)) & 1; }

  // The largest member below position (at most count), or kNone.
  std::size_t FindBelow(std::size_t position) const {
    for (int level = 0; level < m_levels; ++level) {
      const std::size_t word = position / kWordBits;
      const unsigned bit = position % kWordBits;
      const std::uint64_t below = bit == 0 ? 0 : m_level[level][word] & (~std::uint64_t{0} >> (kWordBits - bit));
      if (below != 0) {
        std::size_t found = word * kWordBits + (kWordBits - 1 - __builtin_clzll(below));
        for (int down = level - 1; down >= 0; --down)
          found = found * kWordBits + (kWordBits - 1 - __builtin_clzll(m_level[down][found]));
        return found;
      }
      position = word;
    }
    return kNone;
  }

  // Members kWordBits * word .. kWordBits * word + 63 as bits.
  std::uint64_t Word(std::size_t word) const { return m_level[0][word]; }
  std::size_t Words() const { return m_words0; }

 private:
  static constexpr int kMaxLevels = 8;

  std::uint64_t* m_words = nullptr;  // one calloc'd buffer holding every level
  std::uint64_t* m_level[kMaxLevels] = {};
  int m_levels = 0;
  std::size_t m_words0 = 0;
};

// The largest value below each node of a 16-way tree over leaves: finds the
// first leaf holding at least a value in a few cache lines from the root.
// Values stay below 2^31 (arenas are at most 1 GiB), so signed compares serve.
class MaxTree {
 public:
  static constexpr std::size_t kNone = ~std::size_t{0};
  static constexpr std::size_t kFanOut = 16;

  MaxTree() = default;
  ~MaxTree();
  MaxTree(const MaxTree&) = delete;
  MaxTree& operator=(const MaxTree&) = delete;

  void Reset(std::size_t leaves);

  void Set(std::size_t leaf, std::uint32_t value) {
    std::uint32_t old = m_level[0][leaf];
    m_level[0][leaf] = value;
    std::size_t group = leaf / kFanOut;
    for (int level = 1; level < m_levels; ++level) {
      std::uint32_t& parent = m_level[level][group];
      const std::uint32_t before = parent;
      // A raise only lifts parents below it; a drop matters only where the old value was the largest.
      std::uint32_t largest;
      if (value >= old)
        largest = value > before ? value : before;
      else if (old == before)
        largest = Largest(m_level[level - 1] + group * kFanOut);
      else
        return;
      if (before == largest) return;
      parent = largest;
      old = before;
      value = largest;
      group /= kFanOut;
    }
  }

  // The lowest leaf whose value is at least value (> 0), or kNone.
  std::size_t FindFirst(std::uint32_t value) const {
    std::size_t group = 0;
    for (int level = m_levels - 1; level >= 0; --level) {
      const unsigned child = FirstAtLeast(m_level[level] + group * kFanOut, value);
      if (child == kFanOut) return kNone;
      group = group * kFanOut + child;
    }
    return group;
  }

  // The same, looking only from leaf first on: climbs from there, so an answer
  // near it costs a level or two instead of the whole height.
  std::size_t FindFirstFrom(std::size_t leaf, std::uint32_t value) const {
    std::size_t entry = leaf;
    int level = 0;
    for (;; ++level) {
      if (level == m_levels) return kNone;
      const std::size_t group = entry / kFanOut;
      const unsigned skip = static_cast<unsigned>(entry % kFanOut);
      const unsigned child = FirstAtLeast(m_level[level] + group * kFanOut, value, skip);
      if (child != kFanOut) {
        entry = group * kFanOut + child;
        break;
      }
      entry = group + 1;
      if (level + 1 < m_levels && entry % kFanOut == 0 && entry / kFanOut >= GroupsAt(level + 1)) return kNone;
    }
    for (--level; level >= 0; --level) entry = entry * kFanOut + FirstAtLeast(m_level[level] + entry * kFanOut, value);
    return entry;
  }

  std::uint32_t Leaf(std::size_t leaf) const { return m_level[0][leaf]; }

 private:
  static constexpr int kMaxLevels = 12;

  static std::uint32_t Largest(const std::uint32_t* group) {
#if defined(__SSE2__)
    auto max = [](__m128i a, __m128i b) {
      const __m128i greater = _mm_cmpgt_epi32(a, b);
      return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
    };
    const auto* at = reinterpret_cast<const __m128i*>(group);
    __m128i m = max(max(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                    max(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
    m = max(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = max(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(m));
#else
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < kFanOut; ++i) largest = group[i] > largest ? group[i] : largest;
    return largest;
#endif
  }

  std::size_t GroupsAt(int level) const { return m_groups[level]; }

  // The first entry of the group at least value, from entry skip on, or kFanOut.
  static unsigned FirstAtLeast(const std::uint32_t* group, std::uint32_t value, unsigned skip = 0) {
    unsigned mask = 0;
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi32(static_cast<int>(value - 1));
    const auto* at = reinterpret_cast<const __m128i*>(group);
    auto quad = [&](int i) {
      const __m128i greater = _mm_cmpgt_epi32(_mm_loadu_si128(at + i), below);
      return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(greater))) << (4 * i);
    };
    mask = quad(0) | quad(1) | quad(2) | quad(3);
#else
    for (unsigned i = 0; i < kFanOut; ++i) mask |= static_cast<unsigned>(group[i] >= value) << i;
#endif
    mask &= ~0u << skip;
    return mask == 0 ? kFanOut : static_cast<unsigned>(__builtin_ctz(mask));
  }

  std::size_t m_groups[kMaxLevels] = {};
  std::uint32_t* m_values = nullptr;        // one calloc'd buffer, every level padded to kFanOut
  std::uint32_t* m_level[kMaxLevels] = {};  // m_level[0] holds the leaves
  int m_levels = 0;
};
