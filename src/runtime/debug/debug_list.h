// One group's game states on the debug screen: a cursor over columns of six
// entries, moved with the arrow keys while the list is active; Space goes to the
// state under the cursor. A list of named entries hands the chosen index to its
// owner instead.
#pragma once

#include <cstdint>
#include <functional>

class CachedFont;

class DebugList {
 public:
  static constexpr int kEntriesPerColumn = 6;
  // Columns are this many list-font lines apart.
  static constexpr int kColumnWidthLines = 11;
  static constexpr float kTop = -30.0f;

  // Neither the states nor the font are owned.
  DebugList(CachedFont* font, const std::uint32_t* states, std::uint16_t count);
  // Neither the labels nor the font are owned.
  DebugList(CachedFont* font, const char* const* labels, std::uint16_t count,
            std::function<void(std::uint16_t)> chosen);

  bool IsActive() const { return m_active != 0; }
  void Activate() { m_active = 1; }
  void Deactivate() { m_active = 0; }

  // The arrow keys and Space, pressed this frame, in that order.
  void HandleKeys();
  void Draw();

  void MoveDown();
  void MoveUp();
  void MoveLeft();
  void MoveRight();
  // A deferred replace of the flow's top with the state under the cursor (or the
  // owner told of the named entry under it).
  void Choose();

  std::uint16_t GetCursor() const { return m_cursor; }
  void SetCursor(std::uint16_t cursor) { m_cursor = cursor < m_count ? cursor : 0; }
  // The first row's y; kTop unless the screen needs the room above.
  void SetTop(float top) { m_top = top; }
  std::uint16_t GetCount() const { return m_count; }
  std::uint32_t GetState(int index) const { return m_states != nullptr ? m_states[index] : 0; }

 private:
  const char* Label(int index) const;

  const std::uint32_t* m_states = nullptr;
  const char* const* m_labels = nullptr;
  std::function<void(std::uint16_t)> m_chosen;
  CachedFont* m_font;
  std::uint16_t m_count;
  std::uint16_t m_cursor = 0;
  std::uint8_t m_active = 0;
  float m_top = kTop;
};
