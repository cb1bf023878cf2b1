// Effect tests over the effects' banks written by our own writer into a temporary
// data folder, with the fake device and one draw queue.
#pragma once

#include <string>

#include "engine/bank_fixture.h"
#include "gameplay/effects/effect_banks.h"
#include "gameplay/effects/effect_list.h"

namespace EffectsTest {

inline Tools::Bank FigureBank(const char* name, Tools::Figure figure, int frames, int width, int height) {
  Tools::FigureBank spec;
  spec.name = name;
  spec.figure = figure;
  spec.frames = frames;
  spec.width = width;
  spec.height = height;
  spec.originAtFeet = false;
  return Tools::DrawFigureBank(spec);
}

class EffectsFixture : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank(EffectBanks::kBlackScreen, FigureBank("black", Tools::Figure::kBlock, 1, 48, 32));
    WriteBank(EffectBanks::kStone, FigureBank("stone", Tools::Figure::kBlock, 3, 4, 4));
    WriteBank(EffectBanks::kBraveryPoints, FigureBank("points", Tools::Figure::kBlock, 5, 16, 16));
    for (const char* name : EffectBanks::kSparkle) WriteBank(name, FigureBank("sparkle", Tools::Figure::kSpark, 4, 8, 8));
  }
  void TearDown() override {
    list.reset();
    BankFixture::TearDown();
  }
  void Begin() { m_queue->BeginFrame(); }
  // Queued items of the current frame.
  int Queued() const { return m_queue->GetCount(); }

  std::unique_ptr<EffectList> list = std::make_unique<EffectList>();
};

}  // namespace EffectsTest
