/*
 * Lays out a text in a box, splits it into pages and reveals it character by character. The text
 * setters store the box and pass the text to LayoutText, which wraps it into the line table and
 * opens the first page; page changes go through SetPage, which recounts and places the visible
 * lines. Update advances a fixed-point reveal counter that the paging checks and Draw read. A
 * manager supplies the buttons and holds the dialog in its shown or hidden list.
 */
#include "cutscenes/dialog/dialog.h"

#include <algorithm>
#include <cstring>

#include "cutscenes/dialog/dialog_anim.h"
#include "cutscenes/dialog/dialog_font.h"
#include "cutscenes/dialog/dialog_input.h"
#include "cutscenes/dialog/dialog_manager.h"
#include "cutscenes/glyphs/glyph_substitutes.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/text/loc_text_table.h"

namespace Tlbx {

namespace {

constexpr std::uint32_t kPaletteColours[kPaletteRowCount] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
    0x00FFFF, 0x007FFF, 0x7F00FF, 0xFF007F, 0xFF7F00, 0x7FFF00, 0x00FF7F};

// Everything to the end of the text: the wrap stops at its terminator.
constexpr std::uint32_t kWholeText = 0xFFFFFFFFu;

}  // namespace

Dialog::Dialog() { SetDefaults(); }

Dialog::~Dialog() {
  if (m_pManager) {
    // Taken out of every list so that the manager keeps no pointer to a dead dialog.
    for (int list = 0; list < kListCount; ++list) m_pManager->RemoveFromList(this, list);
  }
  delete m_pAnim;
}

// Frees nothing: m_pAnim is only set to null, so this fits a dialog that does not own one yet.
void Dialog::SetDefaults() {
  m_state.SetState(1);
  m_pManager = nullptr;
  m_pAnim = nullptr;
  m_position = Vec2Fx();
  m_textBank = FileRef();
  m_lineSpacing = kFxOne;
  m_textKey.clear();
  m_rawText = nullptr;
  m_x0 = m_y0 = m_x1 = m_y1 = 0;
  m_alignment = 0;
  m_paletteRow = 0;
  m_done = 0;
  m_revealSpeed = m_revealCounter = m_previousRevealCounter = 0;
  m_charactersOnPage = 0;
  m_lineTable.clear();
  m_lineCount = 0;
}

void Dialog::SetLayout(std::uint32_t languageKey, std::uint16_t paletteRow, int x0, int y0, int x1, int y1,
                       std::uint8_t alignment) {
  Assert(paletteRow < kPaletteRowCount, "Invalid palette row.");
  m_languageKey = languageKey;
  m_paletteRow = paletteRow;
  m_x0 = x0;
  m_y0 = y0;
  m_x1 = x1;
  m_y1 = y1;
  m_alignment = alignment;
}

// The caller's text is kept by pointer, not copied, so it must outlive its use here; the key is
// cleared because the text comes from no bank.
void Dialog::SetTextAndFont(const char* text, const char* fontName, int fontIndex, std::uint16_t paletteRow, int x0,
                            int y0, int x1, int y1, std::uint8_t alignment) {
  m_rawText = text;
  m_textKey.clear();
  SetLayout(0, paletteRow, x0, y0, x1, y1, alignment);
  LoadFont(fontName);
  LayoutText(text, fontIndex);
}

void Dialog::SetText(const char* text, int fontIndex, std::uint16_t paletteRow, int x0, int y0, int x1, int y1,
                     std::uint8_t alignment) {
  m_rawText = text;
  m_textKey.clear();
  SetLayout(0, paletteRow, x0, y0, x1, y1, alignment);
  LayoutText(text, fontIndex);
}

void Dialog::SetTextFromBankAndFont(const char* textKey, const char* bankName, const char* fontName,
                                    std::uint32_t languageKey, int fontIndex, std::uint16_t paletteRow, int x0,
                                    int y0, int x1, int y1, std::uint8_t alignment) {
  m_rawText = nullptr;
  m_textKey = textKey ? textKey : "";
  // The bank is loaded first because the lookup reads its data, and the box is set before
  // LayoutText because the wrap width comes from it.
  LoadTextBank(bankName);
  SetLayout(languageKey, paletteRow, x0, y0, x1, y1, alignment);
  LoadFont(fontName);
  LayoutText(LocTextTable::GetTextByLanguageKey(m_textBank.GetData(), m_textKey.c_str(), languageKey), fontIndex);
}

void Dialog::SetTextFromBank(const char* textKey, const char* bankName, std::uint32_t languageKey, int fontIndex,
                             std::uint16_t paletteRow, int x0, int y0, int x1, int y1, std::uint8_t alignment) {
  m_rawText = nullptr;
  m_textKey = textKey ? textKey : "";
  LoadTextBank(bankName);
  SetLayout(languageKey, paletteRow, x0, y0, x1, y1, alignment);
  LayoutText(LocTextTable::GetTextByLanguageKey(m_textBank.GetData(), m_textKey.c_str(), languageKey), fontIndex);
}

void Dialog::LoadTextBank(const char* bankName) {
  m_textBank = FileManager::MakeRef(bankName);
  // Checked (fatal naming the file and field) and marked once, then read in place.
  LocTextTable::Relocate(m_textBank);
}

const char* Dialog::GetTextBankName() const { return m_textBank.IsNull() ? nullptr : m_textBank.GetFileName(); }

void Dialog::LayoutText(const char* text, int fontIndex) {
  DialogFont* font = GetFont(fontIndex);
  TextLine lines[kMaxLines];
  // Without a font or a text these values stand, which leaves the dialog with no lines.
  WrapResult wrap{0, 0, text};
  if (font != nullptr && text != nullptr) {
    // Box units are half of font units, so the width is doubled: x 10 to 110 allows 200. In 64
    // bits the subtraction cannot overflow, and a box with x1 left of x0 clamps to 0.
    const std::int64_t width = 2 * (static_cast<std::int64_t>(m_x1) - m_x0);
    const std::uint32_t maxWidth = static_cast<std::uint32_t>(std::clamp<std::int64_t>(width, 0, 0x7FFFFFFF));
    wrap = Text::WrapText(text, kWholeText, *font, maxWidth, lines, kMaxLines, &DialogGlyphSubstitute);
  }
  m_lineTable.assign(lines, lines + wrap.lines);
  m_lineCount = wrap.lines;
  m_charactersWrapped = wrap.taken;
  m_wrapEnd = wrap.next;
  AllocLineBuffers();
  m_linesPerPage = std::max<std::uint32_t>(1, GetLinesPerPage(font));
  SetPage(0, static_cast<std::int32_t>(m_linesPerPage));
}

std::uint32_t Dialog::GetLinesPerPage(DialogFont* font) const {
  if (font == nullptr) return 0;
  const std::int64_t height = std::max<std::int64_t>(0, static_cast<std::int64_t>(m_y1) - m_y0);
  // With a font height of 24 and a spacing of 1 this is (24 + 1) / 2 = 12, so a box 50 high holds
  // 4 lines.
  const int lineHeight = (static_cast<int>(font->GetHeight()) + (m_lineSpacing >> kFxShift)) / 2;
  if (lineHeight <= 0) return static_cast<std::uint32_t>(std::min<std::int64_t>(height, kMaxLines));
  return static_cast<std::uint32_t>(height / lineHeight);
}

void Dialog::SetPage(std::int32_t first, std::int32_t count) {
  const std::int32_t lines = static_cast<std::int32_t>(m_lineCount);
  // The order matters for an empty text: lines - 1 is -1 there, and the next check brings it back
  // to 0.
  if (first >= lines) first = lines - 1;
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (count > lines) count = lines;
  m_visibleLines = static_cast<std::uint32_t>(count);
  ApplyPage(first, GetDrawFont());
}

void Dialog::ApplyPage(std::int32_t first, DialogFont* font) {
  m_firstLine = first;
  m_linesPerPage = std::max<std::uint32_t>(1, GetLinesPerPage(font));
  // The count reads m_firstLine and m_linesPerPage, so both are set before it runs.
  m_charactersOnPage = CountPageCharacters();
  PlaceText(font);
}

std::uint32_t Dialog::GetVisibleEnd() const {
  const std::uint32_t first = static_cast<std::uint32_t>(std::max(0, m_firstLine));
  return std::min(first + m_visibleLines, m_lineCount);
}

std::uint32_t Dialog::CountPageCharacters() const {
  std::uint32_t sum = 0;
  const std::uint32_t first = static_cast<std::uint32_t>(std::max(0, m_firstLine));
  const std::uint32_t end = std::min({first + m_visibleLines, first + m_linesPerPage, m_lineCount});
  for (std::uint32_t i = first; i < end; ++i) sum += m_lineTable[i].count;
  return sum;
}

void Dialog::PlaceText(DialogFont* font) {
  const int halfLine = font ? static_cast<int>(font->GetHeight()) / 2 : 0;
  const int spacing = m_lineSpacing >> kFxShift;
  const int visible = static_cast<int>(m_visibleLines);
  // Three lines of a font 24 high with spacing 1 take 3 * 12 + 2 * 1 = 38. The vertical cases take
  // one half line off that, so bottom alignment puts y at m_y1 - 26.
  const int textHeight = visible * halfLine + (visible - 1) * spacing;
  int x = m_x0;
  switch (m_alignment & 0x30) {
    case 0x00: x = (m_x0 + m_x1) / 2; break;
    case 0x20: x = m_x1; break;
    default: x = m_x0; break;
  }
  int y = m_y0;
  switch (m_alignment & 0xC0) {
    case 0x00: y = (m_y0 + m_y1) / 2 - (textHeight - halfLine) / 2; break;
    case 0x80: y = m_y1 - (textHeight - halfLine); break;
    default: y = m_y0; break;
  }
  DecodeVisibleLines(textHeight, x, y, font);
}

// One more than the page holds, because IsPageRevealed needs the counter strictly above the count:
// 20 characters give 21.
Fixed Dialog::WholePageCounter() const { return static_cast<Fixed>((m_charactersOnPage + 1) << kFxShift); }

bool Dialog::IsPageRevealed() const {
  return static_cast<std::int64_t>(m_charactersOnPage) < m_revealCounter / kFxOne;
}

bool Dialog::IsLastPage() const {
  return static_cast<std::int64_t>(m_firstLine) + m_visibleLines >= static_cast<std::int64_t>(m_lineCount);
}

std::uint32_t Dialog::GetPaletteColor() const {
  Assert(m_paletteRow < kPaletteRowCount, "Invalid palette row.");
  return kPaletteColours[m_paletteRow];
}

bool Dialog::IsConfirmPressed() const {
  const DialogInput* input = m_pManager ? m_pManager->GetActionMap() : nullptr;
  return input != nullptr && input->IsConfirmPressed();
}

bool Dialog::IsBackReleased() const {
  const DialogInput* input = m_pManager ? m_pManager->GetActionMap() : nullptr;
  return input != nullptr && input->IsBackReleased();
}

bool Dialog::Update() {
  m_state.Tick();
  m_previousRevealCounter = m_revealCounter;
  const std::int64_t next = static_cast<std::int64_t>(m_revealCounter) + m_revealSpeed;
  m_revealCounter = static_cast<Fixed>(std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX));
  // Keeps the counter from running on past the page while the dialog waits.
  if (m_revealCounter / kFxOne > static_cast<std::int64_t>(m_charactersOnPage)) m_revealCounter = WholePageCounter();
  UpdateDoneFlag();
  if (CanAdvance()) NextPage();
  // Checked after a possible NextPage, so it judges the page just opened; releasing back in the
  // same frame as a confirm returns from it.
  if (CanGoBack()) PreviousPage();
  if (m_state.IsFirstFrame()) EnterState();
  UpdateState();
  if (m_pAnim) m_pAnim->Update();
  return true;
}

void Dialog::UpdateState() {
  // State 1, set by SetDefaults, is left again after one update.
  if (m_state.GetState() == 1) m_state.SetState(0);
}

void Dialog::Draw(std::uint32_t, std::uint32_t) {
  if (m_pAnim) m_pAnim->Draw();
  if (m_revealCounter >= kFxOne) DrawText();
}

bool Dialog::Show() {
  // Set even without a manager; the false then says that no list was changed.
  m_shown = 1;
  if (!m_pManager) return false;
  m_pManager->RemoveFromList(this, kHiddenList);
  m_pManager->AddToList(this, kShownList);
  return true;
}

bool Dialog::Hide() {
  m_shown = 0;
  if (!m_pManager) return false;
  m_pManager->RemoveFromList(this, kShownList);
  m_pManager->AddToList(this, kHiddenList);
  return true;
}

bool Dialog::CanAdvance() { return IsConfirmPressed() && IsPageRevealed() && !IsLastPage(); }

void Dialog::NextPage() {
  SetPage(m_firstLine + static_cast<std::int32_t>(m_linesPerPage), static_cast<std::int32_t>(m_linesPerPage));
  // A box without a reveal would otherwise show only what the last page held.
  if (m_revealSpeed == 0) m_revealCounter = WholePageCounter();
}

bool Dialog::CanGoBack() { return m_firstLine != 0 && IsBackReleased(); }

void Dialog::PreviousPage() {
  SetPage(m_firstLine - static_cast<std::int32_t>(m_linesPerPage), static_cast<std::int32_t>(m_linesPerPage));
  // The reveal is off from here, so a later NextPage also shows its page whole unless a speed is
  // set again.
  m_revealSpeed = 0;
  m_revealCounter = WholePageCounter();
}

}  // namespace Tlbx
