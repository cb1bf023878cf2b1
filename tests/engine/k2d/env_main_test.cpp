/*
 * Checks how the environment drives a camera and two sets of layers, a linked list and ten
 * numbered slots. A tick updates the camera, applies its shake and then scrolls the layers by the
 * shaken position; a draw shows the visible layers and takes the shake away again. Logging
 * subclasses of layer and camera write to one log, whose order is what most tests compare. The
 * environment owns what it is given, apart from layers handed back on request.
 */
#include "engine/k2d/env_main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/k2d/camera.h"
#include "engine/k2d/layer_ge.h"
#include "engine/k2d/symmetric_shake.h"
#include "runtime/render/renderer.h"
#include "support/death.h"

namespace {

using Log = std::vector<std::string>;

// A tile layer that logs its draws, scroll updates and deletion instead of drawing.
class LoggingLayer : public K2d::LayerGe {
 public:
  // The log is borrowed and must outlive the layer, whose destructor still writes to it.
  LoggingLayer(Log* pLog, std::string name) : m_pLog(pLog), m_name(std::move(name)) {}
  ~LoggingLayer() override { m_pLog->push_back(m_name + " deleted"); }
  void Draw() override { m_pLog->push_back(m_name + " draw"); }
  void UpdateScroll(const K2d::Camera& camera) override {
    // Dividing by kFxOne logs whole units, so a camera at 7 * kFxOne gives scroll 7.
    m_pLog->push_back(m_name + " scroll " + std::to_string(camera.GetPosition().x / kFxOne));
  }
  const char* GetLayerFileName() const override { return m_name.c_str(); }

 private:
  Log* m_pLog;
  std::string m_name;
};

// A camera that logs its steps around the base ones.
class LoggingCamera : public K2d::Camera {
 public:
  explicit LoggingCamera(Log* pLog) : m_pLog(pLog) {}
  ~LoggingCamera() override { m_pLog->push_back("camera deleted"); }
  // Each override logs first and then calls the base, so the real camera position still changes
  // while the order of the steps is recorded.
  void Update() override {
    m_pLog->push_back("camera update");
    K2d::Camera::Update();
  }
  void ApplyShake() override {
    m_pLog->push_back("camera shake");
    K2d::Camera::ApplyShake();
  }
  void RemoveShake() override {
    m_pLog->push_back("camera unshake");
    K2d::Camera::RemoveShake();
  }

 private:
  Log* m_pLog;
};

class EnvMainTest : public ::testing::Test {
 protected:
  void SetUp() override { SetScreenSize(640, 480); }
  LoggingLayer* Layer(const char* name) { return new LoggingLayer(&log, name); }
  // Declared ahead of the environment, so it is destroyed after it and can take the lines that
  // layers and camera log as they are deleted.
  Log log;
  std::unique_ptr<Qex::EnvMain> env = std::make_unique<Qex::EnvMain>();
};

TEST_F(EnvMainTest, StartsWithoutCameraOrLayers) {
  EXPECT_EQ(env->GetCamera(), nullptr);
  EXPECT_TRUE(env->GetLayerList().IsEmpty());
  // Runs on past the last slot: reading index 10 or 11 gives null, whereas setting or clearing a
  // slot out of range asserts.
  for (std::uint8_t i = 0; i < 12; ++i) EXPECT_EQ(env->GetLayerSlots().GetAt(i), nullptr);
  env->Tick();  // no camera, no layers: nothing to do but count
  env->Draw();
  EXPECT_EQ(env->GetFrameCounter(), 1u);
}

// Slot 0 stands in for the list: it is drawn while the list is empty, left out once three layers
// are appended, and back after the list is cleared. Slot 3 is drawn in each case, after the list,
// and the hidden layer in slot 9 in none.
TEST_F(EnvMainTest, SlotZeroIsDrawnOnlyWhileTheListIsEmpty) {
  env->GetLayerSlots().SetLayer(Layer("slot0"), 0, true);
  env->GetLayerSlots().SetLayer(Layer("slot3"), 3, true);
  LoggingLayer* pHidden = Layer("hidden");
  pHidden->SetVisible(false);
  env->GetLayerSlots().SetLayer(pHidden, 9, true);
  env->Draw();
  EXPECT_EQ(log, (Log{"slot0 draw", "slot3 draw"}));
  log.clear();
  for (const char* name : {"list0", "list1", "list2"}) env->GetLayerList().Append(Layer(name));
  env->Draw();
  EXPECT_EQ(log, (Log{"list0 draw", "list1 draw", "list2 draw", "slot3 draw"}));
  log.clear();
  env->GetLayerList().Clear(true);
  env->Draw();
  EXPECT_EQ(log, (Log{"list0 deleted", "list1 deleted", "list2 deleted", "slot0 draw", "slot3 draw"}));
}

// Scrolling goes through the list and then the slots by index, so slot 0 comes before slot 5
// although it was set later. Slot 0 is scrolled but not drawn, as the list has layers.
TEST_F(EnvMainTest, EveryLayerScrollsWithTheCameraVisibleOrNot) {
  auto* pCamera = new LoggingCamera(&log);
  pCamera->SetPosition({7 * kFxOne, 0});
  env->SetCamera(pCamera);
  LoggingLayer* pHidden = Layer("hiddenList");
  pHidden->SetVisible(false);
  env->GetLayerList().Append(Layer("list"));
  env->GetLayerList().Append(pHidden);
  env->GetLayerSlots().SetLayer(Layer("slot5"), 5, true);
  env->GetLayerSlots().SetLayer(Layer("slot0"), 0, true);
  env->Tick();
  env->Draw();
  EXPECT_EQ(log, (Log{"camera update", "camera shake", "list scroll 7", "hiddenList scroll 7", "slot0 scroll 7",
                      "slot5 scroll 7", "list draw", "slot5 draw", "camera unshake"}));
}

// With no camera there is no position to scroll by, so UpdateScroll is not called and a scroll
// position set by hand survives the tick.
TEST_F(EnvMainTest, WithoutACameraTheLayersKeepTheirScroll) {
  LoggingLayer* pLayer = Layer("list");
  pLayer->SetScrollPosition(5 * kFxOne, 6 * kFxOne);
  env->GetLayerList().Append(pLayer);
  env->GetLayerSlots().SetLayer(Layer("slot1"), 1, true);
  env->Tick();
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(pLayer->GetScrollPosition(), Vec2Fx(5 * kFxOne, 6 * kFxOne));
}

// The offset of 3 is in the camera position from the tick until the end of the draw. It has to be
// taken out afterwards, or it would remain part of the camera's own position in later frames.
TEST_F(EnvMainTest, TheShakeIsSeenByTheScrollAndTheDrawAndThenTakenAway) {
  auto* pCamera = new K2d::Camera();
  auto* pShake = new Qex::SymmetricShake();
  pShake->StartHorizontal(3 * kFxOne, 2, Qex::kShakeEndless);
  pCamera->SetShake(pShake, true);
  env->SetCamera(pCamera);
  env->GetLayerList().Append(Layer("list"));
  env->Tick();
  EXPECT_EQ(pCamera->GetPosition().x, 3 * kFxOne);
  env->Draw();
  EXPECT_EQ(pCamera->GetPosition().x, 0);
  EXPECT_EQ(log, (Log{"list scroll 3", "list draw"}));
}

TEST_F(EnvMainTest, DestructionOrderCameraListSlotsThenKillList) {
  env->SetCamera(new LoggingCamera(&log));
  env->GetLayerList().Append(Layer("list"));
  env->GetLayerSlots().SetLayer(Layer("slot2"), 2, true);
  // Destroys the environment inside the test so that the deletions can still be compared.
  env.reset();
  EXPECT_EQ(log, (Log{"camera deleted", "list deleted", "slot2 deleted"}));
}

// The last argument decides what happens to the layer leaving the slot: true deletes it, false
// leaves it to the caller. Hence second.lyb is deleted by the replacement, while the first and
// third layers are deleted by the test. The name lookup is case-sensitive.
TEST_F(EnvMainTest, SlotsReplaceClearAndFindByName) {
  LayerSlots& slots = env->GetLayerSlots();
  LoggingLayer* pFirst = Layer("first.lyb");
  slots.SetLayer(pFirst, 4, true);
  slots.SetLayer(Layer("second.lyb"), 4, false);  // the first is handed back, not deleted
  EXPECT_EQ(log, Log{});
  LoggingLayer* pThird = Layer("third.lyb");
  slots.SetLayer(pThird, 4, true);
  EXPECT_EQ(log, (Log{"second.lyb deleted"}));
  EXPECT_EQ(slots.FindByFileName("third.lyb"), pThird);
  EXPECT_EQ(slots.FindByFileName("THIRD.lyb"), nullptr);
  slots.ClearSlot(4, false);
  EXPECT_EQ(slots.GetAt(4), nullptr);
  delete pFirst;
  delete pThird;
  log.clear();
}

// Layers are appended at the tail and counted from the head, and an index past the end gives null.
// Removing b clears its links and joins its neighbours, so c moves from index 2 to 1. As b was
// removed without deletion, the test deletes it.
TEST_F(EnvMainTest, ListRemovesFindsAndCountsFromTheHead) {
  LayerList& list = env->GetLayerList();
  LoggingLayer* a = Layer("a.lyb");
  LoggingLayer* b = Layer("b.lyb");
  LoggingLayer* c = Layer("c.lyb");
  for (LoggingLayer* layer : {a, b, c}) list.Append(layer);
  EXPECT_EQ(list.GetAt(0), a);
  EXPECT_EQ(list.GetAt(2), c);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetAt(255), nullptr);
  EXPECT_EQ(list.FindByFileName("b.lyb"), b);
  list.DrawVisibleReverse();
  EXPECT_EQ(log, (Log{"c.lyb draw", "b.lyb draw", "a.lyb draw"}));
  log.clear();
  list.Remove(b, false);
  EXPECT_EQ(b->m_pNext, nullptr);
  EXPECT_EQ(b->m_pPrevious, nullptr);
  EXPECT_EQ(list.GetAt(1), c);
  list.Remove(a, true);
  list.Remove(c, true);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetTail(), nullptr);
  delete b;
}

// Index 10 is the first one out of range and 255 the largest that eight bits hold. The calls die
// in a child process, so in this process the layer never enters a slot and the test still owns it.
TEST_F(EnvMainTest, SlotIndexPastTheTenSlotsIsFatal) {
  LayerSlots& slots = env->GetLayerSlots();
  LoggingLayer* pLayer = Layer("x");
  EXPECT_DEATH(slots.SetLayer(pLayer, 10, true), TestSupport::Literal("Assert( index < kSlotCount )"));
  EXPECT_DEATH(slots.ClearSlot(255, true), TestSupport::Literal("Assert( index < kSlotCount )"));
  delete pLayer;
  log.clear();
}

}  // namespace
