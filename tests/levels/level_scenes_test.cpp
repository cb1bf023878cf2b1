// The sample levels of the data set: every scene the level families name loads and
// sets up, the player stands on ground at the start and at the exit, and each coin
// level holds exactly its 10 gold and 50 silver coins, counting its rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/collision/collision_map.h"
#include "engine/formats/layer_file.h"
#include "engine/formats/scene_file.h"
#include "engine/sprite/tile_map_fixture.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/files/file_manager.h"

namespace {

constexpr int kWorldPixel = 4096;

// How a family enters a scene: main scenes at their start, street rooms at their
// start with the room number, castle tunnels at each door.
enum class Entry { Main, Room, Tunnel };

struct SceneCase {
  const char* scene;
  Entry entry;
  std::vector<int> doors;  // room numbers (rooms), doors it is entered at (tunnels) or returned to (main scenes)
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

const std::vector<SceneCase>& Scenes() {
  static const std::vector<SceneCase> scenes = {
      {"level01", Entry::Main, {}},       {"level02", Entry::Main, {}},      {"level03", Entry::Main, {}},
      {"level04", Entry::Main, {}},       {"level05", Entry::Main, {}},      {"level06", Entry::Main, {}},
      {"boss_hulgar1", Entry::Main, {}},  {"boss_hulgar2", Entry::Main, {}}, {"boss_hulgar3", Entry::Main, {}},
      {"train_oriska", Entry::Main, {}},  {"train_sabeth", Entry::Main, {}}, {"train_peliane", Entry::Main, {}},
      {"level07", Entry::Main, {1, 2, 3}},       {"level08", Entry::Main, {4, 5, 6}},      {"level09", Entry::Main, {7, 8, 9, 10}},
      {"boss_knight", Entry::Main, {}},   {"room01", Entry::Room, {1}},      {"room02", Entry::Room, {2}},
      {"room03", Entry::Room, {3}},       {"room04", Entry::Room, {4}},      {"room05", Entry::Room, {5}},
      {"room06", Entry::Room, {6}},       {"room07", Entry::Room, {7}},      {"room08", Entry::Room, {8}},
      {"room09", Entry::Room, {9}},       {"room10", Entry::Room, {10}},     {"level10", Entry::Main, {}},
      {"level11", Entry::Main, {}},       {"level12", Entry::Main, {}},      {"gorvald_boss", Entry::Main, {}},
      {"level13", Entry::Main, {1, 2}},       {"level14", Entry::Main, {1, 2}},      {"level15", Entry::Main, {1, 2}},
      {"boss_dravien", Entry::Main, {}},  {"level13_tunnels", Entry::Tunnel, {1, 2}},
      {"level14_tunnels", Entry::Tunnel, {1, 2}}, {"level15_tunnels", Entry::Tunnel, {1, 2}},
  };
  return scenes;
}

// The rooms a coin level's doors lead to and the silver coins the world adds for each
// (one per street room; two or four for a castle level's tunnel, counted once).
struct CoinLevel {
  const char* scene;
  std::vector<std::pair<int, const char*>> rooms;  // room number -> its scene
  int addedPerRoom = 0;
};

void PrintTo(const CoinLevel& c, std::ostream* os) { *os << c.scene; }

const std::vector<CoinLevel>& CoinLevels() {
  static const std::vector<CoinLevel> levels = {
      {"level01", {}},
      {"level02", {}},
      {"level03", {}},
      {"level04", {}},
      {"level05", {}},
      {"level06", {}},
      {"level07", {{1, "room01"}, {2, "room02"}, {3, "room03"}}, 1},
      {"level08", {{4, "room04"}, {5, "room05"}, {6, "room06"}}, 1},
      {"level09", {{7, "room07"}, {8, "room08"}, {9, "room09"}, {10, "room10"}}, 1},
      {"level10", {}},
      {"level11", {}},
      {"level12", {}},
      {"level13", {{1, "level13_tunnels"}, {2, "level13_tunnels"}}, 2},
      {"level14", {{1, "level14_tunnels"}, {2, "level14_tunnels"}}, 4},
      {"level15", {{1, "level15_tunnels"}, {2, "level15_tunnels"}}, 4},
  };
  return levels;
}

std::string TestName(const char* scene) { return scene; }

// The file manager reads the built data set itself.
class LevelData : public TestSupport::TileMapFixture {
 protected:
  void SetUp() override {
    TileMapFixture::SetUp();
    FileManager::Shutdown();
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
  }
  // The records of the scene's first layer.
  static std::vector<std::array<std::uint8_t, 18>> Records(const std::string& scene) {
    const FileRef sceneRef = FileManager::MakeRef((scene + ".scn").c_str());
    const SceneFile file = SceneFile::FromRef(sceneRef);
    int first = 0;
    while (file.IsEntryEmpty(first)) ++first;
    const FileRef layerRef = FileManager::MakeRef(file.GetLayerName(first));
    const LayerFile layer = LayerFile::FromRef(layerRef);
    std::vector<std::array<std::uint8_t, 18>> records(layer.GetObjectCount());
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::copy_n(layer.GetObjectRecords() + i * 18, 18, records[i].begin());
    }
    return records;
  }
  static int Type(const std::array<std::uint8_t, 18>& r) { return r[12]; }
  static int X(const std::array<std::uint8_t, 18>& r) { return static_cast<std::int16_t>(r[14] | r[15] << 8); }
  static int Y(const std::array<std::uint8_t, 18>& r) { return static_cast<std::int16_t>(r[16] | r[17] << 8); }
};

// Standing: solid under the feet, air at them (map pixels are two per world pixel).
void ExpectStanding(const VeloraEnvMain& env, int x, int y, const char* what) {
  const Sp::CollisionLayer& map = env.GetCollisionMap()->GetLayer();
  EXPECT_NE(map.GetCellType(static_cast<std::uint16_t>(2 * x), static_cast<std::uint16_t>(2 * y)), 0)
      << what << " at (" << x << ", " << y << ") has no ground under it";
  EXPECT_EQ(map.GetCellType(static_cast<std::uint16_t>(2 * x), static_cast<std::uint16_t>(2 * y - 2)), 0)
      << what << " at (" << x << ", " << y << ") stands inside the ground";
}

class EveryScene : public LevelData, public testing::WithParamInterface<SceneCase> {};

TEST_P(EveryScene, LoadsAndSetsUpAtEachOfItsEntries) {
  const SceneCase& c = GetParam();
  std::vector<int> entries = c.doors;
  if (c.entry == Entry::Main) entries.insert(entries.begin(), 0);
  for (const int door : entries) {
    SCOPED_TRACE(door);
    VeloraEnvMain env;
    env.AddScene(c.scene);
    // Back from a room the main scene starts at that room's door; a tunnel at the door taken.
    if (c.entry != Entry::Room && door != 0) env.SetDoorStart(static_cast<std::uint8_t>(door), true);
    env.SetupLevel(static_cast<std::uint8_t>(c.entry == Entry::Main ? 0 : door));
    ASSERT_NE(env.GetCollisionMap(), nullptr);
    const Vec2Fx start = env.GetPlayerStart();
    ExpectStanding(env, start.x / kWorldPixel, start.y / kWorldPixel, "the start");
    const K2d::Rect bounds = env.GetPlainZones()->GetZone(0).rect;
    for (const auto& r : Records(c.scene)) {
      EXPECT_TRUE(X(r) * kWorldPixel >= bounds.x1 && X(r) * kWorldPixel <= bounds.x2 && Y(r) * kWorldPixel >= bounds.y1 &&
                  Y(r) * kWorldPixel <= bounds.y2)
          << "object type " << Type(r) << " at (" << X(r) << ", " << Y(r) << ") lies outside zone 0";
    }
    if (c.entry == Entry::Main) {
      ASSERT_TRUE(env.HasExitRect()) << "no exit";
      for (const auto& r : Records(c.scene)) {
        if (Type(r) == 43) ExpectStanding(env, X(r), Y(r), "the exit");
      }
    } else {
      ASSERT_NE(env.GetExtendedZones(), nullptr);
      ASSERT_GE(env.GetExtendedZones()->GetCount(), 1u) << "no return zone";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, testing::ValuesIn(Scenes()),
                         [](const testing::TestParamInfo<SceneCase>& info) { return TestName(info.param.scene); });

class CoinTotals : public LevelData, public testing::WithParamInterface<CoinLevel> {};

TEST_P(CoinTotals, TenGoldAndFiftySilverCountingTheRooms) {
  const CoinLevel& c = GetParam();
  std::uint32_t gold = 0, silver = 0;
  const auto records = Records(c.scene);
  for (const auto& r : records) {
    gold += Type(r) == 57;
    silver += Type(r) == 58;
  }
  std::vector<std::string> counted;
  for (const auto& r : records) {
    if (Type(r) != 50 && Type(r) != 51) continue;
    const auto room = std::find_if(c.rooms.begin(), c.rooms.end(), [&](const auto& p) { return p.first == r[1]; });
    ASSERT_NE(room, c.rooms.end()) << "the door at (" << X(r) << ", " << Y(r) << ") leads to room " << int{r[1]}
                                   << ", which the family does not have";
    if (std::find(counted.begin(), counted.end(), room->second) != counted.end()) continue;
    counted.push_back(room->second);
    std::uint32_t roomSilver = 0, roomGold = 0;
    for (const auto& rr : Records(room->second)) {
      roomGold += Type(rr) == 57;
      roomSilver += Type(rr) == 58;
    }
    EXPECT_EQ(roomGold, 0u) << room->second;
    EXPECT_EQ(roomSilver, static_cast<std::uint32_t>(c.addedPerRoom))
        << room->second << " holds other coins than the world counts for it";
    silver += static_cast<std::uint32_t>(c.addedPerRoom);
  }
  std::set<std::string> rooms;
  for (const auto& room : c.rooms) rooms.insert(room.second);
  EXPECT_EQ(counted.size(), rooms.size()) << "a room no door leads to";
  EXPECT_EQ(gold, 10u);
  EXPECT_EQ(silver, 50u);
}

INSTANTIATE_TEST_SUITE_P(Levels, CoinTotals, testing::ValuesIn(CoinLevels()),
                         [](const testing::TestParamInfo<CoinLevel>& info) { return TestName(info.param.scene); });

}  // namespace
