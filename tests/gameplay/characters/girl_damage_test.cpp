// Damage under scripted frames on a small level: the protections of TakeDamage, the
// hurt states, the knock-out with its recovery or the game over, hazards, the combo
// and the attack's hit test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "girl_fixture.h"
#include "gameplay/level/update_freeze_mask.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"

namespace GirlTest {
namespace {

constexpr int kRight = Input::kKeyArrowRight;
constexpr int kAttackKey = Input::kKeyLeftControl;
constexpr Fixed kTen = 10 * kFxOne;

class GirlDamage : public GirlLevelTest {
 protected:
  // Standing in idle with the given gauge.
  void Ready(Fixed gauge) {
    PlaceOnFloor(60);
    // The gauge is held by the test team and not by the girl, so it is set there, after the frames
    // that settle her into idle.
    m_team.gauge = gauge;
  }
  // Steps until the fader has reached its target; answers how many.
  int StepWhileFading() {
    // Answers 0 when no fade is running, since the fader is asked before the first step. The cap
    // of 120 keeps a fade that never ends from hanging the test.
    int frames = 0;
    for (; frames < 120 && Env().GetValueFader().IsFading(); ++frames) Step();
    return frames;
  }
};

enum class Setup { kGround, kAir, kScripted, kDebugFlight, kScriptedHold, kNotVulnerable, kBlinking, kCat, kFading, kFlowChange };

struct DamageCase {
  const char* name;
  Setup setup;
  Fixed gauge;
  Fixed amount;
  std::uint32_t type;
  Fixed gaugeAfter;
  // Compared with GetState right after the hit, before a frame has run.
  std::uint8_t stateAfter;  // 0: unchanged
  bool knockedOut;
};

class GirlTakeDamage : public GirlDamage, public testing::WithParamInterface<DamageCase> {};

TEST_P(GirlTakeDamage, ProtectionsThenGaugeAndHurtState) {
  const DamageCase& c = GetParam();
  Ready(c.gauge);
  WiiTransitionFade fade;
  // The global is pointed at a local fader in two of the setups. It has to be put back before that
  // fader goes out of scope.
  WiiTransitionFade* const savedFade = g_pScreenFade;
  switch (c.setup) {
    case Setup::kGround: break;
    // The qualified call runs the base class's SetState whatever the girl overrides. It puts her
    // into the state without playing through the frames that normally lead there.
    case Setup::kAir: Her().K2d::Entity::SetState(Girl::kGirlFall, false); break;
    case Setup::kScripted: Her().K2d::Entity::SetState(27, false); break;
    case Setup::kDebugFlight: Her().K2d::Entity::SetState(22, false); break;
    case Setup::kScriptedHold: Her().K2d::Entity::SetState(29, false); break;
    case Setup::kNotVulnerable: Her().SetVulnerable(false); break;
    case Setup::kBlinking: Her().SetInvulnerable(true); break;
    case Setup::kCat: Her().MakeCat(); break;
    case Setup::kFading:
      fade.StartFade(30, kFadeToBlack);
      // A running fade protects her by itself, with no flow change requested.
      g_pScreenFade = &fade;
      break;
    case Setup::kFlowChange:
      g_pScreenFade = &fade;
      RequestFlowChange(kFlowReset, false, 2);
      fade.StartFade(0, kFadeFromBlack);  // the screen is clear; only the change is pending
      ASSERT_TRUE(fade.IsDone());
      break;
  }
  // Read after the setup, because several setups change the state themselves. "Unchanged" means
  // unchanged by the hit.
  const std::uint8_t before = Her().GetState();
  Her().TakeDamage(c.amount, c.type);
  g_pScreenFade = savedFade;
  // The requested change is global and would otherwise still be pending in the tests that follow.
  if (c.setup == Setup::kFlowChange) Game::ResetGameFlowForTest();
  EXPECT_EQ(m_team.gauge, c.gaugeAfter);
  EXPECT_EQ(Her().GetState(), c.stateAfter ? c.stateAfter : before);
  EXPECT_EQ(Her().IsKnockedOut(), c.knockedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GirlTakeDamage,
    testing::Values(
        DamageCase{"LessThanTheGauge", Setup::kGround, kTen + 1, kTen, 30, 1, Girl::kGirlHurt, false},
        DamageCase{"ExactlyTheGauge", Setup::kGround, kTen, kTen, 30, 0, Girl::kGirlHurt, true},
        DamageCase{"MoreThanTheGauge", Setup::kGround, 100, kTen, 30, 0, Girl::kGirlHurt, true},
        DamageCase{"AirborneGoesToAirHurt", Setup::kAir, 100 * kFxOne, kTen, 30, 90 * kFxOne, Girl::kGirlAirHurt, false},
        DamageCase{"RatOnTheGround", Setup::kGround, 100 * kFxOne, kTen, Girl::kTypeRat, 90 * kFxOne,
                   Girl::kGirlRatHurt, false},
        DamageCase{"ScriptedWalkIsProtected", Setup::kScripted, kTen, kTen, 30, kTen, 0, false},
        DamageCase{"DebugFlightIsProtected", Setup::kDebugFlight, kTen, kTen, 30, kTen, 0, false},
        DamageCase{"ScriptedHoldIsNot", Setup::kScriptedHold, 100 * kFxOne, kTen, 30, 90 * kFxOne, Girl::kGirlHurt,
                   false},
        DamageCase{"NotVulnerable", Setup::kNotVulnerable, kTen, kTen, 30, kTen, 0, false},
        DamageCase{"Blinking", Setup::kBlinking, kTen, kTen, 30, kTen, 0, false},
        DamageCase{"ScreenFadeRunning", Setup::kFading, kTen, kTen, 30, kTen, 0, false},
        DamageCase{"FlowChangeInProgress", Setup::kFlowChange, kTen, kTen, 30, kTen, 0, false},
        DamageCase{"CatCostsNoHealth", Setup::kCat, kTen, kTen, 30, kTen, Girl::kGirlHurt, false}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(GirlDamage, ABlockedHitTakesAFrameOffTheInvulnerability) {
  Ready(100 * kFxOne);
  Her().SetInvulnerable(true);
  Step();
  // Taken after a step, so the countdown is already running. No frame passes between the two hits
  // below, so the two frames lost come from the hits alone.
  const auto left = Her().InvulnerableFrames();
  Her().TakeDamage(kTen, 30);
  Her().TakeDamage(kTen, 30);
  EXPECT_EQ(Her().InvulnerableFrames(), left - 2);
  EXPECT_EQ(m_team.gauge, 100 * kFxOne);
}

TEST_F(GirlDamage, HurtBlinksThenReturnsToIdle) {
  Ready(100 * kFxOne);
  // The cat is out when the hit comes, to check that being hurt calls it back in.
  m_team.catOut = true;
  Her().TakeDamage(kTen, 30);
  // TakeDamage changes GetState at once, but GetEnteredState follows when the next tick runs the
  // new state's enter. The sound and the call to the cat are checked after that tick.
  Step();
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlHurt);
  EXPECT_FALSE(m_team.catOut);
  EXPECT_EQ(Her().impactSounds, 1);
  EXPECT_TRUE(Her().IsInvulnerable());
  EXPECT_GT(StepUntilEntered(Girl::kGirlIdle, 30), 0);
  // The protection outlasts the hurt state, so she is back in control before she can be hit again.
  EXPECT_TRUE(Her().IsInvulnerable());
  // A second hit while blinking does nothing.
  Her().TakeDamage(kTen, 30);
  EXPECT_EQ(Her().GetState(), Girl::kGirlIdle);
}

TEST_F(GirlDamage, AirHurtLandsOnTheFloor) {
  // The floor is at 96, so she starts 56 pixels up and is still falling when the hit comes.
  Her().PlaceInEnv({Px(60), Px(40)}, false);
  Step(2);
  ASSERT_EQ(Her().GetState(), Girl::kGirlFall);
  Her().TakeDamage(kTen, 30);
  Step();
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlAirHurt);
  EXPECT_GT(StepUntilEntered(Girl::kGirlFall, 20), 0);  // the sequence's end event
  EXPECT_GT(StepUntilEntered(Girl::kGirlLand, 60), 0);
}

TEST_F(GirlDamage, KnockOutSpendsALifeAndRecoversOnSafeGround) {
  Ready(kTen);
  // Kept before the hit, as the place where the recovery has to put her.
  const Vec2Fx safe = Her().GetLastSafePosition();
  Her().TakeDamage(kTen, 30);
  ASSERT_GT(StepUntilEntered(Girl::kGirlKnockedOut, 30), 0);
  EXPECT_EQ(Env().GetValueFader().GetTarget(), 31);
  EXPECT_EQ(Env().GetUpdateFreezeMask().GetMask(), 0xFFFEu);
  // Drawn at depth 20 for the knock-out, and back at 144 once she has recovered.
  EXPECT_EQ(Her().GetDrawDepth(), 20u);
  EXPECT_FALSE(Her().IsVulnerable());
  // The two flags are separate: she cannot be hurt because vulnerability is off, while the
  // blinking protection is not running. After the recovery both are on.
  EXPECT_FALSE(Her().IsInvulnerable());
  // Moves her off the safe spot. Without this, the check of x after the recovery would pass even
  // if nothing had put her back.
  Her().SetPosition({Px(90), Her().GetY()});
  const int fading = StepWhileFading();
  EXPECT_GE(fading, 59);
  Step();
  // The life is spent on the frame after the dark is complete. The count is read again at the end
  // to show that the recovery does not take a second one.
  EXPECT_EQ(Lives::Get(), 2);
  EXPECT_EQ(m_team.gauge, Girl::kFullGauge);
  // The update that sees more than 240 frames in the state recovers; idle follows.
  EXPECT_EQ(fading + 1 + StepUntilEntered(Girl::kGirlIdle, 400), 242);
  EXPECT_EQ(Her().GetX(), safe.x);  // the floor settles y again in the idle frame
  EXPECT_EQ(Her().GetDrawDepth(), 144u);
  EXPECT_TRUE(Her().IsVulnerable());
  EXPECT_TRUE(Her().IsInvulnerable());
  EXPECT_FALSE(Her().IsKnockedOut());
  EXPECT_TRUE(Her().IsVisible());
  EXPECT_EQ(Env().GetUpdateFreezeMask().GetMask(), 0u);
  EXPECT_EQ(Env().GetValueFader().GetValue(), 0);
  EXPECT_EQ(Lives::Get(), 2);
}

TEST_F(GirlDamage, LastLifeStartsTheGameOverVoiceThenWaits) {
  Lives::Set(1);
  Ready(kTen);
  Her().TakeDamage(kTen, 30);
  ASSERT_GT(StepUntilEntered(Girl::kGirlKnockedOut, 30), 0);
  StepWhileFading();
  Step();
  EXPECT_EQ(Lives::Get(), 0);
  // With no life left the gauge is not filled up again, unlike in the recovery above.
  EXPECT_EQ(m_team.gauge, 0);
  // -1 means that the voice has not been started. The next update starts it and sets the wait,
  // which then drops by one a frame: from 222 it takes 222 steps to reach the game over state.
  EXPECT_EQ(Her().GetGameOverWait(), -1);
  Step();
  EXPECT_EQ(Her().GetGameOverWait(), 222);
  EXPECT_NE(Her().GetVoiceSerial(), 0u);
  int frames = 0;
  while (Her().GetState() != Girl::kGirlGameOver && frames < 400) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 222);
  // Game over keeps the dark and the freeze.
  Step(3);
  EXPECT_EQ(Env().GetUpdateFreezeMask().GetMask(), 0xFFFEu);
  EXPECT_EQ(Env().GetValueFader().GetValue(), 31);
}

struct HazardCase {
  const char* name;
  Fixed gauge;
  Fixed gaugeAfter;
  std::uint8_t stateAfter;
};

class GirlHazard : public GirlDamage, public testing::WithParamInterface<HazardCase> {};

TEST_P(GirlHazard, CostsTheGaugeEvenWhileBlinkingThenPutsHerBack) {
  const HazardCase& c = GetParam();
  Ready(c.gauge);
  // Ten pixels short of the hazard pit that begins at x 160, so a short run to the right takes her
  // in.
  Her().SetPosition({Px(150), Her().GetY()});
  Her().SetInvulnerable(true);
  Hold(kRight);
  ASSERT_GT(StepUntilEntered(Girl::kGirlHazard, 60), 0);
  // Let go before she is put back, or she would run straight into the pit again and not come to
  // rest in idle.
  Release(kRight);
  EXPECT_EQ(m_team.gauge, c.gaugeAfter);
  // Starts at 1 because the step that entered the hazard state was already taken by
  // StepUntilEntered.
  int frames = 1;
  while (Her().GetEnteredState() == Girl::kGirlHazard && frames < 60) {
    Step();
    if (Her().GetEnteredState() == Girl::kGirlHazard) ++frames;
  }
  // 22 updates; the last one already runs the next state's enter when it is the knock-out.
  EXPECT_EQ(frames, c.stateAfter == Girl::kGirlKnockedOut ? 21 : 22);
  EXPECT_EQ(Her().GetState(), c.stateAfter);
  // The safe spot is on the near side of the pit, whose left edge is at 160.
  EXPECT_LT(Her().GetX(), Px(160));
  EXPECT_EQ(Her().GetPosition(), Her().GetLastSafePosition());
  Step();
  EXPECT_TRUE(Her().IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, GirlHazard,
                         testing::Values(HazardCase{"GaugeLeft", 50 * kFxOne, 40 * kFxOne, Girl::kGirlIdle},
                                         HazardCase{"TenOrLessKnocksOut", kTen, 0, Girl::kGirlKnockedOut}),
                         [](const testing::TestParamInfo<HazardCase>& info) { return std::string(info.param.name); });

TEST_F(GirlDamage, ComboStepsThroughFiveAttacksThenRestarts) {
  Ready(100 * kFxOne);
  Press(kAttackKey);
  // From idle an attack shows after two frames, one to read the press and one to enter the state.
  // A press inside the chain window, as in the loop below, needs just one.
  Step(2);
  std::vector<int> steps{Her().PlayingAttackStep()};
  for (int press = 0; press < 5; ++press) {
    // Waits for the window because the next attack of the combo has to be asked for while it is
    // open. The window opens on the third frame, well inside the bound of ten.
    for (int i = 0; i < 10 && !Her().IsChainWindowOpen(); ++i) Step();
    Press(kAttackKey);
    Step();
    steps.push_back(Her().PlayingAttackStep());
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 0}));
  // One sound for the first attack and one for each of the five chained ones, so the restarted
  // attack is counted too.
  EXPECT_EQ(Her().attackSounds, 6);

  // A new attack soon after goes on with the combo...
  ASSERT_GT(StepUntilEntered(Girl::kGirlIdle, 30), 0);
  // The last attack played was step 0 again. The short pause is within the 60 frames, so the next
  // press plays step 1.
  Step(10);
  Press(kAttackKey);
  Step(2);
  EXPECT_EQ(Her().PlayingAttackStep(), 1);
  // ...one more than 60 frames after the last attack frame starts again.
  ASSERT_GT(StepUntilEntered(Girl::kGirlIdle, 30), 0);
  Step(61);
  Press(kAttackKey);
  Step(2);
  EXPECT_EQ(Her().PlayingAttackStep(), 0);
}

class HitTarget : public GameplayTest::BoxedEntity<VeloraEnemy> {
 public:
  using BoxedEntity::BoxedEntity;
  // Notes the damage and does nothing else, so the target stays in place and can be hit again.
  void OnHit(Fixed damage) override { hits.push_back(damage); }
  std::vector<Fixed> hits;
};

struct HitCase {
  const char* name;
  std::uint32_t type;
  bool inSolidList;
  int offset;  // from her x; she faces right
  bool vulnerable;
  bool combat;
  bool cat;
  Fixed damage;  // 0: never hit
};

class GirlHits : public GirlDamage, public testing::WithParamInterface<HitCase> {};

TEST_P(GirlHits, AttackFramesHitWhatTheirBoxReaches) {
  const HitCase& c = GetParam();
  Ready(100 * kFxOne);
  if (c.cat) Her().MakeCat();
  Her().SetCombatEnabled(c.combat);
  // A local object that the level's list merely points to, so it has to be removed from that list
  // before the test returns.
  HitTarget target(&Env(), nullptr);
  target.SetId(c.type);
  target.SetVulnerable(c.vulnerable);
  // The box reaches 4 pixels to each side and 40 upwards. That covers the whole height of her
  // attack box, so x alone decides whether she reaches it.
  target.boxes[2] = GameplayTest::Edges{-4, -40, 4, 0};
  target.Place(60 + c.offset, kFloorY - 1);
  (c.inSolidList ? Env().GetSolidList() : Env().GetEnemyList()).Add(&target);
  Press(kAttackKey);
  // Nine frames cover the start of the attack and the six frames on which its two drawings with an
  // attack box are shown.
  Step(9);
  (c.inSolidList ? Env().GetSolidList() : Env().GetEnemyList()).Remove(&target);
  if (c.damage == 0) {
    EXPECT_TRUE(target.hits.empty());
  } else {
    ASSERT_FALSE(target.hits.empty());
    // The first hit is the one compared, as the target may be struck on more than one attack
    // frame.
    EXPECT_EQ(target.hits.front(), c.damage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GirlHits,
    testing::Values(HitCase{"EnemyInReach", 30, false, 12, true, true, false, kTen},
                    HitCase{"EnemyBehind", 30, false, -12, true, true, false, 0},
                    HitCase{"EnemyNotVulnerable", 30, false, 12, false, true, false, 0},
                    HitCase{"CombatOff", 30, false, 12, true, false, false, 0},
                    HitCase{"BreakableProp", 8, true, 12, true, true, false, kFxOne},
                    HitCase{"Scarecrow", Girl::kTypeScarecrow, true, 12, true, true, false, kFxOne},
                    HitCase{"SolidThatDoesNotBreak", 30, true, 12, true, true, false, 0},
                    HitCase{"PegPastTheAttackBox", Girl::kTypePeg, false, 40, true, true, false, kTen},
                    HitCase{"PegOutOfReach", Girl::kTypePeg, false, 70, true, true, false, 0},
                    HitCase{"CatMeetsThePegWithItsOwnBox", Girl::kTypePeg, false, 40, true, true, true, 0}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace GirlTest

namespace GirlTest {
namespace {

// One scripted run through the whole machine: run, jump, air attack, landing, ground
// attack, a hit that empties the gauge, the knock-out and the way back to running.
TEST_F(GirlDamage, ScriptedRunThroughEveryKindOfState) {
  Ready(kTen);
  // Moved back from 60 to 30 to give her more room to run and jump before the pit at x 112.
  PlaceOnFloor(30);
  std::vector<std::uint8_t> entered;
  auto record = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      // A state is noted when it differs from the last one noted, so the list holds the changes
      // and not the time spent in each.
      if (entered.empty() || entered.back() != Her().GetEnteredState()) entered.push_back(Her().GetEnteredState());
    }
  };
  Hold(kRight);
  record(8);
  Press(Input::kKeySpace);
  record(4);
  // Let go in the air, so that she lands into idle and not into a run.
  Release(kRight);
  Press(kAttackKey);
  record(60);
  Release(Input::kKeySpace);
  record(20);
  Press(kAttackKey);
  record(12);
  // Exactly as much as the gauge holds, which is enough for the knock-out.
  Her().TakeDamage(kTen, 30);
  // Long enough for the ten frames of being hurt and the 242 updates of the knock-out, with idle
  // frames left over at the end.
  record(400);
  Hold(kRight);
  record(5);
  EXPECT_EQ(entered, (std::vector<std::uint8_t>{Girl::kGirlIdle, Girl::kGirlRun, Girl::kGirlJump, Girl::kGirlAirAttack,
                                                Girl::kGirlFall, Girl::kGirlLand, Girl::kGirlIdle, Girl::kGirlAttack,
                                                Girl::kGirlIdle, Girl::kGirlHurt, Girl::kGirlKnockedOut,
                                                Girl::kGirlIdle, Girl::kGirlRun}));
  EXPECT_EQ(Lives::Get(), 2);
  EXPECT_EQ(m_team.gauge, Girl::kFullGauge);
  // She is still blinking from the recovery while she runs again, so the protection does not stop
  // her from moving.
  EXPECT_TRUE(Her().IsInvulnerable());
}

}  // namespace
}  // namespace GirlTest
