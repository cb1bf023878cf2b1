// Peliane's two modes, and the cat's tuning, sets, hurt and
// outfits, on small generated levels under scripted input.
#include "gameplay/characters/nibbet.h"
#include "gameplay/characters/peliane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "team_fixture.h"

namespace {

using GameplayTest::Level;
using TeamTest::FloorRows;
using TeamTest::Px;

// Checks how the character in slot 3 changes between normal and fast mode, and how the cat that
// any girl calls out runs, jumps, attacks, takes hits and changes outfit. A test builds a level
// from text rows, places one girl, writes key states straight into the fake keyboard and ticks the
// character list frame by frame. It then reads speeds, states and the playing sequence record.
// State requests and key presses take effect in the following tick, so most checks come after one.
// The level has to exist before the team is created on it and has to outlive that team.
class CompanionTest : public TeamTest::TeamFixture {
 protected:
  // The base SetUp runs first because it initialises the saved progress that the level 18 mark is
  // written into. Level 18 is the one that lets the girl in slot 3 join.
  void SetUp() override {
    TeamFixture::SetUp();
    EepromData::SetLevelComplete(18);
    m_pTeam = std::make_unique<VeloraPlayer>();
  }
  // The team goes before the level, since its characters sit in the level's list and were created
  // with a pointer to its environment. Both go before the base shuts down sound and input.
  void TearDown() override {
    m_pTeam.reset();
    m_pLevel.reset();
    TeamFixture::TearDown();
  }
  // The team on a level of the rows, the given girl placed at (x, y) and settled.
  Girl& Place(const std::vector<std::string>& rows, std::uint16_t widthBlocks, std::uint8_t girl, int x, int y) {
    // Call this once per test: a second call would free the old level while the team still points
    // into it. One block is 16 columns or rows of 8 px, so the row count has to be 16 and the
    // column count 16 times widthBlocks.
    m_pLevel = std::make_unique<Level>(rows, widthBlocks, 1);
    m_pTeam->SetActionMap(&m_map);
    m_pTeam->CreateTeam(girl, &m_pLevel->env);
    m_pTeam->PlaceGirl(girl, Px(x), Px(y), false);
    Tick(3);
    return *m_pTeam->GetGirl(girl);
  }
  // The cast holds because slot 3 is always made as a Peliane. 64 columns of 8 px give a floor 512
  // px long, enough for the runs below.
  Peliane& PlacePeliane(int x = 40) { return static_cast<Peliane&>(Place(FloorRows(64), 4, 3, x, 120)); }
  // Ticks characters only; the projectile and object lists stand still here. Nothing in it
  // advances the keyboard, so a key keeps the state last written.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) m_pLevel->env.GetCharacterList().TickAll();
  }
  // The key reads as pressed for exactly one frame. It is put up after the tick, so no frame has
  // seen it up until the caller ticks again.
  void Press(int key) {
    Key(key, Input::kKeyPressed);
    Tick();
    Key(key, Input::kKeyUp);
  }

  std::unique_ptr<Level> m_pLevel;
  std::unique_ptr<VeloraPlayer> m_pTeam;
};

// Expected movement values for one mode, in fixed point with 4096 to the pixel. Upward speeds are
// negative because y grows downwards.
struct TuningCase {
  const char* name;
  bool fast;
  Fixed runStep, jumpVelocity, acceleration, maxSpeed;
};

class PelianeTuning : public CompanionTest, public testing::WithParamInterface<TuningCase> {};

TEST_P(PelianeTuning, ByMode) {
  const TuningCase& c = GetParam();
  Peliane& peliane = PlacePeliane();
  // The normal case makes no call: a newly created Peliane is expected to be in normal mode
  // already.
  if (c.fast) peliane.SetFastMode();
  EXPECT_EQ(peliane.GetRunStep(), c.runStep);
  EXPECT_EQ(peliane.GetJumpVelocity(), c.jumpVelocity);
  EXPECT_EQ(peliane.GetAcceleration(), c.acceleration);
  EXPECT_EQ(peliane.GetMaxSpeed(), c.maxSpeed);
  // The small run step is checked outside the case table because it is the same 2560 in both
  // modes.
  EXPECT_EQ(peliane.GetRunStepSmall(), 2560);
}

// In pixels per frame, normal mode runs at 10752 / 4096 = 2.625 and fast mode at 3.625. Fast mode
// also jumps harder, 9.5625 against 7.875, but gains sideways speed in the air in smaller steps,
// 0.3125 against 0.5.
INSTANTIATE_TEST_SUITE_P(Modes, PelianeTuning,
                         testing::Values(TuningCase{"Normal", false, 10752, -32256, 2048, 8192},
                                         TuningCase{"Fast", true, 14848, -39168, 1280, 9216}),
                         [](const testing::TestParamInfo<TuningCase>& info) { return std::string(info.param.name); });

TEST_F(CompanionTest, GestureTogglesTheModeAndTheIdle) {
  Peliane& peliane = PlacePeliane();
  Press(Input::kKeyLeftAlt);
  EXPECT_EQ(peliane.GetMode(), Peliane::kModeFast);
  // Records are compared by address, so this proves which table entry is playing, not merely one
  // with equal contents.
  EXPECT_EQ(peliane.GetOutfitPlayer().GetPlayingRecord(), &PelianeSequences::kRecords[PelianeSequences::kFastIdle]);
  // One frame with the key up separates the two presses, so the second toggle comes from a press
  // of its own.
  Tick();
  Press(Input::kKeyLeftAlt);
  EXPECT_EQ(peliane.GetMode(), Peliane::kModeNormal);
  EXPECT_EQ(peliane.GetOutfitPlayer().GetPlayingRecord(), &PelianeSequences::kRecords[PelianeSequences::kIdle]);
}

TEST_F(CompanionTest, GestureWhileTheCatIsOutChangesNothing) {
  Peliane& peliane = PlacePeliane();
  m_pTeam->CallNibbetOut();
  // Without this stop, a cat that failed to come out would show up below as a wrong mode and hide
  // the real cause.
  ASSERT_TRUE(m_pTeam->IsNibbetOut());
  Press(Input::kKeyLeftAlt);
  EXPECT_EQ(peliane.GetMode(), Peliane::kModeNormal);
}

TEST_F(CompanionTest, BackToNormalWhileRunningSetsTheNormalRunSpeed) {
  Peliane& peliane = PlacePeliane();
  peliane.SetFastMode();
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  // Twelve frames with Right held bring her from standing to the full run, which the speed check
  // below relies on.
  Tick(12);
  ASSERT_EQ(peliane.GetState(), Girl::kGirlRun);
  EXPECT_EQ(peliane.GetVelocityX(), Peliane::kFastRunStep);
  // Right stays held while the gesture key goes down, so she keeps running through the change. Her
  // speed has to drop to the normal step in that same frame, without waiting for a new run to
  // start.
  Key(Input::kKeyLeftAlt, Input::kKeyPressed);
  Tick();
  EXPECT_EQ(peliane.GetMode(), Peliane::kModeNormal);
  EXPECT_EQ(peliane.GetOutfitPlayer().GetPlayingRecord(), &PelianeSequences::kRecords[PelianeSequences::kRun]);
  EXPECT_EQ(peliane.GetVelocityX(), 10752);
}

TEST_F(CompanionTest, AnAttackReturnsToNormalModeBeforeItStarts) {
  Peliane& peliane = PlacePeliane();
  peliane.SetFastMode();
  // This is a request; the tick takes it up. After that one tick both the mode change and the
  // entered attack must be visible.
  peliane.SetState(Girl::kGirlAttack, false);
  Tick();
  EXPECT_EQ(peliane.GetMode(), Peliane::kModeNormal);
  EXPECT_EQ(peliane.GetEnteredState(), Girl::kGirlAttack);
}

TEST_F(CompanionTest, AQuickReversalInFastModeIsATurn) {
  Peliane& peliane = PlacePeliane();
  peliane.SetFastMode();
  // The quick turn is requested directly, so the test needs no run and reversal to reach it. Fast
  // mode answers with its own turn record.
  peliane.SetState(Girl::kGirlQuickTurn, false);
  Tick();
  EXPECT_EQ(peliane.GetOutfitPlayer().GetPlayingRecord(), &PelianeSequences::kRecords[PelianeSequences::kFastTurn]);
  EXPECT_EQ(peliane.GetVelocityX(), 0);  // a turn, not the quick turn's slide
}

TEST_F(CompanionTest, AFastJumpStartsHigherAndSteersSlower) {
  Peliane& peliane = PlacePeliane();
  peliane.SetFastMode();
  Key(Input::kKeySpace, Input::kKeyPressed);
  Tick();
  EXPECT_EQ(peliane.GetState(), Girl::kGirlJump);
  // The press is turned into a hold by hand, since ticking does not do it. The first tick starts
  // the jump and the second applies gravity, giving -39168 + 2048 = -37120.
  Key(Input::kKeySpace, Input::kKeyHeld);
  Tick();
  EXPECT_EQ(peliane.GetVelocityY(), -39168 + 2048);  // the start speed, then one frame of gravity
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  std::vector<Fixed> speeds;
  // Nine frames are enough to reach the limit: seven steps of 1280 make 8960, and the eighth would
  // give 10240, so it is cut to 9216.
  for (int i = 0; i < 9; ++i) {
    Tick();
    speeds.push_back(peliane.GetVelocityX());
  }
  EXPECT_EQ(speeds.back(), 9216);
  EXPECT_EQ(speeds[1] - speeds[0], 1280);
}

// Floor under columns 0 to 7 only (x 0..64).
std::vector<std::string> LedgeRows() {
  std::vector<std::string> rows = FloorRows(32);
  // 8 solid and 24 empty columns keep the row at the 32 of the others, which is two blocks. The
  // floor's edge is therefore at x 64.
  rows[15] = std::string(8, '#') + std::string(24, '.');
  return rows;
}

// The x is the middle of the box, in pixels, and floor says whether the floor contact has to
// survive the probe.
struct FootCase {
  const char* name;
  int x;
  bool fast;
  bool floor;
};

class PelianeFeet : public CompanionTest, public testing::WithParamInterface<FootCase> {};

// The map probe after the first pass: only her middle column finds the floor.
TEST_P(PelianeFeet, FloorOnlyUnderHerMiddle) {
  const FootCase& c = GetParam();
  Peliane& peliane = static_cast<Peliane&>(Place(LedgeRows(), 2, 3, 40, 120));
  if (c.fast) peliane.SetFastMode();
  // The box is 12 px wide and 30 px high with its base at y 120, the top of the floor. It is given
  // by hand so that the probe is tested apart from any movement.
  K2d::CollisionBox box;
  box.x = static_cast<std::int16_t>(c.x);
  box.y = 120;
  box.left = -6;
  box.right = 6;
  box.top = -30;
  box.bottom = 0;
  // Bit 8 is set beforehand, as if the first pass had found floor under the whole box. The probe
  // may then take it away, and the test reads whether it did.
  peliane.GetMapContactFlags() = 8;
  peliane.ProbeMapExtra(box, 0);
  EXPECT_EQ((peliane.GetMapContactFlags() & 8) != 0, c.floor);
}

// At x 62 the box covers 56 to 68 and its middle is on the ledge, which ends at 64. At x 67 it
// covers 61 to 73: the left 3 px still have floor but the middle does not, so normal mode loses
// the contact and fast mode keeps it.
INSTANTIATE_TEST_SUITE_P(Cases, PelianeFeet,
                         testing::Values(FootCase{"MiddleOnTheLedge", 62, false, true},
                                         FootCase{"MiddlePastTheEdge", 67, false, false},
                                         FootCase{"FastModeKeepsTheWholeBox", 67, true, true}),
                         [](const testing::TestParamInfo<FootCase>& info) { return std::string(info.param.name); });

// Over a whole move, solids included: in normal mode she drops once her middle
// leaves the ledge, even with the rest of her box still over it; fast mode keeps her up.
struct LedgeCase {
  const char* name;
  int x;
  bool fast;
  bool falls;
};

class PelianeLedge : public CompanionTest, public testing::WithParamInterface<LedgeCase> {};

TEST_P(PelianeLedge, StandsOrDrops) {
  const LedgeCase& c = GetParam();
  Peliane& peliane = static_cast<Peliane&>(Place(LedgeRows(), 2, 3, 40, 120));
  if (c.fast) peliane.SetFastMode();
  // She first settles at x 40 on solid floor and is then moved to the tested place, so the six
  // frames that follow show only what the ledge does to her.
  peliane.SetPosition(Vec2Fx(Px(c.x), Px(120)));
  Tick(6);
  // The limit is one pixel below the floor's top at 120, which leaves room for small settling
  // differences. The division by 4096 turns the value into pixels for the failure text.
  EXPECT_EQ(peliane.GetY() > Px(121), c.falls) << "y " << peliane.GetY() / 4096.0;
}

INSTANTIATE_TEST_SUITE_P(Cases, PelianeLedge,
                         testing::Values(LedgeCase{"MiddleOnTheLedge", 62, false, false},
                                         LedgeCase{"MiddlePastTheEdge", 67, false, true},
                                         LedgeCase{"FastModeStandsOnItsWholeBox", 67, true, false}),
                         [](const testing::TestParamInfo<LedgeCase>& info) { return std::string(info.param.name); });

TEST_F(CompanionTest, TheCatJumpsLowerAndRunsSlower) {
  Place(FloorRows(64), 4, 0, 40, 120);
  m_pTeam->CallNibbetOut();
  Girl& cat = *m_pTeam->GetNibbet();
  // The cat comes out in its appearing state; these frames bring it to idle before any key is
  // held.
  Tick(3);
  ASSERT_EQ(cat.GetState(), Girl::kGirlIdle);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  // With the cat out, Right drives the cat and not the girl, as the idle check at the end
  // confirms.
  Tick(15);
  EXPECT_EQ(cat.GetVelocityX(), Nibbet::kRunStep);
  Key(Input::kKeySpace, Input::kKeyPressed);
  Tick();
  EXPECT_EQ(cat.GetState(), Girl::kGirlJump);
  Key(Input::kKeySpace, Input::kKeyHeld);
  Tick();
  // Same timing as the girl's jump: the start speed plus one frame of gravity, 2048.
  EXPECT_EQ(cat.GetVelocityY(), Nibbet::kJumpVelocity + 2048);
  // The girl stays idle where she stood.
  EXPECT_EQ(m_pTeam->GetCurrentGirl()->GetState(), Girl::kGirlIdle);
}

// Six rounds are one more than the five places of the combo, so the step after the last place is
// covered too.
TEST_F(CompanionTest, TheCatsAttacksAlwaysPlayItsOneAttack) {
  Place(FloorRows(64), 4, 0, 40, 120);
  m_pTeam->CallNibbetOut();
  const Nibbet& cat = static_cast<const Nibbet&>(*m_pTeam->GetNibbet());
  Tick(3);
  // The combo steps on through its five places; each holds the cat's one attack.
  for (int attack = 0; attack < 6; ++attack) {
    Press(Input::kKeyLeftControl);
    Tick();
    ASSERT_EQ(cat.GetEnteredState(), Girl::kGirlAttack) << attack;
    const K2d::AnimSpec* pPlaying = cat.GetOutfitPlayer().GetPlayingRecord();
    // The pair of address checks accepts any entry from the first attack to the fifth, so it
    // relies on those entries lying in order in the set. The pairs check then shows that the entry
    // found shares the first attack's frames.
    EXPECT_GE(pPlaying, &NibbetSequences::kSetA[NibbetSequences::kAttack1]);
    EXPECT_LE(pPlaying, &NibbetSequences::kSetA[NibbetSequences::kAttack5]);
    EXPECT_EQ(pPlaying->pairs, NibbetSequences::kSetA[NibbetSequences::kAttack1].pairs);
    int frames = 0;
    // The 60-frame limit turns an attack that never ends into a failed check below, where the loop
    // would otherwise run forever.
    while (cat.GetState() != Girl::kGirlIdle && frames < 60) {
      Tick();
      ++frames;
    }
    EXPECT_EQ(cat.GetState(), Girl::kGirlIdle);
  }
}

TEST_F(CompanionTest, AHurtCatGoesBackInAndCostsNoBravery) {
  Place(FloorRows(64), 4, 0, 40, 120);
  m_pTeam->CallNibbetOut();
  Girl& cat = *m_pTeam->GetNibbet();
  Tick(3);
  // Px(30) would be nearly a third of the full gauge of Px(100), so a loss charged to the team
  // would show clearly in the gauge check.
  cat.TakeDamage(Px(30), 5);
  int frames = 0;
  while (m_pTeam->IsNibbetOut() && frames < 120) {
    Tick();
    ++frames;
  }
  EXPECT_FALSE(m_pTeam->IsNibbetOut());
  EXPECT_GT(frames, 10);  // it played its hurt first
  EXPECT_EQ(m_pTeam->GetBraveryGauge(), VeloraPlayer::kFullGauge);
  // Going in has to clear the protection the hit gave, or the cat would still have it when next
  // called out.
  EXPECT_FALSE(cat.IsInvulnerable());
  // A scene that gives the cat control back while it is in asks for idle safely.
  cat.SetControllable(true);
  EXPECT_TRUE(cat.SetState(Girl::kGirlIdle, false));
}

TEST_F(CompanionTest, ASecondHitCallsTheHurtCatIn) {
  Place(FloorRows(64), 4, 0, 40, 120);
  m_pTeam->CallNibbetOut();
  Girl& cat = *m_pTeam->GetNibbet();
  Tick(3);
  cat.TakeDamage(Px(1), 5);
  Tick(2);
  ASSERT_EQ(cat.GetState(), Girl::kGirlHurt);
  // No tick follows this hit, so the cat has to go in within the call itself and not at the end of
  // its hurt sequence.
  cat.TakeDamage(Px(1), 5);
  EXPECT_FALSE(m_pTeam->IsNibbetOut());
}

// Expected bank, sequence set and palette row for one outfit number.
struct CatOutfitCase {
  const char* name;
  std::uint8_t outfit;
  const char* bank;
  bool setB;
  std::uint8_t paletteRow;
};

class CatOutfits : public CompanionTest, public testing::WithParamInterface<CatOutfitCase> {};

TEST_P(CatOutfits, BankSetAndPaletteRow) {
  const CatOutfitCase& c = GetParam();
  Place(FloorRows(64), 4, 0, 40, 120);
  // The outfit is chosen while the cat is in, so its first sequence must already come from the new
  // bank and set.
  m_pTeam->SetNibbetOutfit(c.outfit, true, false);
  m_pTeam->CallNibbetOut();
  Tick(2);
  const Nibbet& cat = static_cast<const Nibbet&>(*m_pTeam->GetNibbet());
  EXPECT_STREQ(cat.GetSequence()->bankName, c.bank);
  const auto& set = c.setB ? NibbetSequences::kSetB : NibbetSequences::kSetA;
  EXPECT_EQ(cat.GetOutfitPlayer().GetPlayingRecord(), &set[NibbetSequences::kIdle]);
  EXPECT_EQ(cat.GetPaletteRow(), c.paletteRow);
}

// Outfits 0 and 1 share bank 0 and differ by set. From 1 on the bank number is the outfit less
// one, so outfit 6 reads bank 5.
INSTANTIATE_TEST_SUITE_P(Cases, CatOutfits,
                         testing::Values(CatOutfitCase{"Outfit0SetA", 0, "_0bbet_anm.anb", false, 0},
                                         CatOutfitCase{"Outfit1SetBFromBank0", 1, "_0bbet_anm.anb", true, 0},
                                         CatOutfitCase{"Outfit2", 2, "_1bbet_anm.anb", true, 3},
                                         CatOutfitCase{"Outfit6", 6, "_5bbet_anm.anb", true, 4}),
                         [](const testing::TestParamInfo<CatOutfitCase>& info) { return std::string(info.param.name); });

TEST_F(CompanionTest, ACatOutfitChangeMidRunKeepsTheRunInTheOtherSet) {
  Place(FloorRows(64), 4, 0, 40, 120);
  m_pTeam->CallNibbetOut();
  const Nibbet& cat = static_cast<const Nibbet&>(*m_pTeam->GetNibbet());
  Tick(3);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Tick(13);
  ASSERT_EQ(cat.GetOutfitPlayer().GetPlayingRecord(), &NibbetSequences::kSetA[NibbetSequences::kRun]);
  // Timer and index are saved right before the change, and no tick comes between, so any
  // difference afterwards is due to the outfit change alone.
  const auto timer = cat.GetFrameTimer();
  const auto index = cat.GetSequenceIndex();
  m_pTeam->SetNibbetOutfit(3, true, false);
  EXPECT_EQ(cat.GetOutfitPlayer().GetPlayingRecord(), &NibbetSequences::kSetB[NibbetSequences::kRun]);
  // Outfit 3 reads bank 2, and the record has moved from set A to set B while still being the run.
  EXPECT_STREQ(cat.GetSequence()->bankName, "_2bbet_anm.anb");
  EXPECT_EQ(cat.GetFrameTimer(), timer);
  EXPECT_EQ(cat.GetSequenceIndex(), index);
  Tick();
  EXPECT_EQ(cat.GetState(), Girl::kGirlRun);
}

}  // namespace
