// The debug screen: the build's header, the groups of game states and the list of
// the chosen group, from which a developer jumps to any state the program can
// build. Down and Up pick the group, Space enters its list, Left Alt leaves it.
// With views installed, a last group "Engine" lists them; Space opens one inside
// the screen and Left Alt closes it again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/debug/debug_groups.h"
#include "runtime/debug/debug_list.h"
#include "runtime/debug/debug_view.h"
#include "runtime/flow/game_state.h"

class CachedFont;

class DebugScreen : public Game::State {
 public:
  // Answers whether a state number can be built; the lists leave out the others.
  using StateQuery = bool (*)(std::uint32_t number);

  static constexpr int kFontHeight = 20;
  static constexpr int kListSlots = 11;
  // The one slot the screen fills.
  static constexpr int kListSlot = 5;
  static constexpr float kTitleX = 128.0f;
  static constexpr float kVersionX = 256.0f;

  // Null query: every number of the groups is offered.
  explicit DebugScreen(StateQuery offered = nullptr);
  ~DebugScreen() override;

  void Update() override;

  // The views every screen made afterwards offers; the table outlives them. An
  // empty table (the default) leaves the group out.
  static void SetViews(const DebugViewEntry* views, std::size_t count);
  static constexpr const char* kViewGroupLabel = "Engine";

  // Opens the view of that index over the screen; false past the table's end.
  bool OpenView(std::size_t index);
  DebugView* GetOpenView() const { return m_view.get(); }

  int GetGroupIndex() const { return m_group; }
  DebugList* GetList() const { return m_lists[kListSlot].get(); }
  CachedFont& GetHeaderFont() const { return *m_headerFont; }

  // The build's date line ("Jan  1 2000 at 00:00:00") and revision; tests fix them
  // so that drawn frames do not change with every build.
  static void SetBuildStamp(const char* date, const char* revision);
  static const char* GetBuildDate();
  static const char* GetRevision();

 private:
  void ShowGroup(int group);
  void DrawHeader();
  void HandleKeys();
  int GroupCount() const;

  std::unique_ptr<CachedFont> m_headerFont;
  std::unique_ptr<CachedFont> m_listFont;
  std::uint16_t m_group = 0;
  std::uint8_t m_replacedThisFrame = 0;
  std::unique_ptr<DebugList> m_lists[kListSlots];
  StateQuery m_offered;
  std::array<std::uint32_t, kMaxDebugGroupEntries> m_states{};
  std::array<const char*, kMaxDebugGroupEntries> m_viewNames{};
  std::unique_ptr<DebugView> m_view;
};
