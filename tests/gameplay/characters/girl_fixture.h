// A test character on a small generated level: one bank with body, attack and hit
// boxes, a sequence per role carrying the events the shared states wait for, a team
// holding the gauge and the cat, and scripted keys aged frame by frame as the input
// layer ages them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/gameplay_fixtures.h"
#include "engine/bank_fixture.h"
#include "engine/k2d/anim_spec.h"
#include "gameplay/characters/girl.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/hud/lives_counter.h"
#include "gameplay/input/game_action_map.h"
#include "platform/audio/mixer.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/sound/sound.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace GirlTest {

using GameplayTest::Px;
using K2d::kAnimCmdEnd;
using K2d::kAnimCmdEvent;
using K2d::kAnimCmdRestart;

// The sequences find their drawings by this name, so SetUp writes the bank under it before the
// girl is made.
inline constexpr char kBank[] = "girl_test.anb";
// Frames 5 and 6 carry the attack box.
inline constexpr int kAttackFrameFirst = 5;
inline constexpr int kAttackFrameLast = 6;
inline constexpr int kBankFrames = 8;

// A pair is a number of frames and the drawing to show, or a command and its argument. This one
// shows drawing 0 for 60 frames and starts over.
inline constexpr K2d::AnimSpecPair kLoop0[] = {{60, 0}, {kAnimCmdRestart, 0}};
inline constexpr K2d::AnimSpecPair kRunPairs[] = {{4, 1}, {4, 2}, {kAnimCmdRestart, 0}};
// Event 1 comes after three frames. The 60 frames behind it keep the drawing up while the state
// goes on, so the end of the sequence does not come first. Most of the sequences below are padded
// in the same way.
inline constexpr K2d::AnimSpecPair kJumpPairs[] = {{3, 3}, {kAnimCmdEvent, 1}, {60, 3}, {kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kStill3[] = {{60, 3}, {kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kFallPairs[] = {{4, 4}, {kAnimCmdEvent, 2}, {60, 4}, {kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kLoop4[] = {{60, 4}, {kAnimCmdRestart, 0}};
// The landing lasts three frames. Event 3 then lets her go back to idle.
inline constexpr K2d::AnimSpecPair kLandPairs[] = {{3, 0}, {kAnimCmdEvent, 3}, {60, 0}, {kAnimCmdEnd, 0}};
// Event 9 halfway (a held direction runs on), event 8 at the end.
inline constexpr K2d::AnimSpecPair kTurnPairs[] = {{3, 1}, {kAnimCmdEvent, 9}, {3, 1}, {kAnimCmdEvent, 8},
                                                   {4, 1}, {kAnimCmdEnd, 0}};
// Has no event 9, so unlike the full turn it offers no early point to run on from; event 8 after
// four frames ends it.
inline constexpr K2d::AnimSpecPair kQuickTurnPairs[] = {{4, 2}, {kAnimCmdEvent, 8}, {60, 2}, {kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kHurtPairs[] = {{10, 0}, {kAnimCmdEvent, 6}, {60, 0}, {kAnimCmdEnd, 0}};
// Event 7 ends the airborne hurt state and leads to the fall, while event 6 in the two ground
// versions leads to idle.
inline constexpr K2d::AnimSpecPair kAirHurtPairs[] = {{10, 4}, {kAnimCmdEvent, 7}, {60, 4}, {kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kRatHurtPairs[] = {{10, 7}, {kAnimCmdEvent, 6}, {60, 7}, {kAnimCmdEnd, 0}};
// The chain window opens on the third frame, the attack ends on the seventh.
inline constexpr K2d::AnimSpecPair kAttackPairs[] = {{2, 5}, {kAnimCmdEvent, 9}, {4, 6}, {kAnimCmdEvent, 4},
                                                     {60, 0}, {kAnimCmdEnd, 0}};
// The same six frames of attack box as on the ground, but without event 9 in between, so no chain
// window opens in the air. Event 5 ends the attack.
inline constexpr K2d::AnimSpecPair kAirAttackPairs[] = {{2, 5}, {4, 6}, {kAnimCmdEvent, 5}, {60, 4}, {kAnimCmdEnd, 0}};
inline constexpr K2d::AnimSpecPair kSetChangePairs[] = {{5, 0}, {kAnimCmdEnd, 0}};
// Nine steps of two frames, 18 in all, running twice through drawings 0 to 3 and back to 0. It
// carries no event.
inline constexpr K2d::AnimSpecPair kCrankPairs[] = {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 0},
                                                    {2, 1}, {2, 2}, {2, 3}, {2, 0}, {kAnimCmdEnd, 0}};
// Over after 30 frames, long before the knock-out state is, so that state has to keep its own
// count and cannot wait for the sequence.
inline constexpr K2d::AnimSpecPair kKnockedOutPairs[] = {{30, 7}, {kAnimCmdEnd, 0}};

// Five equal sequences on purpose. They are told apart by address, which is how PlayingAttackStep
// knows the place in the combo. Sharing one object would make all attacks look like step 0.
inline constexpr K2d::AnimSpec kAttacks[5] = {
    K2d::MakeAnimSpec(kBank, 0, kAttackPairs), K2d::MakeAnimSpec(kBank, 0, kAttackPairs),
    K2d::MakeAnimSpec(kBank, 0, kAttackPairs), K2d::MakeAnimSpec(kBank, 0, kAttackPairs),
    K2d::MakeAnimSpec(kBank, 0, kAttackPairs)};
inline constexpr K2d::AnimSpec kAirAttack = K2d::MakeAnimSpec(kBank, 0, kAirAttackPairs);
inline constexpr K2d::AnimSpec kHurt = K2d::MakeAnimSpec(kBank, 0, kHurtPairs);
inline constexpr K2d::AnimSpec kAirHurt = K2d::MakeAnimSpec(kBank, 0, kAirHurtPairs);
inline constexpr K2d::AnimSpec kRatHurt = K2d::MakeAnimSpec(kBank, 0, kRatHurtPairs);
inline constexpr K2d::AnimSpec kIdle = K2d::MakeAnimSpec(kBank, 0, kLoop0);
inline constexpr K2d::AnimSpec kJump = K2d::MakeAnimSpec(kBank, 0, kJumpPairs);
inline constexpr K2d::AnimSpec kJumpTop = K2d::MakeAnimSpec(kBank, 0, kStill3);
inline constexpr K2d::AnimSpec kFall = K2d::MakeAnimSpec(kBank, 0, kFallPairs);
inline constexpr K2d::AnimSpec kFallLoop = K2d::MakeAnimSpec(kBank, 0, kLoop4);
inline constexpr K2d::AnimSpec kLand = K2d::MakeAnimSpec(kBank, 0, kLandPairs);
inline constexpr K2d::AnimSpec kRun = K2d::MakeAnimSpec(kBank, 0, kRunPairs);
inline constexpr K2d::AnimSpec kTurn = K2d::MakeAnimSpec(kBank, 0, kTurnPairs);
inline constexpr K2d::AnimSpec kQuickTurn = K2d::MakeAnimSpec(kBank, 0, kQuickTurnPairs);
inline constexpr K2d::AnimSpec kToDefault = K2d::MakeAnimSpec(kBank, 0, kSetChangePairs);
// Has the same content as kToDefault but must stay an object of its own, since
// IsPlayingAlternateAnims compares addresses.
inline constexpr K2d::AnimSpec kToAlternate = K2d::MakeAnimSpec(kBank, 0, kSetChangePairs);
inline constexpr K2d::AnimSpec kCrank = K2d::MakeAnimSpec(kBank, 0, kCrankPairs);
inline constexpr K2d::AnimSpec kKnockedOut = K2d::MakeAnimSpec(kBank, 0, kKnockedOutPairs);

// An 8x16 figure with its feet at the origin; a 16-pixel reach in front on the attack frames.
inline Tools::Bank MakeGirlBank() {
  Tools::FigureBank spec;
  spec.name = "girl";
  spec.figure = Tools::Figure::kPerson;
  spec.width = 8;
  spec.height = 16;
  spec.frames = kBankFrames;
  // Shape 0 is the body, 1 the attack box and 2 the box that is hit. Coordinates are measured from
  // the feet with y downwards, so -16 is the top of her head.
  spec.shapes[0] = Tools::BankRect{-4, -16, 4, 0};
  // Starts at the body's front edge, 4, and ends at 20. The box is present on the drawings from
  // attackFirst to attackLast and on no others.
  spec.shapes[1] = Tools::BankRect{4, -14, 20, -4};
  spec.shapes[2] = Tools::BankRect{-4, -16, 4, 0};
  spec.attackFirst = kAttackFrameFirst;
  spec.attackLast = kAttackFrameLast;
  return Tools::DrawFigureBank(spec);
}

// The shared states over the test sequences.
class TestGirl : public Girl {
 public:
  TestGirl(VeloraEnvMain* pEnv, GameActionMap* pMap) : Girl(pEnv, pMap) {
    // Just the first attack is registered. The other four are reached from its address, so they
    // have to follow it in one array.
    SetSequenceForRole(kSeqAttack, &kAttacks[0]);
    SetSequenceForRole(kSeqAirAttack, &kAirAttack);
    SetSequenceForRole(kSeqHurt, &kHurt);
    SetSequenceForRole(kSeqAirHurt, &kAirHurt);
    SetSequenceForRole(kSeqRatHurt, &kRatHurt);
    SetSequenceForRole(kSeqIdle, &kIdle);
    SetSequenceForRole(kSeqJump, &kJump);
    SetSequenceForRole(kSeqJumpTop, &kJumpTop);
    SetSequenceForRole(kSeqFall, &kFall);
    SetSequenceForRole(kSeqFallLoop, &kFallLoop);
    SetSequenceForRole(kSeqLand, &kLand);
    SetSequenceForRole(kSeqRun, &kRun);
    SetSequenceForRole(kSeqTurn, &kTurn);
    SetSequenceForRole(kSeqQuickTurn, &kQuickTurn);
    SetSequenceForRole(kSeqToDefaultSet, &kToDefault);
    SetSequenceForRole(kSeqToAlternateSet, &kToAlternate);
    SetSequenceForRole(kSeqCrank, &kCrank);
    SetSequenceForRole(kSeqKnockedOut, &kKnockedOut);
  }

  void PlayDefaultSequence() override { PlaySequence(&kIdle, true); }
  bool IsPlayingAlternateAnims() const override { return GetSequence() == &kToAlternate; }
  // The sounds are counted and not played, so a test can tell how many attacks or hits took
  // effect.
  void PlayAttackSound() override { ++attackSounds; }
  void PlayImpactSound() override { ++impactSounds; }

  void MakeCat() {
    // Being the cat and not paying for hits are two separate settings, and a cat needs both. With
    // the first alone a hit would still empty the gauge.
    SetIsCat();
    SetHitsCostHealth(false);
  }
  std::int32_t InvulnerableFrames() { return GetInvulnerabilityTimer().GetCount(); }
  // 0..4 while an attack sequence plays, else -1.
  int PlayingAttackStep() const {
    // Finds the attack by the address of the sequence now playing, so the answer follows what is
    // shown and not what was last pressed.
    for (int i = 0; i < 5; ++i) {
      if (GetSequence() == &kAttacks[i]) return i;
    }
    return -1;
  }

  int attackSounds = 0;
  int impactSounds = 0;
};

// The gauge and the cat, standing in for the player team.
class TestTeam : public PlayerTeamLink {
 public:
  // Puts itself in place as the link through which gameplay code reaches the team, so one test
  // team should exist at a time.
  TestTeam() { SetPlayerTeamLink(this); }
  // Takes the link away again, so that nothing reaches a destroyed team between two tests.
  ~TestTeam() override { SetPlayerTeamLink(nullptr); }

  VeloraEntity* GetCurrentGirl() override { return girl; }
  VeloraEntity* GetOutCat() override { return nullptr; }
  bool IsCombatEnabled(const VeloraEntity&) override { return true; }
  // Does nothing: damage in these tests is given to the girl directly, and she changes the gauge
  // through the two gauge methods.
  void TakeDamage(VeloraEntity&, Fixed, std::uint32_t) override {}
  // Adds without a limit in either direction, so a result at 0 or at full comes from the girl's
  // own code.
  void AddBraveryPoints(Fixed amount) override { gauge += amount; }
  void ShowBraveryPoints(VeloraEnvMain&, const Vec2Fx&, std::uint8_t) override {}
  bool IsNibbetOut() override { return catOut; }
  void CallNibbetIn() override {
    // Calls are counted besides the flag, so a test can tell a repeated call from a single one.
    catOut = false;
    ++callsIn;
  }
  void CallNibbetOut() override {
    catOut = true;
    ++callsOut;
  }
  Fixed GetBraveryGauge() const override { return gauge; }
  void SetBraveryGauge(Fixed value) override { gauge = value; }
  // A girl takes what the team would hand her.
  void SetInputLocked(VeloraEntity& character, bool locked) override {
    // A character that is not a Girl is passed over without an error.
    if (auto* pGirl = dynamic_cast<Girl*>(&character)) pGirl->SetInputLocked(locked);
  }
  void SetCombatEnabled(VeloraEntity& character, bool enabled) override {
    if (auto* pGirl = dynamic_cast<Girl*>(&character)) pGirl->SetCombatEnabled(enabled);
  }
  GameActionMap* GetActionMap() override {
    // The cast gives null both when no girl is set and when the entity is of another kind. In both
    // cases there is no action map to hand out.
    auto* pGirl = dynamic_cast<Girl*>(girl);
    return pGirl != nullptr ? pGirl->GetActionMap() : nullptr;
  }

  VeloraEntity* girl = nullptr;
  bool catOut = false;
  int callsIn = 0;
  int callsOut = 0;
  Fixed gauge = Girl::kFullGauge;
};

// 32 x 16 cells of 8 pixels: a wall on the left, the floor's top at y = 96, a ceiling
// over x 208..239 at y 64, a pit out of the map at x 112..127 and a hazard pit at
// x 160..175.
inline const std::vector<std::string> kRows = {
    "#...............................", "#...............................", "#...............................",
    "#...............................", "#...............................", "#...............................",
    "#...............................", "#.........................####..", "#...............................",
    "#...............................", "#...............................", "#...............................",
    "##############..####!!##########", "##############..####!!##########", "##############..####!!##########",
    "##############..####!!##########"};
// The first row of ground is row 12, and 12 rows of 8 pixels make 96. This must be changed
// together with kRows.
inline constexpr int kFloorY = 96;

class GirlLevelTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    const auto tone = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 0.25f));
    // The game over voice needs a file that can be decoded, so a quarter of a second of plain tone
    // is written under the name the game looks for.
    Write(GameSound::GetSoundName(SetVOSound(Girl::kGameOverVoice)), std::string(tone.begin(), tone.end()));
    WriteBank(kBank, MakeGirlBank());
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    // Without an output device the tests also run on a machine that has no sound.
    params.openDevice = false;
    params.maxSamples = 8;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    Input::Init(m_backend);
    // The lives are global and would otherwise carry over from the test before.
    Lives::Reset();
    m_level = std::make_unique<GameplayTest::Level>(kRows, 2, 1);
    m_girl = std::make_unique<TestGirl>(&m_level->env, &m_map);
    // A plain pointer: the fixture owns the girl and the team merely looks at her.
    m_team.girl = m_girl.get();
  }
  void TearDown() override {
    // The girl goes before the level whose environment she uses, and both before the input and
    // sound layers. GameSound shuts down before Sound, the reverse of their start.
    m_girl.reset();
    m_level.reset();
    Input::Shutdown();
    GameSound::Shutdown();
    Sound::Shutdown();
    BankFixture::TearDown();
  }

  VeloraEnvMain& Env() { return m_level->env; }
  TestGirl& Her() { return *m_girl; }

  // Placed standing on the floor, settled into idle.
  void PlaceOnFloor(int x, bool faceLeft = false) {
    Her().PlaceInEnv({Px(x), Px(kFloorY)}, faceLeft);
    // Two frames settle her into idle. They also age any key set before the call, so keys have to
    // be pressed afterwards.
    Step(2);
  }

  // Writes the key's state straight into the keyboard, past the backend. It works once Input::Init
  // has run, and the next Step is the one frame that sees the press.
  void Press(int key) { Keys()[key] = Input::kKeyPressed; }
  void Hold(int key) { Keys()[key] = Input::kKeyHeld; }
  // Stays as released for one frame and is then up. Without this call a key remains held through
  // all following steps.
  void Release(int key) { Keys()[key] = Input::kKeyReleased; }

  // One frame: the character, then the overlay fader, then the keys age.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // She alone is ticked, not the level's entity lists, so anything a test adds to those lists
      // stays where it was put.
      Her().Tick();
      // Comes after her tick, so a fade she starts already moves in the same frame.
      Env().GetValueFader().Update();
      for (std::uint32_t& word : Input::GetKeyboard()->m_keys) {
        if (word == Input::kKeyPressed) word = Input::kKeyHeld;
        if (word == Input::kKeyReleased) word = Input::kKeyUp;
      }
    }
  }
  // Frames until the entered state is `state`; -1 when it is not reached in `limit`.
  int StepUntilEntered(std::uint8_t state, int limit = 600) {
    // Frames are counted from 1 because the step comes before the look. A state she is already in
    // therefore answers 1 if she is still in it after that step.
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (Her().GetEnteredState() == state) return frame;
    }
    return -1;
  }
  std::uint32_t* Keys() { return Input::GetKeyboard()->m_keys; }

  InputTest::FakeBackend m_backend;
  // Declared before the girl, who keeps a pointer to it, and so destroyed after her.
  GameActionMap m_map{0};
  TestTeam m_team;
  std::unique_ptr<GameplayTest::Level> m_level;
  std::unique_ptr<TestGirl> m_girl;
};

}  // namespace GirlTest
