// The heroine on small generated levels: the ceiling over her head's middle, the
// hanging states letting go, the sword lost, thrown, lying and coming back, and an
// outfit change in the middle of a run.
#include "gameplay/characters/tamsel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/k2d/entity_list.h"
#include "gameplay/characters/sword_drop_listener.h"
#include "gameplay/characters/tamsel_sword.h"
#include "team_fixture.h"

namespace {

using GameplayTest::Level;
using TeamTest::Px;

// Tests the heroine's ceiling grabs, her hanging states, the loss and return of her sword, and
// outfit changes. A test places her in slot 0 on a level of text rows, then sets keys or forces a
// state and ticks. A frame here runs the characters, then the projectiles, then the objects, and
// frees killed entities last, because the thrown sword lives in the projectile list and its
// listener in the object list. A sword pointer therefore has to be looked up again once the sword
// may have been killed.
class TamselTest : public TeamTest::TeamFixture {
 protected:
  void SetUp() override {
    TeamFixture::SetUp();
    m_pTeam = std::make_unique<VeloraPlayer>();
  }
  // The team is released while the level it stands on still exists, and both before the base
  // closes the engine services.
  void TearDown() override {
    m_pTeam.reset();
    m_pLevel.reset();
    TeamFixture::TearDown();
  }
  // The heroine placed on a level of the given rows.
  Tamsel& Place(const std::vector<std::string>& rows, std::uint16_t widthBlocks, std::uint16_t heightBlocks, int x,
                int y) {
    // Call once per test, for the team keeps pointing into the level made here. The rows must
    // number 16 times heightBlocks and be 16 times widthBlocks long.
    m_pLevel = std::make_unique<Level>(rows, widthBlocks, heightBlocks);
    m_pTeam->SetActionMap(&m_map);
    m_pTeam->CreateTeam(0, &m_pLevel->env);
    m_pTeam->PlaceGirl(0, Px(x), Px(y), false);
    Tick();
    return *static_cast<Tamsel*>(m_pTeam->GetGirl(0));
  }
  // Killed entities are deleted only after all three lists have been walked, so a walk never meets
  // freed memory. Pointers a test holds to a killed entity are invalid once this returns.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_pLevel->env.GetCharacterList().TickAll();
      m_pLevel->env.GetProjectileList().TickAll();
      m_pLevel->env.GetObjectList().TickAll();
      m_pLevel->env.DeleteKilled();
    }
  }
  // The states she passes through in the frames, one per frame.
  std::set<int> StatesOver(const Girl& girl, int frames) {
    std::set<int> states;
    for (int i = 0; i < frames; ++i) {
      // The state is read after the tick, so one that is entered and left within a single frame
      // does not appear in the set.
      Tick();
      states.insert(girl.GetState());
    }
    return states;
  }
  // Returns the first sword in the projectile list, or null when there is none, which is how the
  // tests see that a sword is gone.
  TamselSword* FindSword() {
    K2d::EntityList::Walker walk(m_pLevel->env.GetProjectileList());
    while (K2d::Entity* pEntity = walk.Next()) {
      if (auto* pSword = dynamic_cast<TamselSword*>(pEntity)) return pSword;
    }
    return nullptr;
  }

  std::unique_ptr<Level> m_pLevel;
  std::unique_ptr<VeloraPlayer> m_pTeam;
};

// Floor at row 15 (y 120), a ceiling at row 9 (y 72..80) over columns 0 to 4 (x 0..40).
std::vector<std::string> CeilingRows() {
  std::vector<std::string> rows(16, std::string(32, '.'));
  // Five solid and 27 empty columns make up the 32 of the row. The ceiling ends at x 40 and its
  // underside is at y 80, 40 px above the floor.
  rows[9] = "#####" + std::string(27, '.');
  rows[15] = std::string(32, '#');
  return rows;
}

struct CeilingCase {
  const char* name;
  int x;
  bool grabs;
};

class CeilingGrab : public TamselTest, public testing::WithParamInterface<CeilingCase> {};

TEST_P(CeilingGrab, OnlyOverTheMiddleOfHerHead) {
  const CeilingCase& c = GetParam();
  Tamsel& heroine = Place(CeilingRows(), 2, 1, c.x, 120);
  Tick(5);
  Key(Input::kKeySpace, Input::kKeyPressed);
  Tick();
  // The press lasts one frame and then becomes a hold, so she rises under a held key while the
  // states are collected.
  Key(Input::kKeySpace, Input::kKeyHeld);
  const std::set<int> states = StatesOver(heroine, 20);
  EXPECT_EQ(states.count(Tamsel::kTamselGrab), c.grabs ? 1u : 0u);
}

// At x 36 her middle is under the ceiling that ends at 40. At 44 her box of 6 px to either side
// starts at 38, so it overlaps the ceiling while her middle misses it. At 60 it starts at 54 and
// is well clear.
INSTANTIATE_TEST_SUITE_P(Cases, CeilingGrab,
                         testing::Values(CeilingCase{"CentreUnderTheCeiling", 36, true},
                                         CeilingCase{"OnlyTheHeadsEdgeUnderIt", 44, false},
                                         CeilingCase{"ClearOfIt", 60, false}),
                         [](const testing::TestParamInfo<CeilingCase>& info) { return std::string(info.param.name); });

// The last field is the exact number of ticks until she lets go, not an upper limit.
struct LetGoCase {
  const char* name;
  std::uint8_t state;
  bool holdRight;
  int framesToLetGo;
};

class HangingLetsGo : public TamselTest, public testing::WithParamInterface<LetGoCase> {};

TEST_P(HangingLetsGo, AfterFramesWithoutTheCeiling) {
  const LetGoCase& c = GetParam();
  std::vector<std::string> rows(16, std::string(32, '.'));
  rows[15] = std::string(32, '#');
  Tamsel& heroine = Place(rows, 2, 1, 60, 60);
  if (c.holdRight) Key(Input::kKeyArrowRight, Input::kKeyHeld);
  // The call names the base class to skip the girl's own checks, so she can be put into a hanging
  // state in mid-air, where no ceiling exists.
  heroine.K2d::Entity::SetState(c.state, true);
  int frames = 0;
  // A state that never lets go stops at 10 frames, which matches none of the expected 2 or 3.
  while (heroine.GetState() != Tamsel::kTamselLetGo && frames < 10) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(frames, c.framesToLetGo);
}

INSTANTIATE_TEST_SUITE_P(Cases, HangingLetsGo,
                         testing::Values(LetGoCase{"Hang", Tamsel::kTamselHang, false, 2},
                                         LetGoCase{"HangMove", Tamsel::kTamselHangMove, true, 2},
                                         LetGoCase{"Grab", Tamsel::kTamselGrab, false, 3}),
                         [](const testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

TEST_F(TamselTest, HangingUnderACeilingMovesAlongAndDropsOffItsEnd) {
  std::vector<std::string> rows = CeilingRows();
  Tamsel& heroine = Place(rows, 2, 1, 20, 120);
  // Her box reaches 30 px up, so feet at y 110 put her head at y 80, exactly the ceiling's
  // underside.
  heroine.SetPosition({Px(20), Px(110)});
  heroine.K2d::Entity::SetState(Tamsel::kTamselHang, true);
  // Four frames are more than the two after which a hang without a ceiling ends, so still hanging
  // here means the ceiling is found.
  Tick(4);
  EXPECT_EQ(heroine.GetState(), Tamsel::kTamselHang);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  // From x 20 she moves right until her middle passes the ceiling's end at 40. The set has to
  // contain both the moving hang and the letting go.
  std::set<int> states = StatesOver(heroine, 30);
  EXPECT_EQ(states.count(Tamsel::kTamselHangMove), 1u);
  EXPECT_EQ(states.count(Tamsel::kTamselLetGo), 1u);
  EXPECT_GT(heroine.GetX(), Px(40));
}

TEST_F(TamselTest, NeverAttacksWithoutTheSword) {
  std::vector<std::string> rows(16, std::string(32, '.'));
  rows[15] = std::string(32, '#');
  Tamsel& heroine = Place(rows, 2, 1, 60, 120);
  Tick(3);
  heroine.SetSwordLost(true);
  ASSERT_FALSE(heroine.HasSword());
  for (int i = 0; i < 10; ++i) {
    // Even rounds put the key up and odd ones press it, giving five separate presses in ten
    // frames.
    Key(Input::kKeyLeftControl, (i % 2) ? Input::kKeyPressed : Input::kKeyUp);
    Tick();
    EXPECT_NE(heroine.GetState(), Girl::kGirlAttack);
  }
  heroine.SetSwordLost(false);
  EXPECT_TRUE(heroine.HasSword());
  EXPECT_EQ(heroine.GetOutfitPlayer().GetPlayingRecord(), &TamselSequences::kRecords[TamselSequences::kSwordRegained]);
  // The same key now starts an attack, which shows that the missing sword was what held it back in
  // the loop.
  Key(Input::kKeyLeftControl, Input::kKeyPressed);
  Tick();
  EXPECT_EQ(heroine.GetState(), Girl::kGirlAttack);
}

// One starting condition and whether a request to lose the sword is accepted in it.
struct SwordLossCase {
  const char* name;
  bool invulnerable;
  bool vulnerable;
  std::uint8_t state;
  bool loses;
};

class SwordLoss : public TamselTest, public testing::WithParamInterface<SwordLossCase> {};

TEST_P(SwordLoss, OnlyWhenShe_CanBeHurt) {
  const SwordLossCase& c = GetParam();
  std::vector<std::string> rows(16, std::string(32, '.'));
  rows[15] = std::string(32, '#');
  Tamsel& heroine = Place(rows, 2, 1, 60, 120);
  heroine.SetInvulnerable(c.invulnerable);
  heroine.SetVulnerable(c.vulnerable);
  // The state is forced through the base class and no tick follows, so the request below meets
  // precisely this state.
  heroine.K2d::Entity::SetState(c.state, false);
  heroine.SetSwordLost(true);
  EXPECT_EQ(!heroine.HasSword(), c.loses);
  EXPECT_EQ(heroine.IsSwordLostRequested(), c.loses);
}

// The first case is the one that loses the sword; each of the others changes a single condition
// from it. States 10, 11 and 12 are the three hurt states, in which she keeps it.
INSTANTIATE_TEST_SUITE_P(Cases, SwordLoss,
                         testing::Values(SwordLossCase{"Idle", false, true, 2, true},
                                         SwordLossCase{"Invulnerable", true, true, 2, false},
                                         SwordLossCase{"NotVulnerable", false, false, 2, false},
                                         SwordLossCase{"Hurt", false, true, 10, false},
                                         SwordLossCase{"AirHurt", false, true, 11, false},
                                         SwordLossCase{"RatHurt", false, true, 12, false}),
                         [](const testing::TestParamInfo<SwordLossCase>& info) { return std::string(info.param.name); });

// A listener that records each report it gets, so a test can count the reports as well as compare
// the place. It takes the listener type as its id and joins the object list on construction.
class Prince : public GameplayTest::TestEntity, public SwordDropListener {
 public:
  explicit Prince(VeloraEnvMain* pEnv) : GameplayTest::TestEntity(pEnv, nullptr) {
    SetId(SwordDropListener::kListenerType);
    pEnv->GetObjectList().Add(this);
  }
  void NotifySwordDropped(Fixed x, Fixed y) override { drops.push_back({x, y}); }
  std::vector<Vec2Fx> drops;
};

// Deep enough for the sword's map line: floor at row 100 (y 800).
std::vector<std::string> DeepRows() {
  // 112 rows are seven blocks of 16, matching the height passed to Place. The rows below row 100
  // stay empty.
  std::vector<std::string> rows(112, std::string(32, '.'));
  rows[100] = std::string(32, '#');
  return rows;
}

TEST_F(TamselTest, TheSwordFliesUpLandsOnPlainFloorTellsThePrinceAndComesBack) {
  Tamsel& heroine = Place(DeepRows(), 2, 7, 60, 800);
  Prince* pPrince = new Prince(&m_pLevel->env);
  Tick(3);
  heroine.SetSwordLost(true);
  // The request alone throws nothing. Being hurt while it is pending makes the sword appear, and
  // the throw then clears the request.
  heroine.TakeDamage(Px(1), 5);
  Tick();
  TamselSword* pSword = FindSword();
  ASSERT_NE(pSword, nullptr);
  EXPECT_FALSE(heroine.IsSwordLostRequested());
  EXPECT_EQ(heroine.GetOutfitPlayer().GetPlayingRecord(), &TamselSequences::kRecords[TamselSequences::kSwordlessHurt]);
  EXPECT_EQ(pSword->GetId(), TamselSword::kTypeId);
  EXPECT_FALSE(pSword->IsCullable());
  Tick(2);
  EXPECT_LT(pSword->GetVelocityY(), 0);  // up first
  int frames = 0;
  // The limit of 300 frames ends the wait if the sword never comes to rest; the check after the
  // loop then reports it.
  while (pSword->GetState() != TamselSword::kSwordLying && frames < 300) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(pSword->GetState(), TamselSword::kSwordLying);
  // Exactly one report is expected: lying still for further frames must not repeat it.
  ASSERT_EQ(pPrince->drops.size(), 1u);
  EXPECT_EQ(pPrince->drops[0], pSword->GetPosition());
  Tick(10);
  EXPECT_EQ(pSword->GetVelocity(), Vec2Fx());
  // A scene sends it back to her.
  pSword->SetState(TamselSword::kSwordReturning, true);
  frames = 0;
  // The sword is looked up afresh in each round, since the tick that ends its return also deletes
  // it and would leave the old pointer dangling.
  while (FindSword() && frames < 300) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(FindSword(), nullptr);
  EXPECT_TRUE(heroine.HasSword());
}

TEST_F(TamselTest, ASwordWithoutAPrinceLiesStill) {
  Tamsel& heroine = Place(DeepRows(), 2, 7, 60, 800);
  Tick(3);
  // The sword is made directly, without a hit, and puts itself into the projectile list. With no
  // listener in the level, landing has to work with nobody to tell.
  new TamselSword(&m_pLevel->env, heroine.GetX(), heroine.GetY() - Px(30), Tamsel::kSwordDropAngle);
  Tick(300);
  TamselSword* pSword = FindSword();
  ASSERT_NE(pSword, nullptr);
  EXPECT_EQ(pSword->GetState(), TamselSword::kSwordLying);
}

TEST_F(TamselTest, ASwordStoppedByAWallOnTheWayUpStaysThere) {
  std::vector<std::string> rows = DeepRows();
  rows[94] = std::string(32, '#');  // a ceiling 48 px over the floor
  Tamsel& heroine = Place(rows, 2, 7, 60, 800);
  Tick(3);
  // The start is 30 px above her feet, at y 770, while the added ceiling's underside is at y 760.
  // The sword has just 10 px to rise before it is stopped.
  new TamselSword(&m_pLevel->env, heroine.GetX(), heroine.GetY() - Px(30), Tamsel::kSwordDropAngle);
  Tick(60);
  TamselSword* pSword = FindSword();
  ASSERT_NE(pSword, nullptr);
  const Vec2Fx stopped = pSword->GetPosition();
  // A second stretch of 60 frames shows that the place is final, and the last check that it never
  // counts as lying.
  Tick(60);
  EXPECT_EQ(pSword->GetPosition(), stopped);
  EXPECT_NE(pSword->GetState(), TamselSword::kSwordLying);
}

TEST_F(TamselTest, AnOutfitChangeMidRunKeepsTheFrameAndTimer) {
  std::vector<std::string> rows(16, std::string(64, '.'));
  rows[15] = std::string(64, '#');
  Tamsel& heroine = Place(rows, 4, 1, 40, 120);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Tick(13);
  ASSERT_EQ(heroine.GetOutfitPlayer().GetPlayingRecord(), &TamselSequences::kRecords[TamselSequences::kRun]);
  const auto timer = heroine.GetFrameTimer();
  const auto index = heroine.GetSequenceIndex();
  // The bank's own frame number is saved as well as the sequence's timer and index, since the new
  // bank starts with an animation object that must be set to the same frame.
  const auto frame = heroine.GetAnim()->GetCurrentFrameNum();
  m_pTeam->SetGirlOutfit(6, 0, false);
  EXPECT_EQ(heroine.GetOutfitPlayer().GetPlayingRecord(), &TamselSequences::kRecords[TamselSequences::kRun]);
  EXPECT_STREQ(heroine.GetSequence()->bankName, "_6msel_anm.anb");
  EXPECT_EQ(heroine.GetFrameTimer(), timer);
  EXPECT_EQ(heroine.GetSequenceIndex(), index);
  EXPECT_EQ(heroine.GetAnim()->GetCurrentFrameNum(), frame);
  Tick();
  EXPECT_EQ(heroine.GetState(), Girl::kGirlRun);
}

TEST_F(TamselTest, AnOutfitSetBeforeAnythingPlayedIsOnlyStored) {
  m_pLevel = std::make_unique<Level>();
  // She is made without the team and is never placed or ticked, so no sequence has started. As a
  // local she is destroyed before the level, which TearDown releases.
  Tamsel heroine(&m_pLevel->env, &m_map);
  heroine.SetOutfit(5);
  EXPECT_EQ(heroine.GetOutfit(), 5);
  EXPECT_EQ(heroine.GetSequence(), nullptr);
}

}  // namespace
