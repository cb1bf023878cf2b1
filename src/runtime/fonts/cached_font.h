// One TrueType face at one pixel height, drawing text as one textured quad per
// glyph from glyph textures made on first use. Positions are logical pixels with
// y upwards; the baseline starts at the given position. Game thread only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>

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
  // (left uncached) and 0 otherwise.
  FT_Pos CacheGlyph(FT_UInt glyphIndex);

  const FileRef& GetFile() const { return m_file; }
  std::uint8_t GetPixelHeight() const { return m_pixelHeight; }
  std::uint32_t GetGlyphCount() const { return m_glyphCount; }
  bool IsGlyphCached(FT_UInt glyphIndex) const;
  FT_UInt GetGlyphIndex(std::uint32_t codePoint) const;
  // How many glyphs have been rasterised into textures so far.
  std::uint32_t GetRasterizedCount() const { return m_rasterized; }

 private:
  struct GlyphEntry {
    std::unique_ptr<TextureBuffer> texture;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::int32_t bitmapTop = 0;
    std::int32_t bitmapLeft = 0;
    std::int32_t rows = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;  // 26.6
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
  std::uint32_t m_rasterized = 0;
};
