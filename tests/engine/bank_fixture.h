// Engine tests over banks written by our own writer into a temporary data folder,
// with the renderer on the fake device and one draw queue.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/files_fixture.h"
#include "runtime/render/renderer.h"
#include "support/fake_graphics_device.h"
#include "tools/writers/anim_bank_writer.h"

namespace EngineTest {

// A figure bank of `frames` frames, 8x16 world pixels with its origin at the feet.
inline Tools::Bank SmallBank(int frames, std::uint32_t colour = 0x3070E0) {
  Tools::FigureBank spec;
  spec.name = "test";
  spec.figure = Tools::Figure::kBlock;
  spec.colour = colour;
  spec.width = 8;
  spec.height = 16;
  spec.frames = frames;
  spec.shapes[0] = Tools::BankRect{-4, -16, 4, 0};
  return Tools::DrawFigureBank(spec);
}

class BankFixture : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    m_device = TestSupport::NextFakeDevice();
    m_queue = std::make_unique<SpDrawManager>();
  }
  void TearDown() override {
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    DataFolderTest::TearDown();
  }

  void WriteBank(const std::string& name, const Tools::Bank& bank) {
    const auto bytes = Tools::WriteAnimBank(bank);
    Write(name, std::string(bytes.begin(), bytes.end()));
  }

  TestSupport::FakeGraphicsDevice* m_device = nullptr;
  std::unique_ptr<SpDrawManager> m_queue;
};

}  // namespace EngineTest
