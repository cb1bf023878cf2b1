// The girl base over a small level: air movement, the input gate, the guarded state
// requests, invulnerability with its blink, and placing into the level.
#include "gameplay/characters/girl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/gameplay_fixtures.h"
#include "engine/bank_fixture.h"
#include "gameplay/hud/hud_a_button.h"
#include "gameplay/hud/hud_banks.h"
#include "gameplay/input/game_action_map.h"
#include "platform/audio/mixer.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/sound/sound.h"
#include "support/death.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace {

using GameplayTest::Level;
using GameplayTest::Px;

class TestGirl : public Girl {
 public:
  using Girl::Girl;
  // Lets a test turn an existing girl into the cat midway, so one object shows both answers under
  // the same keys.
  void MakeCat() { SetIsCat(); }
};

// Brings up sound and input around each test, without an audio device. The game over voice is
// written as a short encoded tone before any girl exists, because her constructor puts that line
// on the preload list. Shutdown runs in the reverse order of the start.
class GirlTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    const auto tone = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 0.25f));
    Write(GameSound::GetSoundName(SetVOSound(Girl::kGameOverVoice)), std::string(tone.begin(), tone.end()));
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.maxSamples = 8;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    Input::Init(m_backend);
  }
  void TearDown() override {
    Input::Shutdown();
    GameSound::Shutdown();
    Sound::Shutdown();
    BankFixture::TearDown();
  }
  // Writes the key state straight into the keyboard. No test here updates the input system, so a
  // pressed key stays pressed until the test changes it.
  void Key(int code, std::uint32_t state) { Input::GetKeyboard()->m_keys[code] = state; }

  InputTest::FakeBackend m_backend;
  GameActionMap m_map{0};
};

TEST_F(GirlTest, TakesTheGameOverLineIntoTheLevelPreload) {
  Level level;
  // Counted after the level is built, so the one extra entry can come only from the girl's
  // constructor.
  const auto before = GameSound::GetPreloadList()->UsedCount();
  TestGirl girl(&level.env, &m_map);
  EXPECT_EQ(GameSound::GetPreloadList()->UsedCount(), before + 1);
  EXPECT_FALSE(girl.IsControllable());
  EXPECT_TRUE(girl.IsCombatEnabled());
  EXPECT_TRUE(girl.IsVulnerable());
  EXPECT_EQ(girl.GetComboIndex(), 5);
}

struct AirCase {
  const char* name;
  Fixed start;
  int rightKey;  // 0 none, else the key held
  int leftKey;
  std::vector<Fixed> speeds;  // velocity x after each frame's move
};

class GirlAir : public GirlTest, public testing::WithParamInterface<AirCase> {};

// Each frame the physics adds the acceleration, then the state's update moves.
TEST_P(GirlAir, SpeedsFrameByFrame) {
  const AirCase& c = GetParam();
  Level level;
  TestGirl girl(&level.env, &m_map);
  girl.SetControllable(true);
  if (c.rightKey) Key(c.rightKey, Input::kKeyHeld);
  if (c.leftKey) Key(c.leftKey, Input::kKeyHeld);
  girl.GetVelocity().x = c.start;
  std::vector<Fixed> speeds;
  for (std::size_t frame = 0; frame < c.speeds.size(); ++frame) {
    // Adds the acceleration left by the previous MoveHorizontal, standing in for the physics. That
    // is why a direction from standstill records 0 first and 2048 next. Friction shows at once,
    // because it is applied to the speed inside the move.
    girl.GetVelocity().x += girl.K2d::Entity::GetAcceleration().x;
    girl.MoveHorizontal();
    speeds.push_back(girl.GetVelocityX());
  }
  EXPECT_EQ(speeds, c.speeds);
}

// Friction takes 512 a frame, so 4096 reaches 0 on the eighth frame and stays there. A start of
// 409 is below one such step and ends at 0 instead of swinging to -103. To the left, -7168 - 2048
// would be -9216, and the cap holds it at -8192.
INSTANTIATE_TEST_SUITE_P(
    Cases, GirlAir,
    testing::Values(AirCase{"FrictionFromOne", kFxOne, 0, 0, {3584, 3072, 2560, 2048, 1536, 1024, 512, 0, 0}},
                    AirCase{"FrictionFromMinusOne", -kFxOne, 0, 0, {-3584, -3072, -2560}},
                    AirCase{"SmallSpeedStopsAtOnce", 409, 0, 0, {0}},
                    AirCase{"RightFromStandstill", 0, Input::kKeyArrowRight, 0, {0, 2048, 4096, 6144, 8192, 8192}},
                    AirCase{"LeftCappedAtTwo", -7 * 1024, 0, Input::kKeyArrowLeft, {-7168, -8192, -8192}},
                    AirCase{"BothDirectionsAreNone", kFxOne, Input::kKeyArrowRight, Input::kKeyArrowLeft, {3584, 3072}}),
    [](const testing::TestParamInfo<AirCase>& info) { return std::string(info.param.name); });

TEST_F(GirlTest, InputGateClosesForUncontrollableOrLocked) {
  Level level;
  TestGirl girl(&level.env, &m_map);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Key(Input::kKeyLeftControl, Input::kKeyPressed);
  // AllowInput masks whatever condition it is given, while IsAttackInput already includes the
  // gate.
  EXPECT_FALSE(girl.AllowInput(girl.IsRightInput()));
  EXPECT_FALSE(girl.IsAttackInput());
  girl.SetControllable(true);
  EXPECT_TRUE(girl.AllowInput(girl.IsRightInput()));
  EXPECT_TRUE(girl.IsAttackInput());
  EXPECT_TRUE(girl.IsDirectionHeld());
  girl.SetInputLocked(true);
  EXPECT_FALSE(girl.AllowInput(girl.IsRightInput()));
  // The argument is forced to true, so the false answer can come only from the lock.
  EXPECT_FALSE(girl.AllowInput(girl.IsJumpHeld() || true));
  // The lock is lifted first, so the refusals that follow are due to the scripted state alone.
  girl.SetInputLocked(false);
  // Scripted states take the direction and attack away.
  girl.SetState(26, false);
  EXPECT_FALSE(girl.IsRightInput());
  EXPECT_FALSE(girl.IsAttackInput());
}

TEST_F(GirlTest, ActionInputByCharacter) {
  Level level;
  TestGirl girl(&level.env, &m_map);
  girl.SetControllable(true);
  Key(Input::kKeyLeftAlt, Input::kKeyPressed);  // gesture only
  girl.SetCharacterNumber(1);
  EXPECT_TRUE(girl.IsActionInput());
  girl.SetCharacterNumber(3);
  EXPECT_TRUE(girl.IsActionInput());
  girl.MakeCat();
  EXPECT_FALSE(girl.IsActionInput());  // the cat answers the attack only
  Key(Input::kKeyLeftAlt, Input::kKeyUp);
  Key(Input::kKeyLeftControl, Input::kKeyPressed);
  // The same cat that ignored the gesture key now answers the attack key, so the earlier refusal
  // was about the key and not the character.
  EXPECT_TRUE(girl.IsActionInput());
  // The first girl is the cat by now, so character 4 needs a fresh one. The attack key is still
  // down and yet gives no action.
  TestGirl sabeth(&level.env, &m_map);
  sabeth.SetControllable(true);
  sabeth.SetCharacterNumber(4);
  EXPECT_FALSE(sabeth.IsActionInput());
}

TEST_F(GirlTest, ActionInputWaitsWhileAButtonPromptIsShown) {
  // The bank has to exist before the prompt is constructed from it.
  WriteBank(HudBanks::kCtrlButton, EngineTest::SmallBank(2));
  Level level;
  TestGirl girl(&level.env, &m_map);
  girl.SetControllable(true);
  girl.SetCharacterNumber(1);
  Key(Input::kKeyLeftAlt, Input::kKeyPressed);
  {
    // The prompt blocks the action for as long as this object lives. Leaving the block destroys
    // it, and the same key, untouched, counts again.
    HUDAButton prompt(nullptr);
    EXPECT_FALSE(girl.IsActionInput());
  }
  EXPECT_TRUE(girl.IsActionInput());
}

TEST_F(GirlTest, JumpNeedsTheFloorAndTheCatHasNoAirAttacks) {
  Level level;
  TestGirl girl(&level.env, &m_map);
  // The qualified call goes to the base class and skips the girl's own guards, which puts her in
  // the fall without any condition being checked.
  girl.K2d::Entity::SetState(Girl::kGirlFall, false);
  EXPECT_FALSE(girl.SetState(Girl::kGirlJump, false));
  EXPECT_EQ(girl.GetState(), Girl::kGirlFall);
  EXPECT_EQ(girl.GetPreviousState(), Girl::kGirlFall);
  // Setting the floor bit by hand is the only change between the refused jump and the accepted
  // one.
  girl.GetMapContactFlags() = 8;
  EXPECT_TRUE(girl.SetState(Girl::kGirlJump, false));
  EXPECT_EQ(girl.GetState(), Girl::kGirlJump);
  // Accepted while she is not the cat, which ties the refusals below to MakeCat.
  EXPECT_TRUE(girl.SetState(Girl::kGirlAirAttack, false));
  girl.MakeCat();
  girl.K2d::Entity::SetState(Girl::kGirlFall, false);
  EXPECT_FALSE(girl.SetState(Girl::kGirlAirAttack, false));
  EXPECT_FALSE(girl.SetState(Girl::kGirlFallAttack, false));
  EXPECT_EQ(girl.GetState(), Girl::kGirlFall);
}

TEST_F(GirlTest, InvulnerabilityBlinksThenShowsHer) {
  Level level;
  TestGirl girl(&level.env, &m_map);
  girl.SetInvulnerable(true);
  std::vector<int> alphas;
  for (int frame = 0; frame < 4; ++frame) {
    girl.Tick();
    alphas.push_back(girl.GetAlpha());
  }
  EXPECT_EQ(alphas, (std::vector<int>{0, 31, 31, 31}));
  // These 315 ticks and the 4 above make 319, the full run of the invulnerability timer.
  for (int frame = 4; frame < 319; ++frame) girl.Tick();
  EXPECT_FALSE(girl.IsInvulnerable());
  girl.Tick();
  EXPECT_EQ(girl.GetAlpha(), 31);
  girl.SetInvulnerable(true);
  girl.Tick();
  EXPECT_EQ(girl.GetAlpha(), 0);
  girl.SetInvulnerable(false);
  // Ending it by hand shows her at once, with no further Tick, although the last one had hidden
  // her.
  EXPECT_EQ(girl.GetAlpha(), 31);
}

TEST_F(GirlTest, PlacingReentersIdleAndClearsInvulnerability) {
  Level level({}, 2, 2);
  TestGirl girl(&level.env, &m_map);
  girl.PlaceInEnv({Px(40), Px(50)}, true);
  EXPECT_EQ(girl.GetEntityList(), &level.env.GetCharacterList());
  EXPECT_TRUE(girl.IsControllable());
  EXPECT_TRUE(girl.IsFacingLeft());
  EXPECT_EQ(girl.GetDrawDepth(), 144u);
  EXPECT_EQ(girl.GetLastSafePosition(), (Vec2Fx{Px(40), Px(50)}));
  // Placing only requests idle; the entered state follows when the change is applied.
  girl.ApplyStateChange();
  EXPECT_EQ(girl.GetEnteredState(), Girl::kGirlIdle);
  girl.SetInvulnerable(true);
  girl.GetVelocity() = {Px(1), Px(1)};
  girl.PlaceInEnv({Px(60), Px(50)}, false);
  // She is already in idle, so the state number alone would show no change. The re-enter flag
  // makes placing start idle afresh.
  EXPECT_TRUE(girl.IsReEnterSet());
  EXPECT_EQ(girl.GetState(), Girl::kGirlIdle);
  EXPECT_FALSE(girl.IsInvulnerable());
  EXPECT_EQ(girl.GetVelocity(), Vec2Fx());
  EXPECT_TRUE(girl.IsFacingRight());
  girl.SetInputLocked(true);
  // Removal also clears the input lock, so a lock set in one level does not follow her into the
  // next placement.
  girl.RemoveFromEnv();
  EXPECT_EQ(girl.GetEntityList(), nullptr);
  EXPECT_FALSE(girl.IsControllable());
  EXPECT_FALSE(girl.IsInputLocked());
}

TEST_F(GirlTest, WithoutAnOutfitPlayerAnOutfitIsOnlyNoted) {
  Level level;
  TestGirl girl(&level.env, &m_map);
  girl.LoadOutfitAnims(4);
  // Both outfit calls are harmless without a player: the number is kept and no sequence starts.
  // Only asking for the player itself is fatal.
  girl.SetOutfit(4);
  EXPECT_EQ(girl.GetOutfit(), 4);
  EXPECT_EQ(girl.GetSequence(), nullptr);  // nothing to replay
  EXPECT_DEATH(girl.GetOutfitPlayer(), TestSupport::Literal("Girl: this character plays no outfit banks"));
}

TEST_F(GirlTest, PlacingWithoutAnEnvironmentIsFatal) {
  // Constructing a girl with no environment is allowed; the assertion fires on placing. The
  // pattern between the two messages accepts any text, line breaks included.
  TestGirl girl(nullptr, &m_map);
  EXPECT_DEATH(girl.PlaceInEnv({}, false), TestSupport::Literal("Assert( GetEnv() )") + "(.|\n)*" +
                                               TestSupport::Literal("No Env set for entity"));
}

}  // namespace
