// A hidden level object that keeps a continuous sparkle alive at its place for as
// long as it exists. Part of the level core (it is a VeloraEntity).
#pragma once

#include <cstdint>

#include "gameplay/effects/effect_ref.h"
#include "gameplay/entities/velora_entity.h"

class FileRefList;
class VeloraEnvMain;
class VeloraSP;

class EffectSparkleEmitter : public VeloraEntity {
 public:
  // From a scene object of type 65, 66, 68 or 69 (its type picks the colour).
  EffectSparkleEmitter(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  // For other objects that sparkle; any type other than those four is fatal.
  EffectSparkleEmitter(VeloraEnvMain* pEnv, Fixed x, Fixed y, std::uint32_t sparkleType);
  // Lets go of the sparkle, which then deletes itself.
  ~EffectSparkleEmitter() override;

  // The sparkle draws through the effect list.
  void Draw(const Vec2Fx& cameraPosition) override { (void)cameraPosition; }

  static void Preload(FileRefList& list);
  Effect* GetSparkle() const { return m_sparkle.Get(); }

 private:
  void Start(VeloraEnvMain* pEnv);

  EffectRef m_sparkle;
};
