// Fonts of the sample data set drawn on SDL's software renderer and compared with
// the PNG images in golden/ (see golden_frame.h for regenerating them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/render/graphics_device.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/fonts/data_files.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/memory/memory.h"
#include "support/golden_frame.h"
#include "runtime/render/renderer.h"
#include "runtime/text/text_layout.h"
#include "runtime/text/utf8.h"
#include "support/death.h"
#include "support/death_test_folder.h"
#include "support/headless_renderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 96;
constexpr int kHeight = 32;
constexpr int kChannelTolerance = 3;
constexpr int kDialogueHeight = 20;

// The game thread's allocator, so FreeType's memory comes from the arena.
void EnsureMemory() {
  static bool s_ready = false;
  if (!s_ready) InitMemory();
  s_ready = true;
}

// The sample fonts and a file that is not a font, in a folder of the test's own.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EnsureMemory();
    const TestSupport::DeathTestFolder folder = TestSupport::MakeDeathTestFolder("velora-fonts", kFolderVariable);
    m_folder = folder.path;
    if (folder.made) {
      for (const char* name : {"consolas.ttf", "ccdigitaldeliverybold.ttf"})
        fs::copy_file(fs::path(VELORA_TEST_DATA_DIR) / name, m_folder / name);
      std::ofstream(m_folder / "broken.ttf") << "not a font at all";
    }
    FileManager::SetDataFolder(m_folder.string());
    FileManager::Init();
    FontManager::Init();
  }
  void TearDown() override {
    FontManager::Shutdown();
    FileManager::Shutdown();
    if (!TestSupport::InDeathTestChild()) TestSupport::RemoveTempFolder(m_folder);
  }

  static constexpr const char* kFolderVariable = "VELORA_FONTS_TEST_FOLDER";
  fs::path m_folder;
};

TEST_F(FontTest, LibraryAllocatesFromTheProgramsHeapAndGivesItAllBack) {
  FontManager::Shutdown();
  const std::size_t before = Memory::MainHeap().GetStats().usedBytes;
  FontManager::Init();
  ASSERT_TRUE(FontManager::IsInitialised());
  EXPECT_TRUE(Memory::InArena(FontManager::GetLibrary()));
  {
    CachedFont font(Fonts::kConsolas, kDialogueHeight);
    EXPECT_GT(Memory::MainHeap().GetStats().usedBytes, before);
    EXPECT_GT(font.GetWidth("abc"), 0.0f);
  }
  FontManager::Shutdown();
  EXPECT_EQ(Memory::MainHeap().GetStats().usedBytes, before);
  FontManager::Init();
}

TEST_F(FontTest, SecondManagerIsFatal) {
  EXPECT_DEATH({ FontManager second; }, TestSupport::Literal("s_singleton == 0"));
}

TEST_F(FontTest, BrokenFontIsFatalWithItsName) {
  EXPECT_DEATH(CachedFont("broken.ttf", kDialogueHeight),
               TestSupport::Literal("Font: Loading \"broken.ttf\" unsuccessful : face error"));
}

TEST_F(FontTest, MeasuresWithTheFontsAdvances) {
  CachedFont mono(Fonts::kConsolas, kDialogueHeight);
  const float cell = mono.GetCharWidth('a');
  EXPECT_GT(cell, 5.0f);
  EXPECT_FLOAT_EQ(mono.GetWidth("abcde"), 5 * cell);
  EXPECT_FLOAT_EQ(mono.GetWidth(""), 0.0f);
  EXPECT_GE(mono.GetHeight(), static_cast<float>(kDialogueHeight));

  CachedFont bold(Fonts::kDigitalDeliveryBold, kDialogueHeight);
  EXPECT_LT(bold.GetWidth("i"), bold.GetWidth("W"));
  // A byte above 0x7F is no Latin-1 letter: it measures as the missing glyph.
  EXPECT_FLOAT_EQ(bold.GetWidth("\xe9"), bold.GetCharWidth(0xFFFFFFFFu));
  EXPECT_NE(bold.GetGlyphIndex(0xE9), 0u);
  // The layout's measure is the sum of whole-pixel character widths.
  const char* text = "W\xc3\xa9i";
  const std::uint32_t expected = static_cast<std::uint32_t>(bold.GetCharWidth('W')) +
                                 static_cast<std::uint32_t>(bold.GetCharWidth(0xE9)) +
                                 static_cast<std::uint32_t>(bold.GetCharWidth('i'));
  EXPECT_EQ(Text::MeasureTextWidth(text, kUnlimited, bold, nullptr), expected);
}

TEST_F(FontTest, WrapsASampleLineAtTheBoxWidth) {
  CachedFont mono(Fonts::kConsolas, kDialogueHeight);
  const std::uint32_t cell = static_cast<std::uint32_t>(mono.GetCharWidth('a'));
  TextLine lines[4];
  const WrapResult r = Text::WrapText("Look, a coin!", kUnlimited, mono, cell * 8, lines, 4, nullptr);
  ASSERT_EQ(r.lines, 2u);
  EXPECT_EQ(lines[0].count, 7u);  // "Look, a"
  EXPECT_EQ(lines[1].count, 5u);  // "coin!"
}

// Drawing tests on a small software-rendered screen, y up from the bottom edge.
class FontDrawTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(20, 30, 60, 255));
    ASSERT_NE(Renderer::GetDevice(), nullptr);
    Renderer::BeginFrame();
    Renderer::SetOrthoProjection(0, kHeight, kWidth, 0, 0, 1);
  }
  void TearDown() override {
    Renderer::Shutdown();
    FontTest::TearDown();
  }

  void ExpectFrame(const char* name) {
    Renderer::EndFrame();
    TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight,
                                          std::string(VELORA_TEST_SOURCE_DIR) + "/golden", name,
                                          {kChannelTolerance, 0});
  }
};

TEST_F(FontDrawTest, AsciiLine) {
  CachedFont font(Fonts::kConsolas, kDialogueHeight);
  font.DrawString(Vec2(4, 10), "Hi, cat!", Color::kYellow);
  ExpectFrame("ascii_line");
}

TEST_F(FontDrawTest, CodePointLineIgnoresColourAlpha) {
  // The colour's alpha does not fade the text; the glyph coverage alone does.
  CachedFont font(Fonts::kDigitalDeliveryBold, kDialogueHeight);
  const std::uint32_t text[] = {'C', 'a', 'f', 0xE9, ' ', 0x2192};
  font.DrawString32(Vec2(4, 10), text, 6, Color(255, 128, 128, 40));
  ExpectFrame("code_point_line");
}

TEST_F(FontDrawTest, GlyphIsRasterisedOnceThenServedFromTheCache) {
  CachedFont font(Fonts::kConsolas, kDialogueHeight);
  EXPECT_FALSE(font.IsGlyphCached(font.GetGlyphIndex('a')));
  font.DrawString(Vec2(0, 10), "aa a", Color::kWhite);
  EXPECT_EQ(font.GetRasterizedCount(), 1u);
  EXPECT_TRUE(font.IsGlyphCached(font.GetGlyphIndex('a')));
  // The space advances the pen but has no pixels to cache.
  EXPECT_FALSE(font.IsGlyphCached(font.GetGlyphIndex(' ')));
  font.DrawString(Vec2(0, 20), "a a", Color::kWhite);
  EXPECT_EQ(font.GetRasterizedCount(), 1u);
  font.DrawString(Vec2(0, 20), "ab", Color::kWhite);
  EXPECT_EQ(font.GetRasterizedCount(), 2u);
}

TEST_F(FontDrawTest, SpaceIsLoadedOnceAndKeepsItsAdvance) {
  CachedFont font(Fonts::kConsolas, kDialogueHeight);
  const float space = font.GetCharWidth(' ');
  font.DrawString(Vec2(0, 10), "a a a", Color::kWhite);
  font.DrawString(Vec2(0, 20), "  ", Color::kWhite);
  EXPECT_EQ(font.GetEmptyGlyphLoads(), 1u) << "the space's advance is cached, not loaded again";
  EXPECT_FALSE(font.IsGlyphCached(font.GetGlyphIndex(' ')));
  // The kept advance still moves the pen: "a a" and "aa" differ by one space.
  EXPECT_FLOAT_EQ(font.GetWidth("a a") - font.GetWidth("aa"), space);
}

TEST_F(FontDrawTest, HighBytesDrawTheMissingGlyphAndCodePointsTheLetter) {
  CachedFont font(Fonts::kConsolas, kDialogueHeight);
  font.DrawString(Vec2(0, 10), "\xe9", Color::kWhite);
  EXPECT_TRUE(font.IsGlyphCached(0));
  EXPECT_FALSE(font.IsGlyphCached(font.GetGlyphIndex(0xE9)));
  const std::uint32_t letter = 0xE9;
  font.DrawString32(Vec2(0, 10), &letter, 1, Color::kWhite);
  EXPECT_TRUE(font.IsGlyphCached(font.GetGlyphIndex(0xE9)));
}

TEST_F(FontDrawTest, NullTextLeavesStatesAndEmptyTextSetsThem) {
  CachedFont font(Fonts::kConsolas, kDialogueHeight);
  Platform::RenderStates& states = Renderer::GetDevice()->States();
  RenderState::SetAlphaBlend(false, Platform::BlendFactor::kOne, Platform::BlendFactor::kZero);
  font.DrawTransformed(Mtx22{1, 0, 0, 1}, Vec2(0, 0), nullptr, 4, Color::kWhite);
  EXPECT_FALSE(states.alphaBlend);
  font.DrawTransformed(Mtx22{1, 0, 0, 1}, Vec2(0, 0), "abc", 0, Color::kWhite);
  EXPECT_TRUE(states.alphaBlend);
  EXPECT_EQ(states.srcBlend, Platform::BlendFactor::kSrcAlpha);
  EXPECT_EQ(font.GetRasterizedCount(), 0u);
}

// Glyphs packed into atlas pages, each compared with FreeType's own bitmap of it
// at the place a texture of its own would have put it.
template <int kSide>
class GlyphPageTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    TestSupport::StartHeadlessRenderer<kSide, kSide>(&TestSupport::SmallDesktop, Color(0, 0, 0, 255));
    Renderer::BeginFrame();
    Renderer::SetOrthoProjection(0, kSide, kSide, 0, 0, 1);
  }
  void TearDown() override {
    if (m_face != nullptr) FT_Done_Face(m_face);
    Renderer::Shutdown();
    FontTest::TearDown();
  }

  // A face of our own on the same bytes, for the expected pictures.
  void OpenReference(const CachedFont& font) {
    const FileRef& file = font.GetFile();
    ASSERT_EQ(FT_New_Memory_Face(FontManager::GetLibrary(), static_cast<const FT_Byte*>(file.GetData()),
                                 FileManager::GetFileSize(file.GetFileName()), 0, &m_face),
              0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(m_face, 0, font.GetPixelHeight()), 0);
  }

  // Draws the code point alone in white on black with its baseline at (x, y) and
  // compares every pixel of the screen with the glyph's coverage.
  void ExpectGlyphDrawnAsItsBitmap(CachedFont& font, std::uint32_t codePoint, int x, int y) {
    Platform::GraphicsDevice& device = *Renderer::GetDevice();
    device.Clear(0xFF000000u);
    font.DrawString32(Vec2(static_cast<float>(x), static_cast<float>(y)), &codePoint, 1, Color::kWhite);
    std::vector<std::uint32_t> actual(kSide * kSide);
    ASSERT_TRUE(device.ReadPixels(actual.data(), kSide, kSide));

    ASSERT_EQ(FT_Load_Glyph(m_face, font.GetGlyphIndex(codePoint), FT_LOAD_DEFAULT), 0);
    ASSERT_EQ(FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL), 0);
    const FT_Bitmap& bitmap = m_face->glyph->bitmap;
    std::vector<int> expected(kSide * kSide, 0);
    const int left = x + m_face->glyph->bitmap_left;
    const int top = kSide - (y + m_face->glyph->bitmap_top);
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row)
      for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
        const int sx = left + col, sy = top + row;
        ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < kSide && sy < kSide) << "glyph " << codePoint << " leaves the screen";
        expected[sy * kSide + sx] = bitmap.buffer[row * bitmap.pitch + col];
      }
    int wrong = 0;
    for (int i = 0; i < kSide * kSide; ++i) {
      const int red = static_cast<int>((actual[i] >> 16) & 0xFF);
      if (std::abs(red - expected[i]) > kCoverageTolerance) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "code point " << codePoint << " (glyph page " << font.GetGlyphPlace(font.GetGlyphIndex(codePoint)).page << ")";
  }

  static constexpr int kCoverageTolerance = 2;
  FT_Face m_face = nullptr;
};

// Powers of two, so the projection puts every corner on a whole pixel.
using SmallGlyphPageTest = GlyphPageTest<64>;
using LargeGlyphPageTest = GlyphPageTest<512>;

TEST_F(SmallGlyphPageTest, AThousandGlyphsOverSeveralPagesEachDrawnAsItsBitmap) {
  CachedFont font(Fonts::kConsolas, kDialogueHeight);
  OpenReference(font);
  // The first thousand code points from '!' that have glyphs of their own, with pixels.
  std::vector<std::uint32_t> codePoints;
  std::vector<FT_UInt> seen(font.GetGlyphCount(), 0);
  for (std::uint32_t c = 0x21; codePoints.size() < 1000 && c < 0x10000; ++c) {
    const FT_UInt glyph = font.GetGlyphIndex(c);
    if (glyph == 0 || seen[glyph] != 0) continue;
    if (FT_Load_Glyph(m_face, glyph, FT_LOAD_DEFAULT) != 0 || m_face->glyph->outline.n_points == 0) continue;
    seen[glyph] = 1;
    codePoints.push_back(c);
  }
  ASSERT_EQ(codePoints.size(), 1000u);
  // All of them in one call, far off the screen: only the caching matters here.
  font.DrawString32(Vec2(-100000, -100000), codePoints.data(), static_cast<std::uint32_t>(codePoints.size()),
                    Color::kWhite);
  EXPECT_EQ(font.GetRasterizedCount(), 1000u);
  EXPECT_GE(font.GetPageCount(), 3u);

  // No two glyphs (with their rings) share a texel, and every one lies inside its page.
  struct Box {
    int page, x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (std::uint32_t c : codePoints) {
    const CachedFont::GlyphPlace p = font.GetGlyphPlace(font.GetGlyphIndex(c));
    ASSERT_GE(p.page, 0) << c;
    const int g = CachedFont::kGutter;
    boxes.push_back({p.page, p.x - g, p.y - g, p.x + p.width + g, p.y + p.rows + g});
    EXPECT_TRUE(boxes.back().x0 >= 0 && boxes.back().y0 >= 0 && boxes.back().x1 <= CachedFont::kPageSize &&
                boxes.back().y1 <= CachedFont::kPageSize)
        << c;
  }
  int overlaps = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      if (a.page == b.page && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) ++overlaps;
    }
  EXPECT_EQ(overlaps, 0);

  for (std::uint32_t c : codePoints) ExpectGlyphDrawnAsItsBitmap(font, c, 12, 16);
  EXPECT_EQ(font.GetRasterizedCount(), 1000u) << "drawing again made no new glyphs";
}

TEST_F(LargeGlyphPageTest, GlyphBiggerThanAPageGetsOneOfItsOwn) {
  CachedFont font(Fonts::kConsolas, 255);
  OpenReference(font);
  ExpectGlyphDrawnAsItsBitmap(font, 'a', 40, 120);
  // The bar runs from below the baseline to above the capitals: taller than a page.
  ExpectGlyphDrawnAsItsBitmap(font, 0x2502, 40, 120);
  EXPECT_EQ(font.GetPageCount(), 2u);
  EXPECT_EQ(font.GetGlyphPlace(font.GetGlyphIndex(0x2502)).page, 1);
  // The big page's room is used too.
  ExpectGlyphDrawnAsItsBitmap(font, 'b', 40, 120);
  EXPECT_EQ(font.GetGlyphPlace(font.GetGlyphIndex('b')).page, 1);
}

}  // namespace
