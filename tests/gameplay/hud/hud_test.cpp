/*
 * Draws the HUD frame by frame from fake game values and checks the parts it reports in its draw
 * log. The HUD reads its sources while drawing and also advances its gauge, boss bar and fade
 * there, so time passes only through draws. Tests therefore change a source, draw a counted number
 * of frames and compare the shown value. The life count and the screen size are global and are
 * reset around each test.
 */
#include "gameplay/hud/hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bank_fixture.h"
#include "gameplay/hud/hud_banks.h"
#include "gameplay/hud/lives_counter.h"
#include "runtime/render/renderer.h"

namespace {

// Stands in for the game. The tests change its fields between frames, and the HUD picks the new
// values up at its next draw.
struct FakeSources : HudSources {
  Fixed gauge = 100 * kFxOne;
  std::uint32_t score = 0;
  bool catOut = false;
  std::uint8_t girl = 0;
  Fixed GetBraveryGauge() const override { return gauge; }
  std::uint32_t GetCoinScore() const override { return score; }
  bool IsCatOut() const override { return catOut; }
  std::uint8_t GetCurrentGirlIndex() const override { return girl; }
};

class HudTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    // Digits start at frame 4, so the digit 9 needs frame 13 and the bank 14 frames.
    WriteBank(HudBanks::kHud, EngineTest::SmallBank(14));
    WriteBank(HudBanks::kTopPortrait, EngineTest::SmallBank(5));
    WriteBank(HudBanks::kEnemy, EngineTest::SmallBank(6));
    SetScreenSize(640, 480);
    Lives::Reset();
  }
  void TearDown() override {
    SetScreenSize(640, 480);
    BankFixture::TearDown();
  }
  // One frame of the game: the queue opened, the HUD drawn, the queue drawn.
  void Frame(Hud& hud) {
    m_queue->BeginFrame();
    hud.Draw();
    m_queue->EndFrame();
    // Comes after EndFrame, because the queue needs the frames until it has drawn them.
    SpAnim::ReleaseDrawnFrames();
  }
  // Draws a real frame and so moves the gauge, the boss bar and the fade on by one; the frame
  // counts in the tests include these calls.
  std::vector<HudDraw> DrawOnce(Hud& hud) {
    std::vector<HudDraw> log;
    hud.SetDrawLog(&log);
    Frame(hud);
    // The log is a local variable, so the HUD must let go of its address before the function
    // returns.
    hud.SetDrawLog(nullptr);
    return log;
  }
  void DrawFrames(Hud& hud, int frames) {
    for (int i = 0; i < frames; ++i) Frame(hud);
  }
  // nth counts from 0 and goes down only on entries whose name matches. The result points into the
  // log: with a temporary log it is valid only until the end of the full expression.
  const HudDraw* Find(const std::vector<HudDraw>& log, const std::string& part, int nth = 0) {
    for (const HudDraw& d : log)
      if (part == d.part && nth-- == 0) return &d;
    return nullptr;
  }
  FakeSources m_sources;
};

// The scale is left out, so tests of the bars read scaleX themselves.
std::string Describe(const HudDraw& d) {
  return std::string(d.part) + " f" + std::to_string(d.frame) + " @" + std::to_string(d.x) + "," +
         std::to_string(d.y) + " p" + std::to_string(d.palette) + " d" + std::to_string(d.depth) + " a" +
         std::to_string(d.alpha);
}

struct WidthCase {
  const char* name;
  int logicalWidth;
  std::vector<std::string> expected;
};

class HudWidthTest : public HudTest, public ::testing::WithParamInterface<WidthCase> {};

// Five lives, score 7, Sabeth steering; a boss at full alpha.
TEST_P(HudWidthTest, DrawsItsEightStepsInOrder) {
  SetScreenSize(GetParam().logicalWidth, 480);
  Lives::Set(5);
  m_sources.score = 7;
  m_sources.girl = 2;
  Hud hud(nullptr, 1);
  hud.SetSources(&m_sources);
  hud.ShowBossBar(1, 12 * kFxOne);
  // Enough for the fade to reach 31 and for the bar to fill its 12 units, one per frame, so the
  // logged frame is a settled one.
  DrawFrames(hud, 40);
  std::vector<std::string> drawn;
  for (const HudDraw& d : DrawOnce(hud)) drawn.push_back(Describe(d));
  EXPECT_EQ(drawn, GetParam().expected);
}

// Five lives give digit frame 5 + 4 = 9, and score 7 gives 4, 4 and 11. The left-hand parts do not
// depend on the width, while the boss parts keep their distance from the right edge: 427 - 320 =
// 107 moves them from 260 to 367, 300 to 407 and 313 to 420.
INSTANTIATE_TEST_SUITE_P(
    Widths, HudWidthTest,
    ::testing::Values(
        WidthCase{"Narrow320",
                  640,
                  {"frame f1 @60,39 p0 d9 a31", "gauge f2 @7,29 p0 d8 a31", "livesIcon f3 @46,25 p1 d8 a31",
                   "livesDigit f9 @57,25 p0 d8 a31", "coinIcon f0 @10,45 p1 d8 a31",
                   "coinDigit f4 @21,45 p0 d8 a31", "coinDigit f4 @28,45 p0 d8 a31",
                   "coinDigit f11 @35,45 p0 d8 a31", "portrait f2 @20,27 p7 d9 a31",
                   "bossFrame f4 @260,39 p1 d9 a31", "bossPortrait f1 @300,27 p3 d9 a31",
                   "bossBar f5 @313,29 p5 d8 a31"}},
        WidthCase{"Wide427",
                  854,
                  {"frame f1 @60,39 p0 d9 a31", "gauge f2 @7,29 p0 d8 a31", "livesIcon f3 @46,25 p1 d8 a31",
                   "livesDigit f9 @57,25 p0 d8 a31", "coinIcon f0 @10,45 p1 d8 a31",
                   "coinDigit f4 @21,45 p0 d8 a31", "coinDigit f4 @28,45 p0 d8 a31",
                   "coinDigit f11 @35,45 p0 d8 a31", "portrait f2 @20,27 p7 d9 a31",
                   "bossFrame f4 @367,39 p1 d9 a31", "bossPortrait f1 @407,27 p3 d9 a31",
                   "bossBar f5 @420,29 p5 d8 a31"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, SpritesReachTheDrawQueue) {
  Hud hud(nullptr, 0);
  m_queue->BeginFrame();
  hud.Draw();
  // Frame, gauge, two lives sprites, the coin icon and three digits, the portrait.
  EXPECT_EQ(m_queue->GetCount(), 9);
}

TEST_F(HudTest, GaugeFollowsOneUnitEveryThreeFramesAndHidesAtZero) {
  Hud hud(nullptr, 0);
  hud.SetSources(&m_sources);
  Frame(hud);
  EXPECT_EQ(hud.GetGaugeValue(), 100);
  m_sources.gauge = 40 * kFxOne + kFxHalf;  // whole units only
  // From 100 down to 40 is 60 units, or 180 frames. After 179 frames 59 steps are done, which
  // leaves 41.
  DrawFrames(hud, 179);
  EXPECT_EQ(hud.GetGaugeValue(), 41);
  Frame(hud);
  EXPECT_EQ(hud.GetGaugeValue(), 40);
  // The scale is the share of a full gauge of 100 units, in 1/4096: 40 units give 1638, about 0.4.
  EXPECT_EQ(Find(DrawOnce(hud), "gauge")->scaleX, (40 << 24) / 409600);

  m_sources.gauge = 1 * kFxOne;
  DrawFrames(hud, 39 * 3);
  EXPECT_NE(Find(DrawOnce(hud), "gauge"), nullptr);
  m_sources.gauge = 0;
  // Two draws are enough, as the DrawOnce before them was a frame too and the three together make
  // one step.
  DrawFrames(hud, 2);
  EXPECT_EQ(hud.GetGaugeValue(), 0);
  EXPECT_EQ(Find(DrawOnce(hud), "gauge"), nullptr);
  m_sources.gauge = 2 * kFxOne;
  DrawFrames(hud, 2);
  EXPECT_EQ(hud.GetGaugeValue(), 1);
  EXPECT_NE(Find(DrawOnce(hud), "gauge"), nullptr);
}

TEST_F(HudTest, FirstDrawTakesTheGaugeAsItIs) {
  m_sources.gauge = 30 * kFxOne;
  Hud hud(nullptr, 0);
  hud.SetSources(&m_sources);
  // A new HUD does not count its way to the first value it sees; a climb or drop would need three
  // frames per unit.
  Frame(hud);
  EXPECT_EQ(hud.GetGaugeValue(), 30);
}

struct ScoreCase {
  const char* name;
  std::uint32_t score;
  // Hundreds, tens and units. Higher digits are cut off, so 1234 shows as 234.
  std::uint16_t digits[3];
};

class HudScoreTest : public HudTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(HudScoreTest, ShowsThreeDigits) {
  m_sources.score = GetParam().score;
  Hud hud(nullptr, 0);
  hud.SetSources(&m_sources);
  const auto log = DrawOnce(hud);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Find(log, "coinDigit", i)->frame, GetParam().digits[i] + 4) << i;
}

INSTANTIATE_TEST_SUITE_P(Scores, HudScoreTest,
                         ::testing::Values(ScoreCase{"Zero", 0, {0, 0, 0}}, ScoreCase{"Seven", 7, {0, 0, 7}},
                                           ScoreCase{"LevelMaximum", 100, {1, 0, 0}},
                                           ScoreCase{"PastThreeDigits", 1234, {2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PortraitCase {
  const char* name;
  std::uint8_t girl;
  // The cat takes precedence over the girl: index 1 alone gives frame 1 and palette 8, with the
  // cat out it gives frame 4 and palette 10.
  bool catOut;
  std::uint16_t frame;
  std::uint8_t palette;
};

class HudPortraitTest : public HudTest, public ::testing::WithParamInterface<PortraitCase> {};

TEST_P(HudPortraitTest, ShowsTheSteeredCharacter) {
  m_sources.girl = GetParam().girl;
  m_sources.catOut = GetParam().catOut;
  Hud hud(nullptr, 0);
  hud.SetSources(&m_sources);
  const auto log = DrawOnce(hud);
  const HudDraw* portrait = Find(log, "portrait");
  EXPECT_EQ(portrait->frame, GetParam().frame);
  EXPECT_EQ(portrait->palette, GetParam().palette);
}

INSTANTIATE_TEST_SUITE_P(Characters, HudPortraitTest,
                         ::testing::Values(PortraitCase{"Tamsel", 0, false, 0, 9},
                                           PortraitCase{"Oriska", 1, false, 1, 8},
                                           PortraitCase{"Sabeth", 2, false, 2, 7},
                                           PortraitCase{"Peliane", 3, false, 3, 6},
                                           PortraitCase{"CatOut", 1, true, 4, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, LivesDigitShowsTheCounter) {
  Hud hud(nullptr, 0);
  // The same HUD is kept for all three values, which shows that the counter is read at each draw.
  for (std::uint8_t lives : {0, 3, 9}) {
    Lives::Set(lives);
    EXPECT_EQ(Find(DrawOnce(hud), "livesDigit")->frame, lives + 4);
  }
}

TEST_F(HudTest, HiddenDrawsNothingAndHoldsItsValues) {
  Hud hud(nullptr, 1);
  hud.SetSources(&m_sources);
  // This draw takes the gauge to 100 before the HUD is hidden. The boss bar is requested only
  // afterwards, so its value and alpha are still 0 when they freeze.
  Frame(hud);
  hud.ShowBossBar(0, 300 * kFxOne);
  hud.SetHidden(1);
  m_sources.gauge = 0;
  DrawFrames(hud, 50);
  EXPECT_TRUE(DrawOnce(hud).empty());
  EXPECT_EQ(hud.GetGaugeValue(), 100);
  EXPECT_EQ(hud.GetBossValue(), 0);
  EXPECT_EQ(hud.GetBossAlpha(), 0);
  hud.SetHidden(0);
  EXPECT_FALSE(DrawOnce(hud).empty());
}

TEST_F(HudTest, NoBossPanelBeforeItIsShown) {
  Hud hud(nullptr, 1);
  DrawFrames(hud, 10);
  EXPECT_EQ(Find(DrawOnce(hud), "bossFrame"), nullptr);
  // The second argument enables the boss panel; with 0 a request to show it has no effect.
  Hud without(nullptr, 0);
  without.ShowBossBar(0, 300 * kFxOne);
  EXPECT_EQ(Find(DrawOnce(without), "bossFrame"), nullptr);
}

TEST_F(HudTest, BossPanelFadesInAndTheBarFillsOverItsMaximum) {
  Hud hud(nullptr, 1);
  hud.ShowBossBar(0, 300 * kFxOne);
  auto log = DrawOnce(hud);
  EXPECT_EQ(Find(log, "bossFrame")->alpha, 1);
  // One unit is added per frame, so the first frame shows 1 of 300: 16777216 / 1228800 gives 13
  // after truncation.
  EXPECT_EQ(Find(log, "bossBar")->scaleX, (1 << 24) / (300 << 12));
  DrawFrames(hud, 29);
  EXPECT_EQ(Find(DrawOnce(hud), "bossFrame")->alpha, 31);
  EXPECT_EQ(Find(DrawOnce(hud), "bossFrame")->alpha, 31);
  // 32 + 267 = 299 frames, one short of full; the DrawOnce below completes it.
  DrawFrames(hud, 300 - 33);  // 32 frames drawn so far
  EXPECT_EQ(hud.GetBossValue(), 299);
  log = DrawOnce(hud);
  EXPECT_EQ(hud.GetBossValue(), 300);
  EXPECT_EQ(Find(log, "bossBar")->scaleX, kFxOne);

  // The fraction is dropped, so this counts as 290, and the bar also falls by one unit per frame:
  // 10 frames from 300.
  hud.SetBossHealth(290 * kFxOne + 4095);
  DrawFrames(hud, 10);
  EXPECT_EQ(hud.GetBossValue(), 290);
  // At 0 the bar keeps its last scale.
  hud.SetBossHealth(0);
  DrawFrames(hud, 290);
  EXPECT_EQ(hud.GetBossValue(), 0);
  // The value is 0, but the scale is still the one computed for 1.
  EXPECT_EQ(Find(DrawOnce(hud), "bossBar")->scaleX, (1 << 24) / (300 << 12));
}

TEST_F(HudTest, NegativeBossHealthEmptiesTheBar) {
  Hud hud(nullptr, 1);
  hud.ShowBossBar(3, 40 * kFxOne);
  DrawFrames(hud, 40);
  hud.SetBossHealth(-5 * kFxOne);
  // The target is clamped at once, before a frame is drawn, so the bar cannot count down past 0.
  EXPECT_EQ(hud.GetBossTarget(), 0);
  DrawFrames(hud, 40);
  EXPECT_EQ(hud.GetBossValue(), 0);
}

TEST_F(HudTest, BossMaximumBelowOneLeavesTheBarUndrawn) {
  Hud hud(nullptr, 1);
  // Half a unit becomes a maximum of 0 whole units. The bar's scale is a division by the maximum,
  // so the bar is skipped while the rest of the panel still appears.
  hud.ShowBossBar(2, kFxHalf);
  EXPECT_EQ(hud.GetBossMax(), 0);
  hud.SetBossHealth(20 * kFxOne);
  DrawFrames(hud, 30);
  const auto log = DrawOnce(hud);
  EXPECT_NE(Find(log, "bossFrame"), nullptr);
  EXPECT_EQ(Find(log, "bossBar"), nullptr);
}

TEST_F(HudTest, FadeOutDrawsThePanelDownToNothing) {
  Hud hud(nullptr, 1);
  hud.ShowBossBar(0, 20 * kFxOne);
  DrawFrames(hud, 40);
  hud.FadeOutBossBar();
  EXPECT_EQ(Find(DrawOnce(hud), "bossFrame")->alpha, 30);
  DrawFrames(hud, 29);
  // One draw took alpha from 31 to 30 and 29 more took it to 1. This one reaches 0 and still logs
  // the panel; only the next draw leaves it out.
  EXPECT_EQ(Find(DrawOnce(hud), "bossFrame")->alpha, 0);
  EXPECT_EQ(Find(DrawOnce(hud), "bossFrame"), nullptr);
}

}  // namespace
