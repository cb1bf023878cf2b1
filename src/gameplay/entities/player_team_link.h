// What the entity bases ask of the player team: the current girl, the cat while it
// is out, their combat flag and damage, and the bravery gauge with its effect. The
// team installs itself when a level builds it; until then there is no girl and no cat.
#pragma once

#include <cstdint>

#include "runtime/base/fixed.h"
#include "runtime/base/vec2fx.h"

class VeloraEntity;
class VeloraEnvMain;

class PlayerTeamLink {
 public:
  virtual ~PlayerTeamLink() = default;
  // Null when the team has no current girl.
  virtual VeloraEntity* GetCurrentGirl() = 0;
  // The cat while it is out, else null.
  virtual VeloraEntity* GetOutCat() = 0;
  virtual bool IsCombatEnabled(const VeloraEntity& character) = 0;
  virtual void TakeDamage(VeloraEntity& character, Fixed amount, std::uint32_t objectType) = 0;
  virtual void AddBraveryPoints(Fixed amount) = 0;
  // The effect that shows an award of bravery points at a position.
  virtual void ShowBraveryPoints(VeloraEnvMain& env, const Vec2Fx& position, std::uint8_t amount) = 0;

  // The cat calls and the gauge the characters' states use. The bodies here are a
  // team without a cat and without a gauge; the player team replaces them.
  virtual bool IsNibbetOut() { return GetOutCat() != nullptr; }
  virtual void CallNibbetIn() {}
  virtual void CallNibbetOut() {}
  // The whole team's health, 0 to 100.0.
  virtual Fixed GetBraveryGauge() const { return 0; }
  virtual void SetBraveryGauge(Fixed gauge) { (void)gauge; }
  // Level set-up: the current girl enters the level at the player start.
  virtual void PlaceCurrentGirl(const Vec2Fx& position, bool faceLeft) {
    (void)position;
    (void)faceLeft;
  }
};

// Null while no team exists.
PlayerTeamLink* GetPlayerTeamLink();
void SetPlayerTeamLink(PlayerTeamLink* pLink);
