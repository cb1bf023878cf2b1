// A link takes the active girl's combat for as long as it runs, and gives it back.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../characters/girl_fixture.h"
#include "gameplay/level/velora_env_main.h"
#include "tools/writers/layer_writer.h"

namespace {

class LinkCombat : public GirlTest::GirlLevelTest {
 protected:
  // A drawbridge of link 4; the level has no camera of its own, so nothing to wait for.
  void SetUp() override {
    GirlLevelTest::SetUp();
    Tools::ObjectRecord bridge;
    bridge.type = 14;
    bridge.x = 200;
    bridge.y = 80;
    bridge.byte2 = 4;
    const auto record = Tools::PackObjectRecord(bridge);
    Env().CreateSpawnPointsFromRecords(record.data(), 1, 0);
  }
};

TEST_F(LinkCombat, ASequenceHoldsItUntilItEnds) {
  ASSERT_TRUE(Her().IsCombatEnabled());
  Env().TriggerLink(4, false);
  EXPECT_FALSE(Her().IsCombatEnabled());
  for (std::uint32_t frame = 1; frame < VeloraEnvMain::kLinkSequenceFrames; ++frame) Env().StepLinkSequence();
  EXPECT_FALSE(Env().IsLinkSequenceIdle());
  EXPECT_FALSE(Her().IsCombatEnabled());
  Env().StepLinkSequence();
  EXPECT_TRUE(Env().IsLinkSequenceIdle());
  EXPECT_TRUE(Her().IsCombatEnabled());
  EXPECT_EQ(Env().GetLinkBits(), 1u << 4);
}

TEST_F(LinkCombat, AnImmediateLinkGivesItBackAtOnceAndNoBridgeTakesNothing) {
  Env().TriggerLink(4, true);
  EXPECT_TRUE(Her().IsCombatEnabled());
  EXPECT_EQ(Env().GetLinkBits(), 1u << 4);
  Env().TriggerLink(5, false);
  EXPECT_TRUE(Her().IsCombatEnabled());
  EXPECT_TRUE(Env().IsLinkSequenceIdle());
}

}  // namespace
