// The sample layers drawn through the queue on SDL's software renderer, compared
// with the PNG images in golden/ (VELORA_REGENERATE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/formats/sample_layers.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/layer_ge.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_tile_map.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "support/golden_frame.h"
#include "support/headless_renderer.h"

namespace {

// 640 and 854 wide, the two logical screens.
template <int kWidth>
class LayerGolden {
 public:
  explicit LayerGolden(Renderer::DesktopSizeQuery desktop) {
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    TestSupport::StartHeadlessRenderer<kWidth, 480>(desktop, Color(0, 0, 0, 255));
    m_queue = std::make_unique<SpDrawManager>();
  }
  ~LayerGolden() {
    m_queue.reset();
    Renderer::Shutdown();
    FileManager::Shutdown();
  }
  // One frame: the layers follow the camera, then draw through the queue.
  void Frame(const K2d::Camera& camera, std::initializer_list<K2d::LayerGe*> layers) {
    Renderer::BeginFrame();
    Renderer::SetOrthoProjection(-kWidth / 2.0f, 240.0f, kWidth / 2.0f, -240.0f, 0.0f, 1.0f);
    m_queue->BeginFrame();
    for (K2d::LayerGe* layer : layers) {
      layer->UpdateScroll(camera);
      layer->Draw();
    }
    m_queue->EndFrame();
    Renderer::EndFrame();
  }
  void Expect(const std::string& name) {
    TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, 480,
                                          std::string(VELORA_TEST_SOURCE_DIR) + "/golden", name, {3, 0});
  }

 private:
  std::unique_ptr<SpDrawManager> m_queue;
};

std::unique_ptr<K2d::LayerGe> Playfield() {
  auto layer = std::make_unique<K2d::LayerGe>(EngineSamples::kPlayfieldLayer, K2d::LayerPalette(), 896);
  layer->SetDepth(10);
  return layer;
}

std::unique_ptr<K2d::LayerGe> Background() {
  auto layer = std::make_unique<K2d::LayerGe>(EngineSamples::kBackgroundLayer, K2d::LayerPalette(), 512);
  layer->SetDepth(100);
  layer->SetParallax(Vec2Fx(kFxHalf, kFxHalf));
  layer->SetFlag(SpTileMap::kRepeatX, true);
  return layer;
}

TEST(LayerGoldenTest, PlayfieldOnTheNarrowScreen) {
  LayerGolden<640> screen(&TestSupport::NarrowDesktop);
  auto playfield = Playfield();
  K2d::Camera camera;
  camera.SetPosition(Vec2Fx(IntToFx(0), IntToFx(16)));
  screen.Frame(camera, {playfield.get()});
  screen.Expect("playfield_640");
}

TEST(LayerGoldenTest, PlayfieldOnTheWideScreen) {
  LayerGolden<854> screen(&TestSupport::WideDesktop);
  auto playfield = Playfield();
  K2d::Camera camera;
  camera.SetPosition(Vec2Fx(IntToFx(0), IntToFx(16)));
  screen.Frame(camera, {playfield.get()});
  screen.Expect("playfield_854");
}

TEST(LayerGoldenTest, TwoParallaxLayersAfterACameraMove) {
  // The camera walks right 2 px a frame for 150 frames: the playfield moves 300 px,
  // the background half as far, repeated past its right edge.
  LayerGolden<640> screen(&TestSupport::NarrowDesktop);
  auto background = Background();
  auto playfield = Playfield();
  K2d::Camera camera;
  for (int frame = 0; frame <= 150; ++frame) {
    camera.SetPosition(Vec2Fx(IntToFx(2 * frame), IntToFx(16)));
    screen.Frame(camera, {background.get(), playfield.get()});
    if (frame != 150) Renderer::PresentAndClear();
  }
  EXPECT_EQ(playfield->GetScrollPosition().x, IntToFx(300));
  EXPECT_EQ(background->GetScrollPosition().x, IntToFx(150));
  screen.Expect("parallax_after_move");
}

}  // namespace
