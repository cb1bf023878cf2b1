// The environment of one playable level: the engine's main environment plus the
// game's entity lists and the level's collision map.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/collision/collision_map.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/env_main.h"
#include "gameplay/effects/effect_list.h"
#include "gameplay/effects/value_fader.h"

class VeloraEntity;

class VeloraEnvMain : public Qex::EnvMain {
 public:
  // Solid kinds: pushes out on every side, or a one-way platform that only lands.
  static constexpr std::uint8_t kSolidAllSides = 1;
  static constexpr std::uint8_t kSolidOneWay = 2;

  VeloraEnvMain();
  // The entities go before the map they probe and before the engine's parts.
  ~VeloraEnvMain() override;

  K2d::EntityList& GetCharacterList() { return m_characterList; }
  K2d::EntityList& GetProjectileList() { return m_projectileList; }
  K2d::EntityList& GetEnemyList() { return m_enemyList; }
  K2d::EntityList& GetSolidList() { return m_solidList; }
  K2d::EntityList& GetPlatformList() { return m_platformList; }
  K2d::EntityList& GetObjectList() { return m_objectList; }

  void AddSolid(VeloraEntity* pEntity, std::uint8_t solidKind);
  void AddPlatform(VeloraEntity* pEntity, std::uint8_t solidKind);
  // Out of whichever list holds it; its solid kind is cleared.
  void RemoveSolid(VeloraEntity* pEntity);

  // Null until the level's playfield has been read.
  CollisionMap* GetCollisionMap() const { return m_pCollisionMap.get(); }
  void SetCollisionMap(std::unique_ptr<CollisionMap> pMap) {
    m_pCollisionMap = std::move(pMap);
    m_effects.SetCollisionMap(m_pCollisionMap.get());
  }

  // The level's effects and its overlay fader. The entity-update step calls
  // UpdateEffects after the entity lists, the draw step DrawEffects after the entities.
  EffectList& GetEffectList() { return m_effects; }
  ValueFader& GetValueFader() { return m_fader; }
  void UpdateEffects();
  void DrawEffects();

 private:
  K2d::EntityList m_characterList;
  K2d::EntityList m_projectileList;
  K2d::EntityList m_enemyList;
  K2d::EntityList m_solidList;
  K2d::EntityList m_platformList;
  K2d::EntityList m_objectList;
  std::unique_ptr<CollisionMap> m_pCollisionMap;
  // After the map: the effects stop (and the chips let go of its probe) before it goes.
  EffectList m_effects;
  ValueFader m_fader;
};
