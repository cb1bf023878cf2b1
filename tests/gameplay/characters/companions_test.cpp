// Sabeth and Oriska in a whole team on small generated levels: her aims and the
// violin that holds the attack-slot limiter off, Oriska's pull, swing and launch
// from a ribbon peg, and the peg's rule of whom it answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/attack_slot_limiter.h"
#include "actors/peg.h"
#include "engine/k2d/entity_list.h"
#include "gameplay/characters/oriska.h"
#include "gameplay/characters/sabeth.h"
#include "gameplay/entities/bow.h"
#include "gameplay/entities/point_distance.h"
#include "runtime/gamesound/game_sound.h"
#include "team_fixture.h"

namespace {

using GameplayTest::Level;
using TeamTest::FloorRows;
using TeamTest::Px;

constexpr int kRight = Input::kKeyArrowRight;
constexpr int kLeft = Input::kKeyArrowLeft;
constexpr int kUp = Input::kKeyArrowUp;
constexpr int kDown = Input::kKeyArrowDown;
constexpr int kJumpKey = Input::kKeySpace;
constexpr int kAttackKey = Input::kKeyLeftControl;
constexpr int kGestureKey = Input::kKeyLeftAlt;
constexpr int kFloorY = 120;
// Index of a girl as CreateTeam, PlaceGirl and GetGirl take it. The peg rules further down use 0
// and 3 for the two other members.
constexpr std::uint8_t kSabeth = 2;
constexpr std::uint8_t kOriska = 1;

class CompanionTest : public TeamTest::TeamFixture {
 protected:
  // m_level already exists here through its member initializer. The banks for arrow and peg must
  // be on disk before an arrow or a peg is made, since both are looked up by bank name.
  void SetUp() override {
    TeamFixture::SetUp();
    WriteBank(Bow::kBankName, EngineTest::SmallBank(20));
    // The peg's hit box: 8 pixels round its point.
    Tools::FigureBank peg;
    peg.name = "peg";
    peg.figure = Tools::Figure::kBlock;
    peg.width = 8;
    peg.height = 8;
    peg.frames = 1;
    peg.originAtFeet = false;
    // Box 2 is the one hits are tested against. It is centred on the peg's point, so the peg spans
    // 4 pixels to each side of its position, and originAtFeet has to be false to match.
    peg.shapes[2] = Tools::BankRect{-4, -4, 4, 4};
    WriteBank(Peg::kBankName, Tools::DrawFigureBank(peg));
    m_limiter = std::make_unique<AttackSlotLimiter>();
    m_team = std::make_unique<VeloraPlayer>();
    m_team->SetActionMap(&m_map);
  }
  void TearDown() override {
    // The girls live in the level's environment, so the team goes before the level. The limiter
    // outlives both because Sabeth switches it back on when her violin stops.
    m_team.reset();
    m_level.reset();
    m_limiter.reset();
    TeamFixture::TearDown();
  }

  // The team with `girl` current, standing on the floor.
  void MakeTeam(std::uint8_t girl, int x = 100, bool faceLeft = false) {
    m_team->CreateTeam(girl, &m_level->env);
    m_team->PlaceGirl(girl, Px(x), Px(kFloorY), faceLeft);
    // Three frames let her settle into idle on the floor, so that the next key press is read from
    // a standing state.
    Step(3);
  }
  Girl& Her() { return *m_team->GetCurrentGirl(); }
  // The reference is taken without a null check, so it holds only after MakeTeam. It works for a
  // girl who is no longer in play too: the removal test still reads her state through it.
  Sabeth& Beth() { return *dynamic_cast<Sabeth*>(m_team->GetGirl(kSabeth)); }
  Oriska& Iska() { return *dynamic_cast<Oriska*>(m_team->GetGirl(kOriska)); }

  void Press(int key) { Key(key, Input::kKeyPressed); }
  void Hold(int key) { Key(key, Input::kKeyHeld); }
  // Characters tick before projectiles, so an arrow made in a girl's tick already flies one step
  // within the same call. The keys age last: a press is seen as pressed for exactly one frame and
  // then stays held until a test changes it.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_level->env.GetCharacterList().TickAll();
      m_level->env.GetEnemyList().TickAll();
      m_level->env.GetProjectileList().TickAll();
      for (std::uint32_t& word : Input::GetKeyboard()->m_keys) {
        if (word == Input::kKeyPressed) word = Input::kKeyHeld;
        if (word == Input::kKeyReleased) word = Input::kKeyUp;
      }
    }
  }
  // Steps first and looks afterwards, so the answer counts from 1. A state entered on the very
  // next frame gives 1, and -1 means the limit ran out.
  int StepUntilEntered(std::uint8_t state, int limit = 300) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (Her().GetEnteredState() == state) return frame;
    }
    return -1;
  }
  // Null while the projectile list is empty, or when its first entry is something other than an
  // arrow.
  Bow* FirstArrow() { return dynamic_cast<Bow*>(m_level->env.GetProjectileList().GetFirst()); }

  std::unique_ptr<AttackSlotLimiter> m_limiter;
  std::unique_ptr<Level> m_level = std::make_unique<Level>(FloorRows(32), 2, 1);
  std::unique_ptr<VeloraPlayer> m_team;
};

// ---- Sabeth's aims ----

struct AimCase {
  const char* name;
  std::vector<int> held;
  bool faceLeft;
  bool inAir;
  Sabeth::Aim aim;
  // A full turn is 65536 and angles grow clockwise on screen: 0 is right, 32768 left, 49152
  // straight up, and 57344, seven eighths of a turn, is up and right.
  Angle angle;
  int height;  // pixels above her feet where the arrow starts
};

// Lets a failing case be printed by its name instead of as raw bytes. The other case types below
// have the same operator for the same reason.
std::ostream& operator<<(std::ostream& out, const AimCase& c) { return out << c.name; }

class SabethAimTest : public CompanionTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(SabethAimTest, ShootsAlongTheHeldAim) {
  const AimCase& c = GetParam();
  MakeTeam(kSabeth, 100, c.faceLeft);
  if (c.inAir) {
    // The jump has to be entered before the attack key goes down, or the attack would begin on the
    // ground and a held down key would give the low shot.
    Press(kJumpKey);
    Step(3);
    ASSERT_EQ(Her().GetEnteredState(), Girl::kGirlJump);
  }
  // The aim is read as the attack begins, a frame after the press (a held
  // direction in idle would start a run first).
  Press(kAttackKey);
  Step();
  for (int key : c.held) Hold(key);
  Step();
  ASSERT_EQ(Her().GetEnteredState(), c.inAir ? Girl::kGirlAirAttack : Girl::kGirlAttack);
  EXPECT_EQ(Beth().GetAim(), c.aim);
  // The arrow leaves on the third drawing's end; seen before it flies a step.
  for (int frame = 0; frame < 20 && !FirstArrow(); ++frame) {
    // Ticks the characters alone instead of calling Step. The projectile list stands still, so the
    // arrow is found exactly where it was made. Key ageing is skipped as well, which does no harm
    // because the attack key is already held by now.
    m_level->env.GetCharacterList().TickAll();
  }
  Bow* pArrow = FirstArrow();
  ASSERT_NE(pArrow, nullptr);
  EXPECT_EQ(pArrow->GetRotation(), c.angle);
  EXPECT_EQ(pArrow->GetX(), Her().GetX());
  // y grows downwards, so the height is subtracted. With her feet at 120, a level shot starts at
  // 80 and the low one, with height 10, at 110.
  EXPECT_EQ(pArrow->GetY(), Her().GetY() - Px(c.height));
}

// Left and right held together cancel out, leaving straight up. Facing decides the angle of a
// forward shot but not of an upward one: 49152 comes out facing right on the ground and facing
// left in the air. Down counts on the ground alone; in the air it gives the ordinary forward shot
// from 40 pixels.
INSTANTIATE_TEST_SUITE_P(
    Sabeth, SabethAimTest,
    ::testing::Values(AimCase{"ForwardRight", {}, false, false, Sabeth::kAimForward, 0, 40},
                      AimCase{"ForwardLeft", {}, true, false, Sabeth::kAimForward, 32768, 40},
                      AimCase{"UpRightFacingRight", {kUp, kRight}, false, false, Sabeth::kAimDiagonal, 57344, 40},
                      AimCase{"UpLeftFacingLeft", {kUp, kLeft}, true, false, Sabeth::kAimDiagonal, 40960, 40},
                      AimCase{"UpBothSidesIsStraightUp", {kUp, kLeft, kRight}, false, false, Sabeth::kAimUp, 49152, 40},
                      AimCase{"StraightUp", {kUp}, false, false, Sabeth::kAimUp, 49152, 40},
                      AimCase{"DownIsLowAndLevel", {kDown}, false, false, Sabeth::kAimDown, 0, 10},
                      AimCase{"DownInTheAirShootsForward", {kDown}, false, true, Sabeth::kAimForward, 0, 40},
                      AimCase{"UpInTheAir", {kUp}, true, true, Sabeth::kAimUp, 49152, 40}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

// ---- the violin ----

TEST_F(CompanionTest, ViolinHoldsEveryEnemyOffAndEndsByItselfInIdle) {
  MakeTeam(kSabeth);
  const std::uint16_t rat = m_limiter->AllocId(AttackSlotLimiter::kGroupRat);
  // Request answers true when the enemy has to hold back, so false here means that the rat got its
  // slot. It keeps that slot for the checks below.
  ASSERT_FALSE(m_limiter->Request(AttackSlotLimiter::kGroupRat, rat));
  Press(kGestureKey);
  Step();
  ASSERT_TRUE(Beth().IsPlayingViolin());
  EXPECT_NE(Beth().GetViolinSound(), 0u);
  EXPECT_TRUE(Her().IsInvulnerable());
  // No enemy of any kind may start an attack, the holder of a slot included.
  EXPECT_TRUE(m_limiter->Request(AttackSlotLimiter::kGroupRat, rat));
  EXPECT_TRUE(m_limiter->Request(AttackSlotLimiter::kGroupBat, m_limiter->AllocId(AttackSlotLimiter::kGroupBat)));

  // A second gesture changes nothing: the countdown runs on.
  Step(100);
  // Had the second gesture restarted the countdown, the timer would jump back up. One less than
  // before proves that the frame was counted as usual.
  const std::uint16_t before = Beth().GetViolinTimer();
  Press(kGestureKey);
  Step();
  EXPECT_EQ(Beth().GetViolinTimer(), before - 1);
  EXPECT_TRUE(Beth().IsPlayingViolin());

  const Fixed gauge = m_team->GetBraveryGauge();
  // The hit must leave no trace at all: neither the gauge nor her state may change, since a hurt
  // state would also cut the music short.
  Her().TakeDamage(10 * kFxOne, 0);
  Step();
  EXPECT_EQ(m_team->GetBraveryGauge(), gauge);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlIdle);

  // More than 100 frames of the violin have already gone by, so a whole kViolinFrames from here is
  // sure to run past its end.
  Step(Sabeth::kViolinFrames);
  EXPECT_FALSE(Beth().IsPlayingViolin());
  EXPECT_EQ(Beth().GetViolinSound(), 0u);
  EXPECT_TRUE(m_limiter->IsEnabled());
  // The same id is asked again, to show that the rat may attack as before once the limiter is back
  // on.
  EXPECT_FALSE(m_limiter->Request(AttackSlotLimiter::kGroupRat, rat));
}

TEST_F(CompanionTest, AJumpStopsTheViolinAtOnce) {
  MakeTeam(kSabeth);
  Press(kGestureKey);
  Step(10);
  ASSERT_TRUE(Beth().IsPlayingViolin());
  Press(kJumpKey);
  Step(2);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlJump);
  EXPECT_FALSE(Beth().IsPlayingViolin());
  // The protection belongs to the violin and ends with it. She does not keep it into the jump.
  EXPECT_FALSE(Her().IsInvulnerable());
  EXPECT_TRUE(m_limiter->IsEnabled());
}

TEST_F(CompanionTest, RemovingHerWhilePlayingStopsTheViolinCleanly) {
  MakeTeam(kSabeth);
  Press(kGestureKey);
  Step(5);
  ASSERT_TRUE(Beth().IsPlayingViolin());
  // No frame is stepped between the removal and the checks, so RemoveGirl itself has to end the
  // violin. If that were left to her next tick, the limiter would stay off, because she is in no
  // entity list any more to be ticked.
  m_team->RemoveGirl(kSabeth);
  EXPECT_FALSE(Beth().IsPlayingViolin());
  EXPECT_EQ(Beth().GetViolinSound(), 0u);
  EXPECT_TRUE(m_limiter->IsEnabled());
  EXPECT_EQ(Beth().GetEntityList(), nullptr);
}

// ---- Oriska and the peg ----

class OriskaPegTest : public CompanionTest {
 protected:
  // A peg `above` pixels over her feet, a little ahead of her.
  Peg& MakePeg(int above, int ahead = 10) {
    // A second call replaces the first peg, and references to that one are then dead.
    m_peg = std::make_unique<Peg>(&m_level->env, nullptr);
    // `above` is measured upwards from her feet and may be negative: -20 puts the peg 20 pixels
    // below them. `ahead` is added to x whichever way she faces, so for a girl facing left the
    // default lies behind her.
    m_peg->SetPosition(Vec2Fx(Her().GetX() + Px(ahead), Her().GetY() - Px(above)));
    m_peg->Tick();
    return *m_peg;
  }
  // Hung from a peg high above, swinging until position `index` shows.
  void SwingTo(std::uint8_t index) {
    // OnHit is called directly, so no attack has to reach the peg. A height of 110 skips the pull,
    // and the swing is entered on the next frame.
    MakePeg(110).OnHit(0);
    ASSERT_EQ(StepUntilEntered(Oriska::kStateSwing), 1);
    for (int frame = 0; frame < 200 && Iska().GetSwingIndex() != index; ++frame) Step();
    ASSERT_EQ(Iska().GetSwingIndex(), index);
  }

  void TearDown() override {
    // The peg stands in the level's enemy list, so it has to go before the base class destroys the
    // level.
    m_peg.reset();
    CompanionTest::TearDown();
  }

  std::unique_ptr<Peg> m_peg;
};

TEST_F(OriskaPegTest, APegAlittleAboveIsGrabbedPulledAndSwungFrom) {
  MakeTeam(kOriska);
  Peg& peg = MakePeg(55);
  Press(kAttackKey);
  // The helper answers -1 when the state never comes, hence the comparison with 0. The peg is
  // reached by a real attack here, unlike in the tests that call OnHit.
  ASSERT_EQ(StepUntilEntered(Oriska::kStatePull, 30) > 0, true);
  EXPECT_EQ(Iska().GetAnchor(), peg.GetPosition());
  EXPECT_FALSE(Iska().IsMapCollisionEnabled());
  ASSERT_NE(Iska().GetRibbonSprite(), nullptr);
  EXPECT_EQ(Iska().GetRibbonSprite()->GetPosition(), peg.GetPosition());
  EXPECT_GT(Iska().GetRibbonSprite()->GetScale().y, 0);
  const Fixed startLength = Iska().GetRibbonLength();
  // Drawn along the ribbon, never further than it reaches.
  int pulled = 0;
  // The distance is checked before stepping, so the frame in which the pull begins is measured
  // too. The bound of 120 ends the loop if the pull never does, and the state check after it then
  // fails.
  while (Her().GetEnteredState() == Oriska::kStatePull && pulled < 120) {
    EXPECT_LE(PointDistance(Her().GetPosition(), peg.GetPosition()), Oriska::kMaxRibbon) << "frame " << pulled;
    Step();
    ++pulled;
  }
  ASSERT_EQ(Her().GetEnteredState(), Oriska::kStateSwing);
  EXPECT_GT(pulled, 1);
  EXPECT_GT(Iska().GetRibbonLength(), startLength);
  EXPECT_TRUE(Iska().IsAttached());
  // While she swings, her position is the peg's own point and not the place where her body hangs.
  // The offset to the body is added when she lets go, which is what dx and dy in the launch table
  // below check.
  EXPECT_EQ(Her().GetPosition(), peg.GetPosition());
  EXPECT_EQ(peg.GetHealth(), Px(Peg::kHealth));
}

TEST_F(OriskaPegTest, APegHighAboveSendsHerStraightToTheSwing) {
  MakeTeam(kOriska);
  MakePeg(110).OnHit(0);
  Step();
  EXPECT_EQ(Her().GetEnteredState(), Oriska::kStateSwing);
  EXPECT_EQ(Iska().GetSwingIndex(), 0);
}

TEST_F(OriskaPegTest, NothingHurtsHerWhilePulledOrSwinging) {
  MakeTeam(kOriska);
  MakePeg(55).OnHit(0);
  Step();
  ASSERT_EQ(Her().GetEnteredState(), Oriska::kStatePull);
  const Fixed gauge = m_team->GetBraveryGauge();
  Her().TakeDamage(10 * kFxOne, 0);
  ASSERT_GT(StepUntilEntered(Oriska::kStateSwing, 120), 0);
  // One hit lands in the pull and one in the swing. The gauge is compared once at the end, which
  // covers both.
  Her().TakeDamage(10 * kFxOne, 0);
  Step();
  EXPECT_EQ(Her().GetEnteredState(), Oriska::kStateSwing);
  EXPECT_EQ(m_team->GetBraveryGauge(), gauge);
}

TEST_F(OriskaPegTest, ASceneWaitingForHerLetsHerDropOffTheSwing) {
  MakeTeam(kOriska);
  SwingTo(4);
  // The scene locks her input and asks each frame until she stands.
  int frames = 0;
  // IsReadyForCutScene does more than answer: asking is what makes her let go. It therefore has to
  // be called again before each step.
  while (!m_team->IsReadyForCutScene() && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 200);
  EXPECT_NE(Her().GetEnteredState(), Oriska::kStateSwing);
  EXPECT_TRUE(Her().IsMapCollisionEnabled());
  // Bit 8 of the contact flags is the floor.
  EXPECT_TRUE(Her().GetMapContactFlags() & 8) << "she stands on the floor";
}

struct LaunchCase {
  const char* name;
  std::uint8_t index;
  bool faceLeft;
  int key;
  int dx, dy;  // from the anchor, pixels
  Fixed vx;
  bool facesLeftAfter;
};

std::ostream& operator<<(std::ostream& out, const LaunchCase& c) { return out << c.name; }

class OriskaLaunchTest : public OriskaPegTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(OriskaLaunchTest, FlingsHerFromWhereSheLetGo) {
  const LaunchCase& c = GetParam();
  // High in a tall room: the launch places her in open air.
  m_level = std::make_unique<Level>(FloorRows(32), 2, 2);
  MakeTeam(kOriska, 128, c.faceLeft);
  SwingTo(c.index);
  const Vec2Fx anchor = Iska().GetAnchor();
  Press(c.key);
  Step();
  // Down lets go into a fall while the other keys jump. Both start from the same place with the
  // same sideways speed; the upward speed is checked for the jump alone.
  const bool jumped = c.key != kDown;
  EXPECT_EQ(Her().GetEnteredState(), jumped ? Girl::kGirlJump : Girl::kGirlFall);
  EXPECT_EQ(Her().GetX(), anchor.x + Px(c.dx));
  EXPECT_EQ(Her().GetY(), anchor.y + Px(c.dy));
  EXPECT_EQ(Her().GetVelocity().x, c.vx);
  if (jumped) {
    EXPECT_EQ(Her().GetVelocity().y, -40320);  // -9.84375
  }
  EXPECT_EQ(Her().IsFacingLeft(), c.facesLeftAfter);
  EXPECT_TRUE(Her().IsMapCollisionEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Oriska, OriskaLaunchTest,
    ::testing::Values(LaunchCase{"Index3Right", 3, false, kJumpKey, 27, 98, 2 * kFxOne, false},
                      LaunchCase{"Index3Left", 3, true, kJumpKey, -27, 98, -2 * kFxOne, true},
                      LaunchCase{"Index10FlungLeftAndTurned", 10, false, kJumpKey, 17, 107, -2 * kFxOne, true},
                      LaunchCase{"Index16FlungLeftUnturned", 16, false, kJumpKey, -63, 87, -2 * kFxOne, false},
                      LaunchCase{"AttackLeavesLikeAJump", 5, false, kAttackKey, 46, 97, 2 * kFxOne, false},
                      LaunchCase{"DownDropsWithTheSameLaunch", 3, false, kDown, 27, 98, 2 * kFxOne, false}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

struct OffsetCase {
  const char* name;
  int d;
  bool faceLeft;
  std::uint8_t index;
};

std::ostream& operator<<(std::ostream& out, const OffsetCase& c) { return out << c.name; }

// The lookup is a static function of offset and facing, so these cases need neither level nor
// team.
class SwingOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(SwingOffsetTest, FindsTheFirstRisingStretch) {
  // Where two stretches share an edge the lower index wins, as 14 gives 2. An offset beyond the
  // swing's reach gives 0, which is a real position as well, so the result does not tell the two
  // apart.
  EXPECT_EQ(Oriska::SwingIndexForOffset(Px(GetParam().d), GetParam().faceLeft), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Oriska, SwingOffsetTest,
    ::testing::Values(OffsetCase{"RightWrapsToTheLast", -30, false, 0},
                      OffsetCase{"RightSharedEdgeTakesTheFirst", 14, false, 2}, OffsetCase{"RightMiddle", 20, false, 3},
                      OffsetCase{"RightFarSide", 50, false, 6}, OffsetCase{"RightBackStretch", -60, false, 18},
                      OffsetCase{"RightOutOfReach", 100, false, 0}, OffsetCase{"LeftMiddle", 20, true, 2},
                      OffsetCase{"LeftWrapsToTheFirst", -30, true, 19}, OffsetCase{"LeftBackStretch", -62, true, 16}),
    [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

struct PegRuleCase {
  const char* name;
  std::uint8_t girl;
  int above;
  bool pulls;
};

std::ostream& operator<<(std::ostream& out, const PegRuleCase& c) { return out << c.name; }

class PegRuleTest : public OriskaPegTest, public ::testing::WithParamInterface<PegRuleCase> {};

TEST_P(PegRuleTest, AnswersOnlyOriskaFromFarBelow) {
  const PegRuleCase& c = GetParam();
  MakeTeam(c.girl);
  Peg& peg = MakePeg(c.above);
  // Three strong hits in one frame must neither wear the peg down nor confuse the answer. It stays
  // in the enemy list with full health, ready to be used again.
  for (int hit = 0; hit < 3; ++hit) peg.OnHit(10 * kFxOne);
  Step();
  EXPECT_EQ(Her().GetEnteredState() == Oriska::kStatePull, c.pulls);
  EXPECT_EQ(peg.GetHealth(), Px(Peg::kHealth));
  EXPECT_EQ(peg.GetEntityList(), &m_level->env.GetEnemyList());
}

INSTANTIATE_TEST_SUITE_P(
    Peg, PegRuleTest,
    ::testing::Values(PegRuleCase{"OriskaFarBelow", kOriska, 55, true},
                      PegRuleCase{"OriskaJustOver50", kOriska, 51, true}, PegRuleCase{"OriskaAt50", kOriska, 50, false},
                      PegRuleCase{"OriskaAbove", kOriska, -20, false}, PegRuleCase{"Tamsel", 0, 55, false},
                      PegRuleCase{"Sabeth", kSabeth, 55, false}, PegRuleCase{"Peliane", 3, 55, false}),
    [](const ::testing::TestParamInfo<PegRuleCase>& info) { return std::string(info.param.name); });

}  // namespace
