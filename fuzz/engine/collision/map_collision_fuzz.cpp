// A fuzzed layer and typeset through the per-tick sequences with fuzzed boxes and
// requests: nothing reads outside the two files and every call returns.
// Input: u16 layer size, u16 typeset size, the layer, the typeset, then 24-byte box records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/collision/box_collision.h"
#include "engine/collision/collision_map.h"
#include "engine/collision/map_collision.h"
#include "engine/collision/rotated_box_overlap.h"
#include "engine/formats/layer_file.h"
#include "engine/formats/typeset_file.h"

namespace {

constexpr std::size_t kRecordSize = 24;
constexpr int kMaxRecords = 12;

std::uint16_t Load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::int16_t Signed16(const std::uint8_t* p) { return static_cast<std::int16_t>(Load16(p)); }

// The files a collision map would refuse with a fatal stop are left to the death tests.
bool BuildsWithoutStopping(const std::vector<std::uint8_t>& layer, const std::vector<std::uint8_t>& typeset) {
  if (LayerFile::FindProblem(layer.data(), layer.size()) != nullptr) return false;
  const LayerFile file = LayerFile::Check(layer.data(), layer.size(), "fuzz.lyb");
  const char* problem = nullptr;
  return file.GetTypesetName()[0] != 0 && file.GetBlockCount() <= Sp::CollisionLayer::kMaxCollisionBlocks &&
         file.GetWidthInBlocks() <= CollisionMap::kMaxBlocks && file.GetHeightInBlocks() <= CollisionMap::kMaxBlocks &&
         TypesetFile::Check(typeset.data(), typeset.size(), &problem);
}

K2d::CollisionBox BoxFrom(const std::uint8_t* r) {
  K2d::CollisionBox box;
  box.x = Signed16(r);
  box.y = Signed16(r + 2);
  // Previous positions near the current one, as a moving entity has them.
  box.previousX = static_cast<std::int16_t>(box.x - static_cast<std::int8_t>(r[4]));
  box.previousY = static_cast<std::int16_t>(box.y - static_cast<std::int8_t>(r[5]));
  box.left = static_cast<std::int8_t>(r[6]);
  box.right = static_cast<std::int8_t>(r[7]);
  box.top = static_cast<std::int8_t>(r[8]);
  box.bottom = static_cast<std::int8_t>(r[9]);
  box.angle = Signed16(r + 10);
  return box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t layerSize = Load16(data);
  const std::size_t typesetSize = Load16(data + 2);
  if (size < 4 + layerSize + typesetSize) return 0;
  // Exact-size copies, so any read past either file is caught.
  const std::vector<std::uint8_t> layer(data + 4, data + 4 + layerSize);
  const std::vector<std::uint8_t> typeset(data + 4 + layerSize, data + 4 + layerSize + typesetSize);
  if (!BuildsWithoutStopping(layer, typeset)) return 0;
  CollisionMap map;
  map.BuildFromBytes(layer.data(), layer.size(), "fuzz.lyb", typeset.data(), typeset.size());

  const std::uint8_t* records = data + 4 + layerSize + typesetSize;
  const std::size_t count = (size - 4 - layerSize - typesetSize) / kRecordSize;
  unsigned sum = 0;
  for (std::size_t i = 0; i < count && i < kMaxRecords; ++i) {
    const std::uint8_t* r = records + i * kRecordSize;
    MapProbe probe = map.MakeProbe(r[12] % 6, r[13]);
    std::uint32_t flags[4];
    for (int f = 0; f < 4; ++f) flags[f] = r[14 + f] & 0x0F;
    probe.anyOfFlags = flags[0];
    probe.allOfFlags = flags[1];
    probe.noneOfFlags = flags[2];
    probe.notAllOfFlags = flags[3];
    probe.step = 1u + (r[18] & 31u);
    probe.checkSide = r[19] & 1;
    const std::uint32_t a = r[20] & 3, b = r[21] & 3;
    const std::int32_t tolerance = r[22] & 7;

    K2d::CollisionBox box = BoxFrom(r);
    sum += CollideEntityBoxWithMap(box, probe, a, b, tolerance);
    K2d::CollisionBox chip = BoxFrom(r);
    sum += CollideChipBoxWithMap(chip, probe, a, b, tolerance);
    K2d::CollisionBox doubled = BoxFrom(r);
    sum += CollideBoxWithMapDoubled(doubled, probe, a, b);
    K2d::CollisionBox moved = BoxFrom(r);
    moved.Double();
    sum += CollideBoxWithMap(moved, probe, a, b, (r[23] & 1) != 0);

    const K2d::CollisionBox other = BoxFrom(records + ((i + 1) % count) * kRecordSize);
    K2d::CollisionBox mover = BoxFrom(r);
    sum += CollideBoxWithBox(mover, other) + CollideBoxWithPlatformBox(mover, other);
    sum += static_cast<unsigned>(BoxPenetration(box, other, r[23] % 5));
    sum += RotatedBoxOverlapsBox(BoxFrom(r), other) ? 1 : 0;
  }
  return static_cast<int>(sum & 0);
}
