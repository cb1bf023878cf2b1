// The arrow over a bank written by our own writer: its flight along the angle,
// the stop at a wall with the impact and removal, and hits while it lies.
#include <gtest/gtest.h>

#include "engine/bank_fixture.h"
#include "gameplay/entities/bow.h"
#include "gameplay_fixtures.h"
#include "platform/audio/mixer.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/sound/sound.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace {

using GameplayTest::BoxedEntity;
using GameplayTest::Level;
using GameplayTest::Px;

class HitCountingEnemy : public BoxedEntity<VeloraEnemy> {
 public:
  using BoxedEntity<VeloraEnemy>::BoxedEntity;
  void OnHit(Fixed damage) override { hits.push_back(damage); }
  std::vector<Fixed> hits;
};

class BowTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank(Bow::kBankName, EngineTest::SmallBank(20));
    const auto tone = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 0.25f));
    for (SoundId id : {Bow::kSoundImpact1, Bow::kSoundImpact2}) {
      Write(GameSound::GetSoundName(id), std::string(tone.begin(), tone.end()));
    }
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.maxSamples = 8;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
  }
  void TearDown() override {
    GameSound::Shutdown();
    Sound::Shutdown();
    BankFixture::TearDown();
  }

  static bool ImpactSoundStarted() {
    for (int i = 0; i < GameSound::kEffectSlotCount; ++i) {
      const GameSound::EffectSlot& slot = GameSound::GetSlot(i);
      if (slot.handle && (slot.sound == Bow::kSoundImpact1 || slot.sound == Bow::kSoundImpact2)) return true;
    }
    return false;
  }
};

struct FlightCase {
  const char* name;
  Angle angle;
  Fixed vx, vy;
  int tipX, tipY;  // the hit box's centre, pixels from the position
};

class BowFlight : public BowTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(BowFlight, FliesAtThreeAndAHalfPixelsAlongItsAngle) {
  const FlightCase& c = GetParam();
  Level level({}, 2, 2);
  Bow* arrow = new Bow(&level.env, Px(200), Px(200), c.angle);
  EXPECT_EQ(arrow->GetEntityList(), &level.env.GetProjectileList());
  EXPECT_EQ(arrow->GetId(), 7u);
  EXPECT_EQ(arrow->GetDrawDepth(), 96u);
  EXPECT_EQ(arrow->GetRotation(), c.angle);
  EXPECT_TRUE(arrow->IsActive());

  arrow->Tick();  // spawn: asks for the flight
  EXPECT_EQ(arrow->GetState(), Bow::kStateFlying);
  EXPECT_EQ(arrow->GetPosition(), Vec2Fx(Px(200), Px(200)));
  arrow->Tick();
  arrow->Tick();
  EXPECT_EQ(arrow->GetVelocity(), Vec2Fx(c.vx, c.vy));
  EXPECT_EQ(arrow->GetPosition(), Vec2Fx(Px(200) + 2 * c.vx, Px(200) + 2 * c.vy));

  K2d::CollisionBox hit;
  arrow->GetCollisionBox(hit, 1);
  EXPECT_EQ(hit.left, c.tipX - 5);
  EXPECT_EQ(hit.right, c.tipX + 5);
  EXPECT_EQ(hit.top, c.tipY - 5);
  EXPECT_EQ(hit.bottom, c.tipY + 5);
  K2d::CollisionBox body;
  arrow->GetCollisionBox(body, 0);
  EXPECT_EQ(body.GetWidth(), 6);
  EXPECT_EQ(body.left, c.tipX - 3);
  EXPECT_EQ(body.x, arrow->GetX() / kFxOne);
}

INSTANTIATE_TEST_SUITE_P(Angles, BowFlight,
                         testing::Values(FlightCase{"Right", 0, 14336, 0, 5, 0},
                                         FlightCase{"Down", 16384, 0, 14336, 0, 5},
                                         FlightCase{"Left", 32768, -14336, 0, -5, 0}),
                         [](const testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.name); });

TEST_F(BowTest, StopsAtAWallPlaysItsImpactAndIsGone) {
  // A wall from world x 120.
  Level level(std::vector<std::string>(32, "...............#"), 1, 2);
  Bow* arrow = new Bow(&level.env, Px(90), Px(100), 0);
  int frame = 0;
  while (arrow->GetState() != Bow::kStateImpact && frame < 40) {
    arrow->Tick();
    ++frame;
  }
  ASSERT_EQ(arrow->GetState(), Bow::kStateImpact);
  EXPECT_EQ(arrow->GetVelocity(), Vec2Fx::kZero);  // stopped in the frame it touched
  EXPECT_FALSE(arrow->IsMapCollisionEnabled());
  const Fixed stoppedX = arrow->GetX();
  EXPECT_LT(stoppedX + Px(8), Px(120));  // the tip box stays out of the wall

  arrow->Tick();  // the impact begins: its first frame and the sound
  EXPECT_EQ(arrow->GetSequence(), &Bow::ImpactSequence());
  EXPECT_TRUE(ImpactSoundStarted());
  int impactTicks = 1;
  while (arrow->GetState() == Bow::kStateImpact && impactTicks < 40) {
    arrow->Tick();
    ++impactTicks;
  }
  EXPECT_EQ(impactTicks, 20);  // four frames of five ticks
  EXPECT_EQ(arrow->GetState(), Bow::kStateGone);
  EXPECT_EQ(arrow->GetX(), stoppedX);
  arrow->Tick();
  EXPECT_EQ(arrow->GetEntityList(), &level.env.GetKillList());
  level.env.DeleteKilled();
  EXPECT_TRUE(level.env.GetProjectileList().IsEmpty());
}

TEST_F(BowTest, HitsAnEnemyEveryFrameWhileItLiesWithoutRestartingItsImpact) {
  Level level({}, 2, 2);
  Bow* arrow = new Bow(&level.env, Px(100), Px(100), 0);
  auto* enemy = new HitCountingEnemy(&level.env, nullptr);
  enemy->Place(112, 108);
  level.env.GetEnemyList().Add(enemy);
  auto* second = new HitCountingEnemy(&level.env, nullptr);
  second->Place(112, 108);
  level.env.GetEnemyList().Add(second);

  for (int frame = 0; frame < 8; ++frame) {
    arrow->Tick();
    enemy->Tick();
    second->Tick();
  }
  // The first enemy took the hit that started the impact; from then on both are
  // hit every frame by the arrow that stays active where it lies.
  ASSERT_EQ(arrow->GetState(), Bow::kStateImpact);
  ASSERT_FALSE(enemy->hits.empty());
  for (const Fixed damage : enemy->hits) EXPECT_EQ(damage, Px(10));
  const std::size_t before = enemy->hits.size();
  const std::int16_t sequenceIndex = arrow->GetSequenceIndex();
  const std::int16_t frameTimer = arrow->GetFrameTimer();
  arrow->Tick();
  enemy->Tick();
  second->Tick();
  EXPECT_EQ(enemy->hits.size(), before + 1);
  EXPECT_EQ(arrow->GetState(), Bow::kStateImpact);
  // The animation went on by one tick: the impact was not entered again.
  EXPECT_TRUE(arrow->GetSequenceIndex() != sequenceIndex || arrow->GetFrameTimer() == frameTimer - 1);
}

}  // namespace
