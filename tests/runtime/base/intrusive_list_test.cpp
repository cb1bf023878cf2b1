/*
 * Checks a doubly linked list whose links live inside the items. The member pointer in the list's
 * type picks the link it uses, which lets one Item stand in a ListA and a ListB at once. Forward
 * and Backward spell a list as the names of its items, so a broken link in either direction shows
 * up as a wrong string.
 */
#include "runtime/base/intrusive_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/death.h"

namespace {

struct Item {
  char name;
  ListLink<Item> a;
  ListLink<Item> b;
};
using ListA = IntrusiveList<Item, &Item::a>;
using ListB = IntrusiveList<Item, &Item::b>;

template <typename List>
std::string Forward(const List& list) {
  std::string out;
  // Next is asked of the list type, not of the item, since the item has two links and the type
  // knows which one to follow.
  for (Item* i = list.First(); i != nullptr; i = List::Next(i)) out += i->name;
  return out;
}
template <typename List>
std::string Backward(const List& list) {
  std::string out;
  for (Item* i = list.Last(); i != nullptr; i = List::Prev(i)) out += i->name;
  return out;
}

struct RemoveCase {
  const char* name;
  int index;  // of "abcd"
  const char* left;
};
class IntrusiveListRemove : public testing::TestWithParam<RemoveCase> {};

TEST_P(IntrusiveListRemove, KeepsBothDirectionsWhole) {
  // The items are declared before the list and so outlive it; the list links to them where they
  // stand.
  Item items[4] = {{'a', {}, {}}, {'b', {}, {}}, {'c', {}, {}}, {'d', {}, {}}};
  ListA list;
  for (Item& i : items) list.PushBack(&i);
  list.Remove(&items[GetParam().index]);
  const std::string left = GetParam().left;
  EXPECT_EQ(Forward(list), left);
  // Reading the expected string backwards catches a removal that mended next but left prev
  // pointing at the old neighbour.
  EXPECT_EQ(Backward(list), std::string(left.rbegin(), left.rend()));
  EXPECT_EQ(list.Count(), 3);
  // A removed item gets its link cleared and keeps no pointer into the list it left.
  EXPECT_EQ(items[GetParam().index].a.next, nullptr);
  EXPECT_EQ(items[GetParam().index].a.prev, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Positions, IntrusiveListRemove,
                         testing::Values(RemoveCase{"First", 0, "bcd"}, RemoveCase{"Middle", 2, "abd"},
                                         RemoveCase{"Last", 3, "abc"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntrusiveList, OneItemInTwoListsThroughTwoLinks) {
  Item x{'x', {}, {}}, y{'y', {}, {}}, z{'z', {}, {}};
  ListA first;
  ListB second;
  first.PushBack(&x);
  first.PushBack(&y);
  first.PushFront(&z);
  second.PushBack(&y);
  second.PushBack(&x);
  EXPECT_EQ(Forward(first), "zxy");
  EXPECT_EQ(Forward(second), "yx");
  // Taking x out of the first list clears its link a alone; link b still holds it in the second.
  first.Remove(&x);
  EXPECT_EQ(Forward(first), "zy");
  EXPECT_EQ(Forward(second), "yx");
  second.Remove(&y);
  second.Remove(&x);
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(second.Last(), nullptr);
}

TEST(IntrusiveListDeathTest, RemovingAnItemOfNoListIsFatal) {
  Item lone{'l', {}, {}}, member{'m', {}, {}};
  ListA list;
  list.PushBack(&member);
  // The statement runs in a child process, so the parent's list is left as it was.
  EXPECT_DEATH(list.Remove(&lone), TestSupport::Literal("IntrusiveList: removing an item that is not in the list"));
}

}  // namespace
