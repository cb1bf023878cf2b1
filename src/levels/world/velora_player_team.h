// The world's team over the game's player team: the heroine, her companions and the cat.
#pragma once

#include <memory>

#include "levels/world/world_team.h"

// The declaration is enough for the unique_ptr member because the constructor and destructor are
// defined in the source file.
class VeloraPlayer;

class VeloraPlayerTeam final : public WorldTeam {
 public:
  VeloraPlayerTeam();
  ~VeloraPlayerTeam() override;

  // The maker the composition root installs.
  static WorldTeam* Make() { return new VeloraPlayerTeam; }

  void CreateTeam(std::uint8_t girlIndex, VeloraEnvMain* pEnv) override;
  void DestroyTeam() override;
  void SetActionMap(GameActionMap* pActionMap) override;
  void SetPreloadList(FileRefList* pList) override;
  void PreloadTeam(FileRefList& list) override;
  std::uint8_t GetCurrentGirlIndex() const override;
  bool HasCurrentGirl() const override;
  // Returns 0 when there is no current girl.
  std::uint8_t GetCurrentGirlState() const override;
  void RemoveCurrentGirlFromEnv() override;
  bool IsActiveCharacterInputLocked() const override;
  bool IsCatOut() const override;
  void CallCatIn() override;
  void SwitchToNextGirl() override;
  void SwitchToPreviousGirl() override;
  Fixed GetBraveryGauge() const override;
  std::array<std::uint8_t, kGirlCount> GetOutfits() const override;

  // The reference is valid only as long as this team lives; ownership stays here.
  VeloraPlayer& GetPlayer() { return *m_pPlayer; }

 private:
  // Filled by the constructor and never replaced, so the forwarding methods use it without a null
  // check. DestroyTeam leaves this object in place.
  std::unique_ptr<VeloraPlayer> m_pPlayer;
};
