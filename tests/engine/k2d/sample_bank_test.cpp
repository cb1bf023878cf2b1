// The sample walker and coin banks of the data set, played by animated entities:
// the sequences show their frames with the right boxes and draw through the queue.
#include <gtest/gtest.h>

#include <memory>

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/draw_entity_list.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/entity_list.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "support/fake_graphics_device.h"

namespace {

using K2d::AnimSpecPair;

// A pair is a tick count and a frame number, or a command and its argument. The walk holds each of
// its frames 0 to 3 for four ticks and then starts over.
constexpr AnimSpecPair kWalkPairs[] = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {K2d::kAnimCmdRestart, 0}};
constexpr AnimSpecPair kAttackPairs[] = {{3, 4}, {K2d::kAnimCmdEvent, 1}, {3, 5}, {K2d::kAnimCmdEnd, 0}};
constexpr AnimSpecPair kSpinPairs[] = {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {K2d::kAnimCmdRestart, 0}};
// Checks the tables at compile time, so a malformed sequence stops the build rather than a test
// run.
static_assert(K2d::AnimPairsAreSound(kWalkPairs) && K2d::AnimPairsAreSound(kAttackPairs) &&
              K2d::AnimPairsAreSound(kSpinPairs));
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec("walker.anb", 0, kWalkPairs);
constexpr K2d::AnimSpec kAttack = K2d::MakeAnimSpec("walker.anb", 0, kAttackPairs);
constexpr K2d::AnimSpec kSpin = K2d::MakeAnimSpec("coin.anb", 0, kSpinPairs);

class SampleBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    m_queue = std::make_unique<SpDrawManager>();
  }
  // Tears down in the reverse of SetUp: the entities go first, then the queue, and the drawn
  // frames are released while the renderer still exists.
  void TearDown() override {
    m_list.DeleteAll();
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    FileManager::Shutdown();
  }
  // The list deletes the entity in TearDown, so the returned pointer is borrowed. The position is
  // given in whole pixels.
  K2d::EntityAnim* Make(const K2d::AnimSpec* pSpec, int x, int y) {
    auto* e = new K2d::EntityAnim(nullptr);
    e->SetAnim(new K2d::AnimGe(), false);
    e->SetSequence(pSpec, false);
    e->SetPosition({x * kFxOne, y * kFxOne});
    m_list.Add(e);
    return e;
  }
  static std::array<int, 4> Edges(const K2d::EntityAnim& e, int boxId) {
    K2d::CollisionBox box;
    e.GetCollisionBox(box, boxId);
    return {box.left, box.right, box.top, box.bottom};
  }

  std::unique_ptr<SpDrawManager> m_queue;
  K2d::EntityList m_list;
};

TEST_F(SampleBankTest, TheWalkerAttacksWithItsBoxesAndTheCoinSpins) {
  K2d::EntityAnim* pWalker = Make(&kAttack, 100, 200);
  K2d::EntityAnim* pCoin = Make(&kSpin, 150, 180);
  m_list.TickAll();
  EXPECT_EQ(pWalker->GetAnim()->GetCurrentFrameNum(), 4);
  EXPECT_EQ(Edges(*pWalker, K2d::kCollisionBoxBody), (std::array<int, 4>{-8, 8, -38, 0}));
  EXPECT_EQ(Edges(*pWalker, K2d::kCollisionBoxAttack), (std::array<int, 4>{6, 22, -30, -14}));
  EXPECT_EQ(Edges(*pWalker, K2d::kCollisionBoxHit), (std::array<int, 4>{-9, 9, -40, 0}));
  pWalker->SetFlipX(true);
  // Flipping negates the x edges and swaps them: 6 to 22 becomes -22 to -6. The body box is
  // symmetric and would not show the change.
  EXPECT_EQ(Edges(*pWalker, K2d::kCollisionBoxAttack), (std::array<int, 4>{-22, -6, -30, -14}));
  EXPECT_EQ(Edges(*pCoin, K2d::kCollisionBoxBody), (std::array<int, 4>{-6, 6, -6, 6}));

  std::vector<int> walkerFrames, coinFrames;
  std::vector<int> events;
  for (int tick = 0; tick < 8; ++tick) {
    m_list.TickAll();
    walkerFrames.push_back(pWalker->GetAnim()->GetCurrentFrameNum());
    coinFrames.push_back(pCoin->GetAnim()->GetCurrentFrameNum());
    events.push_back(pWalker->GetSequenceEvent());
  }
  // The tick before the loop already showed frame 4 once, so two more complete its three. The
  // third pass meets the event and goes on to frame 5 in the same tick, which is why 1 appears
  // there and in no other tick. After the end command the last frame stays up.
  EXPECT_EQ(walkerFrames, (std::vector<int>{4, 4, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(events, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(pWalker->IsSequenceFinished());
  // Two ticks a frame, the first of frame 0 having been spent before the loop.
  EXPECT_EQ(coinFrames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));

  // Frame 0 of the walk carries no attack box.
  pWalker->SetSequence(&kWalk, false);
  // Puts the new sequence's first frame up without ticking the list, which would also advance the
  // coin.
  pWalker->AdvanceSequence(0);
  EXPECT_EQ(Edges(*pWalker, K2d::kCollisionBoxAttack), (std::array<int, 4>{0, 0, 0, 0}));

  K2d::Camera camera;
  // Leaves the walker 50 pixels right of and 150 below the camera position, and the coin 100 and
  // 130; each adds one queue entry.
  camera.SetPosition({50 * kFxOne, 50 * kFxOne});
  m_queue->BeginFrame();
  K2d::DrawEntityList(m_list, camera);
  EXPECT_EQ(m_queue->GetCount(), 2);
  m_queue->EndFrame();
}

}  // namespace
