// One TrueType face at one pixel height, drawing text as one textured quad per
// glyph. Glyphs are rasterised on first use into a few atlas textures (pages), each
// bitmap ringed by a one-texel copy of its own edge so filtering at its border reads
// what clamped addressing of a texture of its own would. Positions are logical
// pixels with y upwards; the baseline starts at the given position. Game thread only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/base/color.h"
#include "runtime/base/vec2.h"
#include "runtime/files/file_ref.h"
#include "runtime/render/texture_buffer.h"
#include "runtime/text/glyph_metrics.h"

class CachedFont : public GlyphMetrics {
 public:
  // The file must be loaded: the face reads its bytes for the font's lifetime.
  CachedFont(const FileRef& file, std::uint8_t pixelHeight);
  // Loads the named data file synchronously.
  CachedFont(const char* fileName, std::uint8_t pixelHeight);
  ~CachedFont() override;
  CachedFont(const CachedFont&) = delete;
  CachedFont& operator=(const CachedFont&) = delete;

  float GetHeight();
  // Bytes are taken as signed, so 0x80..0xFF find no glyph and measure as glyph 0.
  float GetWidth(const char* text);
  float GetCharWidth(std::uint32_t codePoint) override;

  void DrawString(const Vec2& position, const char* text, const Color& color);
  void DrawTransformed(const Mtx22& transform, const Vec2& position, const char* text, std::uint32_t length,
                       const Color& color);
  void DrawString32(const Vec2& position, const std::uint32_t* text, std::uint32_t length, const Color& color);
  void DrawTransformed32(const Mtx22& transform, const Vec2& position, const std::uint32_t* text,
                         std::uint32_t length, const Color& color);

  // Fills the glyph's entry; answers the 26.6 advance of a glyph with no pixels
  // (which keeps only its advance) and 0 otherwise.
  FT_Pos CacheGlyph(FT_UInt glyphIndex);

  // Atlas pages are square, this many texels a side (a glyph bigger than that gets
  // a page of its own).
  static constexpr int kPageSize = 256;
  static constexpr int kGutter = 1;

  const FileRef& GetFile() const { return m_file; }
  std::uint8_t GetPixelHeight() const { return m_pixelHeight; }
  std::uint32_t GetGlyphCount() const { return m_glyphCount; }
  bool IsGlyphCached(FT_UInt glyphIndex) const;
  FT_UInt GetGlyphIndex(std::uint32_t codePoint) const;
  // How many glyphs have been rasterised into textures so far.
  std::uint32_t GetRasterizedCount() const { return m_rasterized; }
  // Glyph loads that found no pixels (spaces); each such glyph is loaded once.
  std::uint32_t GetEmptyGlyphLoads() const { return m_emptyLoads; }
  std::uint32_t GetPageCount() const { return static_cast<std::uint32_t>(m_pages.size()); }
  // Where a rasterised glyph lies: its page and its bitmap's top-left texel.
  struct GlyphPlace {
    int page = -1;
    int x = 0, y = 0, width = 0, rows = 0;
  };
  GlyphPlace GetGlyphPlace(FT_UInt glyphIndex) const;

 private:
  struct GlyphEntry {
    std::int16_t page = -1;   // atlas page; -1 while not rasterised, or for a glyph without pixels
    bool known = false;       // loaded once: rasterised, or its advance kept
    std::uint16_t x = 0;      // the bitmap's top-left texel in its page
    std::uint16_t y = 0;
    std::int32_t bitmapTop = 0;
    std::int32_t bitmapLeft = 0;
    std::int32_t rows = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;  // 26.6
  };
  // Glyphs are packed in shelves: rows of glyphs as tall as the tallest among them.
  struct Page {
    std::unique_ptr<TextureBuffer> texture;
    int width = 0, height = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
  };

  template <typename Char>
  void Draw(const Mtx22& transform, const Vec2& position, const Char* text, std::uint32_t length, const Color& color);
  void SetPixelSize(bool forHeight);
  FT_Pos Kerning(FT_UInt previous, FT_UInt glyph);
  FT_Pos MeasureAdvance(FT_UInt previous, FT_UInt glyph);

  FileRef m_file;
  std::unique_ptr<FT_FaceRec_, FaceDeleter> m_face;
  std::uint8_t m_pixelHeight;
  std::uint32_t m_glyphCount = 0;
  std::unique_ptr<GlyphEntry[]> m_glyphs;
  std::vector<Page> m_pages;
  std::vector<std::uint32_t> m_scratch;
  std::uint32_t m_rasterized = 0;
  std::uint32_t m_emptyLoads = 0;

  // A place for a block of width x rows texels (gutter included); false when the
  // device cannot make a page.
  bool Place(int width, int rows, int& page, int& x, int& y);
};
