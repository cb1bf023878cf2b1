/*
 * Puts a sparkle into the level by way of an entity that is itself hidden and ignores the map.
 * Both constructors end in Start, which takes the place and colour from the entity, so those must
 * be set before it runs.
 */
#include "gameplay/effects/effect_sparkle_emitter.h"

#include "engine/k2d/entity.h"
#include "gameplay/effects/effect_banks.h"
#include "gameplay/effects/effect_sparkle.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

EffectSparkleEmitter::EffectSparkleEmitter(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint)
    : VeloraEntity(pEnv, pSpawnPoint) {
  Start(pEnv);
}

EffectSparkleEmitter::EffectSparkleEmitter(VeloraEnvMain* pEnv, Fixed x, Fixed y, std::uint32_t sparkleType)
    : VeloraEntity(pEnv, nullptr) {
  // Stops a bad type before the object joins the object list; the colour itself is worked out
  // again in Start.
  SparkleColourForType(sparkleType);  // fatal for an unknown type
  SetPosition(Vec2Fx(x, y));
  SetId(sparkleType);
  Start(pEnv);
}

EffectSparkleEmitter::~EffectSparkleEmitter() { m_sparkle.Release(); }

void EffectSparkleEmitter::Start(VeloraEnvMain* pEnv) {
  if (pEnv) pEnv->GetObjectList().Add(this);
  SetFlag(K2d::kEntityHidden, true);
  SetMapCollisionEnabled(false);
  const std::uint8_t colour = SparkleColourForType(GetId());
  // A null environment still makes a sparkle, but one in no list, so no effect walk updates or
  // draws it.
  m_sparkle.Assign(new EffectSparkle(pEnv ? &pEnv->GetEffectList() : nullptr, GetPosition(), colour));
}

void EffectSparkleEmitter::Preload(FileRefList& list) {
  for (const char* name : EffectBanks::kSparkle) list.Add(FileManager::MakeRefAsync(name));
}
