// Queued text on SDL's software renderer: drawn in its colour, always opaque, in
// front of engine depths.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/sprite/sp_draw_manager.h"
#include "runtime/files/file_manager.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/fonts/data_files.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/memory/memory.h"
#include "support/headless_renderer.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};
// The clear colour given in SetUp as ARGB: 20, 30 and 60 are 0x14, 0x1E and 0x3C.
constexpr std::uint32_t kBackground = 0xFF141E3Cu;

class QueuedText : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs once per test but the heap is set up once per process, so the flag is static.
    static bool s_memory = false;
    if (!s_memory) InitMemory();  // FreeType's memory comes from the program's heap
    s_memory = true;
    std::filesystem::copy_file(std::filesystem::path(VELORA_TEST_DATA_DIR) / Fonts::kConsolas,
                               m_folder.Path() / Fonts::kConsolas);
    FileManager::SetDataFolder(m_folder.Path().string());
    FileManager::Init();
    FontManager::Init();
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(20, 30, 60, 255));
  }
  void TearDown() override {
    Renderer::Shutdown();
    FontManager::Shutdown();
    FileManager::Shutdown();
  }

  std::vector<std::uint32_t> Screen() {
    std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight);
    EXPECT_TRUE(Renderer::GetDevice()->ReadPixels(pixels.data(), kWidth, kHeight));
    // Forces alpha to 255 so that comparisons depend on the colour alone.
    for (auto& p : pixels) p |= 0xFF000000u;
    return pixels;
  }

  TestSupport::TempFolder m_folder{"velora-queued-text"};
};

// Only opaque drawing can leave exact 0xFFFF0000 pixels on this background; a translucent glyph
// would mix in some of its blue and green.
TEST_F(QueuedText, DrawsPureRedAndOpaque) {
  CachedFont font(Fonts::kConsolas, 24);
  SpDrawManager queue;
  static const char kText[] = "HHHH";
  Renderer::CheckDevice();
  Renderer::BeginFrame();
  queue.BeginFrame();
  queue.AddText(&font, kIdentity, Vec2(-100.0f, 0.0f), kText, 4, 0xFF0000);
  // Green on purpose: if this empty text did draw, its pixels would be counted in other.
  queue.AddTextUtf32(&font, kIdentity, Vec2(-100.0f, -100.0f), nullptr, 0, 0x00FF00);  // nothing to draw
  queue.EndFrame();
  Renderer::EndFrame();
  int red = 0, other = 0;
  for (std::uint32_t p : Screen()) {
    // Smoothed glyph edges blend red, with green 0, into a ground with green 0x1E, so their green
    // stays at or below 0x1E and they count as neither.
    if (p == 0xFFFF0000u) ++red;
    else if (p != kBackground && (p & 0x0000FF00u) > 0x00001E00u) ++other;  // anything greener than the ground
  }
  EXPECT_GT(red, 40);
  EXPECT_EQ(other, 0);
  queue.BeginFrame();
  queue.EndFrame();
}

}  // namespace
