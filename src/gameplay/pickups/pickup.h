// The base of everything the player collects by touching it: coins, the heart and
// the crown. An animated entity without the game entity's physics.
#pragma once

#include <cstdint>

#include "engine/k2d/entity_anim.h"
#include "runtime/gamesound/game_sound.h"

class VeloraEnvMain;
class VeloraSP;

class Pickup : public K2d::EntityAnim {
 public:
  // Plays a pickup's sound once (priority 100, full volume, centre); tests record instead.
  using SoundPlayer = void (*)(SoundId sound);

  Pickup(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);

  void Tick() override;
  // While in an environment and available: the girl's box 0, or the cat's box 2
  // while it is out, against the pickup's box 0.
  virtual void CheckPickedUp();
  virtual void OnPickedUp() = 0;

  bool IsAvailable() const { return m_available != 0; }
  bool IsTouched() const { return m_touched != 0; }

  static void SetSoundPlayer(SoundPlayer player);
  static void PlaySound(SoundId sound);

 protected:
  // The entity's spawn point as the level's kind; null without one.
  VeloraSP* GetVeloraSpawnPoint() const { return m_pVeloraSpawnPoint; }
  VeloraEnvMain* GetVeloraEnv() const { return m_pVeloraEnv; }
  // No longer collectable, and the point never spawns it again.
  void DisableSpawnPoint();

  std::uint8_t m_available = 0;
  std::uint8_t m_touched = 0;

 private:
  VeloraEnvMain* m_pVeloraEnv;
  VeloraSP* m_pVeloraSpawnPoint;
};
