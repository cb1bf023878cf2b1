// The text box of the dialogue: a text wrapped into lines inside a rectangle of
// view pixels, shown a page at a time with a character reveal, pages turned with
// confirm and back, an optional animated frame. Fonts measure in screen pixels,
// two to a view pixel, so every font measure is halved here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/k2d/collision_box.h"
#include "runtime/base/fixed.h"
#include "runtime/base/state_logic.h"
#include "runtime/base/vec2fx.h"
#include "runtime/files/file_ref.h"
#include "runtime/text/text_layout.h"

namespace Tlbx {

class DialogAnim;
class DialogFont;
class DialogManager;

struct DialogLink {
  class Dialog* next = nullptr;
  class Dialog* previous = nullptr;
};

// Alignment: bits 0x30 horizontal, 0xC0 vertical.
inline constexpr std::uint8_t kAlignCentreX = 0x00;
inline constexpr std::uint8_t kAlignLeft = 0x10;
inline constexpr std::uint8_t kAlignRight = 0x20;
inline constexpr std::uint8_t kAlignCentreY = 0x00;
inline constexpr std::uint8_t kAlignTop = 0x40;
inline constexpr std::uint8_t kAlignBottom = 0x80;
inline constexpr std::uint8_t kAlignTopTight = 0xC0;

inline constexpr int kPaletteRowCount = 14;

class Dialog {
 public:
  static constexpr std::uint32_t kMaxLines = 64;
  enum ListIndex { kShownList = 0, kHiddenList = 1, kQueueList = 2, kListCount = 3 };

  Dialog();
  // Unlinks the box from its manager's lists and deletes the frame.
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  virtual bool Update();
  virtual void EnterState() {}
  virtual void UpdateState();
  virtual void Draw(std::uint32_t unused0, std::uint32_t unused1);
  virtual void GetRect(K2d::CollisionBox& out) const { out = K2d::CollisionBox(); }
  virtual bool IsLastPage() const;
  virtual void SetFont(const char* fontName, std::uint32_t unused) = 0;
  virtual void LoadFont(const char* fontName) = 0;
  virtual bool Show();
  virtual bool Hide();
  virtual bool CanAdvance();
  virtual void NextPage();
  virtual bool CanGoBack();
  virtual void PreviousPage();
  virtual DialogFont* GetFont(int fontIndex) = 0;
  virtual DialogFont* GetDrawFont() = 0;
  virtual void AllocLineBuffers() = 0;
  virtual void DecodeVisibleLines(int textHeight, int x, int y, DialogFont* font) = 0;
  virtual void DrawText() = 0;
  virtual bool IsDone() const { return m_done != 0; }

  void SetDefaults();
  void SetTextAndFont(const char* text, const char* fontName, int fontIndex, std::uint16_t paletteRow, int x0, int y0,
                      int x1, int y1, std::uint8_t alignment);
  void SetText(const char* text, int fontIndex, std::uint16_t paletteRow, int x0, int y0, int x1, int y1,
               std::uint8_t alignment);
  void SetTextFromBankAndFont(const char* textKey, const char* bankName, const char* fontName,
                              std::uint32_t languageKey, int fontIndex, std::uint16_t paletteRow, int x0, int y0,
                              int x1, int y1, std::uint8_t alignment);
  void SetTextFromBank(const char* textKey, const char* bankName, std::uint32_t languageKey, int fontIndex,
                       std::uint16_t paletteRow, int x0, int y0, int x1, int y1, std::uint8_t alignment);
  void LoadTextBank(const char* bankName);
  void SetLayout(std::uint32_t languageKey, std::uint16_t paletteRow, int x0, int y0, int x1, int y1,
                 std::uint8_t alignment);
  void LayoutText(const char* text, int fontIndex);
  void SetPage(std::int32_t first, std::int32_t count);

  void SetManager(DialogManager* manager) { m_pManager = manager; }
  DialogManager* GetManager() const { return m_pManager; }
  void SetAnim(DialogAnim* anim) { m_pAnim = anim; }
  DialogAnim* GetAnim() const { return m_pAnim; }

  StateLogic& GetStateLogic() { return m_state; }
  const StateLogic& GetStateLogic() const { return m_state; }
  Fixed& GetRevealRef() { return m_revealCounter; }
  Fixed& GetRevealSpeedRef() { return m_revealSpeed; }
  const char*& GetRawTextRef() { return m_rawText; }
  const char* GetTextBankName() const;
  bool IsShown() const { return m_shown != 0; }

  // counter / 4096 above the page's characters.
  bool IsPageRevealed() const;
  // The 0xRRGGBB of the palette row.
  std::uint32_t GetPaletteColor() const;
  // Rectangle height over the line height; 0 when not even one line fits. The
  // page itself always holds at least one line.
  std::uint32_t GetLinesPerPage(DialogFont* font) const;

  DialogLink& GetLink(int list) { return m_links[list]; }
  const DialogLink& GetLink(int list) const { return m_links[list]; }

  Vec2Fx& GetPositionRef() { return m_position; }
  std::uint32_t GetLineCount() const { return m_lineCount; }
  const TextLine& GetLine(std::uint32_t index) const { return m_lineTable[index]; }
  std::int32_t GetFirstLine() const { return m_firstLine; }
  void SetFirstLine(std::int32_t line) { m_firstLine = line; }
  std::uint32_t GetVisibleLines() const { return m_visibleLines; }
  // The visible lines the text holds: a short last page has fewer than the page.
  std::uint32_t GetVisibleEnd() const;
  std::uint32_t GetPageLines() const { return m_linesPerPage; }
  std::uint32_t GetCharactersOnPage() const { return m_charactersOnPage; }
  std::uint32_t GetCharactersWrapped() const { return m_charactersWrapped; }
  const char* GetWrapEnd() const { return m_wrapEnd; }
  std::uint8_t GetAlignment() const { return m_alignment; }
  Fixed GetLineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(Fixed spacing) { m_lineSpacing = spacing; }
  int GetX0() const { return m_x0; }
  int GetY0() const { return m_y0; }
  int GetX1() const { return m_x1; }
  int GetY1() const { return m_y1; }
  std::uint32_t GetLanguageKey() const { return m_languageKey; }

 protected:
  bool IsConfirmPressed() const;
  bool IsBackReleased() const;
  void ApplyPage(std::int32_t first, DialogFont* font);
  std::uint32_t CountPageCharacters() const;
  void PlaceText(DialogFont* font);
  void UpdateDoneFlag() { m_done = IsLastPage() && IsPageRevealed() ? 1 : 0; }
  // (characters on page + 1) in 20.12: the whole page shown.
  Fixed WholePageCounter() const;

  DialogLink m_links[kListCount];
  Vec2Fx m_position;
  std::uint32_t m_languageKey = 0;
  std::uint8_t m_shown = 0;
  std::uint32_t m_linesPerPage = 0;
  std::uint32_t m_charactersOnPage = 0;
  std::int32_t m_firstLine = 0;
  std::uint32_t m_visibleLines = 0;
  std::vector<TextLine> m_lineTable;
  std::uint32_t m_lineCount = 0;
  std::uint32_t m_charactersWrapped = 0;
  const char* m_wrapEnd = nullptr;
  DialogManager* m_pManager = nullptr;
  DialogAnim* m_pAnim = nullptr;
  FileRef m_textBank;
  std::string m_textKey;
  const char* m_rawText = nullptr;
  int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
  std::uint8_t m_alignment = 0;
  std::uint16_t m_paletteRow = 0;
  std::uint8_t m_done = 0;
  Fixed m_lineSpacing = kFxOne;
  Fixed m_revealSpeed = 0;
  Fixed m_revealCounter = 0;
  Fixed m_previousRevealCounter = 0;
  StateLogic m_state;
};

}  // namespace Tlbx
