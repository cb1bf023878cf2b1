// What the code below the player team asks of it: the entity bases, the pickups,
// the level and its camera, and the characters themselves. The current girl, the
// cat while it is out, their combat, input and damage, the cat calls, and the
// bravery gauge with its effect. The team installs itself when a level builds it
// (a test installs its own); until then there is no girl and no cat. Code above the
// characters asks VeloraPlayer instead.
#pragma once

#include <cstdint>

#include "runtime/base/fixed.h"
#include "runtime/base/vec2fx.h"

class GameActionMap;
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

  // The character the player steers: the cat while it is out, else the current girl.
  VeloraEntity* GetActiveCharacter() {
    VeloraEntity* pCat = GetOutCat();
    return pCat != nullptr ? pCat : GetCurrentGirl();
  }
  // Girl 0 is the heroine; null for a slot without a girl.
  virtual VeloraEntity* GetGirl(int index) {
    (void)index;
    return nullptr;
  }
  // Characters of the team take these; any other entity has no input or combat to hold.
  virtual void SetInputLocked(VeloraEntity& character, bool locked) {
    (void)character;
    (void)locked;
  }
  virtual void SetCombatEnabled(VeloraEntity& character, bool enabled) {
    (void)character;
    (void)enabled;
  }
  // The current girl's action map (the dialogue's confirm and back); null without one.
  virtual GameActionMap* GetActionMap() { return nullptr; }
};

// Null while no team exists.
PlayerTeamLink* GetPlayerTeamLink();
void SetPlayerTeamLink(PlayerTeamLink* pLink);
