/*
 * Drives a dialogue manager with boxes that write their updates and deletions to a log, then
 * checks the order of those entries and the lists each box is linked in. A test hands boxes over
 * with ShowDialog, or links them itself, steps UpdateAll or CloseCurrent and compares the log. The
 * head of the queue list is the current line and is also in the shown list, while the lines behind
 * it wait in the hidden list.
 */
#include "cutscenes/dialog/dialog_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_dialog.h"

namespace {

using DialogTest::FakeDialog;
using DialogTest::ScriptedInput;
using Tlbx::Dialog;

class DialogManagerTest : public ::testing::Test {
 protected:
  DialogManagerTest() : m_manager(nullptr, true, "debug.dsfont", 0, 0, 0) { m_manager.SetActionMap(&m_input); }

  // The caller holds a bare pointer: a box handed to m_manager is deleted by it, one that ends up
  // in no list must be deleted by the test.
  FakeDialog* Make(const std::string& name) {
    auto* box = new FakeDialog(&m_log, name);
    box->Lay("hello");
    return box;
  }
  // Empties the log as it returns it, so each expectation sees just the events since the last
  // call.
  std::vector<std::string> TakeLog() { return std::exchange(m_log, {}); }

  std::vector<std::string> m_log;
  ScriptedInput m_input;
  // Must stay the last member: it is destroyed first, and the boxes it deletes then still write to
  // m_log.
  Tlbx::DialogManager m_manager;
};

TEST_F(DialogManagerTest, TwoLinesInOneFrameShowOneAfterTheOther) {
  FakeDialog* first = Make("first");
  FakeDialog* second = Make("second");
  m_manager.ShowDialog(first, true);
  m_manager.ShowDialog(second, true);
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());
  EXPECT_TRUE(m_manager.IsInList(second, Dialog::kHiddenList));
  EXPECT_FALSE(m_manager.IsIdle());

  m_manager.UpdateAll(false);
  m_manager.UpdateAll(false);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"first updated", "first updated"}));

  // Closing the first shows the second and updates it once, in the same call.
  EXPECT_TRUE(m_manager.CloseCurrent());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"first deleted", "second updated"}));
  EXPECT_TRUE(second->IsShown());
  EXPECT_EQ(m_manager.GetListHead(Dialog::kQueueList), second);
  EXPECT_EQ(m_manager.GetListHead(Dialog::kShownList), second);

  // False means no line took the place of the closed one; a further call on the empty queue
  // answers the same.
  EXPECT_FALSE(m_manager.CloseCurrent());
  EXPECT_TRUE(m_manager.IsIdle());
  EXPECT_FALSE(m_manager.CloseCurrent());
}

TEST_F(DialogManagerTest, ALineHandedOverHiddenWaitsHiddenEvenWhenTheQueueIsEmpty) {
  FakeDialog* box = Make("box");
  m_manager.ShowDialog(box, false);
  EXPECT_TRUE(m_manager.IsInList(box, Dialog::kHiddenList));
  EXPECT_EQ(box->GetManager(), &m_manager);
  m_manager.UpdateAll(false);
  EXPECT_TRUE(TakeLog().empty());
  m_manager.UpdateAll(true);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"box updated"}));
}

TEST_F(DialogManagerTest, ABoxThatDeletesItselfInItsUpdateLeavesTheWalkIntact) {
  FakeDialog* a = Make("a");
  FakeDialog* b = Make("b");
  FakeDialog* c = Make("c");
  for (FakeDialog* box : {a, b, c}) {
    box->SetManager(&m_manager);
    box->Show();
  }
  // The box is gone when its Update returns, so the walk cannot read its next link afterwards; c
  // must still get its update.
  b->m_deleteSelfOnUpdate = true;
  m_manager.UpdateAll(false);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a updated", "b updated", "b deleted", "c updated"}));
  EXPECT_EQ(m_manager.GetListHead(Dialog::kShownList), a);
  EXPECT_EQ(a->GetLink(Dialog::kShownList).next, c);
  EXPECT_EQ(c->GetLink(Dialog::kShownList).previous, a);
}

TEST_F(DialogManagerTest, ConfirmClosesTheCurrentLineOnceItIsDone) {
  FakeDialog* box = Make("box");
  FakeDialog* next = Make("next");
  m_manager.ShowDialog(box, true);
  m_manager.ShowDialog(next, true);
  box->m_forceDone = true;
  EXPECT_FALSE(m_manager.IsCurrentDone());
  m_input.confirm = true;
  EXPECT_TRUE(m_manager.IsCurrentDone());
  m_manager.UpdateAll(false);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"box updated", "box deleted", "next updated"}));

  // confirm is still true here, so the false answer comes from the missing action map alone.
  m_manager.SetActionMap(nullptr);
  next->m_forceDone = true;
  EXPECT_FALSE(m_manager.IsCurrentDone());
}

TEST_F(DialogManagerTest, ListsAddOnceAndTellMembership) {
  FakeDialog* box = Make("box");
  EXPECT_TRUE(m_manager.AddToList(box, Dialog::kQueueList));
  EXPECT_FALSE(m_manager.AddToList(box, Dialog::kQueueList));
  EXPECT_TRUE(m_manager.IsInList(box, Dialog::kQueueList));
  EXPECT_TRUE(m_manager.IsListEmpty(Dialog::kShownList));
  // List 7 does not exist; it reads as empty with a null head.
  EXPECT_TRUE(m_manager.IsListEmpty(7));
  EXPECT_EQ(m_manager.GetListHead(7), nullptr);
  EXPECT_TRUE(m_manager.RemoveFromList(box, Dialog::kQueueList));
  EXPECT_FALSE(m_manager.RemoveFromList(box, Dialog::kQueueList));
  delete box;
}

TEST(DialogManager, DestroyingItDeletesEveryShownAndHiddenLineOnce) {
  std::vector<std::string> log;
  {
    Tlbx::DialogManager manager(nullptr, true, "debug.dsfont", 0, 0, 0);
    for (const char* name : {"one", "two", "three"}) manager.ShowDialog(new FakeDialog(&log, name), true);
    auto* plain = new FakeDialog(&log, "plain");
    plain->SetManager(&manager);
    plain->Hide();
  }
  // The order of deletion is left open, so the log is sorted. "one" is linked in the queue and the
  // shown list, yet may appear once.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"one deleted", "plain deleted", "three deleted", "two deleted"}));
}

TEST(DialogManager, AManagerThatOwnsNothingOnlyUnlinks) {
  std::vector<std::string> log;
  auto* box = new FakeDialog(&log, "box");
  {
    Tlbx::DialogManager manager(nullptr, false, "debug.dsfont", 0, 0, 0);
    manager.ShowDialog(box, true);
  }
  EXPECT_TRUE(log.empty());
  // The manager no longer exists, so the box's pointer to it is cleared before its destructor
  // runs.
  box->SetManager(nullptr);
  delete box;
}

}  // namespace
