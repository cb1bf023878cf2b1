// Scenes and level set-up over layer files written into a data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/k2d/camera.h"
#include "gameplay/camera/entity_camera.h"
#include "engine/k2d/layer_ge.h"
#include "engine/sprite/tile_map_fixture.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_entity.h"
#include "levels/factory/entity_factory.h"
#include "gameplay/level/entity_factory_slot.h"
#include "gameplay/level/level_balloon_layer.h"
#include "gameplay/pickups/pickup_banks.h"
#include "gameplay/level/level_cut_scene_manager.h"
#include "gameplay/level/level_dialog_manager.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/sample_scenes.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/flow/game_flow.h"
#include "tools/writers/file_output.h"
#include "support/death.h"
#include "tools/writers/scene_writer.h"
#include "tools/writers/typeset_writer.h"

namespace {

using TestSupport::FlatTileset;
using TestSupport::GridLayer;

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

struct KindCase {
  const char* name;
  const char* file;
  int kind;
};

class LayerKind : public testing::TestWithParam<KindCase> {};

TEST_P(LayerKind, ByTheFirstMatchingSubstring) {
  EXPECT_EQ(VeloraEnvMain::GetLayerKind(GetParam().file), GetParam().kind);
}

// The longer name has to be tried before the shorter one it contains: "farm_fbg2" also contains
// "fbg", yet must give 2 and not 1. Likewise "a_fg_pf" holds both the foreground and the playfield
// marks, and the playfield is tried first.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerKind,
    testing::Values(KindCase{"Playfield", "farm_pf.lyb", 0}, KindCase{"Background", "farm_bg.lyb", 1},
                    KindCase{"FarBackgroundTwo", "farm_fbg2.lyb", 2}, KindCase{"FarBackground", "farm_fbg.lyb", 1},
                    KindCase{"NearBackground", "farm_nbg.lyb", 3}, KindCase{"Foreground", "farm_fg.lyb", 4},
                    KindCase{"EffectLayer", "farm_ef.lyb", 5}, KindCase{"TopLayer", "farm_fu.lyb", 6},
                    KindCase{"PlayfieldWinsAnywhereInTheName", "a_fg_pf.lyb", 0}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(LayerKindDeath, UnknownNameStopsLikeAFailedCheck) {
  EXPECT_DEATH(VeloraEnvMain::GetLayerKind("farm.lyb"), TestSupport::Literal("Unknown layer type: \"farm.lyb\""));
}

// The palette name is the part before the first dot plus "_pal.scn", so "tiles.v2.tsb" loses ".v2"
// as well. A name without a dot is used whole. With a buffer of 8, the result is cut to 7
// characters and the terminator.
TEST(PaletteName, UpToTheFirstDotAndBounded) {
  char out[64];
  VeloraEnvMain::MakePaletteName("tiles.v2.tsb", out, sizeof out);
  EXPECT_STREQ(out, "tiles_pal.scn");
  VeloraEnvMain::MakePaletteName("nodot", out, sizeof out);
  EXPECT_STREQ(out, "nodot_pal.scn");
  char small[8];
  VeloraEnvMain::MakePaletteName("a_very_long_tileset_name.tsb", small, sizeof small);
  EXPECT_STREQ(small, "a_very_");
}

// One layer of a test scene. Its name decides both the file written and the kind of layer the
// level makes of it.
struct LayerSpec {
  std::string name;
  int alignX = 0, alignY = 0;
  std::int32_t parallaxX = 4096, parallaxY = 4096;
};

// Builds scenes out of small generated files. Tests set records, extended and boundsZone first and
// call WriteScene afterwards, because Layer copies these members into the playfield file at that
// moment; later changes have no effect on a file already written.
class LevelScene : public TestSupport::TileMapFixture {
 protected:
  void SetUp() override {
    TileMapFixture::SetUp();
    WriteTileset("tiles.tsb", FlatTileset(2));
    const auto types = Tools::WriteTypeset(Tools::StandardTypes());
    Write("types.tyb", std::string(types.begin(), types.end()));
    // The fader's overlay, made by every level set-up.
    CopyFromDataSet("black_screen.anb");
  }
  void CopyFromDataSet(const std::string& name) {
    const auto bytes = Tools::ReadWholeFile(std::filesystem::path(VELORA_TEST_DATA_DIR) / name);
    // ASSERT leaves just this helper, not the calling test, which runs on with the failure
    // recorded.
    ASSERT_TRUE(bytes.has_value()) << name;
    Write(name, std::string(bytes->begin(), bytes->end()));
  }
  // A 2 x 1 block layer; a playfield carries the typeset, bounds and the records.
  // bounds: 0 none, 1 the level's, 2 inverted.
  Tools::LayerSource Layer(const LayerSpec& spec, int bounds = 1) {
    Tools::LayerSource layer = GridLayer(2, 1, "tiles.tsb", [](int, int) { return 1; });
    layer.alignX = static_cast<std::uint16_t>(spec.alignX);
    layer.alignY = static_cast<std::uint16_t>(spec.alignY);
    if (spec.name.find("_pf") != std::string::npos) {
      layer.typesetName = "types.tyb";
      if (bounds == 1) layer.plainZones.push_back(boundsZone);
      // Right and bottom come first as 0, left and top as 255 and 127, which gives the set-up an
      // inverted zone to refuse.
      if (bounds == 2) layer.plainZones.push_back({255, 127, 0, 0});
      layer.objects = records;
      layer.extendedZones = extended;
    }
    return layer;
  }
  // Writes each layer file, then the scene file that lists them in the same order. That order
  // becomes the index used by At, and the bounds choice takes effect for playfields alone.
  void WriteScene(const std::string& scene, const std::vector<LayerSpec>& layers, int bounds = 1) {
    std::vector<Tools::SceneEntry> entries;
    for (const LayerSpec& spec : layers) {
      WriteLayer(spec.name, Layer(spec, bounds));
      entries.push_back({spec.name, spec.parallaxX, spec.parallaxY});
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Tools::WriteScene(entries, bytes));
    Write(scene + ".scn", std::string(bytes.begin(), bytes.end()));
  }
  // Packs one object record. For the door and drawbridge records used below, byte1 is the room and
  // byte2 the link id.
  std::array<std::uint8_t, 18> Record(std::uint8_t type, int x, int y, std::uint8_t byte1 = 0,
                                      std::uint8_t byte2 = 0) {
    Tools::ObjectRecord o;
    o.type = type;
    o.x = static_cast<std::int16_t>(x);
    o.y = static_cast<std::int16_t>(y);
    o.byte1 = byte1;
    o.byte2 = byte2;
    return Tools::PackObjectRecord(o);
  }
  // Layers are indexed in the order the scene lists them. The result is dereferenced, so i must be
  // below the number of layers added.
  K2d::LayerGe& At(VeloraEnvMain& env, int i) { return *env.GetLayerList().GetAt(static_cast<std::uint8_t>(i)); }

  std::vector<std::array<std::uint8_t, 18>> records;
  std::vector<std::array<std::uint16_t, 8>> extended;
  std::array<std::uint16_t, 4> boundsZone = {0, 0, 255, 127};
};

TEST_F(LevelScene, BackgroundsAreNumberedInSceneOrderAcrossTheirKinds) {
  WriteScene("farm", {{"farm_pf.lyb"}, {"farm_bg.lyb", 0, 0, 2048, 1024}, {"farm_nbg.lyb"}, {"farm_fbg.lyb"},
                      {"farm_fbg2.lyb"}, {"farm_fg.lyb", 0, 0, 8192, 4096}, {"farm_ef.lyb", 0, 0, 0, 0}, {"farm_fu.lyb"}});
  VeloraEnvMain env;
  env.AddScene("farm");
  ASSERT_EQ(env.GetLayersAdded(), 8);
  // All background kinds share one running number. The plain background is number 0 at -288, the
  // near one takes number 1, and the two far ones are numbers 2 and 3, giving -288 - 2 = -290 and
  // -288 - 3 = -291.
  const std::int32_t depths[] = {-192, -288, -256, -290, -291, -64, -86, -191};
  // The plain, near and first far background repeat; the second far background does not, although
  // it counts as a background too.
  const bool repeats[] = {false, true, true, true, false, false, false, false};
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(At(env, i).IsDepthOverrideEnabled()) << i;
    EXPECT_EQ(At(env, i).GetDepthOverrideValue(), depths[i] * kFxOne) << i;
    EXPECT_EQ((At(env, i).GetFlags() & VeloraEnvMain::kLayerFlagRepeat) != 0, repeats[i]) << i;
  }
  EXPECT_EQ(At(env, 1).GetParallax(), Vec2Fx(2048, 1024));
  EXPECT_EQ(At(env, 5).GetParallax(), Vec2Fx(8192, 4096));
  // The scene gives this layer a parallax of 0, 0, so a value of one shows that the entry was not
  // used.
  EXPECT_EQ(At(env, 6).GetParallax(), Vec2Fx::kOne);  // effect layers ignore the scene's parallax
  EXPECT_EQ(env.GetPlayfieldCount(), 1);
  EXPECT_EQ(env.GetBackgroundCount(), 4);
  EXPECT_EQ(env.GetForegroundCount(), 1);
  EXPECT_EQ(env.GetEffectLayerCount(), 1);
  EXPECT_EQ(env.GetTopLayerCount(), 1);
  EXPECT_NE(env.GetCollisionMap(), nullptr);
}

TEST_F(LevelScene, LayersLineUpWithThePlayfieldOnlyWhenOffInBothAxes) {
  WriteScene("align", {{"a_pf.lyb", 10, 20}, {"a_bg.lyb", 7, 25}, {"b_bg.lyb", 10, 5}, {"c_bg.lyb", 10, 20}});
  VeloraEnvMain env;
  env.AddScene("align");
  // Playfield at (10, 20), layer at (7, 25): both axes differ, so the layer moves by 10 - 7 = 3
  // and 25 - 20 = 5.
  EXPECT_EQ(At(env, 1).GetGeLayer().GetOrigin(), Vec2(3.0f, 5.0f));
  // This layer matches the playfield in x and differs by 15 in y, which is not enough to move it.
  EXPECT_EQ(At(env, 2).GetGeLayer().GetOrigin(), Vec2(0.0f, 0.0f));
  EXPECT_EQ(At(env, 3).GetGeLayer().GetOrigin(), Vec2(0.0f, 0.0f));
}

TEST_F(LevelScene, BadScenesAreFatalNamingTheScene) {
  WriteScene("nopf", {{"x_bg.lyb"}});
  // Each level is a temporary inside the death statement, so it exists in the child process alone
  // and the test goes on untouched.
  EXPECT_DEATH(VeloraEnvMain().AddScene("missing"), TestSupport::Literal("VeloraEnvMain::AddScene missing file missing.scn"));
  EXPECT_DEATH(VeloraEnvMain().AddScene("nopf"), TestSupport::Literal("scene nopf.scn has no playfield layer"));
  // Four characters are too few for a scene file, and the message reports that size.
  Write("short.scn", "tiny");
  EXPECT_DEATH(VeloraEnvMain().AddScene("short"), TestSupport::Literal("SceneFile \"short.scn\": file of 4 bytes"));
}

TEST_F(LevelScene, SetupFindsBoundsStartAndSpawnPoints) {
  // The records are filled in before WriteScene, which puts them into the playfield's file.
  records = {Record(60, 40, 100), Record(57, 60, 100), Record(43, 200, 100)};
  WriteScene("good", {{"g_pf.lyb"}, {"g_bg.lyb"}});
  VeloraEnvMain env;
  env.AddScene("good");
  env.SetupLevel(0);
  EXPECT_EQ(env.GetPlayerStart(), Vec2Fx(Px(40), Px(100)));
  EXPECT_TRUE(env.HasExitRect());
  ASSERT_NE(env.GetPlainZones(), nullptr);
  EXPECT_EQ(env.GetPlainZones()->GetCount(), 1u);
  ASSERT_NE(env.GetCamera(), nullptr);
}

TEST_F(LevelScene, TheSampleLevelLoadsFromTheDataSet) {
  std::vector<std::string> names;
  for (const char* name : SampleScenes::DataFileNames()) names.emplace_back(name);
  // The data set's own typeset is copied under the name SetUp already used, so the sample level is
  // read with the types it was made for.
  names.insert(names.end(), {"sample_tiles.tsb", "types.tyb"});
  for (const std::string& name : names) CopyFromDataSet(name);
  VeloraEnvMain env;
  env.AddScene(SampleScenes::kSampleLevel);
  env.SetupLevel(0);
  EXPECT_EQ(env.GetLayersAdded(), 2);
  EXPECT_EQ(At(env, 1).GetParallax(), Vec2Fx(2048, 2048));
  EXPECT_EQ(env.GetPlayerStart(), Vec2Fx(Px(64), Px(224)));
  // This is the exit rectangle of a record at (960, 224): 20 px to the left, right and below, 220
  // px above.
  EXPECT_EQ(env.GetExitRect(), K2d::Rect(Px(940), Px(4), Px(980), Px(244)));
  EXPECT_EQ(env.GetPlainZones()->GetZone(0).rect, K2d::Rect(0, 0, Px(1024), Px(256)));
  EXPECT_EQ(env.GetExtendedZones()->GetCount(), 1u);
  EXPECT_TRUE(env.IsExtendedZoneLive(0));
}

// One girl, a world that records what the level asks of it, a level that records its
// cut-scenes.
class Girl : public VeloraEntity {
 public:
  // The constructor registers the girl in the level's character list, so a test need not add her.
  // She goes away with the level, and a pointer to her must not be used after that.
  explicit Girl(VeloraEnvMain& env) : VeloraEntity(&env, nullptr) { env.GetCharacterList().Add(this); }
  void Tick() override { ++ticks; }
  int ticks = 0;
};

class Team : public PlayerTeamLink {
 public:
  VeloraEntity* GetCurrentGirl() override { return pGirl; }
  VeloraEntity* GetOutCat() override { return nullptr; }
  bool IsCombatEnabled(const VeloraEntity&) override { return true; }
  void TakeDamage(VeloraEntity&, Fixed, std::uint32_t) override {}
  void AddBraveryPoints(Fixed) override {}
  void ShowBraveryPoints(VeloraEnvMain&, const Vec2Fx&, std::uint8_t) override {}
  // With a level to place into, the first placement brings the girl.
  void PlaceCurrentGirl(const Vec2Fx& position, bool faceLeft) override {
    if (pGirl == nullptr && pPlaceInto != nullptr) pGirl = new Girl(*pPlaceInto);
    if (pGirl != nullptr) pGirl->SetPosition(position);
    placements.push_back(faceLeft ? "left" : "right");
  }
  VeloraEntity* pGirl = nullptr;
  VeloraEnvMain* pPlaceInto = nullptr;
  std::vector<std::string> placements;
};

class World : public LevelWorldLink {
 public:
  bool IsHeartFlagSet() const override { return false; }
  const char* GetRoomName(std::uint8_t) const override { return nullptr; }
  void AddRoomCoinCount(std::uint8_t, std::uint32_t&, std::uint32_t&) const override {}
  CoinManager* GetCoinManager() const override { return nullptr; }
  bool IsInRoom() const override { return inRoom; }
  void LevelComplete() override { ++completed; }
  void EndLevel(std::uint8_t exitIndex) override { exits.push_back(exitIndex); }
  bool inRoom = false;
  int completed = 0;
  std::vector<int> exits;
};

// Replaces the start of a cut-scene with a log entry, so zones can be tested with no cut-scene
// manager installed.
class RecordingLevel : public VeloraEnvMain {
 public:
  void StartCutScene(std::uint8_t index) override { scenes.push_back(index); }
  // Raises the running flag alone, without a link, a camera move or a freeze, to test what depends
  // on the flag by itself.
  void SetLinkSequenceRunning(bool on) { m_linkSequenceRunning = on ? 1 : 0; }
  std::vector<int> scenes;
};

class LevelTick : public LevelScene {
 protected:
  void SetUp() override {
    LevelScene::SetUp();
    // Both links are global, so they must be installed before the level is set up and cleared in
    // TearDown while team and world still exist.
    SetPlayerTeamLink(&team);
    SetLevelWorldLink(&world);
  }
  void TearDown() override {
    SetPlayerTeamLink(nullptr);
    SetLevelWorldLink(nullptr);
    LevelScene::TearDown();
  }
  // A loaded level with its girl at (x, y) world pixels.
  void Load(RecordingLevel& env, int x, int y) {
    WriteScene("tick", {{"tick_pf.lyb"}});
    env.AddScene("tick");
    team.pGirl = nullptr;  // a girl of an earlier level is gone with it
    // With pGirl null and pPlaceInto unset, the placement during set-up is logged but makes
    // nobody. The girl is added afterwards, so the frame that set-up itself runs cannot trigger an
    // exit or a zone through her.
    env.SetupLevel(0);
    girl = new Girl(env);
    girl->SetPosition(Vec2Fx(Px(x), Px(y)));
    team.pGirl = girl;
  }
  Team team;
  World world;
  Girl* girl = nullptr;
};

TEST_F(LevelTick, TheExitCompletesTheLevelEveryFrameItHolds) {
  records = {Record(60, 10, 10), Record(43, 200, 100)};
  RecordingLevel env;
  Load(env, 200, 100);
  env.Tick();
  env.Tick();
  // One completion for each of the two frames: the exit is not used up by being reached. She
  // stands at the record's own position, inside its rectangle of 180 to 220 by -120 to 120.
  EXPECT_EQ(world.completed, 2);
  env.SetExitCheckDisabled(true);
  env.Tick();
  EXPECT_EQ(world.completed, 2);
}

TEST_F(LevelTick, NoExitRecordOrAClearedMarkerIsNoExitAtTheOrigin) {
  records = {Record(60, 10, 10)};
  {
    RecordingLevel env;
    Load(env, 0, 0);
    env.Tick();
    EXPECT_EQ(world.completed, 0);
    EXPECT_EQ(env.GetMarkerRect(), K2d::Rect());
  }
  // The next scene replaces this one's files once nothing holds them.
  records = {Record(60, 10, 10), Record(43, 0, 0)};
  RecordingLevel marked;
  // Loaded well away from the exit, so that the marker can be cleared before the girl gets near
  // it.
  Load(marked, 500, 500);
  EXPECT_EQ(marked.GetMarkerRect(), K2d::Rect(Px(-20), Px(-220), Px(20), Px(20)));
  marked.ClearMarkerRect();
  EXPECT_EQ(marked.GetMarkerRect(), K2d::Rect());
  // The origin lies inside the former rectangle of -20 to 20 by -220 to 20, so a count that stays
  // 0 shows that the cleared marker is really gone.
  girl->SetPosition(Vec2Fx());
  marked.Tick();
  EXPECT_EQ(world.completed, 0);
}

TEST_F(LevelTick, AGirlInStateFifteenAsksForTheGameOverScreenUnlessTheCheckIsOff) {
  records = {Record(60, 10, 10), Record(43, 200, 100)};
  for (bool disabled : {true, false}) {
    // The flow state is global. Each pass starts from a clean one, or a request left by one pass
    // would be seen in the next; the reset after the loop does the same for later tests.
    Game::ResetGameFlowForTest();
    Game::ResetFlowStack(20);
    RecordingLevel env;
    // At (50, 50) she is outside the exit rectangle, so her state is the one thing that can ask
    // for a flow change.
    Load(env, 50, 50);
    env.SetExitCheckDisabled(disabled);
    girl->SetState(15);
    env.Tick();
    EXPECT_EQ(IsFlowChangeInProgress(), !disabled) << disabled;
  }
  Game::ResetGameFlowForTest();
}

TEST_F(LevelTick, ZonesTriggerTogetherOnceAndWaitForMarkers) {
  records = {Record(60, 10, 10)};
  // The first four numbers are the rectangle and the sixth holds the scene in its low byte, so
  // 0x107 starts scene 7. The third zone has 0 there and starts nothing. The fourth covers the
  // origin but not (55, 55).
  extended = {{0, 0, 100, 100, 0, 5, 0, 0}, {50, 50, 60, 60, 0, 0x107, 0, 0}, {0, 0, 100, 100, 0, 0, 0, 0},
              {0, 0, 20, 20, 0, 9, 0, 0}};
  RecordingLevel env;
  Load(env, 55, 55);
  auto* marker = new Girl(env);
  marker->SetId(47);
  // The constructor put the marker among the characters, so it is taken out of that list before it
  // joins the objects.
  env.GetCharacterList().Remove(marker);
  env.GetObjectList().Add(marker);
  env.SetSceneZonesWaitForMarkers(true);
  env.Tick();
  // The girl already stands in zones 0 and 1. They are held back, not used up, while the marker
  // with id 47 is there and waiting is switched on.
  EXPECT_TRUE(env.scenes.empty());
  env.SetSceneZonesWaitForMarkers(false);
  env.Tick();
  // Both overlapping zones fire in one frame, in the order of the list, and each is retired by it.
  EXPECT_EQ(env.scenes, (std::vector<int>{5, 7}));
  env.Tick();
  EXPECT_EQ(env.scenes.size(), 2u);
  EXPECT_FALSE(env.IsExtendedZoneLive(0));
  // A retired zone never matches, not even a girl at the origin.
  girl->SetPosition(Vec2Fx());
  env.Tick();
  // The origin is also inside the rectangle zone 0 was loaded with, yet scene 5 does not start
  // again; the fourth zone adds its 9.
  EXPECT_EQ(env.scenes, (std::vector<int>{5, 7, 9}));
}

TEST_F(LevelTick, TheRoomExitLeavesThroughZoneZero) {
  records = {Record(60, 10, 10)};
  // The fifth number carries the exit, and again the low byte counts: 0x203 leaves through exit 3.
  extended = {{0, 0, 100, 100, 0x203, 0, 0, 0}};
  RecordingLevel env;
  Load(env, 50, 50);
  env.Tick();
  EXPECT_TRUE(world.exits.empty());  // only while the world shows a room
  world.inRoom = true;
  env.Tick();
  EXPECT_EQ(world.exits, (std::vector<int>{3}));
  env.RetireExtendedZone(0);
  env.Tick();
  EXPECT_EQ(world.exits.size(), 1u);
}

TEST_F(LevelTick, TheFrameCounterStandsStillDuringALinkSequence) {
  records = {Record(60, 10, 10)};
  RecordingLevel env;
  Load(env, 50, 50);
  env.Tick();
  env.Tick();
  // Two ticks give exactly 2, so the set-up before them added nothing to the counter.
  EXPECT_EQ(env.GetLevelFrameCounter(), 2u);
  env.SetLinkSequenceRunning(true);
  env.Tick();
  EXPECT_EQ(env.GetLevelFrameCounter(), 2u);
}

// Managers that log what the level asks of them, made through the installed makers.
std::vector<std::string> g_managerLog;

// The maker is a plain function pointer and cannot be handed a fixture, which is why the log is
// global. That also lets a test read what the destructor wrote.
class LoggingCutScenes : public LevelCutSceneManager {
 public:
  ~LoggingCutScenes() override { g_managerLog.push_back("scenes deleted"); }
  void Start(std::uint8_t index) override {
    g_managerLog.push_back("start " + std::to_string(index));
    // Nothing here ends the scene again, so it stays active in the frames that follow.
    SetActive(true);
  }
  void Update() override { g_managerLog.push_back("scenes update"); }
  static LevelCutSceneManager* Make(VeloraEnvMain&) { return new LoggingCutScenes; }
};

class LoggingDialogs : public LevelDialogManager {
 public:
  ~LoggingDialogs() override { g_managerLog.push_back("dialogs deleted"); }
  void Update() override { g_managerLog.push_back("dialogs update"); }
  void Draw() override { g_managerLog.push_back("dialogs draw"); }
  bool IsIdle() const override { return idle; }
  void SetActionMap(const GameActionMap*) override {}
  static LevelDialogManager* Make(VeloraEnvMain&) { return new LoggingDialogs; }
  bool idle = true;
};

class LevelManagers : public LevelTick {
 protected:
  void SetUp() override {
    LevelTick::SetUp();
    g_managerLog.clear();
    // The makers have to be installed before a level is constructed, because its constructor is
    // where the managers are made.
    SetCutSceneManagerMaker(&LoggingCutScenes::Make);
    SetDialogManagerMaker(&LoggingDialogs::Make);
  }
  void TearDown() override {
    // Left in place, the makers would give managers to the levels of later tests, some of which
    // expect none.
    SetCutSceneManagerMaker(nullptr);
    SetDialogManagerMaker(nullptr);
    LevelTick::TearDown();
  }
  // The level's own frame, without the engine hooks' log lines.
  std::vector<std::string> TickLog(VeloraEnvMain& env) {
    g_managerLog.clear();
    env.Tick();
    return g_managerLog;
  }
};

TEST_F(LevelManagers, AZoneStartsItsSceneWhichIsSteppedInTheSameFrame) {
  records = {Record(60, 10, 10)};
  extended = {{0, 0, 100, 100, 0, 0x10C, 0, 0}};
  // A plain level is used here because RecordingLevel would catch StartCutScene before it reached
  // the manager. It lives on the heap so the test can choose when it is destroyed.
  auto* pEnv = new VeloraEnvMain;
  ASSERT_NE(pEnv->GetCutSceneManager(), nullptr);
  WriteScene("tick", {{"tick_pf.lyb"}});
  pEnv->AddScene("tick");
  pEnv->SetupLevel(0);
  EXPECT_FALSE(pEnv->IsCutSceneActive());
  girl = new Girl(*pEnv);
  girl->SetPosition(Vec2Fx(Px(50), Px(50)));
  team.pGirl = girl;
  // The dialogue is updated first, then the zones are checked, then the scenes are stepped, so a
  // scene begun by a zone gets its first step at once. 0x10C has the low byte 0x0C, which is 12.
  EXPECT_EQ(TickLog(*pEnv), (std::vector<std::string>{"dialogs update", "start 12", "scenes update"}));
  EXPECT_TRUE(pEnv->IsCutSceneActive());
  // The zone was retired by the first frame, so there is no second start although the girl has not
  // moved.
  EXPECT_EQ(TickLog(*pEnv), (std::vector<std::string>{"dialogs update", "scenes update"}));
  g_managerLog.clear();
  delete pEnv;
  // Both go before the entities they may still point at.
  EXPECT_EQ(g_managerLog, (std::vector<std::string>{"scenes deleted", "dialogs deleted"}));
}

TEST_F(LevelManagers, TheDialogueDrawsAfterTheEffectsAndAnswersIdle) {
  VeloraEnvMain env;
  auto* pDialogs = static_cast<LoggingDialogs*>(env.GetDialogManager());
  ASSERT_NE(pDialogs, nullptr);
  // This level is never set up, so its camera is made by hand before anything is drawn.
  env.CreateCamera();
  g_managerLog.clear();
  env.DrawEntities();
  EXPECT_EQ(g_managerLog, (std::vector<std::string>{"dialogs draw"}));
  EXPECT_TRUE(env.IsDialogIdle());
  pDialogs->idle = false;
  EXPECT_FALSE(env.IsDialogIdle());
}

TEST(LevelWithoutManagers, StartsNothingAndIsAlwaysIdle) {
  VeloraEnvMain env;
  EXPECT_EQ(env.GetCutSceneManager(), nullptr);
  EXPECT_EQ(env.GetDialogManager(), nullptr);
  env.StartCutScene(3);
  EXPECT_FALSE(env.IsCutSceneActive());
  EXPECT_TRUE(env.IsDialogIdle());
  // There is nothing to expect here but a return: a level with no scene, managers or links must
  // still get through a frame.
  env.Tick();
}

TEST_F(LevelTick, SetupPlacesTheGirlAndTheCameraFollowsHerAtOnce) {
  records = {Record(60, 300, 100)};
  WriteScene("tick", {{"tick_pf.lyb"}});
  VeloraEnvMain env;
  // Set before SetupLevel, so that the placement creates the girl in this level and the camera
  // finds her during set-up.
  team.pPlaceInto = &env;
  env.AddScene("tick");
  env.SetupLevel(0);
  ASSERT_NE(team.pGirl, nullptr);
  EXPECT_EQ(team.placements, (std::vector<std::string>{"right"}));
  EXPECT_EQ(team.pGirl->GetPosition(), Vec2Fx(Px(300), Px(100)));
  EntityCamera* pCamera = env.GetEntityCamera();
  ASSERT_NE(pCamera, nullptr);
  EXPECT_EQ(env.GetCamera(), pCamera);
  EXPECT_EQ(pCamera->GetTargetEntity(), team.pGirl);
  EXPECT_EQ(pCamera->GetMode(), EntityCamera::kModeFollowGirl);
  EXPECT_EQ(pCamera->GetBounds(), env.GetPlainZones()->GetZone(0).rect);
  // Snapped and kept inside the 256-px-wide bounds.
  EXPECT_EQ(pCamera->GetPosition().x, 0);
  // The first frame's lists ran once, the fader has its overlay, the chips their cull zones.
  EXPECT_EQ(static_cast<Girl*>(team.pGirl)->ticks, 1);
  EXPECT_NE(env.GetValueFader().GetOverlay(), nullptr);
  EXPECT_EQ(env.GetEffectList().GetNearCullZones(), &env.GetNearCullController().GetZoneList());
}

TEST_F(LevelTick, TheLevelsFrameDarkensAndClearsThePlayfield) {
  records = {Record(60, 10, 10)};
  RecordingLevel env;
  Load(env, 50, 50);
  env.GetValueFader().SetTarget(ValueFader::kOpaque, kFxOne);
  // Sixty frames are enough to get from clear to opaque at this speed; the overlay then has its
  // top alpha of 31.
  for (int frame = 0; frame < 60; ++frame) env.Tick();
  EXPECT_TRUE(env.GetValueFader().IsOpaque());
  EXPECT_EQ(env.GetValueFader().GetOverlay()->GetAlpha(), 31);
  // With 0 as the second argument the target is reached within a single frame, not gradually.
  env.GetValueFader().SetTarget(0, 0);
  env.Tick();
  EXPECT_TRUE(env.GetValueFader().IsClear());
  EXPECT_EQ(env.GetValueFader().GetOverlay()->GetAlpha(), 0);
}

TEST_F(LevelTick, ADoorStartSkipsTheFirstFrameAndNoTeamPlacesNobody) {
  // There is no start record of type 60, so the level can be set up through the door alone.
  records = {Record(51, 120, 80, 2)};
  WriteScene("tick", {{"tick_pf.lyb"}});
  {
    VeloraEnvMain env;
    team.pPlaceInto = &env;
    env.AddScene("tick");
    env.SetDoorStart(2, true);
    env.SetupLevel(0);
    ASSERT_NE(team.pGirl, nullptr);
    EXPECT_EQ(team.pGirl->GetPosition(), Vec2Fx(Px(120), Px(80)));
    EXPECT_EQ(env.GetEntityCamera()->GetTargetEntity(), team.pGirl);
    // A normal start has run her once by now; a door start leaves that first frame out, while the
    // placement and the camera's target are set as usual.
    EXPECT_EQ(static_cast<Girl*>(team.pGirl)->ticks, 0);
  }
  // The girl went with the level above, so the pointer is dropped before anything could use it.
  team.pGirl = nullptr;
  SetPlayerTeamLink(nullptr);
  VeloraEnvMain env;
  env.AddScene("tick");
  env.SetDoorStart(2, true);
  env.SetupLevel(0);
  EXPECT_EQ(env.GetEntityCamera()->GetTargetEntity(), nullptr);
  EXPECT_TRUE(env.GetCharacterList().IsEmpty());
}

// A drawbridge of link 33 far to the right in a wide level.
class LinkSequence : public LevelTick {
 protected:
  void SetUp() override {
    LevelTick::SetUp();
    // The zone is widened so that the camera has room to travel. Both members must be set here,
    // before Load writes the files.
    boundsZone = {0, 0, 2047, 479};
    records = {Record(60, 100, 100), Record(50, 300, 100, 1, 33), Record(12, 1000, 100, 0, 33)};
  }
  // Hides the fixture's Load and is not virtual, so tests of this class get the version that also
  // attaches the camera.
  void Load(RecordingLevel& env, int x, int y) {
    LevelTick::Load(env, x, y);
    // The girl came after the set-up: the camera takes her now.
    env.GetEntityCamera()->FollowGirl(true);
  }
};

TEST_F(LinkSequence, PansTogglesOnArrivalHoldsAndGivesBack) {
  RecordingLevel env;
  Load(env, 100, 100);
  env.TriggerLink(33, false);
  EXPECT_FALSE(env.IsLinkSequenceIdle());
  int frames = 0;
  // The frames == 0 part forces a first step, since the camera may already count as being at its
  // target before the sequence has moved it.
  while (!env.GetEntityCamera()->IsAtTarget() || frames == 0) {
    // Checked before each tick, including the one that arrives, so the link cannot have switched
    // earlier than that frame.
    ASSERT_EQ(env.GetLinkBits(), 0u) << frames;
    env.Tick();
    ++frames;
    ASSERT_LT(frames, 400);
    EXPECT_EQ(env.GetUpdateFreezeMask().GetMask(), 0x33u);
  }
  // 840 px at 4 px a frame; the bit of 33 is bit 1, toggled on the arrival frame.
  EXPECT_EQ(frames, 210);
  EXPECT_EQ(env.GetLinkBits(), 2u);
  // The camera stops with its left edge 160 px before the drawbridge: 1000 - 160 = 840.
  EXPECT_EQ(env.GetEntityCamera()->GetPosition().x, Px(840));
  const int ticksBefore = girl->ticks;
  // The arrival frame is the first of 120 held frames, which leaves 119 ticks here. The sequence
  // must still be running before each of them and be over after the last.
  for (int held = 1; held < 120; ++held) {
    ASSERT_FALSE(env.IsLinkSequenceIdle()) << held;
    env.Tick();
  }
  EXPECT_EQ(girl->ticks, ticksBefore);  // the characters stood still
  EXPECT_TRUE(env.IsLinkSequenceIdle());
  EXPECT_EQ(env.GetLinkBits(), 2u);
  EXPECT_EQ(env.GetUpdateFreezeMask().GetMask(), 0u);
  EXPECT_EQ(env.GetEntityCamera()->GetTargetEntity(), girl);
  // The counter stood still during the sequence and must move again with the next normal frame.
  const std::uint32_t counted = env.GetLevelFrameCounter();
  env.Tick();
  EXPECT_EQ(env.GetLevelFrameCounter(), counted + 1);
}

TEST_F(LinkSequence, ACameraAlreadyOverTheBridgeTogglesOnTheFirstStep) {
  // Type 16 works as a drawbridge like type 12. For x = 120 the camera would want 120 - 160 = -40,
  // but the bounds keep it at 0, where it already is, so it has arrived without moving.
  records.push_back(Record(16, 120, 100, 0, 5));
  RecordingLevel env;
  Load(env, 100, 100);
  env.TriggerLink(5, false);
  env.Tick();
  EXPECT_EQ(env.GetLinkBits(), 1u << 5);
  EXPECT_EQ(env.GetLinkSequenceFrames(), 1u);
  EXPECT_EQ(env.GetPendingLinkId(), 0);
}

TEST_F(LinkSequence, ImmediateTogglesAtOnceAndClearsTheLowFreezeBits) {
  RecordingLevel env;
  Load(env, 100, 100);
  env.GetUpdateFreezeMask().SetBits(0x10002);
  env.TriggerLink(33, true);
  EXPECT_TRUE(env.IsLinkSequenceIdle());
  EXPECT_EQ(env.GetLinkBits(), 2u);
  // Of 0x10002 the low bit 0x2 is cleared and the high bit 0x10000 stays: freezes kept in the
  // upper part outlast a link.
  EXPECT_EQ(env.GetUpdateFreezeMask().GetMask(), 0x10000u);
  env.ToggleLinkBits(3);
  // Toggling flips each given bit: 2 with 3 gives 1, so bit 1 goes off and bit 0 comes on.
  EXPECT_EQ(env.GetLinkBits(), 1u);
}

TEST_F(LinkSequence, AnIdOfNoDrawbridgeChangesNothing) {
  RecordingLevel env;
  Load(env, 100, 100);
  // Link 1 is the switch's own bit, but only a drawbridge record counts.
  env.TriggerLink(1, false);
  env.TriggerLink(7, true);
  EXPECT_TRUE(env.IsLinkSequenceIdle());
  EXPECT_EQ(env.GetLinkBits(), 0u);
  // The id asked for last is remembered even though it matched no drawbridge and started nothing.
  EXPECT_EQ(env.GetPendingLinkId(), 7);
  EXPECT_EQ(env.GetEntityCamera()->GetMode(), EntityCamera::kModeFollowGirl);
}

// A balloon that logs what the level asks of it.
class FakeBalloon : public LevelBalloonLayer {
 public:
  const char* GetLayerFileName() const override { return kFileName; }
  // Positions are fixed-point and divided down to whole pixels, which drops any fraction from the
  // log.
  void SetBalloonPosition(Fixed x, Fixed y) override { log.push_back("at " + std::to_string(x / kFxOne) + "," + std::to_string(y / kFxOne)); }
  void CreateActor() override { log.push_back("rider"); }
  void SetFrozen(bool frozen) override { log.push_back(frozen ? "frozen" : "thawed"); }
  void SetNoCameraHold(bool on) override { log.push_back(on ? "camera free" : "camera held"); }
  static LevelBalloonLayer* Make(VeloraEnvMain&) { return new FakeBalloon; }
  std::vector<std::string> log;
};

TEST_F(LevelTick, ABalloonRecordMakesTheInstalledBalloonWhichTheLevelFreezesAndFrees) {
  SetBalloonLayerMaker(&FakeBalloon::Make);
  records = {Record(60, 10, 10), Record(0, 120, 60), Record(43, 200, 100)};
  RecordingLevel env;
  Load(env, 50, 50);
  // The balloon is made during set-up, so the maker can be removed straight after it and does not
  // reach other levels.
  SetBalloonLayerMaker(nullptr);
  auto* pBalloon = dynamic_cast<FakeBalloon*>(env.GetBalloonLayer());
  ASSERT_NE(pBalloon, nullptr);
  EXPECT_EQ(env.GetLevelBalloonLayer(), pBalloon);
  EXPECT_EQ(pBalloon->GetDepthOverrideValue(), -62 * kFxOne);
  // The position is given before the rider is created.
  EXPECT_EQ(pBalloon->log, (std::vector<std::string>{"at 120,60", "rider"}));
  pBalloon->log.clear();
  // 0x33 contains 0x20, so this freezes the balloon. Clearing 0x1 leaves 0x20 set and makes no
  // call; clearing 0x20 itself thaws it.
  env.GetUpdateFreezeMask().SetBits(0x33);
  env.GetUpdateFreezeMask().ClearBits(0x1);  // no balloon bit, no call
  env.GetUpdateFreezeMask().ClearBits(0x20);
  EXPECT_EQ(pBalloon->log, (std::vector<std::string>{"frozen", "thawed"}));
  pBalloon->log.clear();
  girl->SetPosition(Vec2Fx(Px(200), Px(100)));
  // She now stands on the exit record. Reaching the exit releases the balloon's hold on the camera
  // and switches off the clamping to the bounds.
  env.Tick();
  EXPECT_EQ(pBalloon->log, (std::vector<std::string>{"camera free"}));
  EXPECT_EQ(env.GetCamera()->GetBoundsClampFlag(), 0);
}

TEST_F(LevelTick, TheSampleLevelSpawnsWhatTheCameraSeesThroughTheFactory) {
  for (const char* name : SampleScenes::DataFileNames()) CopyFromDataSet(name);
  for (const char* name : {"sample_tiles.tsb", "types.tyb"}) CopyFromDataSet(name);
  for (const char* name : PickupBanks::DataFileNames()) CopyFromDataSet(name);
  // The factory builds real entities, which is why the pickup files were copied too. The first
  // frame's spawning happens inside SetupLevel, so the factory is needed around that call alone.
  SetEntityFactory(&CreateEntityForType);
  RecordingLevel env;
  team.pPlaceInto = &env;
  env.AddScene(SampleScenes::kSampleLevel);
  env.SetupLevel(0);
  SetEntityFactory(nullptr);
  ASSERT_NE(team.pGirl, nullptr);
  // The first frame's spawning: the four coins and the heart near the start, not the
  // trigger zone or the exit far to the right.
  std::vector<std::uint32_t> types;
  K2d::EntityList::Walker walker(env.GetObjectList());
  while (K2d::Entity* pEntity = walker.Next()) types.push_back(pEntity->GetId());
  // Sorted, so the test does not depend on the order in which the objects were spawned.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<std::uint32_t>{57, 57, 57, 58, 59}));
  // Walking right, the zone before the exit starts its scene, the exit completes.
  for (int x = 64; x <= 960; x += 8) {
    team.pGirl->SetPosition(Vec2Fx(Px(x), Px(224)));
    env.Tick();
  }
  // The walk spends several frames in the zone, but its scene starts once. The exit counts in each
  // frame she is inside it, hence a lower limit below instead of an exact number.
  EXPECT_EQ(env.scenes, (std::vector<int>{11}));
  EXPECT_GE(world.completed, 1);
}

struct SetupDeath {
  const char* name;
  int bounds;
  bool start;
  bool door;
  const char* message;
};

class LevelSetupDeath : public LevelScene, public testing::WithParamInterface<SetupDeath> {};

TEST_P(LevelSetupDeath, IsFatalWithItsText) {
  const SetupDeath& c = GetParam();
  // The door of room 2 is there in each case, while the level asks for room 3, so it cannot serve
  // as a start.
  if (c.start) records.push_back(Record(60, 40, 100));
  records.push_back(Record(51, 40, 100, 2));
  WriteScene("bad", {{"bad_pf.lyb"}}, c.bounds);
  VeloraEnvMain env;
  env.AddScene("bad");
  env.SetDoorStart(3, c.door);
  // The scene is added outside the death statement, which shows that these faults are found by the
  // set-up and not by the loading.
  EXPECT_DEATH(env.SetupLevel(0), TestSupport::Literal(c.message));
}

// The last case does have a start record, but a door start ignores it and no door of room 3
// exists. The case before it has a door and no start record, and without a door start the door
// does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSetupDeath,
    testing::Values(SetupDeath{"NoBoundsZone", 0, true, false, "playfield bad_pf.lyb has no bounds zone"},
                    SetupDeath{"InvertedBoundsZone", 2, true, false, "playfield bad_pf.lyb: bounds zone 0 is inverted"},
                    SetupDeath{"NoStart", 1, false, false, "Unable to find player start! (UseDoorStart: false  Index: 3)"},
                    SetupDeath{"NoDoorOfTheRoom", 1, true, true, "Unable to find player start! (UseDoorStart: true  Index: 3)"}),
    [](const testing::TestParamInfo<SetupDeath>& info) { return std::string(info.param.name); });

}  // namespace
