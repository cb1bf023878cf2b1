// Writes the save files the program is run with: velora_save_fixture <path> <kind>,
// kind one of valid, longer (a valid first block and more), shorter, checksum.
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/save/save_data.h"
#include "runtime/save/save_slot.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velora_save_fixture <path> valid|longer|shorter|checksum\n");
    return 2;
  }
  std::vector<std::uint8_t> file(SaveData::kBufferSize, 0);
  file[SaveData::kHeaderOffset] = 1;
  // Slots get different values, 3 for slot 0 and 4 for slot 1, so a mix-up of slots shows.
  for (int slot = 0; slot < SaveData::kSlotCount; ++slot)
    file[SaveData::GetSlotOffset(slot) + SaveSlot::kProgressOffset] = static_cast<std::uint8_t>(3 + slot);
  // Must come after the last change to the block and before the kinds below, which start from a
  // valid file and spoil or extend it.
  SaveBytes::ComputeSaveChecksum(SaveData::Buffer(file.data(), SaveData::kBufferSize));
  const char* kind = argv[2];
  if (std::strcmp(kind, "longer") == 0) {
    file.insert(file.end(), {'m', 'o', 'r', 'e'});
  } else if (std::strcmp(kind, "shorter") == 0) {
    file.resize(SaveData::kBufferSize - 1);
  } else if (std::strcmp(kind, "checksum") == 0) {
    // Flipping one bit guarantees a stored checksum that differs from the computed one.
    file[SaveData::kChecksumOffset] ^= 1;
  } else if (std::strcmp(kind, "valid") != 0) {
    std::fprintf(stderr, "velora_save_fixture: unknown kind %s\n", kind);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  // The close is checked as well, since buffered bytes may fail to reach the disk only then.
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "velora_save_fixture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
