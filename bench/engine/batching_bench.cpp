// A level-like frame through the sprite queue on the offscreen GL device, with the
// device joining neighbouring draws (the case) and submitting each draw alone (the
// baseline), in the same run. 300 sprites from six banks at their classes' depths,
// frames spread as live animation leaves them, and a 1,200-tile layer on one
// tileset page: the queue holds the layer and 299 sprites, the 300th is drawn at
// once as menu sprites are. Each iteration's time is the game thread's CPU
// (CLOCK_THREAD_CPUTIME_ID) from the queue's begin to its end, the last batch sent;
// the "calls" counter is the device's geometry calls per frame.
// Goals: batched under 0.5 ms a frame and at least 5x fewer calls than unbatched.
// Without a GPU the GL driver is Mesa's llvmpipe, whose vertex work runs on the
// calling thread and counts here too.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/k2d/layer_ge.h"
#include "engine/sprite/counted_ref.h"
#include "engine/sprite/sp_anim_file.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "platform/render/sdl_graphics_device.h"
#include "platform/window/render_driver_setup.h"
#include "platform/window/window.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "tests/support/desktop_sizes.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/anim_bank_writer.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/tileset_writer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSprites = 300;
constexpr const char* kLayer = "bench_layer.lyb";
constexpr const char* kTileset = "bench_tiles.tsb";

struct BankClass {
  const char* name;
  Tools::Figure figure;
  std::uint32_t colour;
  int size;
  int frames;
  std::uint32_t depth;  // the class's small depth
  int count;
};

// A crowd of one enemy, walkers, coins, sparkles, stars and the HUD's digits.
constexpr BankClass kBanks[] = {
    {"enemy.anb", Tools::Figure::kPerson, 0xC04040, 24, 8, 50, 60},
    {"walker.anb", Tools::Figure::kPerson, 0x3070E0, 24, 8, 40, 30},
    {"coin.anb", Tools::Figure::kCoin, 0xE8C020, 16, 6, 30, 90},
    {"spark.anb", Tools::Figure::kSpark, 0xFFC040, 12, 4, 10, 70},
    {"star.anb", Tools::Figure::kStar, 0xFFFFFF, 12, 4, 8, 30},
    {"digits.anb", Tools::Figure::kBlock, 0xFFFFFF, 10, 10, 1, 20},
};

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<Platform::GraphicsDevice> WindowDevice(int width, int height, std::string& error) {
  return Platform::CreateWindowGraphicsDevice(width, height, error);
}

struct Sprite {
  CountedRef<SpAnimFrame> frame;
  Vec2 position;
  float depth;
};

struct Setup {
  TestSupport::TempFolder folder{"velora-batching-bench"};
  std::unique_ptr<SpDrawManager> queue;
  std::unique_ptr<K2d::LayerGe> layer;
  std::vector<Sprite> sprites;
  bool ok = false;

  Setup() {
    for (const BankClass& b : kBanks) {
      Tools::FigureBank spec;
      spec.name = b.name;
      spec.figure = b.figure;
      spec.colour = b.colour;
      spec.width = spec.height = b.size;
      spec.frames = b.frames;
      Write(folder.Path() / b.name, Tools::WriteAnimBank(Tools::DrawFigureBank(spec)));
    }
    Tools::TilesetSource tiles;
    tiles.matrices.resize(9);
    for (int i = 1; i < 9; ++i)
      tiles.matrices[i] = Tools::DrawSampleTile(i % 2 == 0 ? Tools::TileKind::Brick : Tools::TileKind::Grass, i,
                                                static_cast<std::uint8_t>(40 * i), 120, 80);
    Write(folder.Path() / kTileset, Tools::WriteTileset(tiles));
    Tools::LayerSource layerSource;
    layerSource.widthBlocks = 3;
    layerSource.heightBlocks = 2;
    layerSource.tilesetName = kTileset;
    const int w = 48, h = 32;
    std::vector<std::uint16_t> cells(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) cells[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint16_t>(1 + (x + y) % 8);
    Tools::SetLayerCells(layerSource, cells, std::vector<std::uint8_t>(cells.size(), 0));
    Write(folder.Path() / kLayer, Tools::WriteLayerFile(layerSource));

    // The offscreen video driver gives a real GL renderer without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("VELORA_RENDER_DRIVER", "opengl", 1);
    Platform::StartRenderDriverChoice();
    std::string error;
    if (!Platform::InitVideo(error) || !Platform::CreateMainWindow(kWidth, kHeight, "bench", error)) {
      std::fprintf(stderr, "no offscreen window: %s\n", error.c_str());
      return;
    }
    FileManager::SetDataFolder(folder.Path().string());
    FileManager::Init();
    g_appActive = 1;
    g_deviceReady = 1;
    Renderer::SetPlatform(&WindowDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    if (Renderer::GetDevice() == nullptr) {
      std::fprintf(stderr, "no GL device\n");
      return;
    }
    // Before the GL driver's own exit handlers run (handlers run last registered first).
    std::atexit([] { Renderer::Shutdown(); });
    queue = std::make_unique<SpDrawManager>();
    layer = std::make_unique<K2d::LayerGe>(kLayer, K2d::LayerPalette(), 0);
    layer->SetDepth(100);

    // Sprites spread over the screen; frame i * 5 of each bank, as animations
    // started at different times leave them.
    int n = 0;
    for (const BankClass& b : kBanks) {
      CountedPtr<SpAnimFile> file;
      SpAnimFile::AcquireByName(file, b.name);
      for (int i = 0; i < b.count; ++i, ++n) {
        Sprite s;
        s.frame = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::Acquire(file.Get(), static_cast<std::uint32_t>((i * 5) % b.frames)));
        s.position = Vec2(static_cast<float>((n * 37) % (kWidth - 40) - kWidth / 2 + 20),
                          static_cast<float>((n * 53) % (kHeight - 40) - kHeight / 2 + 20));
        s.depth = -static_cast<float>(b.depth);
        sprites.push_back(std::move(s));
      }
    }
    ok = sprites.size() == kSprites;
  }
};

// Kept for the life of the process, as the game keeps its queue: nothing is torn
// down behind the GL driver's back at exit.
Setup& Shared() {
  static Setup* s_setup = new Setup;
  return *s_setup;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Frame(benchmark::State& state, bool batched) {
  Setup& s = Shared();
  if (!s.ok) {
    state.SkipWithError("no offscreen GL device");
    return;
  }
  Platform::GraphicsDevice& device = *Renderer::GetDevice();
  device.SetBatching(batched);
  const Mtx22 identity{1.0f, 0.0f, 0.0f, 1.0f};
  std::uint64_t calls = 0;
  for (auto _ : state) {
    Renderer::BeginFrame();
    Renderer::SetOrthoProjection(-kWidth / 2.0f, kHeight / 2.0f, kWidth / 2.0f, -kHeight / 2.0f, 0.0f, 1000.0f);
    const double start = ThreadSeconds();
    s.queue->BeginFrame();
    s.layer->Draw();
    for (int i = 0; i + 1 < kSprites; ++i) {
      const Sprite& sprite = s.sprites[static_cast<std::size_t>(i)];
      s.queue->AddAnimFrame(sprite.frame, identity, sprite.position, 0, sprite.depth, 0xFFFFFF, 255, 0);
    }
    const Sprite& last = s.sprites.back();
    last.frame.Get()->Draw(identity, last.position, 0, last.depth, 0xFFFFFF, 255, nullptr);
    s.queue->EndFrame();
    device.Flush();
    state.SetIterationTime(ThreadSeconds() - start);
    Renderer::EndFrame();
    Renderer::PresentAndClear();
    SpAnim::ReleaseDrawnFrames();
    calls += device.Counters().lastFrameGeometryCalls;
  }
  state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

void BM_Unbatched(benchmark::State& state) { Frame(state, false); }
void BM_Batched(benchmark::State& state) { Frame(state, true); }

}  // namespace

BENCHMARK(BM_Unbatched)->Name("LevelFrame/Baseline")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batched)->Name("LevelFrame/Batched")->UseManualTime()->Unit(benchmark::kMicrosecond);
