// Animated entities drawn through the queue on SDL's software renderer, under a
// camera that moved and shook, compared with the PNG images in golden/
// (VELORA_REGENERATE_GOLDEN=1 writes them anew; on a mismatch the actual frame is
// written next to the expected one).
#include <gtest/gtest.h>

#include <memory>

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/draw_entity_list.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/env_main.h"
#include "engine/k2d/symmetric_shake.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/files/files_fixture.h"
#include "runtime/render/renderer.h"
#include "support/golden_frame.h"
#include "support/headless_renderer.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

constexpr K2d::AnimSpecPair kWalkPairs[] = {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec("scene_walker.anb", 0, kWalkPairs);
constexpr K2d::AnimSpecPair kCoinPairs[] = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kCoin = K2d::MakeAnimSpec("scene_coin.anb", 0, kCoinPairs);

// Starts its sequence from the enter hook, as game objects do.
class Actor : public K2d::EntityAnim {
 public:
  Actor(K2d::Env* pEnv, const K2d::AnimSpec* pSpec) : K2d::EntityAnim(pEnv), m_pSpec(pSpec) {
    SetAnim(new K2d::AnimGe(), false);
  }
  void InitState() override { SetSequence(m_pSpec, false); }

 private:
  const K2d::AnimSpec* m_pSpec;
};

// A main-screen environment with one entity list, as a level fills its hooks.
class SceneEnv : public Qex::EnvMain {
 public:
  SceneEnv() { SetCamera(new K2d::Camera()); }
  void UpdateEntities() override { list.TickAll(); }
  void DrawEntities() override { K2d::DrawEntityList(list, *GetCamera()); }

  K2d::EntityList list;
};

class EntityGoldenTest : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    WriteBank("scene_walker.anb", Tools::Figure::kPerson, 0x3070E0, 16, 32, 4);
    WriteBank("scene_coin.anb", Tools::Figure::kCoin, 0xE0C020, 12, 12, 6);
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(30, 60, 40, 255));
    m_queue = std::make_unique<SpDrawManager>();
  }
  void TearDown() override {
    m_env.reset();
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    DataFolderTest::TearDown();
  }
  void WriteBank(const std::string& name, Tools::Figure figure, std::uint32_t colour, int w, int h, int frames) {
    Tools::FigureBank spec;
    spec.name = name.substr(0, name.find('.'));
    spec.figure = figure;
    spec.colour = colour;
    spec.width = w;
    spec.height = h;
    spec.frames = frames;
    const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  Actor* Add(const K2d::AnimSpec* pSpec, int x, int y, std::uint32_t depth) {
    auto* e = new Actor(m_env.get(), pSpec);
    e->SetPosition({x * kFxOne, y * kFxOne});
    e->SetDrawDepth(depth);
    m_env->list.Add(e);
    return e;
  }
  // One frame: the tick, then the draw through the queue, presented.
  void Frame() {
    Renderer::BeginFrame();
    Renderer::SetOrthoProjection(-kWidth / 2.0f, kHeight / 2.0f, kWidth / 2.0f, -kHeight / 2.0f, 0.0f, 1.0f);
    m_queue->BeginFrame();
    m_env->Tick();
    m_env->Draw();
    m_queue->EndFrame();
    Renderer::EndFrame();
  }
  void Present() {
    Renderer::PresentAndClear();
    SpAnim::ReleaseDrawnFrames();
  }

  std::unique_ptr<SpDrawManager> m_queue;
  std::unique_ptr<SceneEnv> m_env = std::make_unique<SceneEnv>();
};

TEST_F(EntityGoldenTest, AnimatedEntitiesUnderAMovedAndShakenCamera) {
  // The camera scrolls right 3 px a tick inside its bounds: after 7 ticks it stands
  // at x 21, and the shake (in its fourth tick, -4 px) shows the view 4 px higher.
  K2d::Camera& camera = *m_env->GetCamera();
  camera.GetVelocity() = {3 * kFxOne, 0};
  camera.SetBounds({0, 0, 700 * kFxOne, 400 * kFxOne}, 1);
  auto* pShake = new Qex::SymmetricShake();
  pShake->StartVertical(4 * kFxOne, 2, 60);
  camera.SetShake(pShake, true);

  Add(&kWalk, 60, 200, 50);
  Actor* pFlipped = Add(&kWalk, 140, 200, 50);
  pFlipped->SetFlipX(true);
  Add(&kWalk, 220, 120, 40)->SetAlpha(16);
  Add(&kCoin, 100, 120, 30);
  Add(&kCoin, 130, 120, 30);
  Actor* pInFront = Add(&kCoin, 150, 190, 10);  // drawn over the flipped walker
  pInFront->SetScale({2 * kFxOne, 2 * kFxOne});
  Add(&kCoin, 500, 120, 30);  // outside the view: not drawn

  for (int tick = 0; tick < 6; ++tick) {
    Frame();
    Present();
  }
  Frame();
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(21 * kFxOne, 0));  // the shake is taken away after the draw
  TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight,
                                        std::string(VELORA_TEST_SOURCE_DIR) + "/golden", "entities_moved_and_shaken");
  Present();
}

}  // namespace
