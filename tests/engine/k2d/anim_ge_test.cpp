/*
 * Drives K2d::AnimGe with small sample banks and a device that records its draws, checking what
 * gets bound, what gets queued and what is finally drawn. ApplySequence attaches a bank, SetFrame
 * then picks a frame from it, and Draw or DrawAt adds an item to the queue between BeginFrame and
 * EndFrame. Queued items are inspected before EndFrame, because that call passes them on to the
 * device. Live counts of banks and frames show when shared resources are let go.
 */
#include "engine/k2d/anim_ge.h"

#include <gtest/gtest.h>

#include "engine/bank_fixture.h"
#include "engine/k2d/draw_depth.h"
#include "runtime/render/texture_buffer.h"
#include "support/death.h"

namespace {

// The closing command counts as a pair too, so pairCount is 4: three ordinary pairs plus the
// restart.
constexpr K2d::AnimSpecPair kWalkPairs[] = {{6, 0}, {6, 1}, {6, 2}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec("walk.anb", 3, kWalkPairs);
constexpr K2d::AnimSpecPair kCoinPairs[] = {{4, 0}, {K2d::kAnimCmdEnd, 0}};
constexpr K2d::AnimSpec kCoin = K2d::MakeAnimSpec("coin.anb", 0, kCoinPairs);

class AnimGeTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank("walk.anb", EngineTest::SmallBank(4));
    WriteBank("coin.anb", EngineTest::SmallBank(2, 0xE0C020));
  }
  // Needs at least one queued item, so call it after a draw and before Clear or EndFrame.
  const SpDrawItem& Queued() const { return *m_queue->GetHead(); }
};

TEST(AnimSpec, CarriesItsPairCount) {
  EXPECT_STREQ(kWalk.bankName, "walk.anb");
  EXPECT_EQ(kWalk.palette, 3);
  EXPECT_EQ(kWalk.pairs, kWalkPairs);
  EXPECT_EQ(kWalk.pairCount, 4);
  EXPECT_EQ(kCoin.pairCount, 2);
}

TEST_F(AnimGeTest, NewAnimHasNoBankAndDrawsNothing) {
  K2d::AnimGe anim;
  EXPECT_EQ(anim.GetKindBits(), K2d::Anim::kKindGe);
  EXPECT_EQ(anim.GetDrawEngine(), K2d::Anim::kEngineMain);
  EXPECT_EQ(anim.GetNumFrames(), 0);
  EXPECT_EQ(anim.GetFrameData(), nullptr);
  EXPECT_EQ(anim.GetCurrentFrameNum(), 0);
  EXPECT_EQ(anim.GetColour(), 0xFFFFFFu);
  // With no bank bound, both draw calls must return without queueing anything, whereas SetFrame
  // asserts in the same state.
  m_queue->BeginFrame();
  anim.Draw(MtxFx22(), Vec2Fx(), 0, 0, 10, 31);
  anim.DrawAt(Vec2Fx(), 0, 0, 10, 31);
  EXPECT_EQ(m_queue->GetCount(), 0);
  m_queue->EndFrame();
}

TEST_F(AnimGeTest, SequenceBindsTheBankAndSetFrameTheFrame) {
  K2d::AnimGe anim;
  anim.ApplySequence(kWalk);
  EXPECT_EQ(anim.GetNumFrames(), 4);
  // Binding a bank creates no frame entry yet; the frame data is still available because it is
  // looked up in the bank by the current number, 0.
  EXPECT_FALSE(anim.GetFrameRef());
  EXPECT_EQ(anim.GetFrameData(), anim.GetBankRef()->GetFrameRecord(0));
  anim.SetFrame(3);
  EXPECT_EQ(anim.GetCurrentFrameNum(), 3);
  EXPECT_EQ(anim.GetFrameData(), anim.GetBankRef()->GetFrameRecord(3));
  // Rebinding keeps the frame until the entity sets one.
  anim.ApplySequence(kCoin);
  EXPECT_EQ(anim.GetNumFrames(), 2);
  EXPECT_EQ(anim.GetCurrentFrameNum(), 3);
  EXPECT_EQ(GeAnimBank::LiveCount(), 2u);  // the frame entry still holds the walk bank
  // The new frame comes from the coin bank and replaces the old entry, which was the last hold on
  // the walk bank, so the live count drops from 2 to 1.
  anim.SetFrame(1);
  EXPECT_EQ(GeAnimBank::LiveCount(), 1u);
  anim.ReleaseResources();
  EXPECT_EQ(anim.GetNumFrames(), 0);
  EXPECT_EQ(GeAnimBank::LiveCount(), 0u);
  EXPECT_EQ(GeAnimFrame::LiveCount(), 0u);
}

TEST_F(AnimGeTest, TwoAnimsOnOneFrameShareEverything) {
  K2d::AnimGe a, b;
  a.ApplySequence(kWalk);
  b.ApplySequence(kWalk);
  a.SetFrame(1);
  b.SetFrame(1);
  // Comparing addresses proves sharing; equal contents would also pass if each animation had
  // loaded its own copy.
  EXPECT_EQ(a.GetFrameRef().Get(), b.GetFrameRef().Get());
  EXPECT_EQ(a.GetBankRef().Get(), b.GetBankRef().Get());
  EXPECT_EQ(SpAnimFrame::LiveCount(), 1u);
  EXPECT_EQ(SpAnimFile::LiveCount(), 1u);
}

// An alpha on the 0 to 31 scale and the byte expected in the low end of the colour word. The
// scaling is alpha * 255 / 31 rounded down: 16 gives 4080 / 31 = 131, and 1 gives 8.
struct Fade {
  std::uint8_t alpha;
  std::uint32_t queued;
};
class AnimGeAlpha : public AnimGeTest, public ::testing::WithParamInterface<Fade> {};

TEST_P(AnimGeAlpha, FiveBitAlphaScalesTo255) {
  K2d::AnimGe anim;
  anim.ApplySequence(kWalk);
  anim.SetFrame(0);
  m_queue->BeginFrame();
  anim.Draw(MtxFx22(), Vec2Fx(), 0, 0, 1, GetParam().alpha);
  EXPECT_EQ(Queued().colourWord, 0xFFFFFF00u | GetParam().queued);
  // Dropping the item first leaves EndFrame nothing to draw, as the queued word is all that
  // matters here.
  m_queue->Clear();
  m_queue->EndFrame();
}

// Above 31 counts as opaque instead of wrapping into a faint byte.
INSTANTIATE_TEST_SUITE_P(AnimGe, AnimGeAlpha,
                         ::testing::Values(Fade{31, 255}, Fade{16, 131}, Fade{1, 8}, Fade{0, 0}, Fade{32, 255},
                                           Fade{255, 255}),
                         [](const auto& info) { return "Alpha" + std::to_string(info.param.alpha); });

// The off-diagonal terms differ in size and sign so that a missing transpose shows: m01 = 1024
// (0.25) must arrive in m10, and m10 = -2048 (-0.5) in m01. The x position of 10.5 pixels also
// proves that the fraction survives the doubling to 21.
TEST_F(AnimGeTest, DrawQueuesTheTransposedTransformTheCentredPositionAndTheEngineDepth) {
  K2d::AnimGe anim;
  anim.ApplySequence(kWalk);
  anim.SetFrame(2);
  m_queue->BeginFrame();
  MtxFx22 t;
  t.m00 = 2 * 4096;
  t.m01 = 1024;
  t.m10 = -2048;
  t.m11 = 4096;
  anim.Draw(t, Vec2Fx(10 * 4096 + 2048, 20 * 4096), 0, 16, 96, 31);
  const SpDrawItem& item = Queued();
  EXPECT_EQ(item.frame.Get(), anim.GetFrameRef()->GetSpriteFrame().Get());
  EXPECT_EQ(item.transform.m00, 2.0f);
  EXPECT_EQ(item.transform.m01, -0.5f);
  EXPECT_EQ(item.transform.m10, 0.25f);
  EXPECT_EQ(item.transform.m11, 1.0f);
  // 640x480: doubled, then centred with y up.
  EXPECT_EQ(item.position.x, 21.0f - 320.0f);
  EXPECT_EQ(item.position.y, 240.0f - 40.0f);
  EXPECT_EQ(item.depth, -96.0f);
  EXPECT_EQ(item.flags, 16u);
  m_queue->Clear();
  m_queue->EndFrame();
}

TEST_F(AnimGeTest, PositionAtTheCameraLandsTopLeft) {
  K2d::AnimGe anim;
  anim.ApplySequence(kCoin);
  anim.SetFrame(0);
  m_queue->BeginFrame();
  anim.DrawAt(Vec2Fx(), 0, 16, 3, 31);
  const SpDrawItem& item = Queued();
  EXPECT_EQ(item.position.x, -320.0f);
  EXPECT_EQ(item.position.y, 240.0f);
  EXPECT_EQ(item.transform.m00, 1.0f);
  EXPECT_EQ(item.transform.m01, 0.0f);
  EXPECT_EQ(item.transform.m10, 0.0f);
  EXPECT_EQ(item.transform.m11, 1.0f);
  EXPECT_EQ(item.flags, 16u);
  EXPECT_EQ(item.depth, -3.0f);
  m_queue->EndFrame();
  // The mirror flag reaches the sprite draw.
  EXPECT_EQ(m_device->draws.back().states.world[0], -1.0f);
}

TEST_F(AnimGeTest, DrawnFramesReachTheDeviceInDepthOrder) {
  K2d::AnimGe back, front;
  back.ApplySequence(kWalk);
  back.SetFrame(0);
  front.ApplySequence(kCoin);
  front.SetFrame(1);
  m_queue->BeginFrame();
  // The nearer item is queued first on purpose: depth 100 must still be drawn before depth 10.
  front.DrawAt(Vec2Fx(4096, 0), 0, 0, 10, 31);
  back.DrawAt(Vec2Fx(2 * 4096, 0), 0, 0, 100, 31);
  m_queue->EndFrame();
  ASSERT_EQ(m_device->draws.size(), 2u);
  EXPECT_EQ(m_device->draws[0].texture, back.GetFrameRef()->GetSpriteFrame()->GetTexture()->GetTexture());
  EXPECT_EQ(m_device->draws[1].texture, front.GetFrameRef()->GetSpriteFrame()->GetTexture()->GetTexture());
}

using AnimGeDeathTest = AnimGeTest;

TEST_F(AnimGeDeathTest, SetFrameNeedsABankAndAFrameInIt) {
  K2d::AnimGe anim;
  EXPECT_DEATH(anim.SetFrame(0), TestSupport::Literal("Assert( m_refAnim )") + ".*" +
                                     TestSupport::Literal(" \nNull Animation"));
  anim.ApplySequence(kWalk);
  // A bank of four frames accepts 0 to 3, so 4 is the first number refused.
  EXPECT_DEATH(anim.SetFrame(4), TestSupport::Literal("Assert( f < GetNumFrames() )") + ".*" +
                                     TestSupport::Literal(" \n4 !< 4"));
}

}  // namespace
