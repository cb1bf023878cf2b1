#include "runtime/memory/free_index.h"

#include <cstdlib>

#include "runtime/base/assert.h"

namespace {

constexpr std::size_t kWordBits = 64;

std::size_t WordsFor(std::size_t bits) { return bits == 0 ? 1 : (bits + kWordBits - 1) / kWordBits; }

}  // namespace

FreeIndex::~FreeIndex() { std::free(m_words); }

void FreeIndex::Reset(std::size_t count) {
  std::size_t sizes[kMaxLevels];
  std::size_t total = 0;
  m_levels = 0;
  std::size_t bits = count;
  do {
    Assert(m_levels < kMaxLevels);
    sizes[m_levels] = WordsFor(bits);
    total += sizes[m_levels];
    bits = sizes[m_levels++];
  } while (bits > 1);

  std::free(m_words);
  // calloc: the pages of a large index stay untouched until used.
  m_words = static_cast<std::uint64_t*>(std::calloc(total, sizeof(std::uint64_t)));
  Assert(m_words != nullptr, "Could not allocate the free block index (%zu words)", total);
  std::uint64_t* at = m_words;
  for (int level = 0; level < m_levels; ++level) {
    m_level[level] = at;
    at += sizes[level];
  }
}

void FreeIndex::Set(std::size_t position) {
  for (int level = 0; level < m_levels; ++level) {
    std::uint64_t& word = m_level[level][position / kWordBits];
    const bool wasEmpty = word == 0;
    word |= std::uint64_t{1} << (position % kWordBits);
    if (!wasEmpty) return;
    position /= kWordBits;
  }
}

void FreeIndex::Clear(std::size_t position) {
  for (int level = 0; level < m_levels; ++level) {
    std::uint64_t& word = m_level[level][position / kWordBits];
    word &= ~(std::uint64_t{1} << (position % kWordBits));
    if (word != 0) return;
    position /= kWordBits;
  }
}

bool FreeIndex::Test(std::size_t position) const {
  return (m_level[0][position / kWordBits] >> (position % kWordBits)) & 1;
}

std::size_t FreeIndex::FindBelow(std::size_t position) const {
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
