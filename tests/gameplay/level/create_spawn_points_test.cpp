#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/k2d/spawn_point_container.h"
#include "gameplay/level/level_world_link.h"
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
  level.Env().SetDoorStart(c.doorIndex, c.doorStart);
  level.Read(c.records);
  EXPECT_EQ(level.Env().GetPlayerStart(), Vec2Fx(Px(c.x), Px(c.y)));
}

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
  EXPECT_EQ(level.Main(), (Points{{7, 0}, {67, 0}, {200, 0}, {51, 0}}));
  EXPECT_EQ(level.Platforms(), (Points{{49, 0}}));
  EXPECT_TRUE(level.Env().HasExitRect());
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

class FakeWorld : public LevelWorldLink {
 public:
  bool IsHeartFlagSet() const override { return heart; }
  bool GetRoomCoinBases(std::uint8_t room, std::uint16_t& gold, std::uint16_t& silver) const override {
    if (room != 4) return false;
    gold = 10;
    silver = 20;
    return true;
  }
  bool heart = false;
};

class WithWorld : public testing::Test {
 protected:
  void SetUp() override { SetLevelWorldLink(&world); }
  void TearDown() override { SetLevelWorldLink(nullptr); }
  FakeWorld world;
};

TEST_F(WithWorld, CoinsAreNumberedPerKindFromTheRoomsBases) {
  const std::vector<Record> coins = {{57, 1, 1}, {58, 2, 2}, {57, 3, 3}, {57, 4, 4}, {58, 5, 5}};
  Level main;
  main.Read(coins, 0);
  EXPECT_EQ(main.Main(), (Points{{57, 0}, {58, 0}, {57, 1}, {57, 2}, {58, 1}}));
  Level room;
  room.Read(coins, 4);
  EXPECT_EQ(room.Main(), (Points{{57, 10}, {58, 20}, {57, 11}, {57, 12}, {58, 21}}));
  Level unknownRoom;
  unknownRoom.Read(coins, 9);
  EXPECT_EQ(unknownRoom.Main(), main.Main());
}

TEST_F(WithWorld, HeartsGetNoPointWhileTheHeartFlagIsSet) {
  Level level;
  level.Read({{59, 1, 1}});
  EXPECT_EQ(level.Main(), (Points{{59, 0}}));
  world.heart = true;
  Level again;
  again.Read({{59, 1, 1}});
  EXPECT_TRUE(again.Main().empty());
}

}  // namespace
