/*
 * Checks which keys and pad bits each numbered game action is bound to and how the press, hold and
 * release queries combine the two devices. The binding table is compared row by row, then once per
 * language. The query tests start the input service on a fake backend and write key states and pad
 * words directly into the devices, so the map sees a chosen frame without polling.
 */
#include "gameplay/input/game_action_map.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/app/language.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"

namespace {

using Map = GameActionMap;

struct Row {
  int action;
  std::uint16_t mask;
  // Keys are keyboard codes. Actions with a single key repeat it as the alternate, and 0 in all
  // three fields marks an unbound action.
  std::uint16_t key;
  std::uint16_t altKey;
};

// Row n must describe action n, because the language test uses the action number as an index. A
// row too few would compile and leave zeros at the end. Several actions share a binding: 4, 9 and
// 17 all use key 57 and mask 0x0040.
constexpr Row kEnglishTable[Map::kActionCount] = {
    {0, 0x0008, 203, 203}, {1, 0x0002, 205, 205}, {2, 0x0001, 200, 200},  {3, 0x0004, 208, 208},
    {4, 0x0040, 57, 57},   {5, 0x0010, 29, 157},  {6, 0x0020, 56, 184},   {7, 0x0080, 50, 50},
    {8, 0x4000, 31, 31},   {9, 0x0040, 57, 57},   {10, 0x0020, 56, 56},   {11, 0x8000, 28, 28},
    {12, 0x0800, 1, 1},    {13, 0x0001, 200, 200}, {14, 0x0004, 208, 208}, {15, 0x0002, 205, 205},
    {16, 0x0008, 203, 203}, {17, 0x0040, 57, 57}, {18, 0x0020, 56, 56},   {19, 0, 0, 0},
    {20, 0, 0, 0},         {21, 0, 0, 0},         {22, 0, 0, 0},          {23, 0x1000, 42, 54},
    {24, 0x0200, 44, 53},
};

class ActionTable : public testing::TestWithParam<Row> {};

TEST_P(ActionTable, BindsMaskKeyAndAlternate) {
  const Row& row = GetParam();
  const Map map(0);
  EXPECT_EQ(map.GetMask(row.action), row.mask);
  EXPECT_EQ(map.GetKey(row.action), row.key);
  EXPECT_EQ(map.GetAltKey(row.action), row.altKey);
}

INSTANTIATE_TEST_SUITE_P(English, ActionTable, testing::ValuesIn(kEnglishTable),
                         [](const testing::TestParamInfo<Row>& info) { return "Action" + std::to_string(info.param.action); });

TEST(ActionLanguage, OnlyFrenchMovesTheCatAlternateToTheSemicolon) {
  for (int language = 0; language < 6; ++language) {
    const Map map(language);
    EXPECT_EQ(map.GetKey(Map::kCat), 50) << language;
    // Language 1 moves only the alternate, from 50 to 39; the main key stays 50, so the cat then
    // has two keys.
    EXPECT_EQ(map.GetAltKey(Map::kCat), language == 1 ? 39 : 50) << language;
    for (int action = 0; action < Map::kActionCount; ++action) {
      if (action == Map::kCat) continue;
      EXPECT_EQ(map.GetAltKey(action), kEnglishTable[action].altKey) << language << " " << action;
    }
  }
}

TEST(ActionLanguage, DefaultConstructionFollowsTheGameLanguage) {
  const int saved = g_languageIndex;
  g_languageIndex = 1;
  EXPECT_EQ(Map().GetAltKey(Map::kCat), 39);
  g_languageIndex = 0;
  EXPECT_EQ(Map().GetAltKey(Map::kCat), 50);
  // The language is global, so it is put back for later tests. The checks above use EXPECT, which
  // does not leave the function on failure, so this line is still reached.
  g_languageIndex = saved;
}

// The input service with one pad; each test writes this frame's key and pad words.
class ActionQueries : public testing::Test {
 protected:
  void SetUp() override {
    // The pad must be attached before Init for GetPad(0) to find it.
    m_backend.attached = {100};
    Input::Init(m_backend);
    // The helpers below use both pointers without a check, so a missing device has to end the test
    // here.
    ASSERT_NE(Input::GetKeyboard(), nullptr);
    ASSERT_NE(Input::GetPad(0), nullptr);
  }
  void TearDown() override { Input::Shutdown(); }
  // A state written here stays until it is overwritten, since the tests never poll.
  void Key(int code, std::uint32_t state) { Input::GetKeyboard()->m_keys[code] = state; }
  // Replaces all three words at once, so bits from an earlier call do not linger.
  void PadWords(std::uint16_t pressed, std::uint16_t held, std::uint16_t released) {
    Input::Pad* pad = Input::GetPad(0);
    pad->m_pressed = pressed;
    pad->m_held = held;
    pad->m_released = released;
  }

  InputTest::FakeBackend m_backend;
  Map m_map{0};
};

TEST_F(ActionQueries, EachKeyStateAnswersItsOwnQueryOnly) {
  const std::uint32_t states[] = {Input::kKeyPressed, Input::kKeyHeld, Input::kKeyReleased};
  for (std::uint32_t state : states) {
    Key(Input::kKeyRightControl, state);  // the attack's alternate key
    EXPECT_EQ(m_map.IsActionPressed(Map::kAttack), state == Input::kKeyPressed);
    EXPECT_EQ(m_map.IsActionHeld(Map::kAttack), state == Input::kKeyHeld);
    EXPECT_EQ(m_map.IsActionReleased(Map::kAttack), state == Input::kKeyReleased);
  }
  Key(Input::kKeyRightControl, Input::kKeyUp);
  EXPECT_FALSE(m_map.IsActionPressed(Map::kAttack) || m_map.IsActionHeld(Map::kAttack) ||
               m_map.IsActionReleased(Map::kAttack));
}

TEST_F(ActionQueries, PadWordsCountWhenNoKeyDoes) {
  // Each word carries a different action: 0x0010 is the attack pressed, 0x0040 the jump held and
  // 0x1000 the next girl released. A query that read the wrong word would answer wrongly below.
  PadWords(0x0010, 0x0040, 0x1000);
  EXPECT_TRUE(m_map.IsAttackPressed());
  EXPECT_FALSE(m_map.IsActionHeld(Map::kAttack));
  EXPECT_TRUE(m_map.IsJumpHeld());
  EXPECT_FALSE(m_map.IsJumpPressed());
  EXPECT_TRUE(m_map.IsNextGirlReleased());
  // A held key does not hide the pad's press of the same action.
  Key(Input::kKeyLeftControl, Input::kKeyHeld);
  EXPECT_TRUE(m_map.IsAttackPressed());
}

TEST_F(ActionQueries, UnboundActionsNeverAnswer) {
  // Even with every pad bit set, a mask of 0 selects none of them.
  PadWords(0xFFFF, 0xFFFF, 0xFFFF);
  for (int action = 19; action <= 22; ++action) {
    EXPECT_FALSE(m_map.IsActionPressed(action)) << action;
    EXPECT_FALSE(m_map.IsActionHeld(action)) << action;
    EXPECT_FALSE(m_map.IsActionReleased(action)) << action;
  }
}

TEST_F(ActionQueries, LeftAndRightTogetherAreNeitherHeldOnly) {
  Key(Input::kKeyArrowLeft, Input::kKeyHeld);
  EXPECT_TRUE(m_map.IsLeftHeldOnly());
  EXPECT_FALSE(m_map.IsRightHeldOnly());
  EXPECT_TRUE(m_map.IsHorizontalHeld());
  // The left key is still held, so the two directions come from different devices and must still
  // cancel each other.
  PadWords(0, 0x0002, 0);  // right on the hat
  EXPECT_FALSE(m_map.IsLeftHeldOnly());
  EXPECT_FALSE(m_map.IsRightHeldOnly());
  EXPECT_FALSE(m_map.IsHorizontalHeld());
}

TEST_F(ActionQueries, NamedQueriesAskTheirActions) {
  struct Case {
    int code;
    std::uint32_t state;
    bool (Map::*query)() const;
    const char* name;
  };
  // Pause appears twice because it listens to two actions, Return and Escape. Other rows use an
  // alternate key, such as right Shift or slash, to show that the named queries look at both.
  const Case cases[] = {
      {Input::kKeyArrowRight, Input::kKeyPressed, &Map::IsHorizontalPressed, "HorizontalPressed"},
      {Input::kKeyArrowUp, Input::kKeyHeld, &Map::IsUpHeld, "UpHeld"},
      {Input::kKeyArrowDown, Input::kKeyHeld, &Map::IsDownHeld, "DownHeld"},
      {Input::kKeyArrowDown, Input::kKeyPressed, &Map::IsDownPressed, "DownPressed"},
      {Input::kKeySpace, Input::kKeyPressed, &Map::IsJumpPressed, "JumpPressed"},
      {Input::kKeyLeftControl, Input::kKeyPressed, &Map::IsAttackPressed, "AttackPressed"},
      {Input::kKeyRightAlt, Input::kKeyPressed, &Map::IsGesturePressed, "GesturePressed"},
      {Map::kKeyM, Input::kKeyPressed, &Map::IsCatPressed, "CatPressed"},
      {Input::kKeySpace, Input::kKeyPressed, &Map::IsConfirmPressed, "ConfirmPressed"},
      {Input::kKeyLeftAlt, Input::kKeyReleased, &Map::IsBackReleased, "BackReleased"},
      {Map::kKeyReturn, Input::kKeyPressed, &Map::IsPausePressed, "PauseByReturn"},
      {Input::kKeyEscape, Input::kKeyPressed, &Map::IsPausePressed, "PauseByEscape"},
      {Input::kKeyRightShift, Input::kKeyReleased, &Map::IsNextGirlReleased, "NextGirlReleased"},
      {Map::kKeySlash, Input::kKeyReleased, &Map::IsPreviousGirlReleased, "PreviousGirlReleased"},
  };
  for (const Case& c : cases) {
    // Shows that the query answers because of this key and not because of something left over.
    EXPECT_FALSE((m_map.*c.query)()) << c.name << " before the key";
    Key(c.code, c.state);
    EXPECT_TRUE((m_map.*c.query)()) << c.name;
    // Without this the next row could fail its first check: Space serves both jump and confirm.
    Key(c.code, Input::kKeyUp);
  }
}

TEST(ActionNoDevices, EveryQueryIsFalse) {
  // Makes sure no keyboard or pad is present, so the queries have to cope with both missing.
  Input::Shutdown();
  const Map map(0);
  for (int action = 0; action < Map::kActionCount; ++action) {
    EXPECT_FALSE(map.IsActionPressed(action) || map.IsActionHeld(action) || map.IsActionReleased(action)) << action;
  }
}

}  // namespace
