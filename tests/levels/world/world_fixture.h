// A level world driven through the game flow, frame by frame, over a small scene
// written into a data folder. Every queued read completes at the next frame's pump, so
// each wave of the preload arrives one frame after it was asked for. The sounds and
// the music are recording twins; the team is the game's over plain girls that log.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../../gameplay/characters/test_player.h"
#include "engine/bank_fixture.h"
#include "engine/sprite/tile_map_fixture.h"
#include "gameplay/hud/hud_banks.h"
#include "gameplay/level/velora_env_main.h"
#include "levels/world/velora_world.h"
#include "levels/world/wii_menu_pause.h"
#include "levels/world/world_sound.h"
#include "platform/audio/mixer.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"
#include "runtime/sound/sound.h"
#include "runtime/video/velora_video_player.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/ogg_vorbis_writer.h"
#include "tools/writers/scene_writer.h"
#include "tools/writers/typeset_writer.h"

namespace WorldTest {

// Everything the recording twins saw, in order ("music 1327", "team create 0").
inline std::vector<std::string>& Log() {
  static std::vector<std::string> s_log;
  return s_log;
}
inline bool Logged(const std::string& line) {
  for (const std::string& l : Log())
    if (l == line) return true;
  return false;
}
inline int CountLogged(const std::string& line) {
  int n = 0;
  for (const std::string& l : Log()) n += l == line ? 1 : 0;
  return n;
}

inline const WorldSoundHooks kRecordingSound = {
    [](SoundId s, int) { Log().push_back("music " + std::to_string(s)); },
    [](std::uint8_t) { Log().push_back("stop music"); },
    [] { Log().push_back("pause music"); },
    [] { Log().push_back("resume music"); },
    [] {},
    [] {},
    [] {},
    [] {},
    [](SoundId s) { Log().push_back("effect " + std::to_string(s)); },
    [](SoundId s) { Log().push_back("preload " + std::to_string(s)); },
};

// A plain girl that logs when the world takes her out of the level.
class LoggingGirl final : public TeamTest::TestGirl {
 public:
  using TestGirl::TestGirl;
  void RemoveFromEnv() override {
    if (GetEntityList() != nullptr) Log().push_back("girl out");
    TestGirl::RemoveFromEnv();
  }
};

// The game's team over logging girls; it logs being made, preloaded and deleted.
class LoggingTeam final : public TeamTest::TestPlayer {
 public:
  ~LoggingTeam() override { Log().push_back("team gone"); }
  void Preload(FileRefList& list) override {
    TestPlayer::Preload(list);
    Log().push_back("team preload");
  }

 protected:
  ::Girl* MakeCharacter(std::uint8_t slot, VeloraEnvMain* pEnv) override {
    if (slot == 0) Log().push_back("team create");
    auto* pGirl = new LoggingGirl(pEnv, GetActionMap());
    if (slot == kCatSlot) pGirl->MakeCat();
    return pGirl;
  }
};

// The world's team while one runs.
inline VeloraPlayer& Team() { return *VeloraPlayer::GetInstance(); }

// The world the tests build for their state: one scene "room", a sub-scene "sub" for
// every exit index, recording when it sets up and ticks.
class TestWorld final : public VeloraWorld {
 public:
  static inline int s_updates = 0;
  static inline int s_selectedOnUpdate = -1;
  static inline std::vector<int> s_tickUpdates;
  static inline std::uint32_t s_nextState = 0;

  void Update() override {
    ++s_updates;
    VeloraWorld::Update();
  }
  void UpdateEnv() override {
    s_tickUpdates.push_back(s_updates);
    VeloraWorld::UpdateEnv();
  }
  void PreloadScenes(FileRefList& set, FileRef refs[kSceneRefCount]) override {
    refs[0] = FileManager::MakeRefAsync("room.scn");
    set.Add(refs[0]);
  }
  void SelectScene() override {
    s_selectedOnUpdate = s_updates;
    GetEnv()->AddScene("room");
    SetNextState(s_nextState);
    GetEnv()->SetupLevel(0);
    if (IsFollowUpState()) StartMusic();
  }
  void StartMusic() override { Log().push_back("level music"); }
  void LoadMainScene() override {
    Log().push_back("main scene");
    GetEnv()->AddScene("room");
    ClearInSubScene();
    GetEnv()->SetupLevel(0);
  }
  void LoadSubScene() override {
    Log().push_back("sub scene " + std::to_string(GetExitIndex()));
    GetEnv()->AddScene("sub");
    GetEnv()->SetupLevel(GetExitIndex());
  }
  const char* GetSubSceneName(std::uint16_t index) const override { return index != 0 ? "sub" : nullptr; }
  std::unique_ptr<VeloraPlayer> MakeTeam() override { return std::make_unique<LoggingTeam>(); }
};

class WorldFixture : public TestSupport::TileMapFixture {
 protected:
  void SetUp() override {
    TileMapFixture::SetUp();
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
    WiiMenuPause::ReleasePreloadForTest();
    Log().clear();
    TestWorld::s_updates = 0;
    TestWorld::s_selectedOnUpdate = -1;
    TestWorld::s_tickUpdates.clear();
    TestWorld::s_nextState = 0;
    s_worldStates.clear();
    g_storybookReplay = 0;
    g_cinemaReplay = 0;
    SetWorldSoundHooks(&kRecordingSound);
    // The team loads its own sounds with the level.
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.maxSamples = 8;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    Input::Init(m_input);
    SaveData::SetStorage(&m_storage);
    EepromData::Init();
    EepromData::SetSavingEnabled(true);
    EepromData::SetCurrentSlot(0);
    WriteData();
    Game::ResetGameFlowForTest();
    g_pScreenFade = &m_fade;
    Game::SetStateFactory(&MakeState);
    Game::SetFlowActive(true);
  }
  void TearDown() override {
    Game::ResetGameFlowForTest();
    g_pScreenFade = nullptr;
    SaveData::SetStorage(nullptr);
    Input::Shutdown();
    GameSound::Shutdown();
    Sound::Shutdown();
    SetWorldSoundHooks(nullptr);
    WiiMenuPause::ReleasePreloadForTest();
    g_storybookReplay = 0;
    g_cinemaReplay = 0;
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAsReadsFinish);
    TileMapFixture::TearDown();
  }

  // The numbers that build a TestWorld; any other builds a plain state.
  static inline std::set<std::uint32_t> s_worldStates;
  class OtherState final : public Game::State {
   public:
    void Update() override {}
  };
  static Game::State* MakeState(std::uint32_t number) {
    if (s_worldStates.count(number) != 0) return new TestWorld;
    return new OtherState;
  }

  void WriteBank(const std::string& name, int frames) {
    const auto bytes = Tools::WriteAnimBank(EngineTest::SmallBank(frames));
    Write(name, std::string(bytes.begin(), bytes.end()));
  }

  // A 2 x 1 block playfield with its bounds and a start, and a background beside it.
  void WriteScene(const std::string& name, const std::vector<std::array<std::uint8_t, 18>>& objects) {
    Tools::LayerSource pf = TestSupport::GridLayer(2, 1, "tiles.tsb", [](int, int y) { return y > 12 ? 1 : 0; });
    pf.typesetName = "types.tyb";
    pf.plainZones.push_back({0, 0, 255, 127});
    pf.objects = objects;
    pf.objects.push_back(Record(60, 40, 96));
    WriteLayer(name + "_pf.lyb", pf);
    WriteLayer(name + "_bg.lyb", TestSupport::GridLayer(2, 1, "back.tsb", [](int, int) { return 1; }));
    std::vector<Tools::SceneEntry> entries = {{name + "_pf.lyb", 4096, 4096}, {name + "_bg.lyb", 2048, 2048}};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Tools::WriteScene(entries, bytes));
    Write(name + ".scn", std::string(bytes.begin(), bytes.end()));
  }

  static std::array<std::uint8_t, 18> Record(std::uint8_t type, int x, int y, std::uint8_t byte1 = 0) {
    Tools::ObjectRecord o;
    o.type = type;
    o.x = static_cast<std::int16_t>(x);
    o.y = static_cast<std::int16_t>(y);
    o.byte1 = byte1;
    return Tools::PackObjectRecord(o);
  }

  void WriteData() {
    WriteTileset("tiles.tsb", TestSupport::FlatTileset(2));
    WriteTileset("back.tsb", TestSupport::FlatTileset(2));
    const auto types = Tools::WriteTypeset(Tools::StandardTypes());
    Write("types.tyb", std::string(types.begin(), types.end()));
    WriteBank("_0bbet_anm.anb", 41);
    WriteBank(WiiMenuPause::kBank, 1);
    WriteBank(HudBanks::kHud, 14);
    WriteBank(HudBanks::kTopPortrait, 5);
    WriteBank(HudBanks::kEnemy, 6);
    WriteBank("hud_ctrlbutton_anm.anb", 2);
    WriteBank("hud_lrbutton_anm.anb", 2);
    WriteBank("hud_bravery_points.anb", 5);
    WriteBank("dialog_wordbubble_anm.anb", 3);
    WriteBank("letter_anm.anb", 1);
    WriteBank("black_screen.anb", 1);
    WriteBank("dravien_anm.anb", 1);
    Write("dialogs.loctext", "text");
    const auto tone = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 0.1f));
    for (int sound : TeamTest::PlayerSounds()) Write(GameSound::GetSoundName(sound), std::string(tone.begin(), tone.end()));
    WriteScene("room", {});
    WriteScene("sub", {});
  }

  // One frame of the main loop: the pump, the flow with the state's update, the queue.
  void Frame() {
    FileManager::Pump();
    m_queue->BeginFrame();
    UpdateGameFlow();
    m_queue->EndFrame();
    SpAnim::ReleaseDrawnFrames();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // One frame with a key in that state (pressed or released this frame).
  void FrameWithKey(int code, std::uint32_t keyState = Input::kKeyPressed) {
    Input::GetKeyboard()->m_keys[code] = keyState;
    Frame();
    Input::GetKeyboard()->m_keys[code] = Input::kKeyUp;
  }
  // Builds the world for the state and runs it until its level plays and the fades are over.
  VeloraWorld* Start(std::uint32_t state) {
    s_worldStates.insert(state);
    RequestFlowChange(kFlowReset, false, state);
    for (int i = 0; i < 200 && (World() == nullptr || World()->GetLoadPhase() != 0); ++i) Frame();
    Frames(kFlowFadeFrames + 2);
    return World();
  }
  // The number of the state that runs once the flow's change is done.
  std::uint32_t Settle() {
    Frames(kFlowFadeFrames * 2 + 4);
    return GetCurrentStateNumber();
  }
  static VeloraWorld* World() { return dynamic_cast<VeloraWorld*>(Game::GetCurrentState()); }
  static constexpr int kKeyPause = 28;      // Return
  static constexpr int kKeyConfirm = 57;    // Space
  static constexpr int kKeyNextGirl = 42;   // left Shift

  InputTest::FakeBackend m_input;
  MemorySaveStorage m_storage;
  WiiTransitionFade m_fade;
};

}  // namespace WorldTest
