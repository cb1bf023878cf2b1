/*
 * Puts pickups on spawn points, ticks them by hand and checks what a touch changes: coins, lives,
 * gauge, sounds, the world's heart flag and the spawn point. The fixture hooks a fake world and a
 * sound recorder into global links and keeps a girl and a cat that tests move onto or away from a
 * pickup. No frame loop runs, so one Tick call is one update, and repeated calls show what happens
 * while contact lasts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/bank_fixture.h"
#include "gameplay/entities/gameplay_fixtures.h"
#include "gameplay/hud/lives_counter.h"
#include "gameplay/pickups/coin.h"
#include "gameplay/pickups/coin_manager.h"
#include "gameplay/pickups/heart_pickup.h"
#include "gameplay/pickups/marker_pickup.h"
#include "gameplay/pickups/pickup_banks.h"
#include "gameplay/pickups/pickup_world_link.h"
#include "support/death.h"

namespace {

using GameplayTest::BoxedEntity;
using GameplayTest::FakeTeam;
using GameplayTest::Px;
using GameplayTest::TestEntity;

// Global because the sound player is a plain function pointer with no object to write to; SetUp
// empties it for each test.
std::vector<SoundId> s_played;
void RecordSound(SoundId sound) { s_played.push_back(sound); }

struct FakeWorld : PickupWorldLink {
  CoinManager coins;
  int heartFlagSets = 0;
  CoinManager* GetCoinManager() override { return &coins; }
  void SetHeartCollected() override { ++heartFlagSets; }
};

// Writes the type at byte 12, x at 14 and 15 and y at 16 and 17, low byte first. An x of 300 is
// 0x012C, so byte 14 holds 0x2C and byte 15 holds 0x01.
SceneObject Record(std::uint8_t type, int x, int y) {
  SceneObject record{};
  record.bytes[12] = type;
  record.bytes[14] = static_cast<std::uint8_t>(x & 0xFF);
  record.bytes[15] = static_cast<std::uint8_t>((x >> 8) & 0xFF);
  record.bytes[16] = static_cast<std::uint8_t>(y & 0xFF);
  record.bytes[17] = static_cast<std::uint8_t>((y >> 8) & 0xFF);
  return record;
}

// Makes nothing, so the pickups under test are the ones that Make creates.
K2d::Entity* NoFactory(VeloraSP*, VeloraEnvMain*) { return nullptr; }

class PickupTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank(PickupBanks::kCrownGold, EngineTest::SmallBank(6));
    WriteBank(PickupBanks::kCrownSilver, EngineTest::SmallBank(6));
    WriteBank(PickupBanks::kExtraLife, EngineTest::SmallBank(11));
    s_played.clear();
    Pickup::SetSoundPlayer(&RecordSound);
    SetPickupWorldLink(&m_world);
    m_girl.Place(100, 100);
    // 200 pixels from the girl, so a pickup at her place is not also at the cat's.
    m_cat.Place(300, 100);
    m_team.girl = &m_girl;
    m_team.cat = &m_cat;
    Lives::Reset();
  }
  void TearDown() override {
    // The link points at a member of this fixture, so it must be cleared before the fixture goes.
    SetPickupWorldLink(nullptr);
    Pickup::SetSoundPlayer(nullptr);
    BankFixture::TearDown();
  }
  // A spawn point at (x, y) with the coin number `index`; the test keeps it.
  VeloraSP& Point(std::uint8_t type, int x, int y, std::uint16_t index = 0) {
    // The vector holds pointers to the points, so references handed out earlier stay valid when it
    // grows.
    m_points.push_back(std::make_unique<VeloraSP>(&m_level.env, &NoFactory, Record(type, x, y)));
    VeloraSP& point = *m_points.back();
    point.SetPosition(Vec2Fx(Px(x), Px(y)));
    point.SetIndex(index);
    point.SetEnabled(true);
    return point;
  }
  // Place takes whole pixels, so the pickup's fixed-point position is divided by kFxOne first: one
  // made at 100 pixels is placed at 100 again.
  template <typename T, typename... Args>
  BoxedEntity<T>* Make(Args&&... args) {
    auto* p = new BoxedEntity<T>(std::forward<Args>(args)...);
    p->Place(p->GetX() / kFxOne, p->GetY() / kFxOne);
    return p;
  }

  FakeWorld m_world;
  GameplayTest::Level m_level;
  FakeTeam m_team;
  TestEntity m_girl{&m_level.env, nullptr};
  TestEntity m_cat{&m_level.env, nullptr};
  std::vector<std::unique_ptr<VeloraSP>> m_points;
};

struct CoinCase {
  const char* name;
  std::uint32_t kind;
  std::uint16_t number;
  SoundId sound;
  std::uint32_t score;
};

class CoinKindTest : public PickupTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinKindTest, TouchCollectsPlaysAndHides) {
  const CoinCase& c = GetParam();
  VeloraSP& point = Point(57, 100, 100, c.number);
  auto* coin = Make<Coin>(c.kind, &m_level.env, &point);
  EXPECT_TRUE(coin->IsAvailable());
  EXPECT_EQ(coin->GetEntityList(), &m_level.env.GetObjectList());
  EXPECT_EQ(coin->GetDrawDepth(), 80u);
  // The girl already stands at the coin's place, so the first tick is the touch.
  coin->Tick();
  EXPECT_FALSE(coin->IsAvailable());
  EXPECT_TRUE(coin->IsTouched());
  EXPECT_EQ(m_world.coins.GetScore(), c.score);
  EXPECT_EQ(s_played, std::vector<SoundId>{c.sound});
  EXPECT_EQ(coin->GetSequence(), nullptr);  // handles released: nothing shows
  // She has not moved, yet a coin that is taken must not play or score again.
  coin->Tick();
  EXPECT_EQ(s_played.size(), 1u);
  EXPECT_EQ(m_team.gauge, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CoinKindTest,
                         ::testing::Values(CoinCase{"Gold", kCoinGold, 3, Coin::kSoundGold, 5},
                                           CoinCase{"Silver", kCoinSilver, 49, Coin::kSoundSilver, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupTest, CollectedCoinIsInvisibleAndCannotBeTaken) {
  // Set before the coin is made: it has to find itself already collected and show nothing from the
  // start, though the girl stands on it.
  m_world.coins.Collect(kCoinSilver, 4);
  VeloraSP& point = Point(58, 100, 100, 4);
  auto* coin = Make<Coin>(kCoinSilver, &m_level.env, &point);
  EXPECT_FALSE(coin->IsAvailable());
  EXPECT_EQ(coin->GetSequence(), nullptr);
  coin->Tick();
  EXPECT_TRUE(s_played.empty());
  EXPECT_FALSE(coin->IsTouched());
  EXPECT_EQ(coin->GetSpawnPoint(), &point);
}

TEST_F(PickupTest, BraveryCoinAddsToTheGaugeAndLeavesTheCoinsAlone) {
  // There is no spawn point to take a position from, so the test places the coin itself.
  auto* coin = Make<Coin>(kCoinBravery, &m_level.env, nullptr);
  coin->Place(100, 100);
  EXPECT_TRUE(coin->IsAvailable());
  coin->Tick();
  // The gauge is fixed point, so this is 5 whole units. This kind has no bit in the coin mask, and
  // asking the manager for one would stop the program, so the coin count must stay 0.
  EXPECT_EQ(m_team.gauge, 5 * kFxOne);
  EXPECT_EQ(m_world.coins.CountCollected(), 0u);
  EXPECT_TRUE(s_played.empty());
}

TEST_F(PickupTest, CoinAwayFromTheGirlStays) {
  // 100 pixels to the right of the girl, out of her reach.
  VeloraSP& point = Point(57, 200, 100, 0);
  auto* coin = Make<Coin>(kCoinGold, &m_level.env, &point);
  coin->Tick();
  EXPECT_TRUE(coin->IsAvailable());
  EXPECT_FALSE(coin->IsTouched());
}

TEST_F(PickupTest, CatOutTakesCoinsAndHeartsWithItsBoxButNotTheCrown) {
  m_team.catOut = true;
  // The cat's box 2 reaches far; the girl stands away from everything.
  m_cat.boxes[2] = GameplayTest::Edges{-4, -16, 4, 0};
  auto* coin = Make<Coin>(kCoinSilver, &m_level.env, &Point(58, 300, 100, 1));
  auto* heart = Make<HeartPickup>(&m_level.env, &Point(59, 300, 100));
  auto* crown = Make<MarkerPickup>(&m_level.env, &Point(47, 300, 100));
  coin->Tick();
  heart->Tick();
  crown->Tick();
  EXPECT_FALSE(coin->IsAvailable());
  EXPECT_FALSE(heart->IsAvailable());
  EXPECT_TRUE(crown->IsAvailable());
  // The cat's other boxes do not count.
  m_team.catOut = false;
  // The girl now stands where the cat was, and the crown that ignored the cat goes on her first
  // tick.
  m_girl.Place(300, 100);
  crown->Tick();
  EXPECT_FALSE(crown->IsAvailable());
}

TEST_F(PickupTest, HeartGivesTheNinthLifeAndIsGoneForTheWorld) {
  // One below nine, the count at which a heart is refused.
  Lives::Set(8);
  VeloraSP& point = Point(59, 100, 100);
  auto* heart = Make<HeartPickup>(&m_level.env, &point);
  EXPECT_EQ(heart->GetId(), 59u);
  heart->Tick();
  EXPECT_EQ(Lives::Get(), 9);
  EXPECT_EQ(s_played, std::vector<SoundId>{HeartPickup::kSoundLife});
  EXPECT_FALSE(heart->IsAvailable());
  EXPECT_FALSE(point.IsEnabled());
  EXPECT_EQ(m_world.heartFlagSets, 1);
  // Deletes the killed entities, so the heart must not be read after this.
  m_level.env.DeleteKilled();
}

TEST_F(PickupTest, HeartAtNineSaysSoOncePerTouchAndStays) {
  Lives::Set(9);
  VeloraSP& point = Point(59, 100, 100);
  auto* heart = Make<HeartPickup>(&m_level.env, &point);
  // Three ticks in contact give one sound, because the touch is remembered until she leaves.
  heart->Tick();
  heart->Tick();
  heart->Tick();
  EXPECT_EQ(s_played, std::vector<SoundId>{HeartPickup::kSoundFull});
  // One tick without contact clears the remembered touch, so coming back counts as a new one and
  // sounds again.
  m_girl.Place(200, 100);
  heart->Tick();
  EXPECT_FALSE(heart->IsTouched());
  m_girl.Place(100, 100);
  heart->Tick();
  EXPECT_EQ(s_played, (std::vector<SoundId>{HeartPickup::kSoundFull, HeartPickup::kSoundFull}));
  EXPECT_TRUE(heart->IsAvailable());
  EXPECT_TRUE(point.IsEnabled());
  EXPECT_EQ(Lives::Get(), 9);
  EXPECT_EQ(m_world.heartFlagSets, 0);
}

TEST_F(PickupTest, CrownIsNeverCulledAndTakingItOnlyRemovesIt) {
  VeloraSP& point = Point(47, 100, 100);
  auto* crown = Make<MarkerPickup>(&m_level.env, &point);
  EXPECT_FALSE(crown->IsCullable());
  // Read before the tick, to show that the crown changes neither lives, coins nor the heart flag.
  const std::uint8_t lives = Lives::Get();
  crown->Tick();
  EXPECT_FALSE(crown->IsAvailable());
  EXPECT_FALSE(point.IsEnabled());
  EXPECT_EQ(s_played, std::vector<SoundId>{MarkerPickup::kSoundTaken});
  EXPECT_EQ(Lives::Get(), lives);
  EXPECT_EQ(m_world.coins.CountCollected(), 0u);
  EXPECT_EQ(m_world.heartFlagSets, 0);
}

TEST_F(PickupTest, WithoutATeamNothingIsTaken) {
  // The girl stands right on the coin, so the missing team is the only reason it stays.
  SetPlayerTeamLink(nullptr);
  auto* coin = Make<Coin>(kCoinGold, &m_level.env, &Point(57, 100, 100, 0));
  coin->Tick();
  EXPECT_TRUE(coin->IsAvailable());
  // The link is global, so it is put back before the test ends.
  SetPlayerTeamLink(&m_team);
}

TEST_F(PickupTest, CoinNumberPastItsKindStops) {
  // Making the coin is enough to stop, with no tick needed. Gold 10 would land on bit 60, the
  // first bit that belongs to no coin.
  EXPECT_DEATH(Make<Coin>(kCoinGold, &m_level.env, &Point(57, 100, 100, 10)),
               "^" + TestSupport::Literal("Assert( coin_idx < k_num_gold_coins )\n.\\src\\CoinManager line 105 \n"
                                          "Found gold coin with index 10, but 9 is the max.") +
                   "\n");
}

}  // namespace
