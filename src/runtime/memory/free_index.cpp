/*
 * Lays out the levels of the two free block indexes. Each Reset sizes them from the bottom up
 * until a single word or group is left, then cuts one zeroed buffer into them. It has to run
 * before the first Set or search, and it drops whatever the index held.
 */
#include "runtime/memory/free_index.h"

#include <cstdlib>

#include "runtime/base/assert.h"

FreeIndex::~FreeIndex() { std::free(m_words); }

void FreeIndex::Reset(std::size_t count) {
  std::size_t sizes[kMaxLevels];
  std::size_t total = 0;
  m_levels = 0;
  // One position more than asked: FindBelow(count) stays inside the bitmap.
  std::size_t bits = count + 1;
  // A count of 1000 makes 1001 bits: 16 words, then one summary word with a bit for each of them.
  do {
    Assert(m_levels < kMaxLevels);
    sizes[m_levels] = bits == 0 ? 1 : (bits + kWordBits - 1) / kWordBits;
    total += sizes[m_levels];
    bits = sizes[m_levels++];
  } while (bits > 1);

  std::free(m_words);
  // calloc: the pages of a large index stay untouched until used.
  m_words = static_cast<std::uint64_t*>(std::calloc(total, sizeof(std::uint64_t)));
  Assert(m_words != nullptr, "Could not allocate the free block index (%zu words)", total);
  m_words0 = sizes[0];
  std::uint64_t* at = m_words;
  for (int level = 0; level < m_levels; ++level) {
    m_level[level] = at;
    at += sizes[level];
  }
}

MaxTree::~MaxTree() { std::free(m_values); }

void MaxTree::Reset(std::size_t leaves) {
  std::size_t groups[kMaxLevels];
  std::size_t total = 0;
  m_levels = 0;
  std::size_t entries = leaves == 0 ? 1 : leaves;
  do {
    Assert(m_levels < kMaxLevels);
    // Whole groups, since a search reads 16 entries at a time; the padding stays 0 and matches no
    // search. 100 leaves take 7 groups, then 1.
    groups[m_levels] = (entries + kFanOut - 1) / kFanOut;
    total += groups[m_levels] * kFanOut;
    entries = groups[m_levels++];
  } while (entries > 1);

  std::free(m_values);
  m_values = static_cast<std::uint32_t*>(std::calloc(total, sizeof(std::uint32_t)));
  Assert(m_values != nullptr, "Could not allocate the free block tree (%zu entries)", total);
  std::uint32_t* at = m_values;
  for (int level = 0; level < m_levels; ++level) {
    m_level[level] = at;
    m_groups[level] = groups[level];
    at += groups[level] * kFanOut;
  }
}
