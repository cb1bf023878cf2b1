// A small level for the cut-scene tests: the player team over four plain girls and
// the cat, a world with a HUD, the game flow at a chosen state, and a scene that
// logs its steps.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "../../gameplay/characters/test_player.h"
#include "cutscenes/manager/cut_scene_base.h"
#include "engine/bank_fixture.h"
#include "gameplay/characters/girl.h"
#include "gameplay/hud/hud.h"
#include "gameplay/hud/hud_banks.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/velora_env_main.h"
#include "platform/audio/mixer.h"
#include "runtime/flow/enter_state.h"
#include "runtime/flow/game_flow.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/render/renderer.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/sound/sound.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace CutSceneTest {

using TeamTest::TestGirl;
using TeamTest::TestPlayer;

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

class CutSceneFixture : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank(HudBanks::kHud, EngineTest::SmallBank(14));
    WriteBank(HudBanks::kTopPortrait, EngineTest::SmallBank(5));
    WriteBank(HudBanks::kEnemy, EngineTest::SmallBank(6));
    SetScreenSize(640, 480);
    // The team and the girls take their sounds into the level's preload.
    const auto tone = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 0.25f));
    for (int sound : TeamTest::PlayerSounds()) Write(GameSound::GetSoundName(sound), std::string(tone.begin(), tone.end()));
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
    Game::SetStateFactory(&FlowTest::MakePlainState);
    Game::SetFlowActive(true);
    m_env = std::make_unique<VeloraEnvMain>();
    m_team = std::make_unique<TestPlayer>();
    m_team->SetActionMap(&m_map);
    m_team->CreateTeam(0, m_env.get());
    for (TestGirl* pGirl : Girls()) pGirl->Request(2);
    m_team->Cat()->Request(2);
    m_world = std::make_unique<TestWorld>();
    SetLevelWorldLink(m_world.get());
  }
  void TearDown() override {
    SetLevelWorldLink(nullptr);
    m_world.reset();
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
    if (from != kFlowNone) FlowTest::EnterPlainState(from);
    FlowTest::EnterPlainState(number);
  }
  TestGirl& Girl0() { return *m_team->Girl(0); }
  std::array<TestGirl*, VeloraPlayer::kGirlCount> Girls() const {
    return {m_team->Girl(0), m_team->Girl(1), m_team->Girl(2), m_team->Girl(3)};
  }
  // The cat out beside the current girl, as the player calls it.
  void CallCatOut() {
    const Vec2Fx at = m_team->GetCurrentGirl()->GetPosition();
    m_team->CallNibbetOutAt(at.x, at.y, false);
    ASSERT_TRUE(m_team->IsNibbetOut());
  }

  MemorySaveStorage m_storage;
  GameActionMap m_map{0};
  std::unique_ptr<VeloraEnvMain> m_env;
  std::unique_ptr<TestPlayer> m_team;
  std::unique_ptr<TestWorld> m_world;
};

}  // namespace CutSceneTest
