// The engine view's playfield places walkers and coins as object records; spawn
// points made from them come alive as a camera crosses the level.
#include "engine/k2d/sample_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/formats/layer_file.h"
#include "engine/formats/sample_layers.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/spawn_controller.h"
#include "engine/k2d/spawn_point.h"
#include "engine/k2d/zone_array.h"
#include "runtime/render/renderer.h"
#include "tools/writers/file_output.h"

namespace {

// A fatal assertion cannot be used in a function that returns a value, so a missing file records a
// failure and yields an empty vector.
std::vector<std::uint8_t> ReadPlayfield() {
  auto bytes = Tools::ReadWholeFile(std::filesystem::path(VELORA_TEST_DATA_DIR) / EngineSamples::kPlayfieldLayer);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<std::uint8_t>{});
}

struct Object {
  std::uint8_t type;
  int x;
  int y;
};

std::vector<Object> Objects(const LayerFile& layer) {
  std::vector<Object> out;
  for (std::size_t i = 0; i < layer.GetObjectCount(); ++i) {
    const std::uint8_t* p = layer.GetObjectRecords() + i * LayerFile::kObjectRecordSize;
    // Coordinates are signed 16-bit numbers with the low byte first. The cast restores the sign:
    // bytes F0 FF combine to 0xFFF0, which becomes -16.
    out.push_back({p[12], static_cast<std::int16_t>(p[14] | p[15] << 8), static_cast<std::int16_t>(p[16] | p[17] << 8)});
  }
  return out;
}

// Marks its index in a shared set when spawned. An active point is spawned again on each
// SpawnActive call, and the set folds those repeats together, so its size is the number of
// different points reached.
class NumberedPoint : public K2d::SpawnPoint {
 public:
  NumberedPoint(std::set<int>* pSeen, int number) : K2d::SpawnPoint(0, 0), m_pSeen(pSeen) {
    SetIndex(static_cast<std::uint16_t>(number));
    // A point that is not enabled would not be activated by the controller's zones.
    SetEnabled(true);
  }
  void Spawn() override { m_pSeen->insert(GetIndex()); }

 private:
  std::set<int>* m_pSeen;
};

TEST(SampleObjectsTest, PlayfieldHoldsWalkersAndCoinsInsideItsZone) {
  const auto bytes = ReadPlayfield();
  const LayerFile layer = LayerFile::Check(bytes.data(), bytes.size(), EngineSamples::kPlayfieldLayer);
  ZoneArray zones;
  zones.LoadFromBytes(bytes.data(), bytes.size(), EngineSamples::kPlayfieldLayer, false, 0);
  // Must be fatal, since zone 0 is read straight after.
  ASSERT_GE(zones.GetCount(), 1u);
  const K2d::Rect level = zones.GetZone(0).rect;
  int walkers = 0, coins = 0;
  for (const Object& o : Objects(layer)) {
    EXPECT_TRUE(o.type == EngineSamples::kWalkerObject || o.type == EngineSamples::kCoinObject) << int{o.type};
    EXPECT_TRUE(level.ContainsPoint({o.x * kFxOne, o.y * kFxOne})) << o.x << ", " << o.y;
    (o.type == EngineSamples::kWalkerObject ? walkers : coins) += 1;
  }
  EXPECT_GE(walkers, 4);
  EXPECT_GE(coins, 10);
}

TEST(SampleObjectsTest, ACameraCrossingThePlayfieldSpawnsEveryObjectOnce) {
  // With this screen size the view is 320 pixels wide, the width taken off the end of the camera's
  // path below.
  SetScreenSize(640, 480);
  const auto bytes = ReadPlayfield();
  const LayerFile layer = LayerFile::Check(bytes.data(), bytes.size(), EngineSamples::kPlayfieldLayer);
  ZoneArray zones;
  zones.LoadFromBytes(bytes.data(), bytes.size(), EngineSamples::kPlayfieldLayer, false, 0);
  std::set<int> seen;
  K2d::Camera camera;
  Qex::SpawnController controller;
  controller.CreateGrid(256, zones.GetZone(0).rect);
  controller.AddCameraZone(&camera, Vec2Fx(96 * kFxOne, 96 * kFxOne));
  const std::vector<Object> objects = Objects(layer);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto* pPoint = new NumberedPoint(&seen, static_cast<int>(i));
    // The position has to be set before the point is added, because the grid picks the point's
    // node from it. From then on the controller owns the point.
    pPoint->SetPosition({objects[i].x * kFxOne, objects[i].y * kFxOne});
    controller.AddSpawnPoint(pPoint);
  }
  std::size_t mostActive = 0;
  // Runs from 0 to 1728 in 288 steps of 6 and so ends exactly with the view's right edge at 2048.
  // A step is far smaller than the 96-pixel margin, so the zone cannot jump over a point.
  for (int x = 0; x <= 2048 - 320; x += 6) {
    controller.SpawnActive();
    camera.SetPosition({x * kFxOne, 0});
    controller.UpdateZones();
    std::size_t active = 0;
    for (K2d::SpawnPoint* p = controller.GetFirstActive(); p != nullptr; p = p->m_pNextActive) ++active;
    mostActive = std::max(mostActive, active);
  }
  // In the loop spawning comes before the zone update, so points activated by the last camera
  // position still need this call.
  controller.SpawnActive();
  EXPECT_EQ(seen.size(), objects.size());
  // Only the points near the view are ever active at once.
  EXPECT_LT(mostActive, objects.size() / 2);
}

}  // namespace
