/*
 * Packs layer names and parallax pairs into a fixed 420-byte block with little-endian numbers.
 * WriteScene checks the count and the name lengths first, fills a zeroed local buffer slot by slot
 * and moves it into out last, so a refused scene leaves the caller's vector as it was.
 */
#include "tools/writers/scene_writer.h"

#include <cstring>

namespace Tools {

namespace {

constexpr std::size_t kEntries = 10;
constexpr std::size_t kNameSize = 32;
// Ten names end at byte 320 and the gap up to 340 stays zero; ten 4-byte values then fill 340 to
// 379, and ten more 380 to 419.
constexpr std::size_t kParallaxX = 340;
constexpr std::size_t kParallaxY = 380;
constexpr std::size_t kSize = 420;

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

bool WriteScene(const std::vector<SceneEntry>& entries, std::vector<std::uint8_t>& out, std::string* problem) {
  if (entries.size() > kEntries) {
    if (problem) *problem = "a scene holds at most 10 layers, not " + std::to_string(entries.size());
    return false;
  }
  for (const SceneEntry& entry : entries) {
    if (entry.layerName.size() >= kNameSize) {
      if (problem) *problem = "layer name '" + entry.layerName + "' is longer than 31 characters";
      return false;
    }
  }
  std::vector<std::uint8_t> bytes(kSize, 0);
  for (std::size_t i = 0; i < kEntries; ++i) {
    const SceneEntry* entry = i < entries.size() && !entries[i].layerName.empty() ? &entries[i] : nullptr;
    if (entry == nullptr) {
      bytes[i * kNameSize] = '<';
      Put32(bytes, kParallaxX + 4 * i, 4096);
      Put32(bytes, kParallaxY + 4 * i, 4096);
      continue;
    }
    // At most 31 bytes land in the zeroed 32-byte slot, so a zero byte follows the name.
    std::memcpy(&bytes[i * kNameSize], entry->layerName.data(), entry->layerName.size());
    Put32(bytes, kParallaxX + 4 * i, entry->parallaxX);
    Put32(bytes, kParallaxY + 4 * i, entry->parallaxY);
  }
  out = std::move(bytes);
  return true;
}

}  // namespace Tools
