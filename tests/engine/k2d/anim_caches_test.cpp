/*
 * Checks the reference-counted caches of animation banks and their frames through the counts they
 * expose. Asking twice for the same name or frame gives the same object with a higher count, and
 * the object goes with its last handle. The holds form a chain: a frame entry keeps its bank and
 * sprite frame, a bank entry keeps its file.
 */
#include <gtest/gtest.h>

#include "engine/bank_fixture.h"
#include "engine/k2d/ge_anim_bank.h"
#include "engine/k2d/ge_anim_frame.h"
#include "support/death.h"

namespace {

class AnimCachesTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank("walk.anb", EngineTest::SmallBank(4));
    WriteBank("coin.anb", EngineTest::SmallBank(2, 0xE0C020));
  }
};

TEST_F(AnimCachesTest, BanksAreSharedAndFreedWithTheirLastHolder) {
  {
    GeAnimBankRef a = GetAnimBankRef("walk.anb");
    GeAnimBankRef b = GetAnimBankRef("walk.anb");
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_EQ(GeAnimBank::LiveCount(), 1u);
    EXPECT_EQ(a->GetNumFrames(), 4);
    b.Reset();
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(GeAnimBank::LiveCount(), 1u);
    GeAnimBankRef other = GetAnimBankRef("coin.anb");
    EXPECT_NE(other.Get(), a.Get());
    EXPECT_EQ(GeAnimBank::LiveCount(), 2u);
  }
  EXPECT_EQ(GeAnimBank::LiveCount(), 0u);
  // The entry's file reference went with it.
  EXPECT_EQ(FileManager::GetRefCount(FileManager::MakeRef("walk.anb").RawData()), 1u);
}

TEST_F(AnimCachesTest, HandlesCountOnCopyAndAssignment) {
  GeAnimBankRef a = GetAnimBankRef("walk.anb");
  GeAnimBankRef copy = a;
  EXPECT_EQ(a->GetRefCount(), 2u);
  // Another name for copy, so the next line is a self-assignment; the count must end where it
  // began.
  const GeAnimBankRef& same = copy;
  copy = same;  // the new reference is taken before the old one goes
  EXPECT_EQ(a->GetRefCount(), 2u);
  copy = GetAnimBankRef("coin.anb");
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(copy->GetRefCount(), 1u);
}

TEST_F(AnimCachesTest, FramesAreSharedAndRebuiltAfterTheirLastHolder) {
  GeAnimBankRef bank = GetAnimBankRef("walk.anb");
  SpAnimFrame* firstSprite = nullptr;
  {
    GeAnimFrameRef a = GeAnimFrame::AcquireRef(bank, 2);
    GeAnimFrameRef b = GeAnimFrame::AcquireRef(bank, 2);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->GetRefCount(), 2u);
    // Two handles share one entry, so the sprite frame is held once, not twice.
    EXPECT_EQ(a->GetSpriteFrame()->GetRefCount(), 1u);
    EXPECT_EQ(bank->GetRefCount(), 2u);  // the frame entry holds the bank
    EXPECT_EQ(a->GetFrameRecord(), bank->GetFrameRecord(2));
    firstSprite = a->GetSpriteFrame().Get();
    EXPECT_EQ(GeAnimFrame::LiveCount(), 1u);
  }
  EXPECT_EQ(GeAnimFrame::LiveCount(), 0u);
  EXPECT_EQ(SpAnimFrame::LiveCount(), 0u);
  EXPECT_EQ(bank->GetRefCount(), 1u);
  GeAnimFrameRef again = GeAnimFrame::AcquireRef(bank, 2);
  // Counts show the rebuild, since a new sprite may get the freed one's address.
  EXPECT_EQ(GeAnimFrame::LiveCount(), 1u);
  EXPECT_EQ(SpAnimFrame::LiveCount(), 1u);
  (void)firstSprite;
}

TEST_F(AnimCachesTest, BankNotLoadedYetIsLoadedAtOnceWithTheWarning) {
  // Capture has to start before the first request, since the load happens inside GetAnimBankRef.
  testing::internal::CaptureStderr();
  GeAnimBankRef bank = GetAnimBankRef("walk.anb");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(bank);
  EXPECT_NE(printed.find("FileManager: (WARNING) Forced wait state loading walk.anb. This should be fixed in game code "
                         "ASAP.\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(bank->GetNumFrames(), 4);
}

using AnimCachesDeathTest = AnimCachesTest;

TEST_F(AnimCachesDeathTest, BadBankIsFatalWhenItsEntryIsMade) {
  Tools::Bank bank = EngineTest::SmallBank(3);
  // 40000 fits an unsigned 16-bit value but not a signed one, which ends at 32767. Frame 2 is the
  // last of three and no frame is requested, so the bank's frames are checked when the bank is
  // acquired.
  bank.frames[2].shapes[1] = Tools::BankRect{0, 0, 40000, 1};
  WriteBank("wide.anb", bank);
  EXPECT_DEATH(GetAnimBankRef("wide.anb"), TestSupport::Literal("wide.anb frame 2: shape 1 right not a 16-bit pixel value"));
}

}  // namespace
