/*
 * Measures and draws text with a FreeType face at one pixel height. Draw maps each character to a
 * glyph, has CacheGlyph rasterize it on first use, and emits one textured quad per visible glyph;
 * Place finds the room for it on a shared texture page. The glyph table remembers what each glyph
 * became, either a spot on a page or just an advance without pixels, so later draws skip the load.
 * The measuring methods bypass that table and load their glyphs from the face on each call. Pen
 * positions are summed in 26.6 fixed point throughout.
 */
#include "runtime/fonts/cached_font.h"

#include <algorithm>
#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/render/graphics_device.h"
#include "runtime/render/renderer.h"
#include "runtime/render/vertex_buffer.h"

namespace {

using Platform::BlendFactor;
using Platform::CompareFunc;
using Platform::TextureArg;
using Platform::TextureOp;

constexpr int kFixedShift = 6;  // 26.6
constexpr FT_Pos kFixedFraction = 63;
constexpr float kFixedOne = 64.0f;
constexpr std::uint32_t kLinearFilter = 1;
constexpr std::uint32_t kClampAddress = static_cast<std::uint32_t>(Platform::TextureAddress::kClamp);
constexpr int kQuadVertices = 4;
constexpr int kTextureStages = 3;
constexpr std::uint32_t kTransparentWhite = 0x00ffffffu;
// Far more than any face needs at the game's sizes; the page index is 16-bit.
constexpr std::size_t kMaxPages = 4096;

// The shift rounds down and the masked fraction is added back, which also holds for negative
// values: 100 gives 1 + 36/64 = 1.5625, and -32 gives -1 + 32/64 = -0.5.
float FixedToFloat(FT_Pos value) {
  return static_cast<float>(value >> kFixedShift) + static_cast<float>(value & kFixedFraction) / kFixedOne;
}

// 8-bit text is signed: bytes from 0x80 become negative codes that find no glyph.
FT_ULong CharCode(char c) { return static_cast<FT_ULong>(static_cast<long>(static_cast<signed char>(c))); }
// Code points pass unchanged, so characters above 127 can be reached through the 32-bit text
// calls.
FT_ULong CharCode(std::uint32_t c) { return c; }

void SetTextStates() {
  RenderState::SetLighting(false);
  // Colour from texture times vertex colour; alpha from the glyph coverage alone.
  RenderState::SetStageColor(0, TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse);
  // The vertex alpha is not read at all, so the alpha of the text colour has no effect on the
  // result.
  RenderState::SetStageAlpha(0, TextureOp::kSelectArg1, TextureArg::kTexture, TextureArg::kCurrent);
  for (int stage = 1; stage < kTextureStages; ++stage) {
    RenderState::SetStageColor(stage, TextureOp::kDisable, TextureArg::kTexture, TextureArg::kCurrent);
    RenderState::SetStageAlpha(stage, TextureOp::kDisable, TextureArg::kTexture, TextureArg::kCurrent);
  }
  RenderState::SetColorWrite(true, false);
  RenderState::SetDepth(false, CompareFunc::kLessEqual, false);
  RenderState::SetAlphaFunc(CompareFunc::kGreater, 0.0f);
  RenderState::SetAlphaBlend(true, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha);
  // A transform that mirrors the text reverses the winding of its quads; with culling off they
  // still draw.
  RenderState::SetCulling(false);
}

}  // namespace

CachedFont::CachedFont(const FileRef& file, std::uint8_t pixelHeight) : m_file(file), m_pixelHeight(pixelHeight) {
  // FreeType does not copy a memory face: it keeps reading these bytes, so the file's data must
  // stay in place for as long as m_face lives.
  const void* data = m_file.GetData();
  const FT_Long size = FileManager::GetFileSize(m_file.GetFileName());
  FT_Face face = nullptr;
  FT_Error error =
      FT_New_Memory_Face(FontManager::GetLibrary(), static_cast<const FT_Byte*>(data), size, 0, &face);
  Assert(error == false, "Font: Loading \"%s\" unsuccessful : face error %i\n", GetResourceFileName(m_file), error);
  m_face.reset(face);
  // A width of 0 tells FreeType to use the height for both directions.
  error = FT_Set_Pixel_Sizes(face, 0, m_pixelHeight);
  Assert(error == false, "Font: Loading \"%s\" unsuccessful : size error %i\n", GetResourceFileName(m_file), error);
  m_glyphCount = static_cast<std::uint32_t>(face->num_glyphs > 0 ? face->num_glyphs : 0);
  // Never an empty cache: glyph 0 stands in for every missing character.
  m_glyphs = std::make_unique<GlyphEntry[]>(m_glyphCount > 0 ? m_glyphCount : 1);
}

CachedFont::CachedFont(const char* fileName, std::uint8_t pixelHeight)
    : CachedFont(FileManager::MakeRef(fileName), pixelHeight) {}

CachedFont::~CachedFont() = default;

FT_UInt CachedFont::GetGlyphIndex(std::uint32_t codePoint) const {
  const FT_UInt glyph = FT_Get_Char_Index(m_face.get(), codePoint);
  // Unmapped characters and out-of-range indices both end at glyph 0, so the result can always
  // index m_glyphs.
  return glyph < m_glyphCount ? glyph : 0;
}

bool CachedFont::IsGlyphCached(FT_UInt glyphIndex) const {
  // Stays false for a glyph without pixels, such as a space, even after it has been loaded.
  return glyphIndex < m_glyphCount && m_glyphs[glyphIndex].page >= 0;
}

// The flag only picks the wording of the failure message; the size set is the same either way.
void CachedFont::SetPixelSize(bool forHeight) {
  const FT_Error error = FT_Set_Pixel_Sizes(m_face.get(), 0, m_pixelHeight);
  if (forHeight)
    Assert(error == false, "Font: Get height \"%s\" unsuccessful : size error %i\n", GetResourceFileName(m_file), error);
  else
    Assert(error == false, "Font: Draw \"%s\" unsuccessful : size error %i\n", GetResourceFileName(m_file), error);
}

FT_Pos CachedFont::Kerning(FT_UInt previous, FT_UInt glyph) {
  FT_Vector delta{0, 0};
  const FT_Error error = FT_Get_Kerning(m_face.get(), previous, glyph, FT_KERNING_DEFAULT, &delta);
  Assert(error == false, "Font: Draw \"%s\" unsuccessful : kerning error %i\n", GetResourceFileName(m_file), error);
  return delta.x;
}

// Loads with the same flags as CacheGlyph, so a measured advance matches the drawn one. The load
// replaces the contents of the face's single glyph slot.
FT_Pos CachedFont::MeasureAdvance(FT_UInt previous, FT_UInt glyph) {
  FT_Pos pen = 0;
  if (FT_HAS_KERNING(m_face.get())) pen += Kerning(previous, glyph);
  const FT_Error error = FT_Load_Glyph(m_face.get(), glyph, FT_LOAD_DEFAULT);
  Assert(error == false, "Font: GetWidth \"%s\" unsuccessful : glyph load error %i\n", GetResourceFileName(m_file),
         error);
  return pen + m_face->glyph->advance.x;
}

float CachedFont::GetHeight() {
  SetPixelSize(true);
  // This is the face's line spacing from baseline to baseline, which can differ from the pixel
  // height asked for.
  return FixedToFloat(m_face->size->metrics.height);
}

float CachedFont::GetWidth(const char* text) {
  SetPixelSize(false);
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  // Null text measures 0. As an example, advances of 640 and 576 with a kerning of -64 between
  // them sum to 1152, which is 18 pixels.
  for (const char* c = text; c != nullptr && *c != 0; ++c) {
    const FT_UInt glyph = GetGlyphIndex(CharCode(*c));
    pen += MeasureAdvance(previous, glyph);
    previous = glyph;
  }
  return FixedToFloat(pen);
}

float CachedFont::GetCharWidth(std::uint32_t codePoint) {
  SetPixelSize(false);
  return FixedToFloat(MeasureAdvance(0, GetGlyphIndex(codePoint)));
}

CachedFont::GlyphPlace CachedFont::GetGlyphPlace(FT_UInt glyphIndex) const {
  if (glyphIndex >= m_glyphCount || m_glyphs[glyphIndex].page < 0) return {};
  const GlyphEntry& e = m_glyphs[glyphIndex];
  // The position is that of the bitmap itself, inside its gutter, not of the larger block that
  // Place reserved.
  return {e.page, e.x, e.y, e.width, e.rows};
}

// Packs blocks left to right on shelves, looking only at the newest page; space left on older
// pages is not revisited. A fresh page is made large enough for the block, so the pass after
// adding one succeeds.
bool CachedFont::Place(int width, int rows, int& page, int& x, int& y) {
  for (;;) {
    if (!m_pages.empty()) {
      Page& p = m_pages.back();
      // With 240 of 256 texels used, a block 20 wide would end at 260, so it opens a new shelf
      // below at x 0.
      if (p.shelfX + width > p.width) {
        p.shelfY += p.shelfHeight;
        p.shelfX = 0;
        p.shelfHeight = 0;
      }
      // Width is tested again because a block can be wider than the whole page, even at the start
      // of a shelf.
      if (p.shelfX + width <= p.width && p.shelfY + rows <= p.height) {
        page = static_cast<int>(m_pages.size()) - 1;
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += width;
        // The tallest block sets where the next shelf begins: rows of 12, 18 and 15 put it 18
        // lower.
        p.shelfHeight = std::max(p.shelfHeight, rows);
        return true;
      }
    }
    // A new page, as big as the glyph needs when it exceeds the usual size;
    // powers of two keep the texture coordinates exact.
    int side = kPageSize;
    while (side < width || side < rows) side *= 2;
    // Transparent white: filtering never pulls a dark fringe in from around a glyph.
    const std::vector<std::uint32_t> blank(static_cast<std::size_t>(side) * side, kTransparentWhite);
    Page fresh;
    fresh.texture = std::make_unique<TextureBuffer>(blank.data(), static_cast<std::uint16_t>(side),
                                                    static_cast<std::uint16_t>(side));
    fresh.texture->SetFilter(kLinearFilter, kLinearFilter);
    fresh.texture->SetAddressMode(kClampAddress, kClampAddress);
    fresh.width = fresh.height = side;
    // A missing texture is a failure only when a device exists; without one the page is still
    // kept, so placement works the same.
    if (fresh.texture->GetTexture() == nullptr && Renderer::GetDevice() != nullptr) return false;
    Assert(m_pages.size() < kMaxPages, "Font: Draw \"%s\" unsuccessful : too many glyph pages\n",
           GetResourceFileName(m_file));
    m_pages.push_back(std::move(fresh));
  }
}

// Answers a non-zero value only for a glyph without pixels, as the advance the caller must add. 0
// means that the glyph is on a page, has no advance, or could not be placed, so Draw has to look
// at entry.page again.
FT_Pos CachedFont::CacheGlyph(FT_UInt glyphIndex) {
  if (glyphIndex >= m_glyphCount) glyphIndex = 0;
  GlyphEntry& entry = m_glyphs[glyphIndex];
  // Each glyph is loaded once: one without pixels answers the advance it kept.
  if (entry.known) return entry.page < 0 ? entry.advance : 0;
  FT_Error error = FT_Load_Glyph(m_face.get(), glyphIndex, FT_LOAD_DEFAULT);
  Assert(error == false, "Font: Draw \"%s\" unsuccessful : glyph load error %i\n", GetResourceFileName(m_file), error);
  FT_GlyphSlot slot = m_face->glyph;
  // Rendering replaces the outline in the shared slot with a bitmap, which must be read before the
  // next glyph is loaded.
  error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
  Assert(error == false, "Font: Draw \"%s\" unsuccessful : glyph render error %i\n", GetResourceFileName(m_file),
         error);
  const FT_Bitmap& bitmap = slot->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  // A space and its kind have no pixels: drawn by advancing the pen only, and the
  // advance is kept so the glyph is not loaded again.
  if (bitmap.buffer == nullptr || width == 0 || rows == 0) {
    entry.known = true;
    entry.page = -1;
    entry.advance = static_cast<std::int32_t>(slot->advance.x);
    ++m_emptyLoads;
    return slot->advance.x;
  }

  // The bitmap inside a ring of its own edge texels.
  const int blockWidth = width + 2 * kGutter;
  const int blockRows = rows + 2 * kGutter;
  m_scratch.assign(static_cast<std::size_t>(blockWidth) * blockRows, kTransparentWhite);
  // Rows are pitch bytes apart, which need not equal the width.
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  for (int by = 0; by < blockRows; ++by) {
    // Clamping repeats the outermost texels into the gutter, so filtering at the quad's edge does
    // not pick up a neighbouring glyph. With a gutter of 1 and 10 rows, by 0 reads row 0 and by 11
    // reads row 9.
    const int y = std::clamp(by - kGutter, 0, rows - 1);
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int bx = 0; bx < blockWidth; ++bx) {
      const int x = std::clamp(bx - kGutter, 0, width - 1);
      // Mono bitmaps pack eight pixels to a byte, highest bit first: x 10 is bit 5 of byte 1,
      // widened to 0 or 255. Other bitmaps are read as one coverage byte per pixel.
      const std::uint32_t coverage = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1u) * 255u : row[x];
      m_scratch[static_cast<std::size_t>(by) * blockWidth + bx] = coverage << 24 | 0x00ffffffu;
    }
  }
  int page = -1, px = 0, py = 0;
  // The entry is left unknown on failure, so the next draw of this glyph tries again.
  if (!Place(blockWidth, blockRows, page, px, py)) return 0;
  if (Platform::Texture* texture = m_pages[page].texture->GetTexture())
    texture->UpdateRect(px, py, blockWidth, blockRows, m_scratch.data(), blockWidth);
  entry.known = true;
  entry.page = static_cast<std::int16_t>(page);
  // The gutter is skipped here, so the texture coordinates built in Draw cover only the real
  // bitmap.
  entry.x = static_cast<std::uint16_t>(px + kGutter);
  entry.y = static_cast<std::uint16_t>(py + kGutter);
  entry.bitmapTop = slot->bitmap_top;
  entry.bitmapLeft = slot->bitmap_left;
  entry.rows = rows;
  entry.width = width;
  entry.advance = static_cast<std::int32_t>(slot->advance.x);
  ++m_rasterized;
  return 0;
}

template <typename Char>
void CachedFont::Draw(const Mtx22& transform, const Vec2& position, const Char* text, std::uint32_t length,
                      const Color& color) {
  if (text == nullptr) return;
  SetTextStates();
  Mtx43 world = Mtx43::FromMtx22(transform);
  // The pen runs in text space before this matrix, so the transform scales and turns the spacing
  // between glyphs along with their shapes.
  world.m[9] = position.x;
  world.m[10] = position.y;
  world.m[11] = 0.0f;
  Renderer::SetWorldTransform(world);

  VertexBuffer quad(VertexBuffer::kPosColorTex, kQuadVertices);
  const std::uint32_t argb = color.ToArgb();
  const bool kerning = FT_HAS_KERNING(m_face.get());
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  // No page has index -1, so the first visible glyph always binds; later ones bind only when the
  // page changes.
  int bound = -1;
  for (std::uint32_t i = 0; i < length; ++i) {
    const FT_UInt glyph = GetGlyphIndex(CharCode(text[i]));
    if (kerning) {
      pen += Kerning(previous, glyph);
      previous = glyph;
    }
    GlyphEntry& entry = m_glyphs[glyph];
    if (entry.page < 0) {
      const FT_Pos advance = CacheGlyph(glyph);
      // A glyph without pixels moves the pen on its first draw here, and on later draws through
      // the advance kept in its entry.
      if (advance != 0) {
        pen += advance;
        continue;
      }
    }
    // Reached by a glyph that has neither pixels nor advance, or that found no room; the pen stays
    // where it is.
    if (entry.page < 0) continue;
    // Taken after CacheGlyph, which may grow m_pages and move its elements.
    const Page& page = m_pages[static_cast<std::size_t>(entry.page)];
    if (entry.page != bound) {
      page.texture->Bind(0);
      bound = entry.page;
    }
    // The quad lands on a whole pixel while the pen keeps its fraction, so rounding does not add
    // up along the line: pen 100 with a left bearing of 2 gives x 3.
    const float x = static_cast<float>((pen >> kFixedShift) + entry.bitmapLeft);
    const float top = static_cast<float>(entry.bitmapTop);
    const float right = x + static_cast<float>(entry.width);
    // Y points up from the baseline: a top of 12 with 15 rows puts the bottom at -3, below the
    // line.
    const float bottom = top - static_cast<float>(entry.rows);
    // Page sides are powers of two: these divisions are exact.
    const float u0 = static_cast<float>(entry.x) / static_cast<float>(page.width);
    const float v0 = static_cast<float>(entry.y) / static_cast<float>(page.height);
    const float u1 = static_cast<float>(entry.x + entry.width) / static_cast<float>(page.width);
    const float v1 = static_cast<float>(entry.y + entry.rows) / static_cast<float>(page.height);
    auto* v = quad.Vertices<Platform::VertexPCT>();
    v[0] = {x, top, 0.0f, argb, u0, v0};
    v[1] = {right, top, 0.0f, argb, u1, v0};
    v[2] = {right, bottom, 0.0f, argb, u1, v1};
    v[3] = {x, bottom, 0.0f, argb, u0, v1};
    quad.Commit();
    Renderer::DrawVertexBuffer(quad, Platform::PrimitiveType::kTriangleFan);
    pen += entry.advance;
  }
}

namespace {
Mtx22 Identity() { return Mtx22{1.0f, 0.0f, 0.0f, 1.0f}; }
}  // namespace

void CachedFont::DrawString(const Vec2& position, const char* text, const Color& color) {
  // strlen must not see a null pointer; a null text goes on with length 0, and Draw returns at
  // once.
  DrawTransformed(Identity(), position, text, text != nullptr ? static_cast<std::uint32_t>(std::strlen(text)) : 0,
                  color);
}

void CachedFont::DrawTransformed(const Mtx22& transform, const Vec2& position, const char* text,
                                 std::uint32_t length, const Color& color) {
  // A zero character does not end the text here, so the caller must supply at least length
  // readable characters.
  Draw(transform, position, text, length, color);
}

void CachedFont::DrawString32(const Vec2& position, const std::uint32_t* text, std::uint32_t length,
                              const Color& color) {
  DrawTransformed32(Identity(), position, text, length, color);
}

void CachedFont::DrawTransformed32(const Mtx22& transform, const Vec2& position, const std::uint32_t* text,
                                   std::uint32_t length, const Color& color) {
  // Here length counts code points, not bytes.
  Draw(transform, position, text, length, color);
}
