/*
 * Packs small lists of object records into bytes, feeds them to a level environment and checks
 * what comes out: the player start, the exit rectangle, the spawn points of each controller and
 * the coin numbering of rooms. Level wraps an environment whose two spawn controllers put their
 * points into KeptPoints containers, which the tests read back as pairs of type and index. The
 * tests on rooms and hearts also install a FakeWorld through a global link, which must be in place
 * before the records are read and is taken away again before the fake is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/k2d/spawn_point_container.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/pickups/coin_manager.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"
#include "support/death.h"
#include "tools/writers/layer_writer.h"

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// Keeps the points it is given, so a test sees what each controller got.
class KeptPoints : public Qex::SpawnPointContainer {
 public:
  ~KeptPoints() override { DeleteAll(); }
  void Add(K2d::SpawnPoint* pPoint) override { points.push_back(pPoint); }
  void DeleteAll() override {
    for (K2d::SpawnPoint* p : points) delete p;
    points.clear();
  }
  void ActivateInRect(const K2d::Rect&, Qex::SpawnController&) override {}
  std::vector<K2d::SpawnPoint*> points;
};

struct Record {
  std::uint8_t type;
  int x, y;
  std::uint8_t byte1 = 0;
};

class Level {
 public:
  Level() {
    // The controllers receive the containers, while Level keeps plain pointers for looking inside
    // and does not delete them. The pointers are good for as long as m_env holds the containers.
    m_env.GetMainSpawnController().SetContainer(m_pMain = new KeptPoints);
    m_env.GetPlatformSpawnController().SetContainer(m_pPlatform = new KeptPoints);
  }
  void Read(const std::vector<Record>& records, std::uint8_t room = 0) {
    std::vector<std::uint8_t> bytes;
    for (const Record& r : records) {
      Tools::ObjectRecord o;
      o.type = r.type;
      o.x = static_cast<std::int16_t>(r.x);
      o.y = static_cast<std::int16_t>(r.y);
      o.byte1 = r.byte1;
      const auto packed = Tools::PackObjectRecord(o);
      bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    // The count is in records, not in bytes.
    m_env.CreateSpawnPointsFromRecords(bytes.data(), records.size(), room);
  }
  VeloraEnvMain& Env() { return m_env; }
  // Type and index of each main point, in order.
  std::vector<std::pair<int, int>> Main() const { return Describe(*m_pMain); }
  std::vector<std::pair<int, int>> Platforms() const { return Describe(*m_pPlatform); }

 private:
  static std::vector<std::pair<int, int>> Describe(const KeptPoints& kept) {
    std::vector<std::pair<int, int>> out;
    for (K2d::SpawnPoint* p : kept.points) {
      // The cast is unchecked and relies on each stored point being a VeloraSP, which is where the
      // record lives.
      out.emplace_back(static_cast<VeloraSP*>(p)->GetRecord().GetType(), p->GetIndex());
    }
    return out;
  }
  VeloraEnvMain m_env;
  KeptPoints* m_pMain;
  KeptPoints* m_pPlatform;
};

using Points = std::vector<std::pair<int, int>>;

struct StartCase {
  const char* name;
  bool doorStart;
  std::uint8_t doorIndex;
  std::vector<Record> records;
  int x, y;  // the expected start, world pixels (0, 0: none)
};

class PlayerStart : public testing::TestWithParam<StartCase> {};

TEST_P(PlayerStart, ComesFromTheRightRecord) {
  const StartCase& c = GetParam();
  Level level;
  // The door choice goes in before the records, because reading them is what picks the start.
  level.Env().SetDoorStart(c.doorIndex, c.doorStart);
  level.Read(c.records);
  EXPECT_EQ(level.Env().GetPlayerStart(), Vec2Fx(Px(c.x), Px(c.y)));
}

// In the case with two matching doors, both the 51 at (100, 200) and the 50 at (300, 100) carry
// room 3. The later one wins and, being a 50, starts 16 px lower: 100 + 16 = 116. The last record
// is for room 2 and the 60 does not count with a door start.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerStart,
    testing::Values(StartCase{"LaterStartRecordWins", false, 0, {{60, 10, 20}, {60, 30, 40}}, 30, 40},
                    StartCase{"NoStartRecord", false, 0, {{5, 10, 20}}, 0, 0},
                    StartCase{"CandelabraDoorIsSixteenLower", true, 3, {{50, 100, 200, 3}}, 100, 216},
                    StartCase{"DoorSwitchAtItsPlace", true, 3, {{51, 100, 200, 3}}, 100, 200},
                    StartCase{"LastMatchingDoorWinsAndStartsAreIgnored", true, 3,
                              {{51, 100, 200, 3}, {60, 5, 5}, {50, 300, 100, 3}, {51, 7, 7, 2}}, 300, 116},
                    StartCase{"NoDoorOfThatRoom", true, 3, {{51, 100, 200, 2}, {60, 5, 5}}, 0, 0},
                    StartCase{"DoorsAreIgnoredWithoutTheDoorStart", false, 3, {{51, 100, 200, 3}}, 0, 0}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(CreateSpawnPoints, PointsByTypeAndEnvironmentSettings) {
  Level level;
  EXPECT_FALSE(level.Env().HasExitRect());
  level.Read({{1, 0, 0}, {43, 100, 300}, {49, 5, 5}, {7, 1, 1}, {67, 1, 1}, {60, 9, 9}, {200, 3, 3}, {51, 4, 4}});
  // Types 1, 43 and 60 leave no point behind, and 49 goes to the platform controller instead.
  // Unlike 60, a door (51) does get a point.
  EXPECT_EQ(level.Main(), (Points{{7, 0}, {67, 0}, {200, 0}, {51, 0}}));
  EXPECT_EQ(level.Platforms(), (Points{{49, 0}}));
  EXPECT_TRUE(level.Env().HasExitRect());
  // The rectangle reaches 20 px left, right and below the record and 220 px above it: (100, 300)
  // gives 80 to 120 across and 80 to 320 down.
  EXPECT_EQ(level.Env().GetExitRect(), K2d::Rect(Px(80), Px(80), Px(120), Px(320)));
}

TEST(CreateSpawnPoints, ABalloonRecordPrintsOneLine) {
  Level level;
  testing::internal::CaptureStderr();
  level.Read({{0, 12, 34}});
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "VeloraEnvMain: balloon layer record at (12, 34) skipped: no balloon layer in this build\n");
  EXPECT_TRUE(level.Main().empty());
}

// Rooms 4 ("room04", one gold and two silver coins of its own) and 5 ("room05", three silver).
class FakeWorld : public LevelWorldLink {
 public:
  bool IsHeartFlagSet() const override { return heart; }
  const char* GetRoomName(std::uint8_t room) const override {
    return room == 4 ? "room04" : room == 5 ? "room05" : nullptr;
  }
  // Adds to the running totals instead of setting them, so the caller can carry one pair of
  // counters from room to room. The call counter is mutable because the method is const.
  void AddRoomCoinCount(std::uint8_t room, std::uint32_t& gold, std::uint32_t& silver) const override {
    ++roomCounts;
    if (room == 4) {
      gold += 1;
      silver += 2;
    } else {
      silver += 3;
    }
  }
  CoinManager* GetCoinManager() const override { return &coins; }
  bool heart = false;
  mutable int roomCounts = 0;
  mutable CoinManager coins;
};

class WithWorld : public testing::Test {
 protected:
  void SetUp() override { SetLevelWorldLink(&world); }
  // The link is global and points into this fixture, so it is cleared while world still exists.
  void TearDown() override { SetLevelWorldLink(nullptr); }
  FakeWorld world;
};

std::vector<std::uint8_t> Pack(const std::vector<Record>& records) {
  std::vector<std::uint8_t> bytes;
  for (const Record& r : records) {
    Tools::ObjectRecord o;
    o.type = r.type;
    o.x = static_cast<std::int16_t>(r.x);
    o.y = static_cast<std::int16_t>(r.y);
    o.byte1 = r.byte1;
    const auto packed = Tools::PackObjectRecord(o);
    bytes.insert(bytes.end(), packed.begin(), packed.end());
  }
  return bytes;
}

TEST_F(WithWorld, RoomsAreNumberedAfterTheScenesCoinsAndCountedOnce) {
  // Two gold and one silver coin of the scene, then two doors of room 4 and one of room 5.
  const auto main = Pack({{57, 1, 1}, {51, 9, 9, 4}, {57, 2, 2}, {58, 3, 3}, {50, 8, 8, 4}, {51, 7, 7, 5}});
  VeloraEnvMain env;
  // The 6 must match the number of records packed above.
  env.SetupRoomsFromRecords(main.data(), 6);
  // Three doors but two rooms: the second door to room 4 must not add its coins again.
  EXPECT_EQ(world.roomCounts, 2);
  // Starting from 99 makes a lookup that writes nothing show up as a failure.
  std::uint8_t gold = 99, silver = 99;
  world.coins.GetRoomBases(VeloraEnvMain::RoomKey("room04"), gold, silver);
  EXPECT_EQ(gold, 2);
  EXPECT_EQ(silver, 1);
  world.coins.GetRoomBases(VeloraEnvMain::RoomKey("room05"), gold, silver);
  // Room 4 starts at 2 gold and 1 silver, the scene's own coins. Its 1 gold and 2 silver are added
  // on top, so room 5 starts at 3 and 3.
  EXPECT_EQ(gold, 3);
  EXPECT_EQ(silver, 3);

  // A room's own coins continue from its bases.
  const std::vector<Record> coins = {{57, 1, 1}, {58, 2, 2}, {57, 3, 3}, {58, 5, 5}};
  Level room;
  room.Read(coins, 5);
  // Gold and silver count separately, each from room 5's base of 3. With room 0 below, the same
  // records count from 0.
  EXPECT_EQ(room.Main(), (Points{{57, 3}, {58, 3}, {57, 4}, {58, 4}}));
  Level mainScene;
  mainScene.Read(coins, 0);
  EXPECT_EQ(mainScene.Main(), (Points{{57, 0}, {58, 0}, {57, 1}, {58, 1}}));
}

struct RoomDeath {
  const char* name;
  std::vector<Record> records;
  const char* message;
};

// WithWorld is already a testing::Test, so the parameter comes from the interface class alone;
// TestWithParam would bring in a second Test base.
class RoomSetupDeath : public WithWorld, public testing::WithParamInterface<RoomDeath> {};

TEST_P(RoomSetupDeath, IsFatalWithItsText) {
  const auto bytes = Pack(GetParam().records);
  VeloraEnvMain env;
  EXPECT_DEATH(env.SetupRoomsFromRecords(bytes.data(), GetParam().records.size()),
               TestSupport::Literal(GetParam().message));
}

// Byte1 of a door is its room number: 0 means none, and 7 is a number for which FakeWorld has no
// name. Eleven records of type 57 go one over the limit of 10 gold.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomSetupDeath,
    testing::Values(RoomDeath{"DoorWithoutRoom", {{51, 10, 20, 0}}, "Invalid room from object id 51 at coords (10, 20)."},
                    RoomDeath{"UnknownRoom", {{50, 10, 20, 7}},
                              "Room from object id 50 at coords (10, 20) links to non-existent room 7."},
                    RoomDeath{"TooManyGold", std::vector<Record>(11, Record{57, 1, 1}),
                              "Invalid number of coins, Found: Gold 11 of 10, Silver 0 of 50."}),
    [](const testing::TestParamInfo<RoomDeath>& info) { return std::string(info.param.name); });

TEST_F(WithWorld, HeartsGetNoPointWhileTheHeartFlagIsSet) {
  Level level;
  level.Read({{59, 1, 1}});
  EXPECT_EQ(level.Main(), (Points{{59, 0}}));
  world.heart = true;
  // The flag matters while records are read, so a fresh level is needed; the first one keeps the
  // point it already has.
  Level again;
  again.Read({{59, 1, 1}});
  EXPECT_TRUE(again.Main().empty());
}

}  // namespace
