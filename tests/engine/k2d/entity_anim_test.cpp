/*
 * Checks how an animated entity plays its command list and what it hands to its anim, using a fake
 * anim that records calls instead of drawing. Tick runs the entity's hooks and advances the
 * sequence; Play ticks and turns each result into a short string, which Repeat's runs are compared
 * with. Further tests cover restarts, palettes, ownership of the anim, bounds and transforms. The
 * last group feeds the player damaged lists and expects it to stop with a report.
 */
#include "engine/k2d/entity_anim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

#include "support/death.h"

namespace {

using K2d::AnimSpecPair;
using K2d::kAnimCmdEnd;
using K2d::kAnimCmdEvent;
using K2d::kAnimCmdJump;
using K2d::kAnimCmdRestart;

// An anim of 10 frames that only remembers the frame it shows; its frame record
// carries a box of left -8, right 7, top -16, bottom -1.
class FakeAnim : public K2d::Anim {
 public:
  FakeAnim() {
    // Clearing the record first leaves everything but the four box edges at zero.
    m_record = {};
    m_record.boxLeft = -8;
    m_record.boxRight = 7;
    m_record.boxTop = -16;
    m_record.boxBottom = -1;
  }
  ~FakeAnim() override {
    // The flag lives outside the anim, because a deleted anim can no longer be asked.
    if (pDestroyed) *pDestroyed = true;
  }
  // The transform is left unnamed and unrecorded; tests of it ask the entity through GetTransform.
  void Draw(const MtxFx22&, const Vec2Fx& position, std::uint8_t palette, std::uint32_t flags, std::uint32_t depth,
            std::uint8_t alpha) override {
    drawnAt = position;
    drawnPalette = palette;
    drawnFlags = flags;
    drawnDepth = depth;
    drawnAlpha = alpha;
    ++draws;
  }
  std::uint32_t GetDrawEngine() const override { return kEngineMain; }
  void ApplySequence(const K2d::AnimSpec&) override { ++sequencesApplied; }
  std::uint16_t GetNumFrames() const override { return 10; }
  void ReleaseResources() override { released = true; }
  // No range check: the number is stored as it comes, so tests see exactly what the player asked
  // for.
  void SetFrame(std::uint16_t frame) override { m_iCurrentFrameNum = frame; }
  const AnimFrameRecord* GetFrameData() const override { return &m_record; }

  bool* pDestroyed = nullptr;
  int sequencesApplied = 0;
  bool released = false;
  int draws = 0;
  Vec2Fx drawnAt;
  std::uint8_t drawnPalette = 0, drawnAlpha = 0;
  std::uint32_t drawnFlags = 0, drawnDepth = 0;

 private:
  AnimFrameRecord m_record;
};

// The frame shown and the event byte after each tick, as "f" or "f!e".
std::vector<std::string> Play(K2d::EntityAnim& e, int ticks) {
  std::vector<std::string> out;
  for (int i = 0; i < ticks; ++i) {
    e.Tick();
    std::string shown = std::to_string(e.GetAnim()->GetCurrentFrameNum());
    // An event byte of 0 means no event and adds nothing.
    if (e.GetSequenceEvent()) shown += "!" + std::to_string(e.GetSequenceEvent());
    // A finished sequence adds a dot, so "3!7" is frame 3 with event 7 and "3." is frame 3 held
    // after the end.
    if (e.IsSequenceFinished()) shown += ".";
    out.push_back(shown);
  }
  return out;
}

// Expands runs into one string per tick: {"0", 2}, {"1", 1} becomes "0", "0", "1".
std::vector<std::string> Repeat(std::initializer_list<std::pair<const char*, int>> runs) {
  std::vector<std::string> out;
  for (const auto& [shown, count] : runs) out.insert(out.end(), count, shown);
  return out;
}

// A pair is either a duration in ticks and a frame, or a command and its argument.
constexpr AnimSpecPair kLoop[] = {{6, 0}, {6, 1}, {kAnimCmdRestart, 0}};
constexpr AnimSpecPair kOnce[] = {{6, 0}, {kAnimCmdEnd, 0}};
constexpr AnimSpecPair kEvent[] = {{4, 2}, {kAnimCmdEvent, 7}, {4, 3}, {kAnimCmdEnd, 0}};
// The jump leads to pair 2. Frame 9 in the pair it passes over would show up at once if the jump
// went wrong.
constexpr AnimSpecPair kJump[] = {{kAnimCmdJump, 2}, {9, 9}, {5, 1}, {kAnimCmdEnd, 0}};
constexpr AnimSpecPair kZeroAndOne[] = {{0, 4}, {1, 5}, {2, 6}, {kAnimCmdEnd, 0}};
// Each frame number equals its pair's index, so the frame shown tells which pair was loaded.
constexpr AnimSpecPair kSkip[] = {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 4}, {kAnimCmdEnd, 0}};
// Checked at compile time, so a mistake in one of these lists cannot pass for a fault of the
// player.
static_assert(K2d::AnimPairsAreSound(kLoop) && K2d::AnimPairsAreSound(kOnce) && K2d::AnimPairsAreSound(kEvent) &&
              K2d::AnimPairsAreSound(kJump) && K2d::AnimPairsAreSound(kZeroAndOne) && K2d::AnimPairsAreSound(kSkip));

// The palettes 5 and 6 differ so that the palette test can tell which spec is in force.
constexpr K2d::AnimSpec kLoopSpec = K2d::MakeAnimSpec("loop.anb", 5, kLoop);
constexpr K2d::AnimSpec kOnceSpec = K2d::MakeAnimSpec("once.anb", 6, kOnce);
constexpr K2d::AnimSpec kEventSpec = K2d::MakeAnimSpec("event.anb", 0, kEvent);
constexpr K2d::AnimSpec kJumpSpec = K2d::MakeAnimSpec("jump.anb", 0, kJump);
constexpr K2d::AnimSpec kZeroAndOneSpec = K2d::MakeAnimSpec("short.anb", 0, kZeroAndOne);
constexpr K2d::AnimSpec kSkipSpec = K2d::MakeAnimSpec("skip.anb", 0, kSkip);

struct PlayCase {
  const char* name;
  const K2d::AnimSpec* spec;
  std::vector<std::string> shown;
};

class SequencePlayerTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(SequencePlayerTest, PlaysTheCommandList) {
  K2d::EntityAnim e(nullptr);
  e.SetAnim(new FakeAnim(), false);
  // SetSequence loads no pair itself; the first tick does, so the first pair shows for its full
  // duration.
  e.SetSequence(GetParam().spec, false);
  EXPECT_EQ(Play(e, static_cast<int>(GetParam().shown.size())), GetParam().shown);
}

// Commands take no tick of their own. In the event list, tick 5 both raises event 7 and loads
// frame 3, and tick 6 shows frame 3 without the event. After the end command the last frame stays
// on show, marked as finished.
INSTANTIATE_TEST_SUITE_P(
    Lists, SequencePlayerTest,
    ::testing::Values(PlayCase{"Loop", &kLoopSpec, Repeat({{"0", 6}, {"1", 6}, {"0", 6}, {"1", 1}})},
                      PlayCase{"End", &kOnceSpec, Repeat({{"0", 6}, {"0.", 5}})},
                      PlayCase{"EventForOneTick", &kEventSpec, Repeat({{"2", 4}, {"3!7", 1}, {"3", 3}, {"3.", 2}})},
                      PlayCase{"Jump", &kJumpSpec, Repeat({{"1", 5}, {"1.", 2}})},
                      PlayCase{"DurationZeroShowsOneTickLikeOne", &kZeroAndOneSpec,
                               Repeat({{"4", 1}, {"5", 1}, {"6", 2}, {"6.", 2}})}),
    [](const auto& info) { return info.param.name; });

TEST(EntityAnimTest, SetSequenceAndAdvanceShowsThePairOfItsSkipAtOnce) {
  K2d::EntityAnim e(nullptr);
  e.SetAnim(new FakeAnim(), false);
  EXPECT_TRUE(e.SetSequenceAndAdvance(&kSkipSpec, false, 3));
  EXPECT_EQ(e.GetAnim()->GetCurrentFrameNum(), 3);
  EXPECT_EQ(e.GetSequenceIndex(), 3);
  // Pair 3 lasts three ticks, and showing it at once has used one of them.
  EXPECT_EQ(e.GetFrameTimer(), 2);
}

TEST(EntityAnimTest, TheSameSequenceRestartsOnlyWhenForced) {
  K2d::EntityAnim e(nullptr);
  auto* pAnim = new FakeAnim();
  e.SetAnim(pAnim, false);
  e.SetSequence(&kLoopSpec, false);
  // Eight ticks are six of frame 0 and two of frame 1, which leaves pair 1 with 6 - 2 = 4 ticks.
  Play(e, 8);
  // An unforced call with the current sequence returns false and leaves index, timer and anim
  // alone.
  EXPECT_FALSE(e.SetSequence(&kLoopSpec, false));
  EXPECT_EQ(e.GetSequenceIndex(), 1);
  EXPECT_EQ(e.GetFrameTimer(), 4);
  EXPECT_EQ(pAnim->sequencesApplied, 1);
  EXPECT_TRUE(e.SetSequence(&kLoopSpec, true));
  // Index -1 means no pair is loaded yet; the next tick steps to pair 0.
  EXPECT_EQ(e.GetSequenceIndex(), -1);
  EXPECT_EQ(e.GetFrameTimer(), 0);
  EXPECT_EQ(pAnim->sequencesApplied, 2);
  EXPECT_EQ(Play(e, 1), (std::vector<std::string>{"0"}));
}

// A sequence started from the enter hook: with SetSequence the tick's own advance
// loads the first pair, which shows for its whole duration; with SetSequenceAndAdvance
// the tick counts it down once more.
class EnteringAnim : public K2d::EntityAnim {
 public:
  EnteringAnim(bool advance, const K2d::AnimSpec* pSpec) : K2d::EntityAnim(nullptr), m_advance(advance), m_pSpec(pSpec) {
    SetAnim(new FakeAnim(), false);
  }
  void InitState() override {
    if (m_advance) {
      SetSequenceAndAdvance(m_pSpec, false, 0);
    } else {
      SetSequence(m_pSpec, false);
    }
  }
  // Records the frame as the update hook sees it, which shows whether the sequence has advanced by
  // then.
  void UpdateState() override { seenInUpdate.push_back(GetAnim()->GetCurrentFrameNum()); }
  std::vector<int> seenInUpdate;

 private:
  bool m_advance;
  const K2d::AnimSpec* m_pSpec;
};

TEST(EntityAnimTest, EnterHookTimingWithBothSetters) {
  EnteringAnim plain(false, &kLoopSpec);
  EXPECT_EQ(Play(plain, 7), Repeat({{"0", 6}, {"1", 1}}));
  EnteringAnim advanced(true, &kLoopSpec);
  // Frame 0 was loaded in the enter hook and the same tick counts it down again, so it shows for
  // five ticks instead of six.
  EXPECT_EQ(Play(advanced, 7), Repeat({{"0", 5}, {"1", 2}}));
  EnteringAnim shortFirst(true, &kZeroAndOneSpec);  // a first pair of duration 0 is replaced at once
  EXPECT_EQ(Play(shortFirst, 1), (std::vector<std::string>{"5"}));
  // One tick ran both hooks. The update hook already saw frame 5, so the advance comes between
  // them.
  EXPECT_EQ(shortFirst.seenInUpdate, (std::vector<int>{5}));
}

TEST(EntityAnimTest, AnimatingOffFreezesTheSequence) {
  K2d::EntityAnim e(nullptr);
  e.SetAnim(new FakeAnim(), false);
  e.SetSequence(&kLoopSpec, false);
  Play(e, 3);
  e.SetAnimating(0);
  // Ten ticks with animation off use up none of the three remaining ticks, so frame 0 still gets
  // its full six overall.
  Play(e, 10);
  EXPECT_EQ(e.GetFrameTimer(), 3);
  e.SetAnimating(1);
  EXPECT_EQ(Play(e, 4), Repeat({{"0", 3}, {"1", 1}}));
}

TEST(EntityAnimTest, PaletteComesFromTheSpecUnlessOverridden) {
  K2d::EntityAnim e(nullptr);
  auto* pAnim = new FakeAnim();
  e.SetAnim(pAnim, false);
  e.SetSequence(&kLoopSpec, false);
  EXPECT_EQ(e.GetPalette(), 5);
  // This row lasts until the next sequence is set, which brings back that spec's palette.
  e.SetCurrentPaletteRow(11);
  EXPECT_EQ(e.GetPalette(), 11);
  e.SetSequence(&kOnceSpec, false);
  EXPECT_EQ(e.GetPalette(), 6);
  // This row, in contrast, outlives a change of sequence, until the no-override value is set and
  // another sequence follows.
  e.SetPaletteRow(2);
  e.SetSequence(&kLoopSpec, false);
  EXPECT_EQ(e.GetPalette(), 2);
  e.SetPaletteRow(K2d::NO_PALETTE_OVERRIDE);
  e.SetSequence(&kOnceSpec, false);
  EXPECT_EQ(e.GetPalette(), 6);
}

TEST(EntityAnimTest, DrawHandsTheAnimEverythingRelativeToTheCamera) {
  K2d::EntityAnim e(nullptr);
  auto* pAnim = new FakeAnim();
  e.SetAnim(pAnim, false);
  e.SetSequence(&kLoopSpec, false);
  e.SetPosition({100 * kFxOne, 50 * kFxOne});
  e.SetFlipX(true);
  e.SetExtraDrawFlags(0x100);
  e.SetDrawDepth(96);
  e.SetAlpha(16);
  e.Draw({30 * kFxOne, 20 * kFxOne});
  // The camera is subtracted from the position: 100 - 30 = 70 and 50 - 20 = 30.
  EXPECT_EQ(pAnim->drawnAt, Vec2Fx(70 * kFxOne, 30 * kFxOne));
  // The extra flag 0x100 is joined by 0x10 for the horizontal flip.
  EXPECT_EQ(pAnim->drawnFlags, 0x110u);
  EXPECT_EQ(pAnim->drawnPalette, 5);
  EXPECT_EQ(pAnim->drawnDepth, 96u);
  EXPECT_EQ(pAnim->drawnAlpha, 16);
  // Only a dual-screen anim draws per screen.
  e.DrawMain({});
  e.DrawSub({});
  // The count is still 1, from the Draw call above, so neither per-screen call reached the anim.
  EXPECT_EQ(pAnim->draws, 1);
  EXPECT_EQ(e.GetKindBits(), K2d::kEntityKindAnim);
  EXPECT_EQ(e.GetDrawEngine(), K2d::kDrawEngineMain);
}

TEST(EntityAnimTest, SetAnimDeletesTheOldOneOnlyWhenAsked) {
  K2d::EntityAnim e(nullptr);
  bool firstGone = false, secondGone = false;
  auto* pFirst = new FakeAnim();
  pFirst->pDestroyed = &firstGone;
  e.SetAnim(pFirst, false);
  auto* pSecond = new FakeAnim();
  pSecond->pDestroyed = &secondGone;
  e.SetAnim(pSecond, true);
  EXPECT_TRUE(firstGone);
  e.SetAnim(pSecond, true);  // the same anim again stays
  EXPECT_FALSE(secondGone);
  e.ReleaseAnimHandles();
  // Releasing the handles reaches the anim and also clears the entity's sequence.
  EXPECT_TRUE(pSecond->released);
  EXPECT_EQ(e.GetSequence(), nullptr);
}

struct BoundsCase {
  const char* name;
  bool flipX, flipY;
  std::uint32_t flags;
  K2d::Rect expected;  // relative to the position (100, 200)
};

class EntityAnimBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(EntityAnimBoundsTest, FromTheFrameBoxWithTheFarEdgesIncluded) {
  K2d::EntityAnim e(nullptr);
  e.SetAnim(new FakeAnim(), false);
  e.SetPosition({100 * kFxOne, 200 * kFxOne});
  e.SetFlipX(GetParam().flipX);
  e.SetFlipY(GetParam().flipY);
  // Scale and rotation are set for every case, but they affect the bounds only through the two
  // flags.
  e.SetScale({2 * kFxOne, 2 * kFxOne});
  e.SetRotation(16384);
  e.SetFlag(GetParam().flags, true);
  K2d::Rect r;
  e.GetBoundingRect(r);
  // Moves the bounds back to the origin so that the expected values can be written relative to the
  // position.
  r.Translate({-100 * kFxOne, -200 * kFxOne});
  EXPECT_EQ(r, GetParam().expected);
}

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// The far edges gain one pixel first: right 7 becomes 8 and bottom -1 becomes 0. A flip mirrors
// the inclusive box before that, giving -7 to 8 and then a right edge of 9. Scaling by two doubles
// the finished edges, and the quarter turn maps x to -y, so -32 to 0 becomes 0 to 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityAnimBoundsTest,
    ::testing::Values(BoundsCase{"Plain", false, false, 0, {Px(-8), Px(-16), Px(8), Px(0)}},
                      BoundsCase{"FlippedX", true, false, 0, {Px(-7), Px(-16), Px(9), Px(0)}},
                      BoundsCase{"FlippedY", false, true, 0, {Px(-8), Px(1), Px(8), Px(17)}},
                      BoundsCase{"Scaled", false, false, K2d::kEntityScaledBounds, {Px(-16), Px(-32), Px(16), Px(0)}},
                      BoundsCase{"ScaledThenRotated", false, false,
                                 K2d::kEntityScaledBounds | K2d::kEntityRotatedBounds,
                                 {Px(0), Px(-16), Px(32), Px(16)}}),
    [](const auto& info) { return info.param.name; });

TEST(EntityAnimTest, WithoutAnAnimTheBoxesAreEmptyAroundThePosition) {
  K2d::EntityAnim e(nullptr);
  e.SetPosition({Px(10), Px(20)});
  K2d::Rect r;
  e.GetBoundingRect(r);
  // Even an empty frame box covers one pixel here because the far edges are included, while the
  // collision box below has no size.
  EXPECT_EQ(r, K2d::Rect(Px(10), Px(20), Px(11), Px(21)));
  K2d::CollisionBox box;
  e.GetCollisionBox(box, 0);
  EXPECT_EQ(box.x, 10);
  EXPECT_EQ(box.y, 20);
  EXPECT_EQ(box.GetWidth(), 0);
  EXPECT_EQ(box.GetHeight(), 0);
  EXPECT_EQ(e.GetNumFrames(), 0);
  EXPECT_EQ(e.GetFrameData(), nullptr);
  e.Draw({});  // nothing to draw and nothing to crash
  e.Tick();
}

TEST(EntityAnimTest, TransformFromScaleAndAngle) {
  K2d::EntityAnim e(nullptr);
  MtxFx22 m;
  e.GetTransform(m);
  // 4096 is 1.0 in fixed point, so a fresh entity has the identity transform.
  EXPECT_EQ((std::array<Fixed, 4>{m.m00, m.m01, m.m10, m.m11}), (std::array<Fixed, 4>{4096, 0, 0, 4096}));
  e.SetScale({2 * kFxOne, kFxOne / 2});
  e.SetRotation(16384);  // a quarter turn
  e.GetTransform(m);
  // The sine of a quarter turn is 4096. It is halved by the y scale in m01, and negated and
  // doubled by the x scale in m10.
  EXPECT_EQ((std::array<Fixed, 4>{m.m00, m.m01, m.m10, m.m11}), (std::array<Fixed, 4>{0, 2048, -8192, 0}));
  e.SetScale(Vec2Fx::kOne);
  e.SetRotation(8192);  // an eighth: 2896.309 rounds to 2896
  e.GetTransform(m);
  EXPECT_EQ((std::array<Fixed, 4>{m.m00, m.m01, m.m10, m.m11}), (std::array<Fixed, 4>{2896, 2896, -2896, 2896}));
  // 49152 of 65536 is three quarters of a turn, where the sine is -1.
  EXPECT_EQ(K2d::TransformSin(49152), -4096);
}

// Lists the player must refuse: each stops with a report naming the bank and the pair.
constexpr AnimSpecPair kOnlyJumps[] = {{kAnimCmdJump, 1}, {kAnimCmdJump, 0}};
constexpr AnimSpecPair kJumpPastTheEnd[] = {{kAnimCmdJump, 5}, {4, 0}};
constexpr AnimSpecPair kUnknownCommand[] = {{-3, 0}, {4, 0}};
// With no end or restart command, the player steps from pair 0 to pair 1, which does not exist.
constexpr AnimSpecPair kFallsOffTheEnd[] = {{2, 0}};
// Each round raises an event and restarts without reaching a frame, so a tick could never finish.
constexpr AnimSpecPair kEventsAndRestart[] = {{kAnimCmdEvent, 1}, {kAnimCmdRestart, 0}};
static_assert(!K2d::AnimPairsAreSound(kOnlyJumps) && !K2d::AnimPairsAreSound(kJumpPastTheEnd) &&
              !K2d::AnimPairsAreSound(kUnknownCommand) && !K2d::AnimPairsAreSound(kFallsOffTheEnd) &&
              !K2d::AnimPairsAreSound(kEventsAndRestart));

// A record put together by hand, past MakeAnimSpec's check, as a damaged one would be.
K2d::AnimSpec RawSpec(const char* bankName, const AnimSpecPair* pairs, std::uint16_t count) {
  K2d::AnimSpec spec{};
  // Copies at most the size of the field and always terminates it.
  std::snprintf(spec.bankName, sizeof spec.bankName, "%s", bankName);
  // Keeps just the pointer, so the pairs must outlive the spec; the lists passed in are constants
  // at namespace scope.
  spec.pairs = pairs;
  spec.pairCount = count;
  return spec;
}

struct BadListCase {
  const char* name;
  K2d::AnimSpec spec;
  // How many ticks the player needs to reach the bad pair.
  int ticks;
  const char* report;
};

class SequencePlayerDeathTest : public ::testing::TestWithParam<BadListCase> {};

TEST_P(SequencePlayerDeathTest, StopsWithTheBankAndThePair) {
  K2d::EntityAnim e(nullptr);
  e.SetAnim(new FakeAnim(), false);
  // This call stands outside the death check, so it has to accept the bad list; the report comes
  // from ticking.
  e.SetSequence(&GetParam().spec, false);
  EXPECT_DEATH(Play(e, GetParam().ticks), TestSupport::Literal(GetParam().report));
}

// Four of the lists stop on the first tick. The one that falls off its end shows frame 0 for two
// ticks and stops on the third.
INSTANTIATE_TEST_SUITE_P(
    Lists, SequencePlayerDeathTest,
    ::testing::Values(
        BadListCase{"OnlyJumps", RawSpec("jumps.anb", kOnlyJumps, std::size(kOnlyJumps)), 1,
                    "sequence of jumps.anb: commands loop without a frame at pair 0"},
        BadListCase{"JumpPastTheEnd", RawSpec("far.anb", kJumpPastTheEnd, std::size(kJumpPastTheEnd)), 1,
                    "sequence of far.anb: pair 5 is past its 2 pairs"},
        BadListCase{"UnknownCommand", RawSpec("odd.anb", kUnknownCommand, std::size(kUnknownCommand)), 1,
                    "sequence of odd.anb: pair 0 has unknown command -3"},
        BadListCase{"FallsOffTheEnd", RawSpec("short.anb", kFallsOffTheEnd, std::size(kFallsOffTheEnd)), 3,
                    "sequence of short.anb: pair 1 is past its 1 pairs"},
        BadListCase{"EventsAndRestartOnly", RawSpec("events.anb", kEventsAndRestart, std::size(kEventsAndRestart)), 1,
                    "sequence of events.anb: commands loop without a frame at pair 0"}),
    [](const auto& info) { return info.param.name; });

TEST(EntityAnimDeathTest, MakeAnimSpecRefusesAListThePlayerCouldNotWalk) {
  // The same list the player refused above when RawSpec built the record; here the check at
  // creation stops it earlier.
  EXPECT_DEATH(K2d::MakeAnimSpec("jumps.anb", 0, kOnlyJumps),
               TestSupport::Literal("MakeAnimSpec: the command list of jumps.anb loops without a frame or leaves the list"));
}

TEST(EntityAnimDeathTest, MisuseStopsWithItsReport) {
  K2d::EntityAnim bare(nullptr);
  // Without an anim there is nothing to apply the sequence to, so the call asserts.
  EXPECT_DEATH(bare.SetSequence(&kLoopSpec, false), TestSupport::Literal("Assert( m_pAnim )"));
  K2d::EntityAnim e(nullptr);
  e.SetAnim(new FakeAnim(), false);
  // The text is a regular expression here, so the parentheses of the assertion are escaped.
  EXPECT_DEATH(e.SetCurrentPaletteRow(16), "Assert\\( IsValidPaletteRow\\(r\\) \\) .*  : 105");
  // 17 is neither a valid row nor the no-override value, so both halves of the assertion fail.
  EXPECT_DEATH(e.SetPaletteRow(17), TestSupport::Literal("Assert( r == NO_PALETTE_OVERRIDE || IsValidPaletteRow(r) )"));
}

}  // namespace
