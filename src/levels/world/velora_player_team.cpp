/*
 * Fits one owned VeloraPlayer to the WorldTeam interface by forwarding each call to it. Queries
 * about a girl are answered with plain values and absorb the case of no girl, so a caller needs
 * neither the Girl type nor a null check.
 */
#include "levels/world/velora_player_team.h"

#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"

VeloraPlayerTeam::VeloraPlayerTeam() : m_pPlayer(std::make_unique<VeloraPlayer>()) {}

// Defined here because unique_ptr needs the complete VeloraPlayer type to delete it, and the
// header only declares it.
VeloraPlayerTeam::~VeloraPlayerTeam() = default;

void VeloraPlayerTeam::CreateTeam(std::uint8_t girlIndex, VeloraEnvMain* pEnv) { m_pPlayer->CreateTeam(girlIndex, pEnv); }

void VeloraPlayerTeam::DestroyTeam() { m_pPlayer->DestroyTeam(); }

void VeloraPlayerTeam::SetActionMap(GameActionMap* pActionMap) { m_pPlayer->SetActionMap(pActionMap); }

void VeloraPlayerTeam::SetPreloadList(FileRefList* pList) { m_pPlayer->SetPreloadLists(pList); }

// A static call: it works without CreateTeam and does not touch m_pPlayer.
void VeloraPlayerTeam::PreloadTeam(FileRefList& list) { VeloraPlayer::Preload(list); }

std::uint8_t VeloraPlayerTeam::GetCurrentGirlIndex() const { return m_pPlayer->GetCurrentGirlIndex(); }

bool VeloraPlayerTeam::HasCurrentGirl() const { return m_pPlayer->GetCurrentGirl() != nullptr; }

std::uint8_t VeloraPlayerTeam::GetCurrentGirlState() const {
  const Girl* pGirl = m_pPlayer->GetCurrentGirl();
  // 0 also stands for no girl; HasCurrentGirl tells the two cases apart.
  return pGirl != nullptr ? pGirl->GetState() : 0;
}

void VeloraPlayerTeam::RemoveCurrentGirlFromEnv() {
  if (Girl* pGirl = m_pPlayer->GetCurrentGirl()) pGirl->RemoveFromEnv();
}

bool VeloraPlayerTeam::IsActiveCharacterInputLocked() const {
  const Girl* pActive = m_pPlayer->GetActiveCharacter();
  // With no active character the input counts as unlocked.
  return pActive != nullptr && pActive->IsInputLocked();
}

bool VeloraPlayerTeam::IsCatOut() const { return m_pPlayer->IsNibbetOut(); }

void VeloraPlayerTeam::CallCatIn() { m_pPlayer->CallNibbetIn(); }

void VeloraPlayerTeam::SwitchToNextGirl() { m_pPlayer->SwitchToNextGirl(); }

void VeloraPlayerTeam::SwitchToPreviousGirl() { m_pPlayer->SwitchToPreviousGirl(); }

Fixed VeloraPlayerTeam::GetBraveryGauge() const { return m_pPlayer->GetBraveryGauge(); }

std::array<std::uint8_t, WorldTeam::kGirlCount> VeloraPlayerTeam::GetOutfits() const { return m_pPlayer->GetOutfits(); }
