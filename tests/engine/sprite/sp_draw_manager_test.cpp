/*
 * Checks a queue that sorts sprite frames, text and tile maps by depth as they are added between
 * BeginFrame and EndFrame, and draws them in EndFrame. The tests read the waiting items through
 * the linked list from GetHead, then compare them with the draws recorded by the fixture's device.
 * Tile maps go through an installable static draw function instead, so those tests log the calls
 * themselves. Reference counts show how long a frame is held, and the death tests pin down the
 * asserts on call order, capacity and the single instance.
 */
#include "engine/sprite/sp_draw_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/bank_fixture.h"
#include "support/death.h"

namespace {

constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};

class SpDrawManagerTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank("test.anb", EngineTest::SmallBank(3));
    // Adopt takes over the reference that AcquireByRef hands out without adding another, so a test
    // starts with a count of exactly 1.
    m_frame = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::AcquireByRef(FileManager::MakeRef("test.anb"), 0));
  }
  // Undoes SetUp in reverse: the frame goes first, then the base fixture it was loaded under.
  void TearDown() override {
    m_frame.Reset();
    BankFixture::TearDown();
  }

  // Each item is told apart by its position x.
  void AddFrame(float depth, float tag) {
    m_queue->AddAnimFrame(m_frame, kIdentity, Vec2(tag, 0.0f), 0, depth, 0xFFFFFF, 255, 0);
  }
  // Walks the list from the item drawn first to the one drawn last. It needs no EndFrame, so the
  // order can be checked before anything is drawn.
  std::vector<float> QueuedTags() const {
    std::vector<float> tags;
    for (const SpDrawItem* item = m_queue->GetHead(); item; item = item->next) tags.push_back(item->position.x);
    return tags;
  }
  // The x of every draw the device saw, in order.
  std::vector<float> DrawnTags() const {
    std::vector<float> tags;
    // Element 12 of the world matrix is the x translation. With the identity transform it equals
    // the item's position x, so it gives back the tag.
    for (const auto& draw : m_device->draws) tags.push_back(draw.states.world[12]);
    return tags;
  }

  CountedRef<SpAnimFrame> m_frame;
};

// Both lists have the same length, since a tag is the index of its depth: depths {5, 1, 5} carry
// the tags 0, 1 and 2.
struct Order {
  const char* name;
  std::vector<float> depths;  // added in this order, tagged 0, 1, 2, ...
  std::vector<float> drawn;   // tags in drawing order
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const Order& order, std::ostream* os) { *os << order.name; }

class SpDrawManagerOrder : public SpDrawManagerTest, public ::testing::WithParamInterface<Order> {};

TEST_P(SpDrawManagerOrder, DrawsFromTheSmallestDepthUp) {
  m_queue->BeginFrame();
  for (std::size_t i = 0; i < GetParam().depths.size(); ++i) AddFrame(GetParam().depths[i], static_cast<float>(i));
  // Checked before EndFrame as well as after, so the order must already hold in the list once the
  // items are added.
  EXPECT_EQ(QueuedTags(), GetParam().drawn);
  m_queue->EndFrame();
  EXPECT_EQ(DrawnTags(), GetParam().drawn);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    SpDrawManager, SpDrawManagerOrder,
    ::testing::Values(
        // Of equal depths, the later added is drawn first and so lies behind.
        Order{"FiveOneFive", {5, 1, 5}, {1, 2, 0}},
        // Engine depths arrive negated: depth 100 (-100) is drawn before depth 10 (-10).
        Order{"EngineDepths", {-10, -100}, {1, 0}},
        Order{"Ascending", {1, 2, 3}, {0, 1, 2}},
        Order{"Descending", {3, 2, 1}, {2, 1, 0}},
        Order{"AllEqual", {0, 0, 0}, {2, 1, 0}},
        Order{"Single", {7}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpDrawManagerTest, TextLiesInFrontOfEngineDepthsAndBehindPositiveDepths) {
  m_queue->BeginFrame();
  AddFrame(-100.0f, 100.0f);
  AddFrame(2.0f, 2.0f);
  // Text takes no depth argument and is queued at depth 0, which puts it after -100 and -10 but
  // before 2. Its position x of -1 serves as its tag.
  m_queue->AddText(nullptr, kIdentity, Vec2(-1.0f, 0.0f), "hud", 3, 0xFF0000);
  AddFrame(-10.0f, 10.0f);
  EXPECT_EQ(QueuedTags(), (std::vector<float>{100.0f, 10.0f, -1.0f, 2.0f}));
  const SpDrawItem* text = m_queue->GetHead()->next->next;
  EXPECT_EQ(text->drawType, SpDrawManager::kDrawText);
  EXPECT_EQ(text->depth, 0.0f);
  // The colour in the upper 24 bits, the alpha byte always 255.
  EXPECT_EQ(text->colourWord, 0xFF0000FFu);
  EXPECT_EQ(text->flags, 0u);
  EXPECT_STREQ(text->text8, "hud");
  EXPECT_EQ(text->text32, nullptr);
  // The text was queued without a font, so the queue is emptied before EndFrame could draw it.
  m_queue->Clear();
  m_queue->EndFrame();
}

TEST_F(SpDrawManagerTest, ItemCopiesColourAlphaAndFlagsAndHoldsTheFrame) {
  m_queue->BeginFrame();
  EXPECT_EQ(m_frame->GetRefCount(), 1u);
  // The alpha 0x1AB is wider than a byte and only its low byte is kept: 0x123456 moved up 8 bits
  // plus 0xAB gives 0x123456AB.
  m_queue->AddAnimFrame(m_frame, kIdentity, Vec2(1, 2), 16, -3.0f, 0x123456, 0x1AB, 0);
  const SpDrawItem& item = *m_queue->GetHead();
  EXPECT_EQ(item.colourWord, 0x123456ABu);
  EXPECT_EQ(item.flags, 16u);
  // One reference belongs to the fixture and one to the queued item. Drawing adds a third, which
  // ReleaseDrawnFrames gives back, and the next BeginFrame drops the item's.
  EXPECT_EQ(m_frame->GetRefCount(), 2u);
  m_queue->EndFrame();
  // Drawn: held until after present; the item keeps its reference until the next frame.
  EXPECT_EQ(m_frame->GetRefCount(), 3u);
  SpAnim::ReleaseDrawnFrames();
  EXPECT_EQ(m_frame->GetRefCount(), 2u);
  m_queue->BeginFrame();
  EXPECT_EQ(m_frame->GetRefCount(), 1u);
  EXPECT_EQ(m_queue->GetCount(), 0);
  EXPECT_EQ(m_queue->GetHead(), nullptr);
  m_queue->EndFrame();
}

TEST_F(SpDrawManagerTest, FrameLetGoMidFrameStillDrawsAndGoesAfterPresentAndClear) {
  m_queue->BeginFrame();
  AddFrame(0.0f, 5.0f);
  // From here the queued item holds the only reference, so the frame would be destroyed before
  // EndFrame if the item kept a bare pointer.
  m_frame.Reset();  // the entity that queued it is gone
  EXPECT_EQ(SpAnimFrame::LiveCount(), 1u);
  m_queue->EndFrame();
  EXPECT_EQ(DrawnTags(), std::vector<float>{5.0f});
  SpAnim::ReleaseDrawnFrames();
  EXPECT_EQ(SpAnimFrame::LiveCount(), 1u);  // the item still holds it
  m_queue->BeginFrame();
  EXPECT_EQ(SpAnimFrame::LiveCount(), 0u);
  m_queue->EndFrame();
}

TEST_F(SpDrawManagerTest, EmptyFrameDrawsNothing) {
  m_queue->BeginFrame();
  m_queue->EndFrame();
  m_queue->BeginFrame();
  m_queue->EndFrame();
  EXPECT_TRUE(m_device->draws.empty());
}

TEST_F(SpDrawManagerTest, ExactlyThreeHundredItemsAreDrawn) {
  m_queue->BeginFrame();
  // Depths cycle through 0 to 6, so the full queue is built from inserts at many places and many
  // equal depths, not just at one end.
  for (int i = 0; i < SpDrawManager::kDrawItemsMax; ++i) AddFrame(static_cast<float>(i % 7), static_cast<float>(i));
  EXPECT_EQ(m_queue->GetCount(), 300);
  m_queue->EndFrame();
  EXPECT_EQ(m_device->draws.size(), 300u);
}

using SpTileMapDrawLog = std::vector<std::pair<SpTileMap*, std::uint32_t>>;
// The installed draw functions capture nothing and write to this log instead. It outlives a single
// test, so a test clears it before use.
SpTileMapDrawLog& TileMapDraws() {
  static SpTileMapDrawLog s_log;
  return s_log;
}

TEST_F(SpDrawManagerTest, TileMapsGoThroughTheInstalledDrawInDepthOrder) {
  SpDrawManager::SetTileMapDraw([](SpTileMap& map, const Mtx22&, const Vec2&, std::uint32_t flags, float,
                                   std::uint32_t colour, std::uint32_t alpha) {
    // The three values use separate bits, so a lost one changes the result: 0x80, 0x01 and 0x02
    // give 0x83, while 0x40, 0x10 and 0x20 give 0x70.
    TileMapDraws().push_back({&map, flags ^ colour ^ alpha});
  });
  TileMapDraws().clear();
  // Made-up addresses serve as identities only. Nothing may read through them, which holds because
  // the installed draw just takes the address.
  auto* back = reinterpret_cast<SpTileMap*>(0x1000);
  auto* front = reinterpret_cast<SpTileMap*>(0x2000);
  m_queue->BeginFrame();
  m_queue->AddTileMap(front, kIdentity, Vec2(0, 0), 0x40, -1.0f, 0x10, 0x20, 0);
  m_queue->AddTileMap(back, kIdentity, Vec2(0, 0), 0x80, -90.0f, 0x01, 0x02, 0);
  m_queue->EndFrame();
  EXPECT_EQ(TileMapDraws(), (SpTileMapDrawLog{{back, 0x83}, {front, 0x70}}));
  m_queue->BeginFrame();
  m_queue->EndFrame();
  // The draw function is static and would otherwise stay installed for later tests.
  SpDrawManager::SetTileMapDraw(nullptr);
}

TEST_F(SpDrawManagerTest, RemovedTileMapIsNeverPlaced) {
  SpDrawManager::SetTileMapDraw([](SpTileMap& map, const Mtx22&, const Vec2&, std::uint32_t, float, std::uint32_t,
                                   std::uint32_t) { TileMapDraws().push_back({&map, 0}); });
  TileMapDraws().clear();
  auto* gone = reinterpret_cast<SpTileMap*>(0x1000);
  auto* kept = reinterpret_cast<SpTileMap*>(0x2000);
  m_queue->BeginFrame();
  m_queue->AddTileMap(gone, kIdentity, Vec2(0, 0), 0, -5.0f, 0, 255, 0);
  AddFrame(-4.0f, 4.0f);
  m_queue->AddTileMap(kept, kIdentity, Vec2(0, 0), 0, -3.0f, 0, 255, 0);
  // The same map is queued a second time, on the other side of the kept one, so removal has to go
  // through the whole list and not stop at the first match.
  m_queue->AddTileMap(gone, kIdentity, Vec2(0, 0), 0, -1.0f, 0, 255, 0);
  SpDrawManager::RemoveTileMapIfQueued(gone);
  m_queue->EndFrame();
  EXPECT_EQ(TileMapDraws(), (SpTileMapDrawLog{{kept, 0}}));
  EXPECT_EQ(DrawnTags(), std::vector<float>{4.0f});
  SpDrawManager::SetTileMapDraw(nullptr);
  m_queue.reset();
  SpDrawManager::RemoveTileMapIfQueued(kept);  // no queue: nothing to do
}

using SpDrawManagerDeathTest = SpDrawManagerTest;

// Expected output of an assert without a message, on a single row. EXPECT_DEATH takes a regular
// expression, in which the parentheses and dots would be special, hence Literal.
std::string Short(const char* condition, int line) {
  return TestSupport::Literal(std::string("Assert( ") + condition + " ) ./src/engine/sprite/sp_draw_manager  : " +
                              std::to_string(line));
}
// Expected output of an assert with a message: the condition, the place and the message stand on
// separate rows.
std::string WithMessage(const char* condition, int line, const char* message) {
  return TestSupport::Literal(std::string("Assert( ") + condition + " )\n./src/engine/sprite/sp_draw_manager line " +
                              std::to_string(line) + " \n" + message);
}
constexpr const char* kFull = "DrawManager: AddDraw unsuccessful, maximum draw items has been exceeded";

TEST_F(SpDrawManagerDeathTest, ThreeHundredAndFirstItemIsFatal) {
  m_queue->BeginFrame();
  for (int i = 0; i < SpDrawManager::kDrawItemsMax; ++i) AddFrame(0.0f, 0.0f);
  // The dying statement runs in a child process, so this queue stays at 300 items and the next two
  // adds meet the same limit. Their null map and font do not matter, as the assert comes first.
  EXPECT_DEATH(AddFrame(0.0f, 0.0f), WithMessage("m_drawItemsCount < kDrawItemsMax", 29, kFull));
  EXPECT_DEATH(m_queue->AddTileMap(nullptr, kIdentity, Vec2(0, 0), 0, 0.0f, 0, 0, 0),
               WithMessage("m_drawItemsCount < kDrawItemsMax", 41, kFull));
  EXPECT_DEATH(m_queue->AddText(nullptr, kIdentity, Vec2(0, 0), "x", 1, 0),
               WithMessage("m_drawItemsCount < kDrawItemsMax", 80, kFull));
  m_queue->Clear();
  m_queue->EndFrame();
}

TEST_F(SpDrawManagerDeathTest, AddBeforeBeginFrameIsFatal) {
  const std::string expected = WithMessage("m_drawing", 79, "DrawManager: AddDraw unsuccessful, called before BeginFrame.");
  EXPECT_DEATH(m_queue->AddText(nullptr, kIdentity, Vec2(0, 0), "x", 1, 0), expected);
  EXPECT_DEATH(AddFrame(0.0f, 0.0f), expected);
  EXPECT_EQ(m_frame->GetRefCount(), 1u);
}

TEST_F(SpDrawManagerDeathTest, OpeningAnOpenOrClosingAClosedQueueIsFatal) {
  // A new queue starts closed, so EndFrame without a BeginFrame is already an error.
  EXPECT_DEATH(m_queue->EndFrame(), Short("m_drawing", 118));
  m_queue->BeginFrame();
  EXPECT_DEATH(m_queue->BeginFrame(), Short("m_drawing == false", 111));
  m_queue->EndFrame();
}

TEST_F(SpDrawManagerDeathTest, OneQueueOnly) {
  // The fixture's queue already holds the singleton place, so constructing another one asserts.
  EXPECT_DEATH(SpDrawManager second, Short("s_singleton == 0", 19));
  EXPECT_EQ(&SpDrawManager::GetSingleton(), m_queue.get());
  m_queue.reset();
  // Without a queue, GetIfExists returns null while GetSingleton asserts, so code that may run
  // after the queue is gone needs the former.
  EXPECT_EQ(SpDrawManager::GetIfExists(), nullptr);
  EXPECT_DEATH(SpDrawManager::GetSingleton(), Short("s_singleton != 0", 35));
}

}  // namespace
