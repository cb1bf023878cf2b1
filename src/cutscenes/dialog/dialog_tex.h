// The concrete box: its font, one code-point buffer per line and the text drawn
// through the sprite draw queue. "consolas.ttf" is one font shared by every box
// that names it, counted by its users; any other name gives the box a font of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "cutscenes/dialog/dialog.h"
#include "cutscenes/dialog/dialog_font.h"

class CachedFont;

namespace Tlbx {

inline constexpr const char* kSharedFontName = "consolas.ttf";
inline constexpr std::uint8_t kDialogFontPixels = 26;

class DialogTex : public Dialog {
 public:
  DialogTex();
  ~DialogTex() override;

  static DialogTex* CreateFromText(const char* text, const char* fontName, std::uint16_t paletteRow, int x0, int y0,
                                   int x1, int y1, std::uint8_t alignment);
  static DialogTex* CreateFromBank(const char* textKey, const char* bankName, const char* fontName,
                                   std::uint32_t languageKey, std::uint16_t paletteRow, int x0, int y0, int x1,
                                   int y1, std::uint8_t alignment);

  void SetFont(const char* fontName, std::uint32_t unused) override;
  void LoadFont(const char* fontName) override;
  DialogFont* GetFont(int fontIndex) override;
  DialogFont* GetDrawFont() override;
  void AllocLineBuffers() override;
  void DecodeVisibleLines(int textHeight, int x, int y, DialogFont* font) override;
  void DrawText() override;

  CachedFont* GetCachedFont() const { return m_pFont; }
  int GetTextX() const { return m_textX; }
  int GetTextY() const { return m_textY; }
  // The decoded code points of a line; empty until it was on a page.
  const std::vector<std::uint32_t>& GetLineBuffer(std::uint32_t line) const { return m_lineBuffers[line]; }
  // The width of a decoded line in view pixels, measured on what is drawn.
  int MeasureLine(std::uint32_t line, DialogFont* font) const;

  static CachedFont* GetSharedFont() { return s_pSharedFont; }
  static int GetSharedFontUses() { return s_sharedFontUses; }

 private:
  // The font's measures for the layout.
  class Metrics : public DialogFont {
   public:
    explicit Metrics(CachedFont*& font) : m_font(font) {}
    float GetCharWidth(std::uint32_t codePoint) override;
    float GetHeight() override;

   private:
    CachedFont*& m_font;
  };

  void ReleaseFont();
  void DecodeLine(std::uint32_t line);

  CachedFont* m_pFont = nullptr;
  bool m_sharedFont = false;
  Metrics m_metrics{m_pFont};
  int m_textX = 0;
  int m_textY = 0;
  std::vector<std::vector<std::uint32_t>> m_lineBuffers;

  static CachedFont* s_pSharedFont;
  static int s_sharedFontUses;
};

}  // namespace Tlbx
