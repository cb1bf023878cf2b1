// A small level for the cut-scene tests: a test team of four girls and the cat that
// answers the ready question as the player team does, a world with a HUD, the game
// flow at a chosen state, and a scene that logs its steps.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "cutscenes/manager/cut_scene_base.h"
#include "cutscenes/manager/scene_team.h"
#include "engine/bank_fixture.h"
#include "gameplay/characters/girl.h"
#include "gameplay/hud/hud.h"
#include "gameplay/hud/hud_banks.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/velora_env_main.h"
#include "platform/audio/mixer.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/game_state.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/render/renderer.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/sound/sound.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace CutSceneTest {

class TestGirl : public Girl {
 public:
  using Girl::Girl;
  void MakeCat() { SetIsCat(); }
  // The request as a scene or the player leaves it, without the girl's guard.
  void Request(std::uint8_t state) { K2d::Entity::SetState(state, false); }
  void UseDefaultAnims() override {
    ++defaultAnims;
    Girl::UseDefaultAnims();
  }
  void UseAlternateAnims() override {
    ++alternateAnims;
    Girl::UseAlternateAnims();
  }
  int defaultAnims = 0;
  int alternateAnims = 0;
};

// The player team's answers, as the scenes rely on them.
class TestTeam : public SceneTeam {
 public:
  explicit TestTeam(VeloraEnvMain& env) {
    for (auto& girl : girls) girl = std::make_unique<TestGirl>(&env, &map);
    cat = std::make_unique<TestGirl>(&env, &map);
    cat->MakeCat();
    for (auto& girl : girls) girl->Request(2);
    cat->Request(2);
  }
  bool IsReadyForCutScene() override {
    ++readyAsks;
    TestGirl& girl = *girls[current];
    girl.SetInputLocked(true);
    girl.SetVulnerable(false);
    if (startAtOnce) return true;
    const std::uint8_t state = girl.GetState();
    if (state == 32 || state == 35) {
      girl.Request(34);
      return false;
    }
    return state >= 2 && state <= 5;
  }
  void SetStartAtOnce(bool on) override { startAtOnce = on; }
  Girl* GetCurrentGirl() override { return girls[current].get(); }
  Girl* GetGirl(int index) override { return index >= 0 && index < kGirlCount ? girls[index].get() : nullptr; }
  Girl* GetNibbet() override { return cat.get(); }
  bool IsNibbetOut() override { return catOut; }
  void CallNibbetIn() override {
    ++catCallIns;
    catOut = false;
  }

  GameActionMap map{0};
  std::array<std::unique_ptr<TestGirl>, kGirlCount> girls;
  std::unique_ptr<TestGirl> cat;
  int current = 0;
  bool catOut = false;
  bool startAtOnce = false;
  int readyAsks = 0;
  int catCallIns = 0;
};

class TestWorld : public LevelWorldLink {
 public:
  bool IsHeartFlagSet() const override { return false; }
  const char* GetRoomName(std::uint8_t) const override { return nullptr; }
  void AddRoomCoinCount(std::uint8_t, std::uint32_t&, std::uint32_t&) const override {}
  CoinManager* GetCoinManager() const override { return nullptr; }
  Hud* GetHud() const override { return hud.get(); }
  void SetCutSceneRunning(bool running) override { cutSceneRunning = running; }

  std::unique_ptr<Hud> hud = std::make_unique<Hud>(nullptr, 0);
  bool cutSceneRunning = false;
};

// What a logging scene saw: one entry per step.
struct Step {
  std::int32_t state;
  bool firstFrame;
};

// Each step logs, then runs the script (if any); the destructor counts.
class LoggingScene : public CutSceneBase {
 public:
  using Script = std::function<void(LoggingScene&, bool firstFrame)>;
  LoggingScene(std::vector<Step>& steps, int& deleted, Script script = {})
      : m_steps(steps), m_deleted(deleted), m_script(std::move(script)) {}
  ~LoggingScene() override { ++m_deleted; }
  void Begin() override {
    ++begins;
    CutSceneBase::Begin();
  }
  void End() override {
    ++ends;
    CutSceneBase::End();
  }
  void Update(bool firstFrame) override {
    m_steps.push_back({GetState(), firstFrame});
    if (m_script) m_script(*this, firstFrame);
  }
  int begins = 0;
  int ends = 0;

 private:
  std::vector<Step>& m_steps;
  int& m_deleted;
  Script m_script;
};

class PlainState final : public Game::State {
 public:
  void Update() override {}
};

inline Game::State* MakePlainState(std::uint32_t) { return new PlainState; }

class CutSceneFixture : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank(HudBanks::kHud, EngineTest::SmallBank(14));
    WriteBank(HudBanks::kTopPortrait, EngineTest::SmallBank(5));
    WriteBank(HudBanks::kEnemy, EngineTest::SmallBank(6));
    SetScreenSize(640, 480);
    // The girls take their game-over line into the level's preload.
    const auto tone = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 0.25f));
    Write(GameSound::GetSoundName(SetVOSound(Girl::kGameOverVoice)), std::string(tone.begin(), tone.end()));
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.maxSamples = 8;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    SaveData::SetStorage(&m_storage);
    EepromData::Init();
    EepromData::ClearAll();
    Game::ResetGameFlowForTest();
    Game::SetStateFactory(&MakePlainState);
    Game::SetFlowActive(true);
    m_env = std::make_unique<VeloraEnvMain>();
    m_team = std::make_unique<TestTeam>(*m_env);
    m_world = std::make_unique<TestWorld>();
    SetSceneTeam(m_team.get());
    SetLevelWorldLink(m_world.get());
  }
  void TearDown() override {
    SetLevelWorldLink(nullptr);
    m_world.reset();
    SetSceneTeam(nullptr);
    m_team.reset();
    m_env.reset();
    Game::ResetGameFlowForTest();
    EepromData::ClearAll();
    SaveData::SetStorage(nullptr);
    GameSound::Shutdown();
    Sound::Shutdown();
    SetScreenSize(640, 480);
    BankFixture::TearDown();
  }
  // The flow runs state `number` (its fade done), entered from `from` when given.
  void EnterGameState(std::uint32_t number, std::uint32_t from = kFlowNone) {
    if (from != kFlowNone) EnterGameState(from);
    RequestFlowChange(kFlowReset, false, number);
    for (int i = 0; i <= 2 * kFlowFadeFrames + 2 && (IsFlowChangeInProgress() || GetCurrentStateNumber() != number);
         ++i) {
      UpdateGameFlow();
    }
    ASSERT_EQ(GetCurrentStateNumber(), number);
  }
  TestGirl& Girl0() { return *m_team->girls[0]; }

  MemorySaveStorage m_storage;
  std::unique_ptr<VeloraEnvMain> m_env;
  std::unique_ptr<TestTeam> m_team;
  std::unique_ptr<TestWorld> m_world;
};

}  // namespace CutSceneTest
