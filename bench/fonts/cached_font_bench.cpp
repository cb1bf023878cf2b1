// Drawing a dialogue line from the glyph cache against rasterising its glyphs anew
// on every draw, as an uncached font would, on the software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/fonts/data_files.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/render/graphics_device.h"
#include "runtime/render/renderer.h"
#include "tests/support/headless_device.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 64;
constexpr std::uint8_t kDialogueHeight = 26;
constexpr const char* kLine = "Look, a coin! Let's collect them all.";

struct Setup {
  std::unique_ptr<CachedFont> font;
  Setup() {
    // The data folder comes before both managers, and the font is made last because it needs the
    // files, the font library and the renderer.
    FileManager::SetDataFolder(VELORA_BENCH_DATA_DIR);
    FileManager::Init();
    FontManager::Init();
    g_appActive = 1;
    g_deviceReady = 1;
    Renderer::SetPlatform(&TestSupport::HeadlessDevice<kWidth, kHeight>, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    // Both benchmarks draw within this one frame, so starting or ending a frame is in neither
    // figure.
    Renderer::BeginFrame();
    Renderer::SetOrthoProjection(0, kHeight, kWidth, 0, 0, 1);
    font = std::make_unique<CachedFont>(Fonts::kConsolas, kDialogueHeight);
  }
};

Setup& Shared() {
  static Setup s_setup;
  return s_setup;
}

void BM_LineRasterisedEachTime(benchmark::State& state) {
  CachedFont& font = *Shared().font;
  FT_Face face = nullptr;
  // FreeType does not copy the bytes of a memory face. They belong to the file held by the shared
  // font, which outlives the face.
  FT_New_Memory_Face(FontManager::GetLibrary(), static_cast<const FT_Byte*>(font.GetFile().GetData()),
                     FileManager::GetFileSize(Fonts::kConsolas), 0, &face);
  // A width of 0 means the same as the height, so glyphs are scaled to 26 × 26 pixels per em.
  FT_Set_Pixel_Sizes(face, 0, kDialogueHeight);
  for (auto _ : state) {
    for (const char* c = kLine; *c; ++c) {
      // The cast stops a char above 127 from turning into a negative and then huge character code
      // where char is signed.
      FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<unsigned char>(*c)), FT_LOAD_DEFAULT);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    // The same draw as in the cached benchmark, so the two differ by the rasterising loop above.
    font.DrawString(Vec2(4, 20), kLine, Color::kWhite);
  }
  FT_Done_Face(face);
}

void BM_LineFromCache(benchmark::State& state) {
  CachedFont& font = *Shared().font;
  // One untimed draw first, so that filling the cache with the line's glyphs does not count.
  font.DrawString(Vec2(4, 20), kLine, Color::kWhite);
  for (auto _ : state) font.DrawString(Vec2(4, 20), kLine, Color::kWhite);
}

}  // namespace

BENCHMARK(BM_LineRasterisedEachTime)->Name("DialogueLine/Baseline");
BENCHMARK(BM_LineFromCache)->Name("DialogueLine/Cached");
