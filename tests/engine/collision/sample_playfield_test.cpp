// Walkers on the sample playfield fall, land and meet walls as the engine view shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/collision/collision_map.h"
#include "engine/collision/map_collision.h"

namespace {

std::vector<std::uint8_t> ReadSample(const std::string& name) {
  std::ifstream in(std::string(VELORA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Walk {
  const char* name;
  int x, y;  // world pixels
  int vx;
  int restX, restY;  // restY -1: fell out below the map
  bool landed;
};

class SamplePlayfield : public testing::TestWithParam<Walk> {};

TEST_P(SamplePlayfield, WalkerComesToRest) {
  const std::vector<std::uint8_t> layer = ReadSample("engine_playfield.lyb");
  const std::vector<std::uint8_t> typeset = ReadSample("types.tyb");
  ASSERT_FALSE(layer.empty());
  ASSERT_FALSE(typeset.empty());
  CollisionMap map;
  map.BuildFromBytes(layer.data(), layer.size(), "engine_playfield.lyb", typeset.data(), typeset.size());
  const MapProbe probe = map.MakeProbe(MapProbe::kSelectClassBits, 4);

  const Walk& walk = GetParam();
  K2d::CollisionBox box;
  box.x = box.previousX = static_cast<std::int16_t>(walk.x);
  box.y = box.previousY = static_cast<std::int16_t>(walk.y);
  box.left = -6, box.right = 6, box.top = -20, box.bottom = 0;
  int vy = 0;
  std::uint8_t hit = 0;
  // 300 frames: long enough to fall from the top and walk into a wall.
  for (int frame = 0; frame < 300 && box.y < 400; ++frame) {
    box.previousX = box.x;
    box.previousY = box.y;
    if (vy < 6) ++vy;
    box.x = static_cast<std::int16_t>(box.x + walk.vx);
    box.y = static_cast<std::int16_t>(box.y + vy);
    hit = CollideEntityBoxWithMap(box, probe, 0, 2, 3);
    if (hit & 8) vy = 0;
  }
  EXPECT_EQ(box.x, walk.restX);
  if (walk.restY < 0) {
    EXPECT_GE(box.y, 400);
  } else {
    EXPECT_EQ(box.y, walk.restY);
  }
  EXPECT_EQ((hit & 8) != 0, walk.landed);
}

// Ground top at world y 208; the platform at cells 40..51 of row 16 (world y 128);
// the pit over cells 60..67 holds only hazard cells; the left wall ends at world x 8.
INSTANTIATE_TEST_SUITE_P(Walkers, SamplePlayfield,
                         testing::Values(Walk{"LandsOnTheGround", 100, 20, 0, 100, 207, true},
                                         Walk{"LandsOnTheOneWayPlatform", 360, 20, 0, 360, 127, true},
                                         Walk{"FallsThroughThePit", 510, 20, 0, 510, -1, false},
                                         Walk{"StopsAtTheLeftWall", 40, 150, -1, 14, 207, true}),
                         [](const testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

}  // namespace
