/*
 * Moves a cursor over entries laid out column by column, and draws them. Whether m_labels is set
 * decides both where an entry's name comes from and whether choosing it calls the owner back or
 * requests a flow change.
 */
#include "runtime/debug/debug_list.h"

#include <utility>

#include "runtime/base/color.h"
#include "runtime/base/vec2.h"
#include "runtime/debug/debug_keys.h"
#include "runtime/flow/game_flow.h"
#include "runtime/fonts/cached_font.h"

DebugList::DebugList(CachedFont* font, const std::uint32_t* states, std::uint16_t count)
    : m_states(states), m_font(font), m_count(count) {}

DebugList::DebugList(CachedFont* font, const char* const* labels, std::uint16_t count,
                     std::function<void(std::uint16_t)> chosen)
    : m_labels(labels), m_chosen(std::move(chosen)), m_font(font), m_count(count) {}

const char* DebugList::Label(int index) const {
  return m_labels != nullptr ? m_labels[index] : GetMarkerName(static_cast<int>(m_states[index]));
}

void DebugList::MoveDown() {
  if (m_count == 0) return;
  m_cursor = m_cursor + 1 >= m_count ? 0 : m_cursor + 1;
}

void DebugList::MoveUp() {
  // In an empty list the wrap below would store -1 as 65535 in the unsigned cursor.
  if (m_count == 0) return;
  m_cursor = m_cursor == 0 ? m_count - 1 : m_cursor - 1;
}

void DebugList::MoveLeft() {
  if (m_count == 0) return;
  if (m_cursor < kEntriesPerColumn) {
    // Into the last column; a short last column may not reach this row.
    m_cursor += (m_count / kEntriesPerColumn) * kEntriesPerColumn;
    // With 15 entries, row 4 goes to 4 + 12 = 16, past the end, and steps back to 10. One step
    // back is enough, since it lands in a full column.
    if (m_cursor >= m_count) m_cursor -= kEntriesPerColumn;
  } else {
    m_cursor -= kEntriesPerColumn;
  }
}

void DebugList::MoveRight() {
  if (m_count == 0) return;
  m_cursor += kEntriesPerColumn;
  // Past the end, the remainder keeps the row: of 15 entries, 10 goes to 16 and then to 4.
  if (m_cursor >= m_count) m_cursor %= kEntriesPerColumn;
}

void DebugList::Choose() {
  // Also covers an empty list, whose cursor is 0.
  if (m_cursor >= m_count) return;
  if (m_labels != nullptr) {
    if (m_chosen) m_chosen(m_cursor);
    return;
  }
  RequestFlowChange(kFlowReplace, true, m_states[m_cursor]);
}

void DebugList::HandleKeys() {
  if (DebugKeys::Pressed(DebugKeys::kDown)) MoveDown();
  if (DebugKeys::Pressed(DebugKeys::kUp)) MoveUp();
  if (DebugKeys::Pressed(DebugKeys::kLeft)) MoveLeft();
  if (DebugKeys::Pressed(DebugKeys::kRight)) MoveRight();
  // Tested last, so Space acts on the cursor as moved this frame.
  if (DebugKeys::Pressed(DebugKeys::kSpace)) Choose();
}

void DebugList::Draw() {
  if (m_font == nullptr) return;
  const float line = m_font->GetHeight();
  const float columnWidth = kColumnWidthLines * line;
  for (int i = 0; i < m_count; ++i) {
    const float x = columnWidth * static_cast<float>(i / kEntriesPerColumn);
    const float y = m_top - static_cast<float>(i % kEntriesPerColumn) * line;
    // The indent of one line height leaves room for the cursor mark.
    m_font->DrawString(Vec2(x + line, y), Label(i), Color::kWhite);
  }
  if (IsActive()) {
    const float x = columnWidth * static_cast<float>(m_cursor / kEntriesPerColumn);
    const float y = m_top - static_cast<float>(m_cursor % kEntriesPerColumn) * line;
    m_font->DrawString(Vec2(x, y), "->", Color::kYellow);
  }
}
