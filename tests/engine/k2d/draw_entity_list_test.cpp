/*
 * Checks which entities DrawEntityList draws for a camera and that its walk survives changes to
 * the list. Recording entities append a line to a shared log when they are drawn or killed, so one
 * comparison covers both selection and order.
 */
#include "engine/k2d/draw_entity_list.h"

#include <gtest/gtest.h>

#include "engine/k2d/camera.h"
#include "recording_entity.h"
#include "runtime/render/renderer.h"

namespace {

using K2dTest::Log;
using K2dTest::RecordingEntity;

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// A camera at (1000, 0): the view runs from x 1000 to 1320.
class DrawEntityListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSize(640, 480);
    camera.SetPosition({Px(1000), 0});
  }
  RecordingEntity* Make(const char* name, int x1, int x2, std::uint32_t flags = 0) {
    auto* e = new RecordingEntity(nullptr, &log, name);
    e->bounds = K2d::Rect(Px(x1), Px(10), Px(x2), Px(20));
    e->SetFlag(flags, true);
    list.Add(e);
    return e;
  }
  // Declared first and so destroyed last: the entities in the list hold its address.
  Log log;
  K2d::Camera camera;
  K2d::EntityList list;
};

TEST_F(DrawEntityListTest, DrawsWhatTheCameraSeesUnlessHidden) {
  Make("inside", 1100, 1120);
  Make("touchingTheLeftEdge", 980, 1000);
  Make("outside", 1400, 1420);
  Make("outsideUntested", 1400, 1420, K2d::kEntityNoScreenTest);
  // Hidden wins over the no-screen-test flag, which skips the view test but does not force a draw.
  Make("hidden", 1100, 1120, K2d::kEntityHidden);
  Make("hiddenUntested", 1100, 1120, K2d::kEntityHidden | K2d::kEntityNoScreenTest);
  K2d::DrawEntityList(list, camera);
  EXPECT_EQ(log, (Log{"inside.draw", "touchingTheLeftEdge.draw", "outsideUntested.draw"}));
}

TEST_F(DrawEntityListTest, AnEntityDrawingMayKillTheNextOne) {
  K2d::Env env;
  RecordingEntity* pFirst = Make("first", 1100, 1120);
  RecordingEntity* pSecond = Make("second", 1100, 1120);
  Make("third", 1100, 1120);
  // The kill takes effect in the middle of the walk, as the log shows. A walk that fetched the
  // next entity before drawing would go on to the killed one, so the successor has to be found
  // afterwards.
  pFirst->onDraw = [&](RecordingEntity&) { env.KillEntity(pSecond); };
  K2d::DrawEntityList(list, camera);
  EXPECT_EQ(log, (Log{"first.draw", "second.killed", "third.draw"}));
}

}  // namespace
