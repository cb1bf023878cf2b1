// The objects the program has before its entry point runs: their values at load,
// and that none of them took memory from the program's allocator (the allocator
// starts on the game thread, after them). Its own program, so that no other test
// has touched the globals first.
#include <gtest/gtest.h>

#include "runtime/base/app_flags.h"
#include "runtime/app/language.h"
#include "runtime/base/color.h"
#include "runtime/base/lookup2.h"
#include "runtime/base/vec2fx.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/memory/memory.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sound.h"
#include "support/death.h"

namespace {

TEST(StartupTables, SharedFlagsStartWindowedActiveAndReady) {
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_EQ(g_appActive, 1);
  EXPECT_EQ(g_deviceReady, 1);
  EXPECT_EQ(g_requestedDisplayMode, kDisplayModeWindowed);
  EXPECT_EQ(g_currentDisplayMode, kDisplayModeWindowed);
}

TEST(StartupTables, FlowStartsEmptyWithoutAStateOrFade) {
  EXPECT_EQ(Game::GetFlowStackDepth(), 0);
  EXPECT_EQ(Game::GetCurrentState(), nullptr);
  EXPECT_EQ(GetCurrentStateNumber(), 0u);
  EXPECT_EQ(GetPreviousStateNumber(), kFlowNone);
  EXPECT_FALSE(IsFlowChangeInProgress());
  EXPECT_EQ(g_stateFrameCount, 0u);
  EXPECT_EQ(g_sharedSceneByte, 0);
  EXPECT_EQ(g_pScreenFade, nullptr);
}

TEST(StartupTables, ConstantsOfTheValueTypesAndColours) {
  EXPECT_EQ(Vec2Fx::kZero.x, 0);
  EXPECT_EQ(Vec2Fx::kOne.y, kFxOne);
  EXPECT_EQ(Vec2Fx::kMax.x, 0x7FFFFFFF);
  EXPECT_EQ(static_cast<std::uint32_t>(Vec2Fx::kMin.y), 0x80000000u);
  for (const Color& c : {Color::kWhite, Color::kRed, Color::kBlue, Color::kYellow, Color::kBlack})
    EXPECT_EQ(c.a, 255);
  EXPECT_EQ(Color::kBlue, Color(0, 0, 255, 255));
  EXPECT_EQ(Color::kYellow, Color(255, 255, 0, 255));
}

TEST(StartupTables, RendererClearsToTransparentBlackUntilAStateSetsAColour) {
  EXPECT_EQ(Renderer::GetClearColor(), Color(0, 0, 0, 0));
  EXPECT_EQ(Renderer::GetDevice(), nullptr);
}

TEST(StartupTables, LanguageIsEnglishUntilTheStartUpPicksOne) {
  EXPECT_EQ(g_languageIndex, 0);
  EXPECT_EQ(g_languageKey, Math::HashString("English"));
  EXPECT_EQ(g_voiceBlockStart, 1724);
}

TEST(StartupTables, SoundHasNothingStartedAndNoDevice) {
  EXPECT_EQ(Sound::getMixer(), nullptr);
  EXPECT_EQ(Sound::getPool(), nullptr);
  EXPECT_EQ(Sound::StartedThisFrameCount(), 0);
}

TEST(StartupTables, FontManagerExistsButItsLibraryWaitsForTheStartUp) {
  EXPECT_FALSE(FontManager::IsInitialised());
  // The one manager is made before the entry point; a second is refused.
  EXPECT_DEATH({ FontManager second; }, TestSupport::Literal("s_singleton == 0"));
}

TEST(StartupTables, NothingWasTakenFromTheProgramsAllocator) {
  EXPECT_FALSE(Memory::IsHeapThread());
  InitMemory();
  // The arena is new: whatever was made before the entry point lives elsewhere.
  EXPECT_EQ(Memory::MainHeap().GetStats().usedBytes, 0u);
}

}  // namespace
