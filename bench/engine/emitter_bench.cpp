// A frame of world particle effects: every emitter updated and drawn into the
// sprite queue, the queue submitted (to a recording device, so only the game
// thread's work counts). 36 emitters of 8 particles fill 288 of the queue's 300
// items; the baseline is a quiet frame of 4.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/k2d/emitter.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/random.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "tests/support/desktop_sizes.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

constexpr std::uint16_t kParticles = 8;

struct Setup {
  TestSupport::TempFolder folder{"velora-emitter-bench"};
  std::unique_ptr<SpDrawManager> queue;
  TestSupport::FakeGraphicsDevice* device = nullptr;

  Setup() {
    Tools::FigureBank spec;
    spec.name = "spark";
    spec.frames = 4;
    const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
    std::ofstream(folder.Path() / "effects_spark.anb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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

// Sparks as the game's effects set them: a pool of 8, full after the first ticks.
std::vector<std::unique_ptr<K2d::Emitter>> MakeEmitters(int count) {
  std::vector<std::unique_ptr<K2d::Emitter>> emitters;
  for (int i = 0; i < count; ++i) {
    auto e = std::make_unique<K2d::Emitter>();
    e->Init("effects_spark.anb", kParticles);
    K2d::EmitterLogic& logic = e->GetLogic();
    logic.SetRate(2 * kFxOne);
    logic.SetLifeRange(20, 30);
    logic.SetFrameMode(K2d::EmitterLogic::kFramesOverLife);
    logic.m_position = Vec2Fx(IntToFx(20 + 8 * i), IntToFx(100));
    e->SetDrawOptions(K2d::Emitter::kApplyScale | K2d::Emitter::kApplyAngle);
    for (int t = 0; t < 30; ++t) logic.Update();
    emitters.push_back(std::move(e));
  }
  return emitters;
}

void RunFrames(benchmark::State& state, int count) {
  Setup& s = Shared();
  auto emitters = MakeEmitters(count);
  const Vec2Fx camera(IntToFx(0), IntToFx(0));
  int drawn = 0;
  for (auto _ : state) {
    s.queue->BeginFrame();
    for (auto& e : emitters) {
      e->GetLogic().Update();
      e->DrawMain(camera);
    }
    drawn = s.queue->GetCount();
    s.queue->EndFrame();
    SpAnim::ReleaseDrawnFrames();
    s.device->draws.clear();
  }
  state.counters["sprites"] = drawn;
}

void BM_FourEmitters(benchmark::State& state) { RunFrames(state, 4); }
void BM_ThirtySixEmitters(benchmark::State& state) { RunFrames(state, 36); }

}  // namespace

BENCHMARK(BM_FourEmitters)->Name("EmitterFrame/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtySixEmitters)->Name("EmitterFrame/ThirtySixEmitters")->Unit(benchmark::kMicrosecond);
