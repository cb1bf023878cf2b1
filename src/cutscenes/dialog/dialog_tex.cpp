/*
 * Gives the box its font and turns the lines of a page into text in the sprite queue. The font has
 * to be loaded before layout, which measures through Metrics. AllocLineBuffers then makes one
 * buffer per line, DecodeVisibleLines fills those of the current page and stores the text origin,
 * and DrawText draws as many characters as the reveal counter allows. The shared font and its use
 * count are static, so loading or releasing it in one box affects the others.
 */
#include "cutscenes/dialog/dialog_tex.h"

#include <algorithm>
#include <cstring>

#include "cutscenes/glyphs/glyph_substitutes.h"
#include "engine/k2d/camera.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/text/text_reader.h"

namespace Tlbx {

CachedFont* DialogTex::s_pSharedFont = nullptr;
int DialogTex::s_sharedFontUses = 0;

namespace {

// Source bytes of a line are never more than four per code point taken.
constexpr std::uint32_t kMaxBytesPerCharacter = 4;

}  // namespace

// m_font is a reference to the box's own font pointer, so a font loaded or released later is seen
// at once. Without a font both measures are 0.
float DialogTex::Metrics::GetCharWidth(std::uint32_t codePoint) {
  return m_font ? m_font->GetCharWidth(codePoint) : 0.0f;
}

float DialogTex::Metrics::GetHeight() { return m_font ? m_font->GetHeight() : 0.0f; }

DialogTex::DialogTex() { m_lineSpacing /= 2; }

DialogTex::~DialogTex() { ReleaseFont(); }

DialogTex* DialogTex::CreateFromText(const char* text, const char* fontName, std::uint16_t paletteRow, int x0,
                                     int y0, int x1, int y1, std::uint8_t alignment) {
  auto* box = new DialogTex();
  box->SetTextAndFont(text, fontName, 0, paletteRow, x0, y0, x1, y1, alignment);
  return box;
}

DialogTex* DialogTex::CreateFromBank(const char* textKey, const char* bankName, const char* fontName,
                                     std::uint32_t languageKey, std::uint16_t paletteRow, int x0, int y0, int x1,
                                     int y1, std::uint8_t alignment) {
  auto* box = new DialogTex();
  box->SetTextFromBankAndFont(textKey, bankName, fontName, languageKey, 0, paletteRow, x0, y0, x1, y1, alignment);
  return box;
}

void DialogTex::SetFont(const char* fontName, std::uint32_t) { LoadFont(fontName); }

void DialogTex::LoadFont(const char* fontName) {
  // Comes before the null test, so a null name leaves the box without a font. Naming the shared
  // font again while being its only user deletes it and builds it anew.
  ReleaseFont();
  if (fontName == nullptr) return;
  // Taken synchronously: inside a level the preloader has it ready and nothing
  // waits, elsewhere the first measure would otherwise read a file still loading.
  if (std::strcmp(fontName, kSharedFontName) == 0) {
    if (s_pSharedFont == nullptr) {
      s_pSharedFont = new CachedFont(fontName, kDialogFontPixels);
      s_sharedFontUses = 1;
    } else {
      ++s_sharedFontUses;
    }
    m_pFont = s_pSharedFont;
    m_sharedFont = true;
  } else {
    m_pFont = new CachedFont(fontName, kDialogFontPixels);
    m_sharedFont = false;
  }
}

void DialogTex::ReleaseFont() {
  if (m_pFont == nullptr) return;
  if (m_sharedFont) {
    // A count of 1 means that this box is the last user, so the font goes with it and the next
    // LoadFont starts again from 1.
    if (s_sharedFontUses <= 1) {
      delete s_pSharedFont;
      s_pSharedFont = nullptr;
      s_sharedFontUses = 0;
    } else {
      --s_sharedFontUses;
    }
  } else {
    delete m_pFont;
  }
  m_pFont = nullptr;
  m_sharedFont = false;
}

DialogFont* DialogTex::GetFont(int) { return m_pFont ? &m_metrics : nullptr; }

DialogFont* DialogTex::GetDrawFont() { return m_pFont ? &m_metrics : nullptr; }

void DialogTex::AllocLineBuffers() {
  m_lineBuffers.clear();
  // m_lineCount must be final by now: DecodeLine and DrawText index this vector by line number
  // without a check. Clearing first drops the characters of the previous text.
  m_lineBuffers.resize(m_lineCount);
}

void DialogTex::DecodeVisibleLines(int, int x, int y, DialogFont*) {
  m_textX = x;
  m_textY = y;
  const std::uint32_t first = static_cast<std::uint32_t>(std::max(0, m_firstLine));
  for (std::uint32_t i = first; i < GetVisibleEnd(); ++i) DecodeLine(i);
}

void DialogTex::DecodeLine(std::uint32_t line) {
  std::vector<std::uint32_t>& buffer = m_lineBuffers[line];
  buffer.clear();
  const TextLine& record = m_lineTable[line];
  if (record.start == nullptr) return;
  // The count is of code points after substitution; it bounds the source too.
  const std::uint32_t bytes = static_cast<std::uint32_t>(
      strnlen(record.start, static_cast<std::size_t>(record.count) * kMaxBytesPerCharacter));
  // The byte limit stops at the terminator or at four bytes per character, whichever comes first:
  // a line of 10 characters scans 40 bytes at most.
  TextReader reader(record.start, record.count, bytes, &DialogGlyphSubstitute);
  buffer.reserve(record.count);
  // Each source byte yields at most one step of the reader that answers 0 (a
  // stray byte), so the loop ends even on broken UTF-8.
  for (std::uint32_t steps = 0; buffer.size() < record.count && steps <= record.count + bytes; ++steps) {
    const std::uint32_t c = reader.Next();
    if (c == 0) {
      // A 0 at the byte limit ends the line, while a 0 before it is a skipped byte. The buffer can
      // therefore end up shorter than record.count.
      if (reader.GetPosition() >= record.start + bytes) break;
      continue;
    }
    buffer.push_back(c);
  }
}

int DialogTex::MeasureLine(std::uint32_t line, DialogFont* font) const {
  if (font == nullptr) return 0;
  std::uint32_t width = 0;
  // Each advance is cut to a whole screen pixel before it is added: 7.9 and 6.5 give 7 + 6 = 13,
  // which halves to 6 view pixels. A line not yet decoded measures 0.
  for (std::uint32_t c : m_lineBuffers[line])
    width += static_cast<std::uint32_t>(static_cast<std::int32_t>(font->GetCharWidth(c)));
  return static_cast<int>(width / 2);
}

void DialogTex::DrawText() {
  SpDrawManager* queue = SpDrawManager::GetIfExists();
  if (queue == nullptr || m_pFont == nullptr) return;
  // The counter holds 4096 per character, so 10240 shows two whole characters and the remaining
  // half waits.
  std::int64_t revealed = m_revealCounter / kFxOne;
  const int halfLine = static_cast<int>(m_metrics.GetHeight()) / 2;
  const std::uint32_t colour = GetPaletteColor();
  const float viewWidth = static_cast<float>(K2d::GetViewWidth() >> kFxShift);
  const float positionX = FxToFloat(m_position.x);
  const float positionY = FxToFloat(m_position.y);
  const float spacing = FxToFloat(m_lineSpacing);
  float y = static_cast<float>(m_textY);
  const std::uint32_t first = static_cast<std::uint32_t>(std::max(0, m_firstLine));
  // Stops at the text's last line: a short last page has fewer lines than the page.
  for (std::uint32_t i = first; i < GetVisibleEnd() && revealed > 0; ++i) {
    const std::uint32_t length = m_lineTable[i].count;
    // The lines use up the count in order: with 25 revealed and lines of 20 and 12, the first
    // shows 20 and the second 5. The count goes by the layout's length, and only the draw call is
    // limited to what was decoded.
    const std::uint32_t shown = static_cast<std::uint32_t>(std::min<std::int64_t>(length, revealed));
    revealed -= shown;
    const std::vector<std::uint32_t>& buffer = m_lineBuffers[i];
    const std::uint32_t drawn = std::min<std::uint32_t>(shown, static_cast<std::uint32_t>(buffer.size()));
    // Measured over the whole line, not the part shown, so centred or right-aligned text does not
    // slide while it is revealed.
    const int width = MeasureLine(i, &m_metrics);
    int lineX = m_textX;
    int lineY = static_cast<int>(y);
    // m_textX is the line's centre, left edge or right edge depending on these bits, so the width
    // is taken off by half, not at all or in full.
    switch (m_alignment & 0x30) {
      case 0x00: lineX += (-width) / 2; break;
      case 0x20: lineX -= width; break;
      default: break;
    }
    // With a halfLine of 13 the centred case moves the text down 3 view pixels and the top case 6;
    // the other two leave it where it is.
    switch (m_alignment & 0xC0) {
      case 0x00: lineY += halfLine / 4; break;
      case 0x40: lineY += halfLine / 2; break;
      default: break;
    }
    // View pixels become screen pixels with x counted from the middle of the view and y upward: in
    // a view 400 wide, x 200 and y 120 land on 0, 0. Raising m_position.y thus moves the text up.
    const Vec2 at(2.0f * (positionX + static_cast<float>(lineX)) - viewWidth,
                  240.0f - 2.0f * (static_cast<float>(lineY) - positionY));
    if (drawn > 0) queue->AddTextUtf32(m_pFont, Mtx22{1.0f, 0.0f, 0.0f, 1.0f}, at, buffer.data(), drawn, colour);
    // The step is cut to whole view pixels. From y 20 with halfLine 13 and a spacing of 0.5, 33.25
    // becomes 33, so a small spacing adds nothing.
    y = static_cast<float>(static_cast<int>(y + static_cast<float>(halfLine) + spacing / 2.0f));
  }
}

}  // namespace Tlbx
