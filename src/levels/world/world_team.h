// What the world asks of the player team. The program installs a maker over the
// real team; without one the world plays with a team that has no characters, and
// tests hand in their own.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/base/fixed.h"

class FileRefList;
class GameActionMap;
class VeloraEnvMain;

class WorldTeam {
 public:
  static constexpr int kGirlCount = 4;

  virtual ~WorldTeam() = default;
  // The four girls and the cat in the environment, girlIndex the current one.
  virtual void CreateTeam(std::uint8_t girlIndex, VeloraEnvMain* pEnv) = 0;
  // Deletes the characters; a second call does nothing.
  virtual void DestroyTeam() = 0;
  virtual void SetActionMap(GameActionMap* pActionMap) = 0;
  // The world's object set: characters add their outfit banks to it.
  virtual void SetPreloadList(FileRefList* pList) = 0;
  virtual void PreloadTeam(FileRefList& list) = 0;

  // 0 Tamsel, 1 Oriska, 2 Sabeth, 3 Peliane.
  virtual std::uint8_t GetCurrentGirlIndex() const = 0;
  virtual bool HasCurrentGirl() const = 0;
  // The current girl's state (0 without a girl).
  virtual std::uint8_t GetCurrentGirlState() const = 0;
  virtual void RemoveCurrentGirlFromEnv() = 0;
  // The cat while it is out, else the current girl.
  virtual bool IsActiveCharacterInputLocked() const = 0;
  virtual bool IsCatOut() const = 0;
  virtual void CallCatIn() = 0;
  virtual void SwitchToNextGirl() = 0;
  virtual void SwitchToPreviousGirl() = 0;
  // 0 to 100.0 (20.12).
  virtual Fixed GetBraveryGauge() const = 0;
  virtual std::array<std::uint8_t, kGirlCount> GetOutfits() const = 0;
};

using WorldTeamMaker = WorldTeam* (*)();
// Null: worlds get the empty team.
void SetWorldTeamMaker(WorldTeamMaker maker);
WorldTeam* MakeWorldTeam();
