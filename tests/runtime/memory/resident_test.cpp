// Its own program: it must see the process before the heap exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "runtime/memory/memory.h"

namespace {

std::size_t ResidentBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(file, "%lu %lu", &size, &resident);
  std::fclose(file);
  return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

TEST(MemoryResident, InitTouchesLittleOfTheArena) {
  auto* early = new int(5);  // before the heap: from malloc, released by address
  EXPECT_FALSE(Memory::InArena(early));
  const std::size_t before = ResidentBytes();
  ASSERT_GT(before, 0u);
  InitMemory();
  const std::size_t after = ResidentBytes();
  EXPECT_LT(after - before, std::size_t{8} << 20) << "before " << before << " after " << after;
  delete early;

  // Memory the game writes does become resident: the measure works.
  void* block = MemAlloc(32u << 20);
  std::memset(block, 1, 32u << 20);
  EXPECT_GT(ResidentBytes(), after + (std::size_t{24} << 20));
  MemFree(block);
}

}  // namespace
