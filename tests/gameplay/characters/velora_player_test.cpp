// The player team on a small level: creating and destroying it, placing and
// switching girls, the cat calls, the gauge, outfits and the cut-scene check.
#include "gameplay/characters/velora_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/camera/entity_camera.h"
#include "gameplay/characters/nibbet.h"
#include "gameplay/characters/oriska.h"
#include "gameplay/characters/peliane.h"
#include "gameplay/characters/sabeth.h"
#include "gameplay/characters/tamsel.h"
#include "gameplay/entities/player_team_link.h"
#include "runtime/files/file_ref_list.h"
#include "support/death.h"
#include "team_fixture.h"

namespace {

using GameplayTest::Level;
using TeamTest::FloorRows;
using TeamTest::Px;

// Tests the team object that owns the four girls and the cat: making and destroying them, placing
// and switching, calling the cat, the gauge, outfits and the check before a cut scene. The fixture
// prepares a team that is still empty, and MakeTeam creates its characters, places one and ticks
// once so that she is idle. Many tests then force a state through the entity base class, which
// skips the girl's own checks, and ask the team for a decision without ticking, so that the
// decision meets precisely that state. Only one team is current at a time, reached through a
// global instance and link.
constexpr int kKeyM = 0x32;

// The level is a plain member here, so it is built before SetUp and destroyed after TearDown. It
// thereby outlives the team, which is released first.
class VeloraPlayerTest : public TeamTest::TeamFixture {
 protected:
  void SetUp() override {
    TeamFixture::SetUp();
    m_pTeam = std::make_unique<VeloraPlayer>();
  }
  void TearDown() override {
    m_pTeam.reset();
    TeamFixture::TearDown();
  }
  // A team on a floor, the heroine standing at (40, 120).
  void MakeTeam(std::uint8_t start = 0) {
    Team().SetActionMap(&m_map);
    Team().CreateTeam(start, &m_level.env);
    Team().PlaceGirl(start, Px(40), Px(120), false);
    Tick();
  }
  VeloraPlayer& Team() { return *m_pTeam; }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) m_level.env.GetCharacterList().TickAll();
  }
  // Gives an empty string when nothing plays, so that a string comparison fails with a readable
  // message and does not read through null.
  const char* PlayingBank(const Girl& girl) const { return girl.GetSequence() ? girl.GetSequence()->bankName : ""; }

  // 32 columns are two blocks, or 256 px of floor.
  Level m_level{FloorRows(32), 2, 1};
  std::unique_ptr<VeloraPlayer> m_pTeam;
};

TEST_F(VeloraPlayerTest, CreatesAllFourGirlsAndTheCat) {
  // The outfits are saved before this team is made, because it takes them over from the saved
  // progress: 3 for the first girl and 7 for the last.
  EepromData::SaveOutfits({3, 0, 0, 7});
  VeloraPlayer team;
  team.SetActionMap(&m_map);
  team.CreateTeam(0, &m_level.env);
  ASSERT_NE(dynamic_cast<Tamsel*>(team.GetGirl(0)), nullptr);
  ASSERT_NE(dynamic_cast<Oriska*>(team.GetGirl(1)), nullptr);
  ASSERT_NE(dynamic_cast<Sabeth*>(team.GetGirl(2)), nullptr);
  ASSERT_NE(dynamic_cast<Peliane*>(team.GetGirl(3)), nullptr);
  // An index outside 0 to 3 gives null on either side, unlike placing or switching, which stop the
  // program.
  EXPECT_EQ(team.GetGirl(4), nullptr);
  EXPECT_EQ(team.GetGirl(-1), nullptr);
  ASSERT_NE(dynamic_cast<Nibbet*>(team.GetNibbet()), nullptr);
  // Character numbers start at 1 while slots start at 0.
  EXPECT_EQ(team.GetGirl(0)->GetCharacterNumber(), 1);
  EXPECT_EQ(team.GetGirl(1)->GetCharacterNumber(), 2);
  EXPECT_EQ(team.GetGirl(2)->GetCharacterNumber(), 3);
  EXPECT_EQ(team.GetGirl(3)->GetCharacterNumber(), 4);
  EXPECT_TRUE(team.GetGirl(0)->IsControllable());
  EXPECT_FALSE(team.GetGirl(3)->IsControllable());
  EXPECT_EQ(team.GetGirl(0)->GetOutfit(), 3);
  EXPECT_EQ(team.GetGirl(3)->GetOutfit(), 7);
  EXPECT_EQ(team.GetGirl(0)->GetActionMap(), &m_map);
  // Nothing is placed yet.
  EXPECT_EQ(team.GetGirl(0)->GetEntityList(), nullptr);
  // The fixture already made a team, so the newest one has become the current instance.
  EXPECT_EQ(VeloraPlayer::GetInstance(), &team);
}

TEST_F(VeloraPlayerTest, DestroyingTwiceAndTheDestructorLeaveNoDanglingTeam) {
  {
    VeloraPlayer team;
    team.CreateTeam(0, &m_level.env);
    team.PlaceGirl(0, Px(40), Px(120), false);
    EXPECT_EQ(GetPlayerTeamLink(), &team.GetTeamLink());
    team.DestroyTeam();
    // The second call finds no characters left and has to do nothing. The empty character list
    // afterwards shows that the placed girl was taken out of it as well.
    team.DestroyTeam();
    EXPECT_EQ(team.GetGirl(0), nullptr);
    EXPECT_EQ(team.GetNibbet(), nullptr);
    EXPECT_TRUE(m_level.env.GetCharacterList().IsEmpty());
  }
  // The fixture's own team still exists, but the instance does not go back to it: destroying the
  // current team leaves none.
  EXPECT_EQ(VeloraPlayer::GetInstance(), nullptr);
  EXPECT_EQ(GetPlayerTeamLink(), nullptr);
}

TEST_F(VeloraPlayerTest, PlacingPlaysTheIdleFromTheOutfitBank) {
  MakeTeam();
  Girl* pHeroine = Team().GetCurrentGirl();
  EXPECT_EQ(pHeroine->GetEntityList(), &m_level.env.GetCharacterList());
  EXPECT_EQ(pHeroine->GetEnteredState(), Girl::kGirlIdle);
  EXPECT_STREQ(PlayingBank(*pHeroine), "_0msel_anm.anb");
  EXPECT_EQ(static_cast<Tamsel*>(pHeroine)->GetOutfitPlayer().GetPlayingRecord(),
            &TamselSequences::kRecords[TamselSequences::kIdle]);
}

TEST_F(VeloraPlayerTest, BadIndicesAreFatal) {
  // The expected text is turned into a literal pattern, since its brackets and parentheses would
  // otherwise act as regular expression signs.
  const std::string placeText = TestSupport::Literal("Assert( index < kGirlCount && m_pGirls[index] != NULL )");
  const std::string removeText = TestSupport::Literal("Assert( m_pGirls[index] != NULL )");
  // Before the team is made every slot is empty.
  EXPECT_DEATH(Team().PlaceGirl(1, 0, 0, false), placeText);
  // A death check runs its statement in a child process, so the team in this process is unchanged
  // and can be made afterwards.
  EXPECT_DEATH(Team().RemoveGirl(2), removeText);
  MakeTeam();
  EXPECT_DEATH(Team().PlaceGirl(4, 0, 0, false), placeText);
  // A forced switch does not skip the index check, and it fails with the same text as placing.
  EXPECT_DEATH(Team().SwitchGirl(4, true), placeText);
  EXPECT_DEATH(Team().RemoveGirl(4), removeText);
}

TEST_F(VeloraPlayerTest, GaugeStaysBetweenEmptyAndFull) {
  // The full gauge is 409600, which is Px(100). Adding to it changes nothing, taking 30 leaves 70,
  // and taking 71 from that stops at 0 without going below.
  EXPECT_EQ(Team().GetBraveryGauge(), 409600);
  Team().AddBraveryPoints(Px(5));
  EXPECT_EQ(Team().GetBraveryGauge(), 409600);
  Team().SubtractBraveryPoints(Px(30));
  EXPECT_EQ(Team().GetBraveryGauge(), Px(70));
  Team().SubtractBraveryPoints(Px(71));
  EXPECT_EQ(Team().GetBraveryGauge(), 0);
}

// One starting situation for a switch, with the answer expected and the girl who is current
// afterwards. The two can differ in meaning: with the cat out the answer is true although nobody
// changes.
struct SwitchCase {
  const char* name;
  int joined;            // 1 Peliane (level 18 complete), 3 every girl (levels 8, 13, 18)
  std::uint8_t start;    // current girl
  bool next;             // else previous
  std::uint8_t state;    // the current girl's requested state
  Fixed gauge;
  bool catOut;
  bool answer;
  std::uint8_t currentAfter;
};

class SwitchTable : public VeloraPlayerTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTable, AnswersAndCurrentGirl) {
  const SwitchCase& c = GetParam();
  // Progress is marked before the team is made, and in steps: 1 lets the last girl join, 3 adds
  // the two middle ones, 0 leaves the heroine alone.
  if (c.joined >= 1) EepromData::SetLevelComplete(VeloraPlayer::kJoinLevels[3]);
  if (c.joined >= 3) {
    EepromData::SetLevelComplete(VeloraPlayer::kJoinLevels[1]);
    EepromData::SetLevelComplete(VeloraPlayer::kJoinLevels[2]);
  }
  MakeTeam(c.start);
  Team().SetBraveryGauge(c.gauge);
  if (c.catOut) Team().CallNibbetOutAt(Px(60), Px(120), false);
  // The state is forced and not ticked, so a jumping state stays in place even though she stands
  // on the floor.
  Team().GetCurrentGirl()->K2d::Entity::SetState(c.state, false);
  const bool answer = c.next ? Team().SwitchToNextGirl() : Team().SwitchToPreviousGirl();
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(Team().GetCurrentGirlIndex(), c.currentAfter);
  // Whatever the answer, the current girl must be the one in the level's list.
  EXPECT_EQ(Team().GetCurrentGirl()->GetEntityList(), &m_level.env.GetCharacterList());
}

// With one girl joined, next from 0 passes over 1 and 2 and lands on 3, and next from 3 wraps
// round to 0. With all joined, previous from 0 wraps to 3. State 2 is idle; 3 and 6, running and
// jumping, refuse the switch, and so does a gauge of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchTable,
    testing::Values(SwitchCase{"OnlyTheHeroineNext", 0, 0, true, 2, 409600, false, false, 0},
                    SwitchCase{"OnlyTheHeroinePrevious", 0, 0, false, 2, 409600, false, false, 0},
                    // Girls 1 and 2, not joined yet, are passed over both ways.
                    SwitchCase{"NextSkipsGirlsNotJoined", 1, 0, true, 2, 409600, false, true, 3},
                    SwitchCase{"PreviousFromTheHeroine", 1, 0, false, 2, 409600, false, true, 3},
                    SwitchCase{"PreviousSkipsGirlsNotJoined", 1, 3, false, 2, 409600, false, true, 0},
                    SwitchCase{"NextWrapsToTheHeroine", 1, 3, true, 2, 409600, false, true, 0},
                    SwitchCase{"NotWhileRunning", 1, 0, true, 3, 409600, false, false, 0},
                    SwitchCase{"NotWhileJumping", 1, 0, true, 6, 409600, false, false, 0},
                    SwitchCase{"NotWithAnEmptyGauge", 1, 0, true, 2, 0, false, false, 0},
                    SwitchCase{"CatOutAnswersTrueAndStays", 1, 0, true, 2, 409600, true, true, 0},
                    // The whole team: through the four in order, both ways.
                    SwitchCase{"AllJoinedNextIsOriska", 3, 0, true, 2, 409600, false, true, 1},
                    SwitchCase{"AllJoinedOriskaToSabeth", 3, 1, true, 2, 409600, false, true, 2},
                    SwitchCase{"AllJoinedSabethToPeliane", 3, 2, true, 2, 409600, false, true, 3},
                    SwitchCase{"AllJoinedPreviousFromTheHeroine", 3, 0, false, 2, 409600, false, true, 3},
                    SwitchCase{"AllJoinedPreviousFromSabeth", 3, 2, false, 2, 409600, false, true, 1}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(VeloraPlayerTest, SwitchTakesOverPlaceFacingAndSafeGround) {
  EepromData::SetLevelComplete(18);
  MakeTeam();
  Girl* pHeroine = Team().GetGirl(0);
  pHeroine->FaceLeft();
  // The stored ground is at x 33 while she stands at 40, so the two cannot be confused when the
  // new girl's copy is checked.
  pHeroine->SetLastSafePosition({Px(33), Px(120)});
  pHeroine->SetInvulnerable(true);
  // Both girls are made invulnerable, so the later check proves that the switch clears this on the
  // new girl: it neither copies it from the old one nor leaves it as it was.
  Team().GetGirl(3)->SetInvulnerable(true);
  ASSERT_TRUE(Team().SwitchGirl(3, false));
  Girl* pPeliane = Team().GetGirl(3);
  // The old girl leaves the list but is not destroyed, so her position can still be compared.
  EXPECT_EQ(pHeroine->GetEntityList(), nullptr);
  EXPECT_FALSE(pHeroine->IsControllable());
  EXPECT_EQ(pPeliane->GetPosition(), pHeroine->GetPosition());
  EXPECT_TRUE(pPeliane->IsFacingLeft());
  EXPECT_EQ(pPeliane->GetLastSafePosition(), (Vec2Fx{Px(33), Px(120)}));
  EXPECT_TRUE(pPeliane->IsControllable());
  EXPECT_FALSE(pPeliane->IsInvulnerable());
  EXPECT_EQ(pPeliane->GetState(), Girl::kGirlIdle);
  EXPECT_TRUE(pPeliane->IsReEnterSet());  // not ticked: the level ticks her next frame
}

TEST_F(VeloraPlayerTest, ForcedSwitchTicksHerOnceWhateverTheGauge) {
  EepromData::SetLevelComplete(18);
  MakeTeam();
  Team().SetBraveryGauge(0);
  // A jumping state and an empty gauge would each refuse an ordinary switch. Forcing goes past
  // both, and ticks her within the call so that she is already in idle when it returns.
  Team().GetCurrentGirl()->K2d::Entity::SetState(6, false);
  ASSERT_TRUE(Team().SwitchGirl(3, true));
  Girl* pPeliane = Team().GetGirl(3);
  EXPECT_EQ(pPeliane->GetEnteredState(), Girl::kGirlIdle);
  EXPECT_FALSE(pPeliane->IsReEnterSet());
  EXPECT_STREQ(PlayingBank(*pPeliane), "_0liane_anm.anb");
}

TEST_F(VeloraPlayerTest, CatCallPlacesTheCatAndCallingInTakesItOut) {
  MakeTeam();
  Team().CallNibbetOut();
  ASSERT_TRUE(Team().IsNibbetOut());
  Girl* pCat = Team().GetNibbet();
  EXPECT_EQ(Team().GetActiveCharacter(), pCat);
  EXPECT_EQ(pCat->GetPosition(), Team().GetCurrentGirl()->GetPosition());
  // Before the first tick the cat is still appearing; the tick below moves it on to idle.
  EXPECT_EQ(pCat->GetState(), Nibbet::kNibbetAppear);
  EXPECT_EQ(pCat->GetDrawDepth(), 128u);
  EXPECT_EQ(GetPlayerTeamLink()->GetOutCat(), pCat);
  Tick();
  EXPECT_EQ(pCat->GetState(), Girl::kGirlIdle);  // dropped in
  EXPECT_STREQ(PlayingBank(*pCat), "_0bbet_anm.anb");
  Team().CallNibbetIn();
  EXPECT_FALSE(Team().IsNibbetOut());
  EXPECT_FALSE(pCat->IsVisible());
  EXPECT_FALSE(pCat->IsControllable());
  EXPECT_EQ(pCat->GetEntityList(), nullptr);
  // Going in also drops the cat's sequence, so nothing of it is left playing while it is off the
  // list.
  EXPECT_EQ(pCat->GetSequence(), nullptr);
  EXPECT_EQ(Team().GetActiveCharacter(), Team().GetCurrentGirl());
}

// What the code below the characters reaches the team through.
TEST_F(VeloraPlayerTest, TheViewHandsOnToTheTeamAndItsCharacters) {
  MakeTeam();
  PlayerTeamLink* pView = GetPlayerTeamLink();
  ASSERT_EQ(pView, &Team().GetTeamLink());
  Girl* pHeroine = Team().GetGirl(0);
  EXPECT_EQ(pView->GetGirl(0), pHeroine);
  EXPECT_EQ(pView->GetGirl(3), Team().GetGirl(3));
  EXPECT_EQ(pView->GetGirl(4), nullptr);
  EXPECT_EQ(pView->GetActionMap(), &m_map);
  // Each switch is tried both ways through the view and read back, so that one stuck in either
  // position would be noticed.
  pView->SetInputLocked(*pHeroine, true);
  EXPECT_TRUE(pHeroine->IsInputLocked());
  pView->SetInputLocked(*pHeroine, false);
  EXPECT_FALSE(pHeroine->IsInputLocked());
  pView->SetCombatEnabled(*pHeroine, false);
  EXPECT_FALSE(pView->IsCombatEnabled(*pHeroine));
  pView->SetCombatEnabled(*pHeroine, true);
  EXPECT_TRUE(pView->IsCombatEnabled(*pHeroine));
  EXPECT_EQ(pView->GetActiveCharacter(), pHeroine);
  pView->CallNibbetOut();
  ASSERT_TRUE(Team().IsNibbetOut());
  EXPECT_EQ(pView->GetOutCat(), Team().GetNibbet());
  // The active character moves to the cat as soon as it is out, while the girl stays the current
  // one.
  EXPECT_EQ(pView->GetActiveCharacter(), Team().GetNibbet());
  pView->SetBraveryGauge(7 * kFxOne);
  EXPECT_EQ(Team().GetBraveryGauge(), 7 * kFxOne);
}

TEST_F(VeloraPlayerTest, TheCameraFollowsTheCatOutAndTheGirlsBack) {
  EepromData::SetLevelComplete(18);
  auto* pCamera = new EntityCamera;
  // The camera is set before the team is placed, so all changes of target below come from the
  // team's own calls.
  m_level.env.SetCamera(pCamera);
  MakeTeam();
  Team().CallNibbetOut();
  EXPECT_EQ(pCamera->GetTargetEntity(), Team().GetNibbet());
  EXPECT_EQ(pCamera->GetMode(), EntityCamera::kModeHold);  // holds a moment, then follows the cat
  Team().CallNibbetIn();
  EXPECT_EQ(pCamera->GetTargetEntity(), Team().GetGirl(0));
  EXPECT_EQ(pCamera->GetMode(), EntityCamera::kModeGlideBack);
  ASSERT_TRUE(Team().SwitchGirl(3, false));
  EXPECT_EQ(pCamera->GetTargetEntity(), Team().GetGirl(3));
  // The team is destroyed while the camera is still installed, and the camera is taken out of the
  // environment afterwards.
  Team().DestroyTeam();
  m_level.env.SetCamera(nullptr);
}

TEST_F(VeloraPlayerTest, CatCallTwiceOrInTwiceIsFatal) {
  MakeTeam();
  // The pattern between the two texts lets any characters and line breaks stand between the
  // assertion and its message.
  EXPECT_DEATH(Team().CallNibbetIn(), TestSupport::Literal("Assert( IsNibbetOut() )") + "(.|\n)*" +
                                          TestSupport::Literal("VeloraPlayer::CallNibbetIn(): nibbet is already in"));
  Team().CallNibbetOut();
  EXPECT_DEATH(Team().CallNibbetOut(), TestSupport::Literal("Assert( !IsNibbetOut() )") + "(.|\n)*" +
                                           TestSupport::Literal("VeloraPlayer::CallNibbetIn(): nibbet is already out"));
  EXPECT_DEATH(Team().CallNibbetOutAt(0, 0, false), TestSupport::Literal("Assert( !IsNibbetOut() )"));
}

// One game state and girl state, and whether the cat comes out when called.
struct CatRoomCase {
  const char* name;
  std::uint32_t gameState;
  std::uint8_t girlState;
  bool comesOut;
};

class CatCallRooms : public VeloraPlayerTest, public testing::WithParamInterface<CatRoomCase> {};

TEST_P(CatCallRooms, ComesOutOnlyWhereAllowed) {
  const CatRoomCase& c = GetParam();
  // The game state is entered before the team is made and called, since the answer depends on
  // where the game is.
  FlowTest::EnterPlainState(c.gameState);
  MakeTeam();
  Team().GetCurrentGirl()->K2d::Entity::SetState(c.girlState, false);
  Team().CallNibbetOut();
  EXPECT_EQ(Team().IsNibbetOut(), c.comesOut);
}

// In state 19 an idle girl gets the cat and a running one does not. The other game states refuse
// it to an idle girl too. A refusal is quiet: the cat just stays in and nothing stops.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatCallRooms,
    testing::Values(CatRoomCase{"LevelIdle", 19, 2, true}, CatRoomCase{"LevelRunning", 19, 3, false},
                    CatRoomCase{"TrainingRoomRefused", 30, 2, false}, CatRoomCase{"TrainingRoom37Refused", 37, 2, false},
                    CatRoomCase{"BossFightRefused", 44, 2, false}, CatRoomCase{"HulgarStageRefused", 27, 2, false},
                    // A scene holds her (state 25): the rule lets the cat through, but only idle girls call it.
                    CatRoomCase{"TrainingRoomInAScene", 45, 25, false}),
    [](const testing::TestParamInfo<CatRoomCase>& info) { return std::string(info.param.name); });

TEST_F(VeloraPlayerTest, SceneCanPlaceTheCatInATrainingRoom) {
  FlowTest::EnterPlainState(30);
  MakeTeam();
  Team().CallNibbetOutAt(Px(70), Px(120), true);
  EXPECT_FALSE(Team().IsNibbetOut());  // no scene holds her
  // State 25 means that a scene holds her. That alone changes the answer: the same call with the
  // same place is refused before it and works after it.
  Team().GetCurrentGirl()->K2d::Entity::SetState(25, false);
  Team().CallNibbetOutAt(Px(70), Px(120), true);
  ASSERT_TRUE(Team().IsNibbetOut());
  EXPECT_EQ(Team().GetNibbet()->GetPosition(), (Vec2Fx{Px(70), Px(120)}));
  EXPECT_TRUE(Team().GetNibbet()->IsFacingLeft());
}

TEST_F(VeloraPlayerTest, TheGirlsCatKeyCallsTheCatOutAndIn) {
  MakeTeam();
  Key(kKeyM, Input::kKeyPressed);
  Tick();
  EXPECT_TRUE(Team().IsNibbetOut());
  // Her idle update is called directly, with the key still marked as pressed, so the same key that
  // called the cat out now calls it in.
  Team().GetCurrentGirl()->UpdateIdle();
  EXPECT_FALSE(Team().IsNibbetOut());
}

TEST_F(VeloraPlayerTest, TheHeroineStandsRunsAndJumpsOnTheLevel) {
  MakeTeam();
  Girl* pHeroine = Team().GetCurrentGirl();
  Tick(10);
  EXPECT_EQ(pHeroine->GetState(), Girl::kGirlIdle);
  const Fixed standY = pHeroine->GetY();
  // The height she settles at may differ from 120 by up to a pixel, so it is kept and used as the
  // reference for the jump and the landing.
  EXPECT_NEAR(standY, Px(120), Px(1));
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Tick(20);
  EXPECT_EQ(pHeroine->GetState(), Girl::kGirlRun);
  // From x 40 she has to cover more than 20 px in the 20 frames, including the start of the run.
  EXPECT_GT(pHeroine->GetX(), Px(60));
  EXPECT_STREQ(PlayingBank(*pHeroine), "_0msel_anm.anb");
  Key(Input::kKeySpace, Input::kKeyPressed);
  Tick();
  Key(Input::kKeySpace, Input::kKeyHeld);
  Tick(3);
  EXPECT_EQ(pHeroine->GetState(), Girl::kGirlJump);
  EXPECT_LT(pHeroine->GetY(), standY - Px(10));
  Release(Input::kKeySpace);
  Release(Input::kKeyArrowRight);
  // With both keys released, 120 frames are enough to fall, land and stop. She has to end at
  // exactly the height she started from.
  Tick(120);
  EXPECT_EQ(pHeroine->GetState(), Girl::kGirlIdle);
  EXPECT_EQ(pHeroine->GetY(), standY);
}

// A forced state, the answer expected and the state she is left in, which differs from the first
// when the check makes her let go.
struct ReadyCase {
  const char* name;
  std::uint8_t state;
  bool ready;
  std::uint8_t stateAfter;
};

class ReadyForCutScene : public VeloraPlayerTest, public testing::WithParamInterface<ReadyCase> {};

TEST_P(ReadyForCutScene, LocksHerAndLetsGoOfTheCeiling) {
  const ReadyCase& c = GetParam();
  MakeTeam();
  Girl* pGirl = Team().GetCurrentGirl();
  pGirl->K2d::Entity::SetState(c.state, false);
  // Asking is not a plain question: it also locks her input and makes her invulnerable, even when
  // the answer is no. A scene can ask again each frame until she is ready.
  EXPECT_EQ(Team().IsReadyForCutScene(), c.ready);
  EXPECT_EQ(pGirl->GetState(), c.stateAfter);
  EXPECT_FALSE(pGirl->IsReEnterSet());
  EXPECT_TRUE(pGirl->IsInputLocked());
  EXPECT_FALSE(pGirl->IsVulnerable());
}

// States 32 and 35, the two hangs, are changed to 34, letting go, and are not ready yet. A grab,
// 33, stays as it is and a jump has to end by itself, so both simply answer no.
INSTANTIATE_TEST_SUITE_P(Cases, ReadyForCutScene,
                         testing::Values(ReadyCase{"Idle", 2, true, 2}, ReadyCase{"QuickTurn", 5, true, 5},
                                         ReadyCase{"Jumping", 6, false, 6}, ReadyCase{"Hanging", 32, false, 34},
                                         ReadyCase{"HangMoving", 35, false, 34}, ReadyCase{"Grabbing", 33, false, 33}),
                         [](const testing::TestParamInfo<ReadyCase>& info) { return std::string(info.param.name); });

TEST_F(VeloraPlayerTest, StartAtOnceMakesAnyStateReady) {
  MakeTeam();
  Team().GetCurrentGirl()->K2d::Entity::SetState(6, false);
  // The table above shows that state 6 is normally not ready, so the true answer comes from this
  // setting.
  Team().SetStartAtOnce(true);
  EXPECT_TRUE(Team().IsReadyForCutScene());
}

TEST_F(VeloraPlayerTest, OutfitsPickTheirBanks) {
  MakeTeam();
  // A girl index of -1 stands for the current girl, here slot 0, whose outfit entry is then
  // checked.
  Team().SetGirlOutfit(4, -1, false);
  EXPECT_EQ(Team().GetOutfits()[0], 4);
  EXPECT_STREQ(PlayingBank(*Team().GetCurrentGirl()), "_4msel_anm.anb");
  Team().SetNibbetOutfit(5, false, false);  // without apply nothing changes
  EXPECT_EQ(Team().GetNibbetOutfit(), 0);
  Team().SetNibbetOutfit(5, true, false);
  EXPECT_EQ(Team().GetNibbetOutfit(), 5);
  Team().CallNibbetOut();
  Tick();
  // The outfit chosen while the cat was in takes effect when it comes out: outfit 5 reads bank 4.
  EXPECT_STREQ(PlayingBank(*Team().GetNibbet()), "_4bbet_anm.anb");
}

TEST_F(VeloraPlayerTest, AnOutfitPastTheWardrobeNamesTheMissingBank) {
  MakeTeam();
  // Banks were written just for the outfits that exist, so 200 finds no file. The failure has to
  // name the bank built from that number.
  EXPECT_DEATH(Team().SetGirlOutfit(200, 0, false), "_200msel_anm\\.anb");
}

TEST_F(VeloraPlayerTest, DeferredOutfitLetsGoOfTheOldBankAndLoadsTheNewOneNext) {
  FileRefList* pList = FileRefList::Create(8);
  // The list is handed over before the team is made, and it is deleted only after the team is
  // destroyed, because the team keeps the pointer.
  Team().SetPreloadLists(pList);
  MakeTeam();
  Tamsel* pHeroine = static_cast<Tamsel*>(Team().GetCurrentGirl());
  // With the last argument true the new outfit number is stored at once and the playing sequence
  // is dropped, but the old bank is still held. Playing the default sequence is what brings in the
  // new bank.
  Team().SetGirlOutfit(2, 0, true);
  EXPECT_EQ(pHeroine->GetOutfit(), 2);
  EXPECT_EQ(pHeroine->GetSequence(), nullptr);
  EXPECT_STREQ(pHeroine->GetOutfitPlayer().GetHeldBank().GetFileName(), "_0msel_anm.anb");
  pHeroine->PlayDefaultSequence();
  EXPECT_STREQ(PlayingBank(*pHeroine), "_2msel_anm.anb");
  Team().DestroyTeam();
  delete pList;
}

}  // namespace
