#include "levels/factory/entity_factory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"

namespace {

SceneObject RecordOfType(std::uint8_t type) {
  SceneObject record;
  record.bytes[12] = type;
  return record;
}

// An object that counts its ticks.
class Counter : public VeloraEntity {
 public:
  Counter(VeloraEnvMain* pEnv, VeloraSP* pPoint) : VeloraEntity(pEnv, pPoint) { pEnv->GetObjectList().Add(this); }
  void Tick() override { ++ticks; }
  int ticks = 0;
};

K2d::Entity* MakeCounter(VeloraSP& point, VeloraEnvMain& env) { return new Counter(&env, &point); }

// A link sequence is running in this environment.
class LinkingEnv : public VeloraEnvMain {
 public:
  LinkingEnv() { m_linkSequenceRunning = 1; }
};

TEST(EntityFactory, TypesWithoutClassMakeNothingAndThePointStaysActive) {
  VeloraEnvMain env;
  for (int type : {1, 7, 24, 30, 31, 40, 41, 42, 45, 67, 73, 77, 200, 255}) {
    VeloraSP point(&env, &CreateEntityForType, RecordOfType(static_cast<std::uint8_t>(type)));
    point.Activate();
    point.Spawn();
    point.Spawn();
    EXPECT_FALSE(point.HasSpawned()) << type;
    EXPECT_FALSE(point.IsAlive()) << type;
    EXPECT_TRUE(point.IsActive()) << type;
    EXPECT_TRUE(point.IsEnabled()) << type;
  }
  EXPECT_TRUE(env.GetObjectList().IsEmpty());
}

TEST(EntityFactory, ExactlyTheTypesWhoseClassExistsHaveAMaker) {
  // Grows as the classes land; the pickups', the emitter's and the actors' own tests build them over their banks.
  const std::set<int> made = {38, 44, 46, 47, 57, 58, 59, 62, 65, 66, 68, 69};
  for (int type = 0; type < 256; ++type) {
    EXPECT_EQ(GetEntityMaker(static_cast<std::uint8_t>(type)) != nullptr, made.count(type) == 1) << type;
  }
  EXPECT_NE(GetEntityMaker(57), GetEntityMaker(58));  // gold and silver coins differ in kind
  // The four sparkle colours come from the record's type, not from the maker.
  EXPECT_EQ(GetEntityMaker(65), GetEntityMaker(69));
}

TEST(EntityFactory, TheTableEndsAtTheHighestType) {
  EXPECT_EQ(kHighestFactoryType, 76);
  for (int type = kHighestFactoryType + 1; type < 256; ++type) EXPECT_EQ(GetEntityMaker(static_cast<std::uint8_t>(type)), nullptr);
}

TEST(EntityFactory, ANewEntityTicksTwiceOnlyDuringALinkSequence) {
  VeloraEnvMain idle;
  VeloraSP idlePoint(&idle, nullptr, RecordOfType(5));
  auto* pQuiet = static_cast<Counter*>(CreateEntityWith(&MakeCounter, &idlePoint, &idle));
  ASSERT_NE(pQuiet, nullptr);
  EXPECT_EQ(pQuiet->ticks, 0);
  EXPECT_EQ(pQuiet->GetId(), 5u);

  LinkingEnv linking;
  ASSERT_FALSE(linking.IsLinkSequenceIdle());
  VeloraSP point(&linking, nullptr, RecordOfType(5));
  auto* pCaughtUp = static_cast<Counter*>(CreateEntityWith(&MakeCounter, &point, &linking));
  ASSERT_NE(pCaughtUp, nullptr);
  EXPECT_EQ(pCaughtUp->ticks, 2);
}

}  // namespace
