/*
 * Checks an animated entity against a real three-frame bank: when it draws, which frame record it
 * reports, what it keeps alive and how scale, rotation and mirroring combine. The fixture writes
 * the bank and records the draws, so the drawing tests compare the device's list before and after
 * a call. The transform cases need neither file nor frame.
 */
#include "engine/e2d/entity_anim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/bank_fixture.h"
#include "support/death.h"

namespace {

constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};

class EntityAnimTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank("menu_test.anb", EngineTest::SmallBank(3));
    Drain();
  }
  // Counts by difference, because the device's list keeps the draws of earlier calls.
  int DrawsOf(E2d::EntityAnim& anim) {
    const size_t before = m_device->draws.size();
    anim.Draw(Vec2(0.0f, 0.0f));
    return static_cast<int>(m_device->draws.size() - before);
  }
};

TEST_F(EntityAnimTest, DrawsAtOnceOnlyWhenShownWithAFrame) {
  E2d::EntityAnim anim;
  EXPECT_EQ(DrawsOf(anim), 0);  // no file
  anim.SetAnim("menu_test.anb");
  EXPECT_EQ(anim.GetNumFrames(), 3);
  EXPECT_EQ(DrawsOf(anim), 0);  // no frame yet
  anim.SetFrame(2);
  EXPECT_EQ(DrawsOf(anim), 1);
  EXPECT_EQ(m_queue->GetCount(), 0);  // never through the queue
  anim.SetFlag(E2d::Entity::kHidden, true);
  EXPECT_EQ(DrawsOf(anim), 0);
}

TEST_F(EntityAnimTest, DrawOffsetsThePositionWithoutMovingTheEntity) {
  E2d::EntityAnim anim;
  anim.SetAnim("menu_test.anb");
  anim.SetFrame(0);
  anim.SetPosition(Vec2(30.0f, 40.0f));
  anim.Draw(Vec2(10.0f, 5.0f));
  const float x = m_device->draws.back().states.world[12], y = m_device->draws.back().states.world[13];
  anim.Draw(Vec2(10.0f, 5.0f));
  // Both draws use the same offset, so they must land on the same spot; if Draw added the offset
  // to the stored position, the second would be 10 and 5 further on.
  EXPECT_EQ(m_device->draws.back().states.world[12], x);
  EXPECT_EQ(m_device->draws.back().states.world[13], y);
  EXPECT_EQ(anim.GetPosition(), Vec2(30.0f, 40.0f));
}

TEST_F(EntityAnimTest, SetFrameAtTheCountIsFatal) {
  E2d::EntityAnim anim;
  anim.SetAnim("menu_test.anb");
  // Three frames are numbered 0 to 2, so 3 is the first bad index; the message shows both sides of
  // the failed comparison.
  EXPECT_DEATH(anim.SetFrame(3), TestSupport::Literal("Assert( f < GetNumFrames() )") + ".*" +
                                     TestSupport::Literal("3 !< 3"));
}

TEST_F(EntityAnimTest, CurrentFrameRecordWithAndWithoutAHeldFrame) {
  E2d::EntityAnim anim;
  EXPECT_EQ(anim.GetCurrentFrame(), nullptr);
  anim.SetAnim("menu_test.anb");
  // With a file but no frame set there is still a record to return, and the last check shows it is
  // not that of frame 1.
  const AnimFrameRecord* unheld = anim.GetCurrentFrame();
  ASSERT_NE(unheld, nullptr);
  anim.SetFrame(1);
  EXPECT_EQ(anim.GetCurrentFrame(), anim.GetFrame()->GetFrameRecord());
  EXPECT_NE(anim.GetCurrentFrame(), unheld);
}

TEST_F(EntityAnimTest, ReleasesItsFrameAndFile) {
  {
    E2d::EntityAnim anim;
    anim.SetAnim("menu_test.anb");
    anim.SetFrame(1);
    CountedPtr<SpAnimFile> copy = anim.GetAnimRef();
    EXPECT_EQ(copy->GetRefCount(), 3u);  // the entity, the frame and the copy
  }
  // The block has ended by now, so the entity and the extra reference are gone. Frames held for
  // drawing are let go before the counts are read, as one of them would keep its file alive too.
  SpAnim::ReleaseDrawnFrames();
  EXPECT_EQ(SpAnimFrame::LiveCount(), 0u);
  EXPECT_EQ(SpAnimFile::LiveCount(), 0u);
}

struct TransformCase {
  const char* name;
  float sx, sy, angle;
  std::uint32_t flags;
  Mtx22 expected;
};

class EntityAnimTransform : public testing::TestWithParam<TransformCase> {};

// Without mirroring the rows are (sx cos, sx sin) and (-sy sin, sy cos). Flag 0x01 negates only
// m00, and 0x03 negates m00 and m11.
TEST_P(EntityAnimTransform, OnlyTheDiagonalIsMirrored) {
  E2d::EntityAnim anim;
  anim.SetScale(Vec2(GetParam().sx, GetParam().sy));
  anim.SetRotation(GetParam().angle);
  anim.SetFlag(GetParam().flags, true);
  const Mtx22 m = anim.GetTransform();
  const Mtx22& e = GetParam().expected;
  EXPECT_NEAR(m.m00, e.m00, 1e-6);
  EXPECT_NEAR(m.m01, e.m01, 1e-6);
  EXPECT_NEAR(m.m10, e.m10, 1e-6);
  EXPECT_NEAR(m.m11, e.m11, 1e-6);
}

// As a float this is not exactly half of pi, so its cosine is tiny rather than zero; the expected
// matrices therefore call std::cos too.
const float kHalfPi = 1.5707963267948966f;

INSTANTIATE_TEST_SUITE_P(
    Cases, EntityAnimTransform,
    testing::Values(TransformCase{"Scale", 2.0f, 3.0f, 0.0f, 0, Mtx22{2.0f, 0.0f, 0.0f, 3.0f}},
                    TransformCase{"MirrorX", 2.0f, 3.0f, 0.0f, 0x01, Mtx22{-2.0f, 0.0f, 0.0f, 3.0f}},
                    TransformCase{"MirrorBoth", 1.0f, 1.0f, 0.0f, 0x03, Mtx22{-1.0f, 0.0f, 0.0f, -1.0f}},
                    TransformCase{"QuarterTurn", 2.0f, 3.0f, kHalfPi, 0,
                                  Mtx22{2.0f * std::cos(kHalfPi), 2.0f, -3.0f, 3.0f * std::cos(kHalfPi)}},
                    TransformCase{"QuarterTurnMirroredKeepsOffDiagonal", 2.0f, 3.0f, kHalfPi, 0x03,
                                  Mtx22{-2.0f * std::cos(kHalfPi), 2.0f, -3.0f, -3.0f * std::cos(kHalfPi)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
