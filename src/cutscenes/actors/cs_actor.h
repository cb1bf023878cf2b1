// The base of the actors that only cut-scenes move: they stand and walk in the
// scripted states, live in the object list and are never culled.
#pragma once

#include <cstdint>

#include "engine/k2d/anim_spec.h"
#include "gameplay/entities/velora_entity.h"

class VeloraEnvMain;
class VeloraSP;

class CSActor : public VeloraEntity {
 public:
  static constexpr std::uint8_t kStateIdle = 2;
  static constexpr std::uint8_t kStateRemove = 15;
  static constexpr std::uint8_t kStateStand = 25;
  static constexpr std::uint8_t kStateWalkLeft = 26;
  static constexpr std::uint8_t kStateWalkRight = 27;
  static constexpr std::uint32_t kDrawDepth = 127;

  // A spawn point gives the type id, position and flips (the scripted actors have none).
  explicit CSActor(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint = nullptr);
  ~CSActor() override;

  // The plain engine move: no collision-box refresh, no carry.
  void Move() override;
  void OnCulled() override;
  void Kill() override;

 protected:
  // The shared enter step of 25, 26 and 27; false for any other state.
  bool EnterScriptedState(const K2d::AnimSpec& stand, const K2d::AnimSpec& walk, Fixed walkSpeed);
  void EnterStand(const K2d::AnimSpec& stand);
  void EnterWalk(bool left, Fixed speed, const K2d::AnimSpec& walk);
  // The shared per-frame step: the map move, 1 to 2, and 15 removing the actor.
  void UpdateCommonState();
};
