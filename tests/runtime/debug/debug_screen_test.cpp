// The debug screen on SDL's software renderer with scripted keys. Drawn frames are
// compared with the PNG images in golden/ (VELORA_REGENERATE_GOLDEN=1 writes them
// anew; on a mismatch the actual frame is written next to the expected one).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render/graphics_device.h"
#include "runtime/base/app_flags.h"
#include "runtime/debug/debug_keys.h"
#include "runtime/debug/debug_screen.h"
#include "runtime/debug/debug_view.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "game/game_state_factory.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/memory/memory.h"
#include "support/golden_frame.h"
#include "runtime/render/renderer.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"
#include "support/headless_device.h"

namespace {

// The device is created at this size and the golden comparison reads the same size, so both must
// change together, along with the images.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kChannelTolerance = 3;
// Pixels allowed past the tolerance: glyph edges may differ by a rounding step.
constexpr int kStrayPixels = 8;

// Every number in the groups is offered.
bool Everything(std::uint32_t) { return true; }

// Brings up files, fonts, input and renderer for each test and drives one DebugScreen with
// scripted keys. Tests call Frame to press keys and draw, then look at the screen's state or
// compare the picture.
class DebugScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Memory is set up once per process and not taken down, while the other systems start and stop
    // with each test.
    static bool s_memory = false;
    if (!s_memory) InitMemory();
    s_memory = true;
    // A fixed stamp keeps text made from it the same in every build, as a golden image needs.
    DebugScreen::SetBuildStamp("Jan  1 2000 at 00:00:00", "100000");
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    FontManager::Init();
    Input::Init(m_keys);
    g_appActive = 1;
    g_deviceReady = 1;
    // The platform hooks must be in place before Init and CheckDevice, which is followed by the
    // check that a device exists.
    Renderer::SetPlatform(&TestSupport::HeadlessDevice<kWidth, kHeight>, &TestSupport::NarrowDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    Renderer::PresentAndClear();
    ASSERT_NE(Renderer::GetDevice(), nullptr);
    Game::ResetGameFlowForTest();
    Game::ResetFlowStack(0);
  }
  void TearDown() override {
    // The screen goes first, while the systems it was using still run. The shutdowns then follow
    // the reverse of the start order.
    m_screen.reset();
    Game::ResetGameFlowForTest();
    Renderer::Shutdown();
    Input::Shutdown();
    FontManager::Shutdown();
    FileManager::Shutdown();
  }

  // The screen is made on the first call, and the query counts only then. A test that wants
  // another filter must call this before its first Frame.
  DebugScreen& Screen(DebugScreen::StateQuery query = &Everything) {
    if (!m_screen) m_screen = std::make_unique<DebugScreen>(query);
    return *m_screen;
  }

  // One frame with these keys pressed in it (and released before the next).
  void Frame(std::initializer_list<int> pressed = {}) {
    // Keys are set before Input::Update so that this update sees them as newly pressed when the
    // screen runs.
    for (int code : pressed) m_keys.SetKey(code, true);
    Input::Update();
    Renderer::PresentAndClear();
    Renderer::BeginFrame();
    Screen().Update();
    Renderer::EndFrame();
    // Released, then up: a key down straight after its release reads as held.
    for (int code : pressed) m_keys.SetKey(code, false);
    Input::Update();
    Input::Update();
  }

  void ExpectFrame(const char* name) {
    TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight,
                                          std::string(VELORA_TEST_SOURCE_DIR) + "/golden", name,
                                          {kChannelTolerance, kStrayPixels});
  }

  // Reads m_screen directly, so a Frame or Screen call must have made it. The numbers are copied
  // out because changing the group replaces the list.
  std::vector<std::uint32_t> Offered() const {
    std::vector<std::uint32_t> states;
    const DebugList* list = m_screen->GetList();
    for (int i = 0; i < list->GetCount(); ++i) states.push_back(list->GetState(i));
    return states;
  }

  InputTest::FakeBackend m_keys;
  std::unique_ptr<DebugScreen> m_screen;
};

TEST_F(DebugScreenTest, OpensOnTheFirstGroupWithItsListInactive) {
  Frame();
  EXPECT_EQ(Screen().GetGroupIndex(), 0);
  ASSERT_NE(Screen().GetList(), nullptr);
  EXPECT_FALSE(Screen().GetList()->IsActive());
  // These are the numbers in the order of the table, not sorted.
  EXPECT_EQ(Offered(), (std::vector<std::uint32_t>{57, 58, 56}));
  ExpectFrame("groups");
}

// With the list inactive, Down moves the group from 0 to 2. Once Space has entered the list,
// columns of six make the two Rights go 0, 6, 12, and Down ends on 13.
TEST_F(DebugScreenTest, ActiveListShowsTheCursorInItsColumns) {
  Frame({DebugKeys::kDown});
  Frame({DebugKeys::kDown});
  EXPECT_EQ(Screen().GetGroupIndex(), 2);
  Frame({DebugKeys::kSpace});
  ASSERT_TRUE(Screen().GetList()->IsActive());
  Frame({DebugKeys::kRight});
  Frame({DebugKeys::kRight});
  Frame({DebugKeys::kDown});
  EXPECT_EQ(Screen().GetList()->GetCursor(), 13);
  ExpectFrame("levels_cursor");
}

TEST_F(DebugScreenTest, GroupsWrapBothWaysAndEachChangeStartsAFreshList) {
  Frame({DebugKeys::kUp});
  // No views are registered in this fixture, so the last group is the last one of the fixed table.
  EXPECT_EQ(Screen().GetGroupIndex(), kDebugGroupCount - 1);
  Frame({DebugKeys::kDown});
  EXPECT_EQ(Screen().GetGroupIndex(), 0);
  Frame({DebugKeys::kSpace});
  Frame({DebugKeys::kDown});
  EXPECT_EQ(Screen().GetList()->GetCursor(), 1);
  // Left Alt leaves the list; Down then moves the group and the new list starts at 0.
  Frame({DebugKeys::kLeftAlt});
  EXPECT_FALSE(Screen().GetList()->IsActive());
  Frame({DebugKeys::kDown});
  EXPECT_EQ(Screen().GetGroupIndex(), 1);
  EXPECT_EQ(Screen().GetList()->GetCursor(), 0);
  EXPECT_FALSE(Screen().GetList()->IsActive());
}

TEST_F(DebugScreenTest, SpaceInTheFrameThatReplacedTheListDoesNotEnterIt) {
  // Both keys arrive in one frame: Down replaces the list, and Space must not act on a list that
  // was not yet there when the frame began.
  Frame({DebugKeys::kDown, DebugKeys::kSpace});
  EXPECT_EQ(Screen().GetGroupIndex(), 1);
  EXPECT_FALSE(Screen().GetList()->IsActive());
  Frame({DebugKeys::kSpace});
  EXPECT_TRUE(Screen().GetList()->IsActive());
  // While the list is active the arrows move its cursor, not the group.
  Frame({DebugKeys::kDown});
  EXPECT_EQ(Screen().GetGroupIndex(), 1);
}

TEST_F(DebugScreenTest, SpaceOnAnEntryAsksForADeferredReplaceWithItsNumber) {
  Frame({DebugKeys::kSpace});
  Frame({DebugKeys::kDown});
  // Entering the list and moving its cursor ask for nothing; the flow changes when Space is
  // pressed on an entry.
  EXPECT_FALSE(IsFlowChangeInProgress());
  Frame({DebugKeys::kSpace});  // "Unlock all"
  EXPECT_TRUE(IsFlowChangeInProgress());
  ASSERT_EQ(Game::GetFlowStackDepth(), 3);
  EXPECT_EQ(Game::GetFlowStackEntry(2), 58);
}

TEST_F(DebugScreenTest, OffersOnlyWhatTheFactoryCanBuild) {
  Screen(&Game::IsOfferedOnDebugScreen);
  EXPECT_EQ(Offered(), (std::vector<std::uint32_t>{57, 58, 56}));
  std::vector<std::vector<std::uint32_t>> groups;
  // Starts at 1 because group 0 was read above, so group g is stored at index g - 1.
  for (int g = 1; g < kDebugGroupCount; ++g) {
    Frame({DebugKeys::kDown});
    groups.push_back(Offered());
  }
  auto group = [&](const std::string& label) {
    for (int g = 1; g < kDebugGroupCount; ++g)
      if (label == g_debugGroups[g].label) return groups[static_cast<std::size_t>(g - 1)];
    // An unknown label has to fail here, as the empty result alone would satisfy the check on the
    // menus.
    ADD_FAILURE() << label;
    return std::vector<std::uint32_t>{};
  };
  EXPECT_EQ(group("Programmer Gyms"), (std::vector<std::uint32_t>{10, 11, 12, 13, 14, 15, 16, 17}));
  // The front end's states build the debug screen until the menus land, and are not offered.
  EXPECT_TRUE(group("Menus").empty());
  EXPECT_TRUE(Game::CanMakeGameState(3));
  EXPECT_EQ(groups.back(), (std::vector<std::uint32_t>{18, 22, 26, 31, 35, 38, 41, 43, 46, 47, 49, 53, 54}));
  EXPECT_FALSE(Game::CanMakeGameState(1));
  // An empty group (the menus, two above the videos) has nothing to enter.
  Frame({DebugKeys::kUp});
  Frame({DebugKeys::kUp});
  Frame({DebugKeys::kSpace});
  EXPECT_FALSE(Screen().GetList()->IsActive());
}

TEST_F(DebugScreenTest, EveryGroupKeepsItsOrder) {
  EXPECT_STREQ(g_debugGroups[0].label, "Debug Options");
  EXPECT_STREQ(g_debugGroups[4].label, "Menus");
  EXPECT_EQ(g_debugGroups[2].count, 15);
  EXPECT_EQ(g_debugGroups[2].states[14], 51u);
  // Every listed number must lie below the count of states, whatever the factory can build.
  for (const DebugGroup& group : g_debugGroups)
    for (int i = 0; i < group.count; ++i) EXPECT_LT(group.states[i], static_cast<std::uint32_t>(kMarkerCount));
}

// A view that counts its frames and draws nothing.
class CountingView : public DebugView {
 public:
  void Update() override { ++s_frames; }
  // Static, because the screen makes and destroys the views itself; the count can still be read
  // after a view has closed.
  static int s_frames;
};
int CountingView::s_frames = 0;

constexpr DebugViewEntry kViews[] = {
    {"First", [] { return std::unique_ptr<DebugView>(new CountingView); }},
    {"Second", [] { return std::unique_ptr<DebugView>(new CountingView); }},
};

// Adds a table of two views, which gives the screen one more group after the fixed ones.
class DebugViewsTest : public DebugScreenTest {
 protected:
  void SetUp() override {
    // The table is set before the screen exists, as Screen makes it only when a test first asks.
    DebugScreen::SetViews(kViews, std::size(kViews));
    CountingView::s_frames = 0;
    DebugScreenTest::SetUp();
  }
  void TearDown() override {
    // The base destroys the screen before the table is withdrawn. Clearing it keeps the extra
    // group out of tests that expect the fixed groups alone.
    DebugScreenTest::TearDown();
    DebugScreen::SetViews(nullptr, 0);
  }
};

TEST_F(DebugViewsTest, TheEngineGroupComesLastAndOpensItsViewsInsideTheScreen) {
  Frame({DebugKeys::kUp});
  // The fixed groups end at kDebugGroupCount - 1, so the added group has the next index, and Up
  // from 0 lands on it.
  EXPECT_EQ(Screen().GetGroupIndex(), kDebugGroupCount);
  ASSERT_EQ(Screen().GetList()->GetCount(), 2);
  Frame({DebugKeys::kSpace});
  Frame({DebugKeys::kDown});
  Frame({DebugKeys::kSpace});
  ASSERT_NE(Screen().GetOpenView(), nullptr);
  EXPECT_FALSE(IsFlowChangeInProgress()) << "a view is no game state";
  Frame();
  Frame();
  // Just the two empty frames count: the frame whose Space opened the view did not update it.
  EXPECT_EQ(CountingView::s_frames, 2);
  // Left Alt closes the view and keeps the list where it was.
  Frame({DebugKeys::kLeftAlt});
  EXPECT_EQ(Screen().GetOpenView(), nullptr);
  // The frame that closes the view does not update it either.
  EXPECT_EQ(CountingView::s_frames, 2);
  EXPECT_TRUE(Screen().GetList()->IsActive());
  EXPECT_EQ(Screen().GetList()->GetCursor(), 1);
  // Down past the last group wraps to the first.
  Frame({DebugKeys::kLeftAlt});
  Frame({DebugKeys::kDown});
  EXPECT_EQ(Screen().GetGroupIndex(), 0);
}

TEST_F(DebugViewsTest, OpenViewAnswersFalsePastTheTable) {
  // Valid indices are 0 and 1, so 2 is the first one past the table; the refused call must leave
  // no view open.
  EXPECT_FALSE(Screen().OpenView(std::size(kViews)));
  EXPECT_EQ(Screen().GetOpenView(), nullptr);
  EXPECT_TRUE(Screen().OpenView(0));
  Frame();
  EXPECT_EQ(CountingView::s_frames, 1);
}

// Cursor moves over a list of `count` entries in columns of six.
struct MoveCase {
  const char* name;
  std::uint16_t count;
  std::uint16_t from;
  // A pointer to the member function under test, so one test body serves all four directions.
  void (DebugList::*move)();
  std::uint16_t to;
};

class DebugListMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(DebugListMoves, LandOnTheExpectedEntry) {
  // The moves depend on the count and not on the numbers, so zeros will do. The array must stay at
  // least as long as the largest count in the cases.
  const std::uint32_t states[16] = {};
  DebugList list(nullptr, states, GetParam().count);
  list.SetCursor(GetParam().from);
  (list.*GetParam().move)();
  EXPECT_EQ(list.GetCursor(), GetParam().to);
}

// Fifteen entries make columns 0 to 5, 6 to 11 and 12 to 14. Left from 1 goes to row 1 of the last
// column, 13; from 4 it would reach 16, past the end, and steps back a column to 10. Right from 13
// would reach 19 and returns to row 1 of the first column. With no entries, count - 1 is no
// position, so the four moves leave the cursor at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugListMoves,
    ::testing::Values(MoveCase{"LeftFromFirstColumnIntoTheLast", 15, 1, &DebugList::MoveLeft, 13},
                      MoveCase{"LeftPastTheShortLastColumnStepsBack", 15, 4, &DebugList::MoveLeft, 10},
                      MoveCase{"LeftFromALaterColumn", 15, 13, &DebugList::MoveLeft, 7},
                      MoveCase{"LeftInOneFullColumnStays", 6, 3, &DebugList::MoveLeft, 3},
                      MoveCase{"LeftInTwoFullColumns", 12, 0, &DebugList::MoveLeft, 6},
                      MoveCase{"LeftInAShortList", 3, 2, &DebugList::MoveLeft, 2},
                      MoveCase{"RightPastTheEndToTheFirstColumn", 15, 13, &DebugList::MoveRight, 1},
                      MoveCase{"RightIntoTheNextColumn", 15, 2, &DebugList::MoveRight, 8},
                      MoveCase{"RightInAShortList", 3, 2, &DebugList::MoveRight, 2},
                      MoveCase{"DownAfterTheLastWraps", 15, 14, &DebugList::MoveDown, 0},
                      MoveCase{"DownCrossesColumns", 15, 5, &DebugList::MoveDown, 6},
                      MoveCase{"UpBeforeTheFirstWraps", 15, 0, &DebugList::MoveUp, 14},
                      MoveCase{"EmptyListDown", 0, 0, &DebugList::MoveDown, 0},
                      MoveCase{"EmptyListUp", 0, 0, &DebugList::MoveUp, 0},
                      MoveCase{"EmptyListLeft", 0, 0, &DebugList::MoveLeft, 0},
                      MoveCase{"EmptyListRight", 0, 0, &DebugList::MoveRight, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The factory's debug numbers change the saved progress, then show the screen again.
class DebugStatesTest : public DebugScreenTest {
 protected:
  // Gives each slot its own progress, 3 for slot 0 and 4 for slot 1, so a test can tell which
  // slots an action touched.
  void SetUp() override {
    DebugScreenTest::SetUp();
    SaveData::SetStorage(&m_storage);
    EepromData::Init();
    EepromData::SetSavingEnabled(true);
    for (int slot = 0; slot < EepromData::kSlotCount; ++slot) {
      // The slot is chosen first because SetProgress takes no slot and works on the current one.
      EepromData::SetCurrentSlot(slot);
      EepromData::SetSlotInUse(1, slot);
      EepromData::SetProgress(static_cast<std::uint8_t>(3 + slot));
      EepromData::Commit();
    }
    // Slot 1 is made current so that an action that wrongly used slot 0 would show. The write
    // count restarts to leave out the commits above.
    EepromData::SetCurrentSlot(1);
    m_storage.m_writeCount = 0;
  }
  void TearDown() override {
    // Detached while m_storage still exists, so SaveData is not left with a pointer to a destroyed
    // member.
    SaveData::SetStorage(nullptr);
    DebugScreenTest::TearDown();
  }
  // The action happens while the factory makes the state, so building it is enough and no frame is
  // run. The cast checks that what comes back is a debug screen.
  void Build(std::uint32_t number) {
    std::unique_ptr<Game::State> state(Game::MakeGameState(number));
    EXPECT_NE(dynamic_cast<DebugScreen*>(state.get()), nullptr);
  }
  MemorySaveStorage m_storage;
};

TEST_F(DebugStatesTest, SaveWritesTheCurrentSlot) {
  EepromData::SetProgress(9);
  Build(56);
  EXPECT_EQ(m_storage.m_writeCount, 1);
  // Read back from the file as the next start would.
  EepromData::Init();
  EepromData::LoadSlotsFromSaveBuffer();
  EXPECT_EQ(EepromData::GetProgress(1), 9);
  // Slot 0 keeps its 3, so the 9 went to the current slot alone.
  EXPECT_EQ(EepromData::GetProgress(0), 3);
}

TEST_F(DebugStatesTest, ClearSaveDataClearsAndWritesEverySlot) {
  Build(57);
  // One write covers all the slots, not one write for each.
  EXPECT_EQ(m_storage.m_writeCount, 1);
  EepromData::Init();
  EepromData::LoadSlotsFromSaveBuffer();
  for (int slot = 0; slot < EepromData::kSlotCount; ++slot) EXPECT_EQ(EepromData::GetProgress(slot), 0) << slot;
}

TEST_F(DebugStatesTest, UnlockAllFillsTheCurrentSlotWithoutWriting) {
  Build(58);
  // The change stays in memory until something else commits it.
  EXPECT_EQ(m_storage.m_writeCount, 0);
  EXPECT_EQ(EepromData::GetProgress(1), SaveSlot::kLastProgress);
  EXPECT_EQ(EepromData::GetProgress(0), 3);
  EXPECT_EQ(EepromData::GetCurrency(), EepromData::kFillAllCoins);
}

}  // namespace
