// Animated entities over a bank written by our own writer: boxes from the frame's
// shapes, and draws through the queue.
#include <gtest/gtest.h>

#include "engine/bank_fixture.h"
#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/draw_entity_list.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/entity_list.h"
#include "support/death.h"

namespace {

// Runs animated entities over a real two-frame bank, so collision boxes and bounds come from
// stored frame records and draws go through the sprite queue. The fixture writes the bank, and
// Make builds an entity that already shows frame 0. Box tests advance its sequence directly, while
// the last test ticks and draws entities through a list and a camera. Each pair here is a duration
// in ticks and a frame, so the loop lasts four ticks.
constexpr K2d::AnimSpecPair kPairs[] = {{2, 0}, {2, 1}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kSpec = K2d::MakeAnimSpec("boxes.anb", 0, kPairs);

// Frame 0 carries a body and an attack shape; frame 1 only the body.
Tools::Bank BoxesBank() {
  Tools::FigureBank spec;
  spec.name = "boxes";
  spec.width = 8;
  spec.height = 16;
  spec.frames = 2;
  // A BankRect runs left, top, right, bottom, whereas the edges in BoxCase run left, right, top,
  // bottom.
  spec.shapes[0] = Tools::BankRect{-4, -16, 4, 0};
  spec.shapes[1] = Tools::BankRect{1, -12, 9, -5};
  // First and last are both frame 0, which keeps the attack shape out of frame 1.
  spec.attackFirst = 0;
  spec.attackLast = 0;
  return Tools::DrawFigureBank(spec);
}

class EntityAnimBankTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank("boxes.anb", BoxesBank());
  }
  std::unique_ptr<K2d::EntityAnim> Make(Fixed x, Fixed y) {
    auto e = std::make_unique<K2d::EntityAnim>(nullptr);
    // The anim has to be in place before the sequence, because setting a sequence asserts that
    // there is one.
    e->SetAnim(new K2d::AnimGe(), false);
    // This loads the first pair at once, so a test can ask for boxes without ticking.
    e->SetSequenceAndAdvance(&kSpec, false, 0);
    e->SetPosition({x, y});
    return e;
  }
};

struct BoxCase {
  const char* name;
  bool flipX, flipY;
  int boxId;
  int frameTicks;  // ticks played before the query
  std::array<int, 4> edges;  // left, right, top, bottom
};

class EntityAnimBoxTest : public EntityAnimBankTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(EntityAnimBoxTest, EdgesFromTheCurrentFramesShape) {
  auto e = Make(100 * kFxOne, 200 * kFxOne);
  e->SetFlipX(GetParam().flipX);
  e->SetFlipY(GetParam().flipY);
  // The first pair lasts two ticks and one is already used by Make. One advance therefore stays on
  // frame 0 and the second reaches frame 1.
  for (int i = 0; i < GetParam().frameTicks; ++i) e->AdvanceSequence(0);
  K2d::CollisionBox box;
  e->GetCollisionBox(box, GetParam().boxId);
  EXPECT_EQ(box.x, 100);
  EXPECT_EQ(box.y, 200);
  EXPECT_EQ((std::array<int, 4>{box.left, box.right, box.top, box.bottom}), GetParam().edges);
}

// A flip mirrors the shape about the position, so left and right swap as well as change sign: 1 to
// 9 becomes -9 to -1, and -12 to -5 becomes 5 to 12. A shape the frame lacks gives a box of zeros.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EntityAnimBoxTest,
    ::testing::Values(BoxCase{"Body", false, false, 0, 0, {-4, 4, -16, 0}},
                      BoxCase{"Attack", false, false, 1, 0, {1, 9, -12, -5}},
                      BoxCase{"AttackFlippedX", true, false, 1, 0, {-9, -1, -12, -5}},
                      BoxCase{"AttackFlippedY", false, true, 1, 0, {1, 9, 5, 12}},
                      BoxCase{"AttackFlippedBoth", true, true, 1, 0, {-9, -1, 5, 12}},
                      BoxCase{"NoAttackInTheNextFrame", false, false, 1, 2, {0, 0, 0, 0}},
                      BoxCase{"UnusedHitShape", false, false, 2, 0, {0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(EntityAnimBankTest, BoxPositionRoundsTowardZero) {
  // Rounding down would turn -1.5 into -2; the box must hold -1.
  auto e = Make(-6144, 6144);  // -1.5 and 1.5 pixels
  e->Move();                   // the previous position too
  // 0x9000 does not fit a positive signed 16-bit value, so the box's angle reads as -28672.
  e->SetRotation(0x9000);
  K2d::CollisionBox box;
  e->GetCollisionBox(box, 0);
  EXPECT_EQ((std::array<int, 5>{box.x, box.y, box.previousX, box.previousY, box.angle}),
            (std::array<int, 5>{-1, 1, -1, 1, static_cast<std::int16_t>(0x9000)}));
}

TEST_F(EntityAnimBankTest, AnInvalidBoxIdStops) {
  auto e = Make(0, 0);
  K2d::CollisionBox box;
  // Ids 0 to 2 are accepted, even for a shape without data; 3 is the first one refused.
  EXPECT_DEATH(e->GetCollisionBox(box, 3), TestSupport::Literal("EntityAnim::GetCollisionBox was used with an invalid boxID."));
}

TEST_F(EntityAnimBankTest, BoundingRectFromTheFrameBox) {
  auto e = Make(100 * kFxOne, 200 * kFxOne);
  K2d::Rect r;
  e->GetBoundingRect(r);
  const AnimFrameRecord* pRecord = e->GetFrameData();
  ASSERT_NE(pRecord, nullptr);
  // The record's right and bottom are the last pixels covered, so the far edges lie one pixel
  // further, hence 101 and 201.
  EXPECT_EQ(r, K2d::Rect((100 + pRecord->boxLeft) * kFxOne, (200 + pRecord->boxTop) * kFxOne,
                         (101 + pRecord->boxRight) * kFxOne, (201 + pRecord->boxBottom) * kFxOne));
}

TEST_F(EntityAnimBankTest, PlaysAndDrawsThroughTheQueue) {
  K2d::EntityList list;
  // release() keeps the temporary unique_ptr from destroying the entity while the list holds its
  // pointer.
  auto* pNear = Make(150 * kFxOne, 100 * kFxOne).release();
  auto* pFar = Make(900 * kFxOne, 100 * kFxOne).release();
  pNear->SetDrawDepth(20);
  list.Add(pNear);
  list.Add(pFar);
  K2d::Camera camera;
  // Relative to this camera the near entity stands at x 50 and the far one at x 800.
  camera.SetPosition({100 * kFxOne, 0});
  std::vector<int> frames;
  for (int tick = 0; tick < 4; ++tick) {
    list.TickAll();
    frames.push_back(pNear->GetAnim()->GetCurrentFrameNum());
    m_queue->BeginFrame();
    K2d::DrawEntityList(list, camera);
    EXPECT_EQ(m_queue->GetCount(), 1);  // the far one is outside the view
    ASSERT_NE(m_queue->GetHead(), nullptr);
    // The queue holds the draw depth negated, so 20 becomes -20.
    EXPECT_FLOAT_EQ(m_queue->GetHead()->depth, -20.0f);
    m_queue->EndFrame();
  }
  // SetSequenceAndAdvance showed frame 0 at once, so the first tick counts it down.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 0}));
}

}  // namespace
