// The cut-scene actors and the letter on a small level: speeds and turns in the
// scripted states, the prince's sword fetch, the spawned forms the factory makes,
// and the props that never fall or get culled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/actors/actor_banks.h"
#include "cutscenes/actors/actor_edrik.h"
#include "cutscenes/actors/actor_odalie.h"
#include "cutscenes/actors/actor_solenne.h"
#include "cutscenes/actors/actor_tobrin.h"
#include "cutscenes/actors/actor_vauquier.h"
#include "cutscenes/actors/cs_letter.h"
#include "engine/bank_fixture.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"
#include "levels/factory/entity_factory.h"
#include "runtime/files/file_ref_list.h"

namespace {

// Positions and speeds are fixed point with 4096 units to a pixel, so a velocity of 2048 is half a
// pixel a frame.
constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// Only records the index and does not call the base class, so no scene really starts and the tests
// set any follow-up state themselves.
class RecordingEnv : public VeloraEnvMain {
 public:
  void StartCutScene(std::uint8_t index) override { scenes.push_back(index); }
  std::vector<int> scenes;
};

class ActorTest : public EngineTest::BankFixture {
 protected:
  // The banks are written before any actor is built, and the environment comes last because the
  // actors are constructed with it.
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank(ActorBanks::kOdalie, EngineTest::SmallBank(30));
    WriteBank(ActorBanks::kEdrik, EngineTest::SmallBank(55));
    WriteBank(ActorBanks::kSolenne, EngineTest::SmallBank(15));
    WriteBank(ActorBanks::kVauquier, EngineTest::SmallBank(18));
    WriteBank(ActorBanks::kTobrin, EngineTest::SmallBank(25));
    WriteBank(ActorBanks::kLetter, EngineTest::SmallBank(1));
    m_env = std::make_unique<RecordingEnv>();
  }
  void TearDown() override {
    m_env.reset();
    BankFixture::TearDown();
  }
  // Ticks this one entity directly; the environment's own frame does not run, so nothing else
  // moves or is deleted in between.
  static void Ticks(K2d::Entity& entity, int count) {
    for (int i = 0; i < count; ++i) entity.Tick();
  }
  // Builds a spawn point from a raw scene record. Only one byte of each coordinate is written, so
  // x and y must lie in 0 to 255; 300 would become 44.
  VeloraSP& Point(std::uint8_t type, int x, int y, bool flipX) {
    SceneObject record;
    record.bytes[12] = type;
    record.bytes[14] = static_cast<std::uint8_t>(x);
    record.bytes[16] = static_cast<std::uint8_t>(y);
    if (flipX) record.bytes[6] = SceneObject::kFlagFlipX;
    m_points.push_back(std::make_unique<VeloraSP>(m_env.get(), nullptr, record));
    return *m_points.back();
  }

  std::unique_ptr<RecordingEnv> m_env;
  // Held by pointer so that the references returned by Point stay valid when the vector grows.
  std::vector<std::unique_ptr<VeloraSP>> m_points;
};

// ---- the scripted states ----

struct MoveCase {
  const char* name;
  std::function<CSActor*(VeloraEnvMain*)> make;
  std::uint8_t state;
  bool startLeft;
  Fixed velocityX;
  bool endLeft;
};

// Each case starts facing away from its walking direction, so the test sees the turn; the standing
// cases expect the facing they started with.
class ActorMoves : public ActorTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(ActorMoves, EachStateSetsItsSpeedAndFacing) {
  const MoveCase& c = GetParam();
  CSActor* pActor = c.make(m_env.get());
  // With physics off, the distance covered comes from the state's velocity alone, without a floor
  // under the actor.
  pActor->SetPhysicsDisabled(true);
  pActor->SetFlipX(c.startLeft);
  pActor->SetPosition(Vec2Fx(Px(100), Px(50)));
  pActor->SetState(c.state, false);
  // The state sets its speed and moves the actor within this same tick, so together with the 9
  // below there are 10 moves. At 2048 that is 20480 units, 5 pixels.
  pActor->Tick();
  EXPECT_EQ(pActor->GetVelocityX(), c.velocityX);
  EXPECT_EQ(pActor->IsFacingLeft(), c.endLeft);
  // The walk keeps going until a scene sets another state.
  Ticks(*pActor, 9);
  EXPECT_EQ(pActor->GetX(), Px(100) + 10 * c.velocityX);
  EXPECT_EQ(pActor->GetState(), c.state);
}

// A constructor has no address, so the table needs these small functions, which also return the
// common base type.
CSActor* NewOdalie(VeloraEnvMain* e) { return new ActorOdalie(e); }
CSActor* NewEdrik(VeloraEnvMain* e) { return new ActorEdrik(e); }
CSActor* NewSolenne(VeloraEnvMain* e) { return new ActorSolenne(e); }
CSActor* NewVauquier(VeloraEnvMain* e) { return new ActorVauquier(e); }

// Negative speeds go left. Edrik's run of 5120 is twice his walk of 2560, and Odalie walks slower
// than the others at 2048.
INSTANTIATE_TEST_SUITE_P(
    States, ActorMoves,
    testing::Values(MoveCase{"OdalieWalksLeftTurningFirst", &NewOdalie, 26, false, -2048, true},
                    MoveCase{"OdalieWalksRight", &NewOdalie, 27, true, 2048, false},
                    MoveCase{"OdalieStandKeepsFacing", &NewOdalie, 25, true, 0, true},
                    MoveCase{"EdrikWalksLeft", &NewEdrik, 26, false, -2560, true},
                    MoveCase{"EdrikRunsRight", &NewEdrik, 34, true, 5120, false},
                    MoveCase{"EdrikRunsLeft", &NewEdrik, 35, false, -5120, true},
                    MoveCase{"EdrikStandKeepsFacing", &NewEdrik, 25, false, 0, false},
                    MoveCase{"SolenneWalksRight", &NewSolenne, 27, true, 2560, false},
                    MoveCase{"VauquierWalksLeft", &NewVauquier, 26, false, -2560, true}),
    [](const auto& info) { return std::string(info.param.name); });

// GetState already answers 2 after the first tick, while the entered state is checked only after
// the second one.
TEST_F(ActorTest, AScriptedActorStartsInOneAndIdlesWhereTheSceneLeavesIt) {
  auto* pActor = new ActorVauquier(m_env.get());
  EXPECT_EQ(pActor->GetState(), 1);
  EXPECT_EQ(pActor->GetEntityList(), &m_env->GetObjectList());
  EXPECT_FALSE(pActor->IsCullable());
  EXPECT_EQ(pActor->GetDrawDepth(), 127u);
  EXPECT_TRUE(pActor->IsGravityEnabled());
  pActor->Tick();
  EXPECT_EQ(pActor->GetState(), 2);
  pActor->Tick();
  EXPECT_EQ(pActor->GetEnteredState(), 2);
}

// The tick takes the actor out of the object list but does not free it, so the pointer stays
// usable for Kill. DeleteKilled ends its life, and the pointer must not be used after that.
TEST_F(ActorTest, StateFifteenAndKillRemoveTheActorThroughTheKillList) {
  auto* pActor = new ActorOdalie(m_env.get());
  pActor->SetState(CSActor::kStateRemove, false);
  pActor->Tick();
  EXPECT_EQ(m_env->GetObjectList().GetFirst(), nullptr);
  // A scene may still ask it to go: it is in the kill list once.
  pActor->Kill();
  m_env->DeleteKilled();
}

// ---- the prince's sword fetch ----

class EdrikFetch : public ActorTest {
 protected:
  // Puts the prince in the balloon pose, the one state in which the fetch countdown runs, at y 80
  // like most of the swords in these tests.
  ActorEdrik& Prince(int x) {
    m_pPrince = new ActorEdrik(m_env.get());
    m_pPrince->SetPhysicsDisabled(true);
    m_pPrince->SetPosition(Vec2Fx(Px(x), Px(80)));
    m_pPrince->SetState(ActorEdrik::kStateBalloon, false);
    return *m_pPrince;
  }
  ActorEdrik* m_pPrince = nullptr;
};

// The counter goes up by one each tick after the notice. At 240 he still waits, and tick 241
// starts the run to the right because the sword at 300 lies past his 100.
TEST_F(EdrikFetch, TheRunStartsTwoHundredFortyOneFramesAfterTheNotice) {
  ActorEdrik& prince = Prince(100);
  EXPECT_EQ(prince.GetId(), 45u);
  // The sword finds him by type in the object list and tells him through its listener.
  auto* pListener = dynamic_cast<SwordDropListener*>(m_env->GetObjectList().GetFirst());
  // The static_cast gives the address of the listener part inside the actor, which is what the
  // cast from the list's entity must find. A null pointer has to stop the test here, before it is
  // called.
  ASSERT_EQ(pListener, static_cast<SwordDropListener*>(&prince));
  pListener->NotifySwordDropped(Px(300), Px(80));
  Ticks(prince, 240);
  EXPECT_EQ(prince.GetState(), ActorEdrik::kStateBalloon);
  EXPECT_EQ(prince.GetFetchCounter(), 240);
  prince.Tick();
  EXPECT_EQ(prince.GetState(), ActorEdrik::kStateRunRight);
  // He runs until within 10 px of the sword, stands and starts the hand-over scene.
  int frames = 0;
  // At 5120 units, 1.25 pixels a frame, he needs 153 frames to pass x 290. The cap of 200 only
  // keeps a failing run from looping forever.
  while (prince.GetState() == ActorEdrik::kStateRunRight && frames < 200) {
    prince.Tick();
    ++frames;
  }
  EXPECT_EQ(prince.GetState(), CSActor::kStateStand);
  // At exactly 290 the distance is 10 and he keeps running; he stops once it is less than that.
  EXPECT_GT(prince.GetX(), Px(290));
  // The whole list is compared, so a scene started twice would fail as well.
  EXPECT_EQ(m_env->scenes, (std::vector<int>{33}));
}

// A notice that arrives in another state is remembered but not counted: 300 standing ticks leave
// the counter at 0, and it starts once he takes the balloon pose.
TEST_F(EdrikFetch, TheCounterOnlyCountsInTheBalloonPose) {
  ActorEdrik& prince = Prince(100);
  prince.SetState(CSActor::kStateStand, false);
  prince.NotifySwordDropped(Px(300), Px(80));
  Ticks(prince, 300);
  EXPECT_EQ(prince.GetFetchCounter(), 0);
  EXPECT_EQ(prince.GetState(), CSActor::kStateStand);
  prince.SetState(ActorEdrik::kStateBalloon, false);
  Ticks(prince, 100);
  EXPECT_EQ(prince.GetFetchCounter(), 100);
}

// The countdown is not restarted: 100 ticks before the second notice and 141 after it make the
// usual 241. The direction follows the new target, 20, which is left of his 100.
TEST_F(EdrikFetch, ASecondNoticeOnlyMovesTheTarget) {
  ActorEdrik& prince = Prince(100);
  prince.NotifySwordDropped(Px(300), Px(80));
  Ticks(prince, 100);
  prince.NotifySwordDropped(Px(20), Px(90));
  EXPECT_EQ(prince.GetFetchCounter(), 100);
  EXPECT_EQ(prince.GetFetchTarget(), Vec2Fx(Px(20), Px(90)));
  Ticks(prince, 141);
  EXPECT_EQ(prince.GetState(), ActorEdrik::kStateRunLeft);
}

// He runs right only for a sword strictly to his right, so an equal x falls to the left run. The
// distance is already under 10 pixels, so the first running frame ends it and starts the scene.
TEST_F(EdrikFetch, AtTheSwordsXHeRunsLeftAndStopsInItsFirstFrame) {
  ActorEdrik& prince = Prince(200);
  prince.NotifySwordDropped(Px(200), Px(80));
  Ticks(prince, 241);
  EXPECT_EQ(prince.GetState(), ActorEdrik::kStateRunLeft);
  prince.Tick();
  EXPECT_EQ(prince.GetState(), CSActor::kStateStand);
  EXPECT_EQ(m_env->scenes, (std::vector<int>{33}));
}

TEST_F(EdrikFetch, TheHandOverEndsTheFetchAndGoesBackToTheBalloonPose) {
  ActorEdrik& prince = Prince(200);
  prince.NotifySwordDropped(Px(200), Px(80));
  // 241 ticks of waiting and one of running, after which he stands at the sword.
  Ticks(prince, 242);
  // The recording environment plays no scene, so the test sets the state that the hand-over needs.
  prince.SetState(ActorEdrik::kStateHandOver, false);
  std::vector<int> cues;
  int frames = 0;
  while (prince.GetState() == ActorEdrik::kStateHandOver && frames < 400) {
    prince.Tick();
    // An event must show for a single frame only; one that stayed longer would be collected again
    // and break the comparison with 1, 2.
    if (prince.GetSequenceEvent() != 0) cues.push_back(prince.GetSequenceEvent());
    ++frames;
  }
  EXPECT_EQ(cues, (std::vector<int>{1, 2}));
  EXPECT_EQ(prince.GetState(), ActorEdrik::kStateBalloon);
  EXPECT_FALSE(prince.IsSwordFetchArmed());
  EXPECT_EQ(prince.GetFetchCounter(), 0);
  // Back in the pose he waits again without a new notice.
  Ticks(prince, 300);
  EXPECT_EQ(prince.GetState(), ActorEdrik::kStateBalloon);
}

// Stops the countdown at 200, 41 ticks before the run. The 300 ticks that follow would be enough
// for a full new countdown if he were still armed.
TEST_F(EdrikFetch, ClearSwordFetchDisarmsAndResetsTheCount) {
  ActorEdrik& prince = Prince(100);
  prince.NotifySwordDropped(Px(300), Px(80));
  Ticks(prince, 200);
  prince.ClearSwordFetch();
  EXPECT_FALSE(prince.IsSwordFetchArmed());
  EXPECT_EQ(prince.GetFetchCounter(), 0);
  Ticks(prince, 300);
  EXPECT_EQ(prince.GetState(), ActorEdrik::kStateBalloon);
}

// ---- spawned from a scene file ----

TEST_F(ActorTest, TheFactoryMakesTheThreeSpawnedActors) {
  auto* pOdalie = dynamic_cast<ActorOdalie*>(CreateEntityForType(&Point(38, 40, 60, true), m_env.get()));
  auto* pTobrin = dynamic_cast<ActorTobrin*>(CreateEntityForType(&Point(44, 80, 60, false), m_env.get()));
  auto* pSolenne = dynamic_cast<ActorSolenne*>(CreateEntityForType(&Point(46, 120, 60, false), m_env.get()));
  ASSERT_NE(pOdalie, nullptr);
  ASSERT_NE(pTobrin, nullptr);
  ASSERT_NE(pSolenne, nullptr);
  // Odalie stands behind the girls with physics off; Solenne keeps hers and depth 127.
  EXPECT_EQ(pOdalie->GetId(), 38u);
  EXPECT_EQ(pOdalie->GetPosition(), Vec2Fx(Px(40), Px(60)));
  EXPECT_TRUE(pOdalie->IsFacingLeft());
  EXPECT_EQ(pOdalie->GetDrawDepth(), 149u);
  EXPECT_FALSE(pOdalie->IsGravityEnabled());
  EXPECT_FALSE(pOdalie->IsMapCollisionEnabled());
  EXPECT_EQ(pOdalie->GetState(), CSActor::kStateStand);
  EXPECT_EQ(pSolenne->GetId(), 46u);
  EXPECT_EQ(pSolenne->GetDrawDepth(), 127u);
  EXPECT_TRUE(pSolenne->IsGravityEnabled());
  EXPECT_TRUE(pSolenne->IsMapCollisionEnabled());
  EXPECT_EQ(pSolenne->GetState(), CSActor::kStateStand);
  EXPECT_EQ(pTobrin->GetId(), 44u);
  EXPECT_EQ(pTobrin->GetDrawDepth(), 149u);
  EXPECT_EQ(pTobrin->GetState(), ActorTobrin::kStateStand);
  // The braced list needs elements of one type, hence the casts to the common base.
  for (K2d::Entity* pEntity : {static_cast<K2d::Entity*>(pOdalie), static_cast<K2d::Entity*>(pTobrin),
                               static_cast<K2d::Entity*>(pSolenne)}) {
    EXPECT_EQ(pEntity->GetEntityList(), &m_env->GetObjectList());
  }
}

// Built from a spawn point without the factory. Gravity and both collisions are off, so he stays
// at his point, and his sequence is still running after 130 ticks.
TEST_F(ActorTest, TheHorseStandsStillAndIdles) {
  auto* pTobrin = new ActorTobrin(m_env.get(), &Point(44, 80, 60, false));
  EXPECT_FALSE(pTobrin->IsGravityEnabled());
  EXPECT_FALSE(pTobrin->IsSolidCollisionEnabled());
  EXPECT_FALSE(pTobrin->IsMapCollisionEnabled());
  Ticks(*pTobrin, 130);
  EXPECT_EQ(pTobrin->GetPosition(), Vec2Fx(Px(80), Px(60)));
  EXPECT_EQ(pTobrin->GetState(), ActorTobrin::kStateStand);
  EXPECT_FALSE(pTobrin->IsSequenceFinished());
}

// ---- the letter ----

TEST_F(ActorTest, TheLetterMovesStraightThroughEverythingAndIsNeverCulled) {
  auto* pLetter = new CSLetter(m_env.get());
  EXPECT_EQ(pLetter->GetEntityList(), &m_env->GetObjectList());
  EXPECT_EQ(pLetter->GetDrawDepth(), 127u);
  EXPECT_FALSE(pLetter->IsCullable());
  pLetter->SetPosition(Vec2Fx(Px(10), Px(20)));
  Ticks(*pLetter, 5);
  EXPECT_EQ(pLetter->GetPosition(), Vec2Fx(Px(10), Px(20)));
  pLetter->GetVelocity() = Vec2Fx(Px(1), -Px(2));
  Ticks(*pLetter, 10);
  EXPECT_EQ(pLetter->GetPosition(), Vec2Fx(Px(20), Px(0)));
}

// Each call must add exactly one entry, six in all, which fit in the list of eight. The test owns
// the list, so it empties and deletes it itself.
TEST_F(ActorTest, EachPreloadNamesItsBank) {
  FileRefList* pList = FileRefList::Create(8);
  ActorOdalie::Preload(*pList);
  ActorEdrik::Preload(*pList);
  ActorSolenne::Preload(*pList);
  ActorVauquier::Preload(*pList);
  ActorTobrin::Preload(*pList);
  CSLetter::Preload(*pList);
  EXPECT_EQ(pList->UsedCount(), 6u);
  pList->Clear();
  delete pList;
}

}  // namespace
