#include "levels/factory/entity_factory.h"

#include <array>

#include "cutscenes/actors/actor_odalie.h"
#include "cutscenes/actors/actor_solenne.h"
#include "cutscenes/actors/actor_tobrin.h"
#include "actors/peg.h"
#include "engine/k2d/entity.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"
#include "gameplay/effects/effect_sparkle_emitter.h"
#include "gameplay/pickups/coin.h"
#include "gameplay/pickups/heart_pickup.h"
#include "gameplay/pickups/marker_pickup.h"

namespace {

template <typename T>
K2d::Entity* Make(VeloraSP& point, VeloraEnvMain& env) {
  return new T(&env, &point);
}

template <std::uint32_t kKind>
K2d::Entity* MakeCoin(VeloraSP& point, VeloraEnvMain& env) {
  return new Coin(kKind, &env, &point);
}

// A record with a hint number (byte 1) is a talking sparkle; until that class lands
// it shows its sparkles and says nothing.
K2d::Entity* MakeSparkleEmitter(VeloraSP& point, VeloraEnvMain& env) { return new EffectSparkleEmitter(&env, &point); }

// One line per object type; a class's maker replaces its null when the class lands.
constexpr std::array<EntityMaker, kHighestFactoryType + 1> kMakers = {
    nullptr,  // 0 balloon layer (the environment's, never a point)
    nullptr,  // 1 nothing
    nullptr,  // 2 EnemyBarrel, variant 1
    nullptr,  // 3 EnemyBarrel, variant 0
    nullptr,  // 4 StationaryBarrel
    nullptr,  // 5 EnemyBat
    nullptr,  // 6 EnemyGorvald (boss)
    nullptr,  // 7 none (Bow's type id)
    nullptr,  // 8 BreakableBlock, bale
    nullptr,  // 9 BreakableBlock, block
    nullptr,  // 10 Crate
    nullptr,  // 11 BreakableBlock, crate
    nullptr,  // 12 DrawbridgeRotating
    nullptr,  // 13 DrawbridgeRotating
    nullptr,  // 14 DrawbridgeRotating
    nullptr,  // 15 DrawbridgeRotating
    nullptr,  // 16 DrawbridgeSliding, orientation 0
    nullptr,  // 17 DrawbridgeSliding, orientation 1
    nullptr,  // 18 EnemyHulgar1
    nullptr,  // 19 EnemyHulgar1
    nullptr,  // 20 EnemyHulgar2
    nullptr,  // 21 EnemyHulgar3
    nullptr,  // 22 EnemyHulgarGorvald
    nullptr,  // 23 Cart
    nullptr,  // 24 none
    nullptr,  // 25 WatermelonCart
    nullptr,  // 26 EnemyChandelier, or Chandelier when byte 2 is 1
    nullptr,  // 27 EnemyContraption1
    nullptr,  // 28 EnemyContraption2
    nullptr,  // 29 EnemyContraptionPogo
    nullptr,  // 30 none
    nullptr,  // 31 none (TamselSword's type id)
    nullptr,  // 32 EnemyEliteGuard
    nullptr,  // 33 EnemyGuard
    nullptr,  // 34 EnemyGuard
    nullptr,  // 35 EnemyFallingBrick
    nullptr,  // 36 Gargoyle
    nullptr,  // 37 GrainSack
    &Make<ActorOdalie>,  // 38 ActorOdalie, from its spawn point
    nullptr,  // 39 EnemyKnight (boss)
    nullptr,  // 40 none (KnightArmor's type id)
    nullptr,  // 41 none (KnightBarrel's type id)
    nullptr,  // 42 none
    nullptr,  // 43 none (the exit, read by the environment)
    &Make<ActorTobrin>,  // 44 ActorTobrin
    nullptr,  // 45 none (ActorEdrik's type id)
    &Make<ActorSolenne>,  // 46 ActorSolenne, from its spawn point
    &Make<MarkerPickup>,  // 47 MarkerPickup
    nullptr,  // 48 SwitchShootable, or KnightSwitch in game state 36
    nullptr,  // 49 MovingPlatform
    nullptr,  // 50 SwitchCandelabra
    nullptr,  // 51 SwitchDoor
    nullptr,  // 52 SwitchGateRope
    nullptr,  // 53 SwitchCrank
    nullptr,  // 54 SwitchCandelabraDoor
    nullptr,  // 55 SwitchWindow
    nullptr,  // 56 EnemyDravien (boss)
    &MakeCoin<0>,  // 57 Coin, gold
    &MakeCoin<1>,  // 58 Coin, silver
    &Make<HeartPickup>,  // 59 HeartPickup
    nullptr,  // 60 none (the player start, read by the environment)
    nullptr,  // 61 EnemyRat
    &Make<Peg>,  // 62 Peg
    nullptr,  // 63 EnemyScarecrow
    nullptr,  // 64 EnemyShieldGuard
    &MakeSparkleEmitter,  // 65 TalkingSparkleEmitter when byte 1 is non-zero, else EffectSparkleEmitter
    &MakeSparkleEmitter,  // 66 the same as 65
    nullptr,  // 67 none
    &MakeSparkleEmitter,  // 68 the same as 65
    &MakeSparkleEmitter,  // 69 the same as 65
    nullptr,  // 70 EnemySpider
    nullptr,  // 71 Statue
    nullptr,  // 72 SwitchShootable, or KnightSwitch in game state 36
    nullptr,  // 73 none (SwordPlatform's type id)
    nullptr,  // 74 EnemyThief
    nullptr,  // 75 Watermelon
    nullptr,  // 76 EnemyWolf
};

}  // namespace

EntityMaker GetEntityMaker(std::uint8_t type) { return type < kMakers.size() ? kMakers[type] : nullptr; }

K2d::Entity* CreateEntityWith(EntityMaker maker, VeloraSP* pPoint, VeloraEnvMain* pEnv) {
  if (maker == nullptr || pPoint == nullptr || pEnv == nullptr) return nullptr;
  K2d::Entity* pEntity = maker(*pPoint, *pEnv);
  if (pEntity != nullptr && !pEnv->IsLinkSequenceIdle()) {
    pEntity->Tick();
    pEntity->Tick();
  }
  return pEntity;
}

K2d::Entity* CreateEntityForType(VeloraSP* pPoint, VeloraEnvMain* pEnv) {
  if (pPoint == nullptr) return nullptr;
  return CreateEntityWith(GetEntityMaker(pPoint->GetRecord().GetType()), pPoint, pEnv);
}
