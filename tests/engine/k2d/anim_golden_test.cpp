// Sample banks drawn through the queue on SDL's software renderer, compared with
// the PNG images in golden/. VELORA_REGENERATE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/sample_banks.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/files/files_fixture.h"
#include "support/golden_frame.h"
#include "support/headless_renderer.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

// At this size a world position is doubled on its way to the screen, so the tests place things
// within 320 by 240.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The walker as the sample data set describes it.
Tools::FigureBank Walker() {
  Tools::FigureBank spec;
  spec.name = EngineSamples::kWalkerBank;
  spec.figure = Tools::Figure::kPerson;
  spec.colour = 0x3070E0;
  spec.width = 24;
  spec.height = 40;
  spec.frames = 8;
  return spec;
}

Tools::FigureBank Block(const char* name, std::uint32_t colour) {
  Tools::FigureBank spec;
  spec.name = name;
  spec.figure = Tools::Figure::kBlock;
  spec.colour = colour;
  spec.width = 40;
  spec.height = 40;
  spec.originAtFeet = false;
  return spec;
}

// SetFrame chooses the picture directly in these tests, so the sequence serves just to bind the
// bank.
constexpr K2d::AnimSpecPair kStill[] = {{0, 0}, {K2d::kAnimCmdRestart, 0}};

// Writes the sample banks into the data folder, then lets each test queue animations in a callback
// that Frame runs and compares. Animations live until TearDown, so what the callback creates is
// still there when the queue draws.
class AnimGolden : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(40, 60, 40, 255));
    m_queue = std::make_unique<SpDrawManager>();
    Save(Walker());
    Save(Block("red.anb", 0xE02020));
    Save(Block("green.anb", 0x20C020));
    Save(Block("blue.anb", 0x2040E0));
    Save(Block("white.anb", 0xFFFFFF));
  }
  // Animations, queue and drawn frames let go of their resources while the renderer still exists;
  // shutting it down first would leave them holding textures of a device that is gone.
  void TearDown() override {
    m_anims.clear();
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    DataFolderTest::TearDown();
  }

  void Save(const Tools::FigureBank& spec) {
    const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
    Write(spec.name, std::string(bytes.begin(), bytes.end()));
  }

  // Spec and animation are each allocated separately, so the returned reference and the spec's
  // address stay valid when later calls make the vectors grow. The frame must exist in the bank,
  // as SetFrame asserts otherwise.
  K2d::AnimGe& Anim(const char* bank, std::uint16_t frame) {
    m_specs.push_back(std::make_unique<K2d::AnimSpec>(K2d::MakeAnimSpec(bank, 0, kStill)));
    m_anims.push_back(std::make_unique<K2d::AnimGe>());
    m_anims.back()->ApplySequence(*m_specs.back());
    m_anims.back()->SetFrame(frame);
    return *m_anims.back();
  }

  // One frame: queue, draw in depth order, compare, present, release the holds.
  void Frame(const std::function<void()>& queue, const char* golden) {
    Renderer::CheckDevice();
    Renderer::BeginFrame();
    m_queue->BeginFrame();
    queue();
    m_queue->EndFrame();
    Renderer::EndFrame();
    // The comparison reads the finished picture from the device, so it has to come after EndFrame
    // and before PresentAndClear wipes it.
    TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight, VELORA_TEST_SOURCE_DIR "/golden",
                                          golden);
    Renderer::PresentAndClear();
    SpAnim::ReleaseDrawnFrames();
  }

  std::unique_ptr<SpDrawManager> m_queue;
  std::vector<std::unique_ptr<K2d::AnimSpec>> m_specs;
  std::vector<std::unique_ptr<K2d::AnimGe>> m_anims;
};

TEST_F(AnimGolden, WalkerFramesAtScaleOneWithTheirNumbers) {
  Frame(
      [&] {
        // The last walker stands at x = 20 + 36 * 7 = 272, which is 544 after doubling and so
        // still inside the 640 pixel width.
        for (std::uint16_t f = 0; f < 8; ++f) Anim(EngineSamples::kWalkerBank, f).DrawAt(Vec2Fx(IntToFx(20 + 36 * f), IntToFx(100)), 0, 0, 10, 31);
      },
      "walker_frames");
}

TEST_F(AnimGolden, TintMultipliesTheTexture) {
  Frame(
      [&] {
        // On a white block the product is the tint itself, so any error in a channel shows
        // directly.
        const std::uint32_t tints[] = {0xFFFFFF, 0xFF4040, 0x40FF40, 0x808080};
        for (int i = 0; i < 4; ++i) {
          K2d::AnimGe& anim = Anim("white.anb", 0);
          anim.SetColour(tints[i]);
          anim.DrawAt(Vec2Fx(IntToFx(60 + 60 * i), IntToFx(120)), 0, 0, 10, 31);
        }
      },
      "tint");
}

TEST_F(AnimGolden, AlphaBlendsOverWhatLiesBehind) {
  Frame(
      [&] {
        for (int i = 0; i < 4; ++i) {
          Anim("white.anb", 0).DrawAt(Vec2Fx(IntToFx(60 + 60 * i), IntToFx(120)), 0, 0, 50, 31);
          // From opaque to invisible: 31, 16, 8 and 0 become 255, 131, 65 and 0. The white block
          // at depth 50 lies behind the walker at depth 10, which gives the blend something bright
          // to mix with.
          const std::uint8_t alphas[] = {31, 16, 8, 0};
          Anim(EngineSamples::kWalkerBank, 0).DrawAt(Vec2Fx(IntToFx(60 + 60 * i), IntToFx(140)), 0, 0, 10, alphas[i]);
        }
      },
      "alpha");
}

TEST_F(AnimGolden, MirrorFlagsFlipTheFrame) {
  Frame(
      [&] {
        // No flag, each mirror flag alone, then both together (16 + 32 = 48). The two cases with
        // flag 32 are placed at y 100 instead of 140.
        const std::uint32_t flags[] = {0, 16, 32, 48};
        for (int i = 0; i < 4; ++i) {
          Anim(EngineSamples::kWalkerBank, 4).DrawAt(Vec2Fx(IntToFx(60 + 60 * i), IntToFx(i >= 2 ? 100 : 140)), 0,
                                                    flags[i], 10, 31);
        }
      },
      "mirror");
}

TEST_F(AnimGolden, LargerDepthLiesBehindWhateverTheQueueOrder) {
  Frame(
      [&] {
        // Queued as depths 10, 100, 50, so neither queue order nor its reverse gives the right
        // picture; green must be drawn first, then blue, then red.
        Anim("red.anb", 0).DrawAt(Vec2Fx(IntToFx(140), IntToFx(120)), 0, 0, 10, 31);
        Anim("green.anb", 0).DrawAt(Vec2Fx(IntToFx(160), IntToFx(130)), 0, 0, 100, 31);
        Anim("blue.anb", 0).DrawAt(Vec2Fx(IntToFx(180), IntToFx(140)), 0, 0, 50, 31);
      },
      "depths");
}

}  // namespace
