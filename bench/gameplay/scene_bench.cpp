// Loading a level: AddScene and SetupLevel of a full generated scene (ten layers, a
// wide playfield with many objects) and of the sample set's largest scene, from
// files already loaded, each against only checking the same layer files, in the
// same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/layer_file.h"
#include "engine/formats/scene_file.h"
#include "engine/sprite/sp_draw_manager.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref.h"
#include "runtime/render/renderer.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/anim_bank_writer.h"
#include "tools/writers/file_output.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/scene_writer.h"
#include "tools/writers/tileset_writer.h"
#include "tools/writers/typeset_writer.h"

namespace {

// The "_pf" in a name is what makes World build that layer as the playfield; only the first name
// has it.
const char* const kLayers[] = {"big_pf.lyb",  "big_bg.lyb",  "big_nbg.lyb", "big_fbg.lyb", "big_fbg2.lyb",
                               "big2_bg.lyb", "big_fg.lyb",  "big2_fg.lyb", "big_ef.lyb",  "big_fu.lyb"};

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds one layer, 4 blocks (512 px) high. Only a playfield gets a typeset, solid cells, a zone
// and objects; the others are just tiles.
Tools::LayerSource Layer(std::uint16_t width, bool playfield) {
  Tools::LayerSource layer;
  layer.widthBlocks = width;
  layer.heightBlocks = 4;
  layer.tilesetName = "big.tsb";
  // A block is 16 × 16 = 256 cells, so the 64-block playfield has 64 × 4 × 256 = 65,536 cells and
  // a 32-block layer half of that.
  const std::size_t cells = std::size_t{width} * 4 * 256;
  std::vector<std::uint16_t> values(cells);
  std::vector<std::uint8_t> types(cells, 0);
  // Values run from 1 to 15, the tiles World draws, and never 0. The i / 97 term shifts the
  // pattern as it goes: cell 97 gives 1 + (679 + 1) % 15 = 6.
  for (std::size_t i = 0; i < cells; ++i) values[i] = static_cast<std::uint16_t>(1 + (i * 7 + i / 97) % 15);
  if (playfield) {
    layer.typesetName = "types.tyb";
    // A row has width × 16 cells, so this marks the last two rows as type 1: for 64 blocks, the
    // 2,048 cells from 63,488 on.
    for (std::size_t i = cells - std::size_t{width} * 16 * 2; i < cells; ++i) types[i] = 1;
    // The zone's far corner is inclusive: 64 blocks of 128 px end at x = 8191, and 4 blocks at y =
    // 511.
    layer.plainZones.push_back({0, 0, static_cast<std::uint16_t>(width * 128 - 1), 511});
    Tools::ObjectRecord start;
    start.type = 60;
    start.x = 64;
    start.y = 400;
    // This record goes in ahead of the 600 below, so the playfield holds 601 objects.
    layer.objects.push_back(Tools::PackObjectRecord(start));
    for (int i = 0; i < 600; ++i) {
      Tools::ObjectRecord o;
      // Types cycle through 2 to 76, so each of the 75 comes up eight times in 600 objects.
      o.type = static_cast<std::uint8_t>(2 + i % 75);
      // The modulus keeps objects 16 px inside both ends. At 64 blocks it never wraps: the last
      // object is at 16 + 599 × 13 = 7803.
      o.x = static_cast<std::int16_t>(16 + (i * 13) % (width * 128 - 32));
      o.y = static_cast<std::int16_t>(100 + (i * 7) % 300);
      layer.objects.push_back(Tools::PackObjectRecord(o));
    }
  }
  Tools::SetLayerCells(layer, values, types);
  return layer;
}

// The layer files a scene names (its entries in use), or none for a bad scene.
std::vector<std::string> SceneLayers(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> layers;
  char problem[128];
  // FindProblem is asked first so that a bad sample file gives an empty list, and Check below only
  // sees bytes that passed.
  if (SceneFile::FindProblem(bytes.data(), bytes.size(), problem, sizeof problem)) return layers;
  const SceneFile scene = SceneFile::Check(bytes.data(), bytes.size(), "sample scene");
  for (int entry = 0; entry < SceneFile::kEntryCount; ++entry) {
    // An entry may be in use and still name no layer; such an entry is left out too.
    if (!scene.IsEntryEmpty(entry) && *scene.GetLayerName(entry) != '\0') layers.emplace_back(scene.GetLayerName(entry));
  }
  return layers;
}

// The sample scene whose layer files are largest, copied with every tileset, typeset
// and its layers (in layers) beside the generated scene; empty when the data set is
// not built.
std::string CopyLargestSampleScene(const std::filesystem::path& folder, std::vector<std::string>& copied,
                                   std::vector<std::string>& layers) {
  namespace fs = std::filesystem;
  const fs::path data = VELORA_BENCH_DATA_DIR;
  // With an error code a missing data folder yields an empty range instead of an exception. best
  // then stays empty, which callers read as no sample scene.
  std::error_code error;
  std::string best;
  std::uintmax_t bestBytes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(data, error)) {
    if (entry.path().extension() != ".scn") continue;
    const auto scene = Tools::ReadWholeFile(entry.path());
    if (!scene) continue;
    std::vector<std::string> names = SceneLayers(*scene);
    std::uintmax_t bytes = 0;
    for (const std::string& layer : names) bytes += fs::file_size(data / layer, error);
    // Strictly greater, so of two equal scenes the first one listed wins, and a scene without
    // layers can never be chosen.
    if (bytes > bestBytes) {
      bestBytes = bytes;
      best = entry.path().stem().string();
      // layers has to change together with best, because it is both the copy list below and what
      // BM_CheckSampleLayers walks.
      layers = std::move(names);
    }
  }
  if (best.empty()) return best;
  std::vector<std::string> files = layers;
  files.push_back(best + ".scn");
  for (const fs::directory_entry& entry : fs::directory_iterator(data, error)) {
    // Layers refer to tilesets and typesets by name; copying all of them avoids having to read
    // each layer to learn which it needs.
    if (entry.path().extension() == ".tsb" || entry.path().extension() == ".tyb") files.push_back(entry.path().filename().string());
  }
  for (const std::string& name : files) fs::copy_file(data / name, folder / name, fs::copy_options::overwrite_existing, error);
  copied = files;
  return best;
}

// Owns everything the four benchmarks share: the generated scene, the copied sample, the running
// engine parts and the references that keep files loaded. The constructor writes all files first,
// then starts the file manager and renderer, and takes the references last.
struct World {
  std::filesystem::path folder;
  std::unique_ptr<SpDrawManager> queue;
  std::vector<FileRef> held;
  std::string sampleScene;
  std::vector<std::string> sampleLayers;
  std::vector<std::string> sampleFiles;

  World() {
    folder = TestSupport::MakeTempFolder("velora-bench-scene");
    Tools::TilesetSource tiles;
    // Matrix 0 stays blank and the loop adds 1 to 15, matching the cell values that Layer
    // produces.
    tiles.matrices.emplace_back();
    // The remainder reuses the 12 tile kinds: tile 12 is kind 0 again and tile 15 is kind 3, but
    // each has its own m.
    for (int m = 1; m < 16; ++m)
      tiles.matrices.push_back(Tools::DrawSampleTile(static_cast<Tools::TileKind>(m % 12), m, static_cast<std::uint8_t>(m * 4), 120, 200));
    WriteFile(folder / "big.tsb", Tools::WriteTileset(tiles));
    WriteFile(folder / "types.tyb", Tools::WriteTypeset(Tools::StandardTypes()));
    std::vector<Tools::SceneEntry> entries;
    for (const char* name : kLayers) {
      const bool playfield = std::string(name).find("_pf") != std::string::npos;
      WriteFile(folder / name, Tools::WriteLayerFile(Layer(playfield ? 64 : 32, playfield)));
      entries.push_back({name, 2048, 4096});
    }
    std::vector<std::uint8_t> scene;
    Tools::WriteScene(entries, scene);
    WriteFile(folder / "big.scn", scene);
    // The black overlay every level set-up gives its fader.
    Tools::FigureBank black;
    black.name = "black";
    black.figure = Tools::Figure::kBlock;
    black.frames = 1;
    black.width = 48;
    black.height = 32;
    WriteFile(folder / "black_screen.anb", Tools::WriteAnimBank(Tools::DrawFigureBank(black)));
    // Copied into the same folder because the manager has a single data folder, which must serve
    // both scenes.
    sampleScene = CopyLargestSampleScene(folder, sampleFiles, sampleLayers);
    FileManager::SetDataFolder(folder.string());
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    queue = std::make_unique<SpDrawManager>();
    // Every file stays loaded, as a world's preload holds them.
    for (const char* name : {"big.scn", "big.tsb", "types.tyb", "black_screen.anb"}) held.push_back(FileManager::MakeRef(name));
    for (const char* name : kLayers) held.push_back(FileManager::MakeRef(name));
    // Empty without a sample set, in which case only the generated files are held.
    for (const std::string& name : sampleFiles) held.push_back(FileManager::MakeRef(name.c_str()));
  }
  ~World() {
    // Teardown order matters: the references go while the file manager still runs, the queue goes
    // before the renderer, and the folder is deleted once nothing uses it.
    held.clear();
    queue.reset();
    Renderer::Shutdown();
    FileManager::Shutdown();
    TestSupport::RemoveTempFolder(folder);
  }
};

World& GetWorld() {
  static World s_world;
  return s_world;
}

void BM_CheckLayers(benchmark::State& state) {
  // Called only for its effect: the first call builds the world, which must not happen inside the
  // timed loop.
  GetWorld();
  for (auto _ : state) {
    std::size_t objects = 0;
    for (const char* name : kLayers) {
      // World already holds this file, so the loop measures taking a reference and checking the
      // layer, not reading from disk.
      const FileRef file = FileManager::MakeRef(name);
      objects += LayerFile::FromRef(file).GetObjectCount();
    }
    benchmark::DoNotOptimize(objects);
  }
}

void BM_AddSceneAndSetupLevel(benchmark::State& state) {
  GetWorld();
  for (auto _ : state) {
    // A new environment for each iteration, so that no level state carries over. Its construction
    // and destruction are part of the time.
    auto env = std::make_unique<VeloraEnvMain>();
    env->AddScene("big");
    env->SetupLevel(0);
    benchmark::DoNotOptimize(env.get());
  }
}

void BM_CheckSampleLayers(benchmark::State& state) {
  World& world = GetWorld();
  // Without a sample set the benchmark reports an error and leaves before its loop, so the
  // generated-scene figures can still be had.
  if (world.sampleScene.empty()) {
    state.SkipWithError("the data set is not built");
    return;
  }
  for (auto _ : state) {
    std::size_t objects = 0;
    for (const std::string& name : world.sampleLayers) {
      const FileRef file = FileManager::MakeRef(name.c_str());
      objects += LayerFile::FromRef(file).GetObjectCount();
    }
    benchmark::DoNotOptimize(objects);
  }
  // The scene is picked by size at run time, so the label records which one the figures belong to.
  state.SetLabel(world.sampleScene);
}

void BM_LoadLargestSampleScene(benchmark::State& state) {
  World& world = GetWorld();
  if (world.sampleScene.empty()) {
    state.SkipWithError("the data set is not built");
    return;
  }
  for (auto _ : state) {
    auto env = std::make_unique<VeloraEnvMain>();
    // The same steps as for the generated scene, so the two results differ by content alone.
    env->AddScene(world.sampleScene.c_str());
    env->SetupLevel(0);
    benchmark::DoNotOptimize(env.get());
  }
  state.SetLabel(world.sampleScene);
}

// Each baseline is registered just before the load it is compared with, under the same name
// prefix.
BENCHMARK(BM_CheckLayers)->Name("LevelLoad/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSceneAndSetupLevel)->Name("LevelLoad/AddSceneAndSetupLevel")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckSampleLayers)->Name("SampleLevelLoad/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargestSampleScene)->Name("SampleLevelLoad/LargestScene")->Unit(benchmark::kMillisecond);

}  // namespace
