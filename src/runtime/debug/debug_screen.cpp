/*
 * Runs a developer menu with two levels of focus, the column of groups and the list of the chosen
 * group. Update gives the whole frame to an open view; otherwise it draws the header, lets the
 * list read its keys and draw, and reads the group keys last, so a newly chosen group is first
 * seen in the next frame. Changing the group builds a new list from the group table or the
 * installed views. The build stamp and the view table are shared by all screens.
 */
#include "runtime/debug/debug_screen.h"

#include <algorithm>
#include <cstdio>

#include "runtime/base/color.h"
#include "runtime/base/vec2.h"
#include "runtime/debug/debug_keys.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/fonts/data_files.h"
#include "runtime/render/renderer.h"

namespace {

constexpr const char* kTitle = "Velora Zolt";
constexpr const char* kScreenName = "Debug Menu";
constexpr const char* kBuildLine = "Build: Release";
constexpr const char* kVersionLine = "Version: Unknown";
constexpr const char* kMarker = "->";
constexpr const char* kDefaultRevision = "100000";
constexpr float kHalfScreenHeight = 240.0f;
constexpr float kFarPlane = 1000.0f;
constexpr int kLineSize = 64;
// With 7 groups the list starts one line below its usual top, with 8 two lines.
constexpr int kListedGroupsAboveTheList = 6;

const DebugViewEntry* s_views = nullptr;
std::size_t s_viewCount = 0;

const char* s_buildDate = __DATE__ " at " __TIME__;
const char* s_revision = kDefaultRevision;

}  // namespace

// Only the pointers are kept, so both strings must outlive their use here. A null restores that
// value's default.
void DebugScreen::SetBuildStamp(const char* date, const char* revision) {
  s_buildDate = date != nullptr ? date : __DATE__ " at " __TIME__;
  s_revision = revision != nullptr ? revision : kDefaultRevision;
}
const char* DebugScreen::GetBuildDate() { return s_buildDate; }
const char* DebugScreen::GetRevision() { return s_revision; }

// A null table or a zero count leaves no views. The count is capped because m_viewNames has only
// kMaxDebugGroupEntries slots.
void DebugScreen::SetViews(const DebugViewEntry* views, std::size_t count) {
  s_views = count > 0 ? views : nullptr;
  s_viewCount = views != nullptr ? std::min<std::size_t>(count, kMaxDebugGroupEntries) : 0;
}

int DebugScreen::GroupCount() const { return kDebugGroupCount + (s_viewCount > 0 ? 1 : 0); }

bool DebugScreen::OpenView(std::size_t index) {
  if (index >= s_viewCount || s_views[index].make == nullptr) return false;
  // Replaces a view that is already open, even when the maker returns null.
  m_view = s_views[index].make();
  return m_view != nullptr;
}

DebugScreen::DebugScreen(StateQuery offered)
    : m_headerFont(std::make_unique<CachedFont>(Fonts::kConsolas, kFontHeight)),
      m_listFont(std::make_unique<CachedFont>(Fonts::kConsolas, kFontHeight)),
      m_offered(offered) {
  ShowGroup(0);
}

DebugScreen::~DebugScreen() = default;

// Replaces the list, so pointers from an earlier GetList dangle afterwards. The new list is
// inactive with its cursor on the first entry. It borrows the name or state array of this screen,
// which is why those are members.
void DebugScreen::ShowGroup(int group) {
  m_group = static_cast<std::uint16_t>(group);
  if (group >= kDebugGroupCount) {
    for (std::size_t i = 0; i < s_viewCount; ++i) m_viewNames[i] = s_views[i].name;
    m_lists[kListSlot] = std::make_unique<DebugList>(m_listFont.get(), m_viewNames.data(),
                                                     static_cast<std::uint16_t>(s_viewCount),
                                                     [this](std::uint16_t index) { OpenView(index); });
  } else {
    const DebugGroup& g = g_debugGroups[group];
    std::uint16_t count = 0;
    for (std::uint16_t i = 0; i < g.count; ++i) {
      // Packs the accepted states to the front: if only state 1 of {1, 2, 3, 5, 7, 55} is refused,
      // count is 5 and the first entry is 2.
      if (m_offered == nullptr || m_offered(g.states[i])) m_states[count++] = g.states[i];
    }
    m_lists[kListSlot] = std::make_unique<DebugList>(m_listFont.get(), m_states.data(), count);
  }
  // The list sits below six group labels; each further group moves it down a line.
  m_lists[kListSlot]->SetTop(DebugList::kTop -
                             static_cast<float>(GroupCount() - kListedGroupsAboveTheList) * m_listFont->GetHeight());
}

void DebugScreen::DrawHeader() {
  const float line = m_headerFont->GetHeight();
  // Whole-unit steps from a whole starting y keep the header rows on whole coordinates.
  const float step = static_cast<float>(static_cast<int>(line));
  float y = static_cast<float>(static_cast<int>(kHalfScreenHeight - line));
  char text[kLineSize];
  m_headerFont->DrawString(Vec2(kTitleX, y), kTitle, Color::kBlue);
  y -= step;
  m_headerFont->DrawString(Vec2(kTitleX, y), kScreenName, Color::kBlue);
  y -= step;
  // A longer text is cut to 63 characters and its terminator.
  std::snprintf(text, sizeof text, "Date: %s", s_buildDate);
  m_headerFont->DrawString(Vec2(0, y), text, Color::kRed);
  y -= step;
  std::snprintf(text, sizeof text, "Revision: %s", s_revision);
  m_headerFont->DrawString(Vec2(0, y), text, Color::kRed);
  y -= step;
  m_headerFont->DrawString(Vec2(0, y), kBuildLine, Color::kRed);
  m_headerFont->DrawString(Vec2(kVersionX, y), kVersionLine, Color::kRed);
  y -= step;

  DebugList* list = GetList();
  if (list == nullptr || !list->IsActive())
    m_headerFont->DrawString(Vec2(0, y - static_cast<float>(m_group) * line), kMarker, Color::kYellow);
  for (const DebugGroup& group : g_debugGroups) {
    m_headerFont->DrawString(Vec2(2 * line, y), group.label, Color::kWhite);
    y -= step;
  }
  if (GroupCount() > kDebugGroupCount) m_headerFont->DrawString(Vec2(2 * line, y), kViewGroupLabel, Color::kWhite);
}

void DebugScreen::HandleKeys() {
  DebugList* list = GetList();
  // Up, Down and Space work on the groups only while the list is inactive; otherwise they belong
  // to the list.
  if (list != nullptr && !list->IsActive()) {
    if (DebugKeys::Pressed(DebugKeys::kDown)) {
      ShowGroup(m_group + 1 >= GroupCount() ? 0 : m_group + 1);
      m_replacedThisFrame = 1;
    }
    if (DebugKeys::Pressed(DebugKeys::kUp)) {
      ShowGroup(m_group == 0 ? GroupCount() - 1 : m_group - 1);
      m_replacedThisFrame = 1;
    }
    // ShowGroup may have destroyed the list fetched above.
    list = GetList();
    // An empty group (none of its states is built yet) has nothing to choose.
    if (DebugKeys::Pressed(DebugKeys::kSpace) && m_replacedThisFrame == 0 && list->GetCount() > 0) list->Activate();
  }
  // Comes after the Space test, so pressing both in one frame leaves the list inactive.
  if (DebugKeys::Pressed(DebugKeys::kLeftAlt) && list != nullptr) list->Deactivate();
}

void DebugScreen::Update() {
  // The key that closed a view leaves the list as it was.
  bool closedView = false;
  if (m_view != nullptr) {
    // Left Alt is kept from the view: the view is destroyed without another update, and the menu
    // is drawn in the same frame.
    if (!DebugKeys::Pressed(DebugKeys::kLeftAlt)) {
      m_view->Update();
      return;
    }
    m_view.reset();
    closedView = true;
  }
  m_replacedThisFrame = 0;
  // Y runs from 240 at the top to -240 at the bottom, so rows go down by subtracting.
  Renderer::SetOrthoProjection(0, kHalfScreenHeight, static_cast<float>(GetLogicalScreenWidth()), -kHalfScreenHeight,
                               0, kFarPlane);
  Renderer::SetClearColor(Color::kBlack, 1.0f);
  DrawHeader();
  for (std::unique_ptr<DebugList>& list : m_lists) {
    if (list == nullptr) continue;
    // Runs before the group keys, so the Space that activates a list does not also choose its
    // first entry. A view opened here gets its first update next frame.
    if (list->IsActive()) list->HandleKeys();
    list->Draw();
  }
  if (!closedView) HandleKeys();
}
