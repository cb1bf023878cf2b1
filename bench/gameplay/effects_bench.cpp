// A frame of the level's effects: the effect list updated (stone chips colliding
// with the map, sparkles emitting) and drawn into the sprite queue, the queue
// submitted to a recording device. 18 stone chip bursts and 18 sparkle clouds of
// 8 particles fill at most 288 of the queue's 300 items (40 full effects would
// need 320); the baseline is a quiet frame of 2 + 2. A finished burst is replaced
// in the frame, so its construction counts too.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/k2d/cull_zone_list.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "gameplay/effects/effect_banks.h"
#include "gameplay/effects/effect_list.h"
#include "gameplay/effects/effect_ref.h"
#include "gameplay/effects/effect_sparkle.h"
#include "gameplay/effects/effect_stone_hit_ground.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/random.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "tests/engine/collision/map_fixtures.h"
#include "tests/support/desktop_sizes.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

void WriteBank(const TestSupport::TempFolder& folder, const char* name, Tools::Figure figure, int frames) {
  Tools::FigureBank spec;
  spec.name = name;
  spec.figure = figure;
  spec.frames = frames;
  spec.width = spec.height = 8;
  spec.plain = true;
  const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
  std::ofstream(folder.Path() / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A floor along the bottom of a 2 x 1 block room (256 x 128 world px).
std::vector<std::string> RoomRows() {
  std::vector<std::string> rows(16, std::string(32, '.'));
  rows[14] = rows[15] = std::string(32, '#');
  return rows;
}

struct Setup {
  TestSupport::TempFolder folder{"velora-effects-bench"};
  std::unique_ptr<SpDrawManager> queue;
  TestSupport::FakeGraphicsDevice* device = nullptr;
  CollisionTest::TestMap room{2, 1, RoomRows()};

  Setup() {
    WriteBank(folder, EffectBanks::kStone, Tools::Figure::kBlock, 3);
    for (const char* name : EffectBanks::kSparkle) WriteBank(folder, name, Tools::Figure::kSpark, 4);
    FileManager::SetDataFolder(folder.Path().string());
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    device = TestSupport::NextFakeDevice();
    queue = std::make_unique<SpDrawManager>();
    Math::SeedRandom(1);
  }
};

Setup& Shared() {
  static Setup s_setup;
  return s_setup;
}

K2d::CollisionBox BrickBox(int i) {
  K2d::CollisionBox box;
  box.x = static_cast<std::int16_t>(16 + (i * 37) % 224);
  box.y = 60;
  box.left = box.top = -6;
  box.right = box.bottom = 6;
  return box;
}

void RunFrames(benchmark::State& state, int stones, int sparkles) {
  Setup& s = Shared();
  EffectList list;
  Qex::CullZoneList zones;
  zones.AddZone(Vec2Fx(-IntToFx(160), -IntToFx(160)), Vec2Fx(IntToFx(576), IntToFx(448)));
  list.SetCollisionMap(&s.room.map);
  list.SetNearCullZones(&zones);
  std::vector<std::unique_ptr<EffectRef>> holders;
  for (int i = 0; i < sparkles; ++i) {
    holders.push_back(std::make_unique<EffectRef>());
    holders.back()->Assign(new EffectSparkle(&list, Vec2Fx(IntToFx(20 + 11 * i), IntToFx(40)),
                                             static_cast<std::uint8_t>(i % 4)));
  }
  int made = 0;
  auto topUp = [&] {
    while (static_cast<int>(list.GetCount()) < stones + sparkles) new EffectStoneHitGround(&list, BrickBox(made++));
  };
  topUp();
  // Past the first emissions: every pool is in its steady state.
  for (int t = 0; t < 90; ++t) {
    list.UpdateEffects();
    topUp();
  }
  const Vec2Fx camera;
  int drawn = 0;
  for (auto _ : state) {
    s.queue->BeginFrame();
    list.UpdateEffects();
    topUp();
    list.DrawEffects(camera);
    drawn = s.queue->GetCount();
    s.queue->EndFrame();
    SpAnim::ReleaseDrawnFrames();
    s.device->draws.clear();
  }
  state.counters["effects"] = static_cast<double>(list.GetCount());
  state.counters["sprites"] = drawn;
  holders.clear();
}

void BM_Baseline(benchmark::State& state) { RunFrames(state, 2, 2); }
void BM_ThirtySixEffects(benchmark::State& state) { RunFrames(state, 18, 18); }

}  // namespace

BENCHMARK(BM_Baseline)->Name("LevelEffects/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtySixEffects)->Name("LevelEffects/ThirtySixEffects")->Unit(benchmark::kMicrosecond);
