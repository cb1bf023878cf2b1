/*
 * Owns the four girls and the cat, and decides which of them is in play. CreateTeam builds them
 * all at once; SwitchGirl then takes the current girl out of the environment and puts another in
 * her spot, while the CallNibbet methods bring the cat in or take it away. m_currentGirl and
 * m_catOut record the result, and GetActiveCharacter reads it. Gameplay code reaches the team
 * through the TeamLink adapter, which the constructor publishes and the destructor withdraws.
 */
#include "gameplay/characters/velora_player.h"

#include <cstddef>

#include "engine/k2d/entity_anim.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/random_range.h"
#include "gameplay/camera/entity_camera.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/nibbet.h"
#include "gameplay/characters/oriska.h"
#include "gameplay/characters/peliane.h"
#include "gameplay/characters/sabeth.h"
#include "gameplay/characters/tamsel.h"
#include "gameplay/effects/effect_bravery_point.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/assert.h"
#include "runtime/flow/game_flow.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/save/eeprom_data.h"

namespace {

VeloraPlayer* s_pTeam = nullptr;

constexpr std::uint8_t kIdleState = 2;
constexpr std::uint8_t kCatAppearState = 33;
constexpr std::int8_t kCallPriority = 80;
constexpr std::int8_t kFullVolume = 127;
constexpr std::int8_t kCentrePan = 64;

EntityCamera* CameraOf(const Girl* pGirl) {
  if (!pGirl || !pGirl->GetEnvMain()) return nullptr;
  return dynamic_cast<EntityCamera*>(pGirl->GetEnvMain()->GetCamera());
}

}  // namespace

VeloraPlayer::VeloraPlayer() {
  s_pTeam = this;
  m_readyOverride = 0;
  Reset();
  for (std::uint8_t i = 0; i < kGirlCount; ++i) m_outfits[i] = EepromData::GetSavedOutfit(i);
  for (int i = 0; i < kMeowCount; ++i) GameSound::PreloadSound(kFirstMeow + i);
  GameSound::PreloadSound(kRefusalSound);
  SetPlayerTeamLink(&m_teamLink);
}

VeloraPlayer::~VeloraPlayer() {
  DestroyTeam();
  // The next level must not find this team through the globals.
  if (s_pTeam == this) s_pTeam = nullptr;
  if (GetPlayerTeamLink() == &m_teamLink) SetPlayerTeamLink(nullptr);
}

VeloraPlayer* VeloraPlayer::GetInstance() { return s_pTeam; }


// Leaves outfits and characters alone. The action map becomes null, and CreateTeam passes that
// null on unless the map has been set again.
void VeloraPlayer::Reset() {
  m_currentGirl = 0;
  m_pActionMap = nullptr;
  m_gauge = kFullGauge;
}

// Replaces any earlier team. The girls are built but not placed here, so PlaceGirl has to follow
// for the starter, who is the one girl given control. A startIndex out of range falls back to 0.
void VeloraPlayer::CreateTeam(std::uint8_t startIndex, VeloraEnvMain* pEnv) {
  DestroyTeam();
  for (std::uint8_t i = 0; i < kGirlCount; ++i) {
    Girl* pGirl = MakeCharacter(i, pEnv);
    // Stored first because SetGirlOutfit reaches the girl through this array.
    m_pGirls[i] = pGirl;
    pGirl->SetControllable(false);
    pGirl->SetPreloadList(m_pPreloadList);
    SetGirlOutfit(m_outfits[i], i, false);
    pGirl->SetCharacterNumber(static_cast<std::uint16_t>(i + 1));
  }
  m_currentGirl = startIndex < kGirlCount ? startIndex : 0;
  if (Girl* pStart = m_pGirls[m_currentGirl]) pStart->SetControllable(true);
  m_pCat = MakeCharacter(kCatSlot, pEnv);
  m_pCat->SetPreloadList(m_pPreloadList);
  m_catOut = 0;
  SetNibbetOutfit(m_catOutfit, true, false);
}

// Any slot above 3 yields the cat. The caller owns the result, and DestroyTeam deletes it.
Girl* VeloraPlayer::MakeCharacter(std::uint8_t slot, VeloraEnvMain* pEnv) {
  switch (slot) {
    case 0: return new Tamsel(pEnv, m_pActionMap);
    case 1: return new Oriska(pEnv, m_pActionMap);
    case 2: return new Sabeth(pEnv, m_pActionMap);
    case 3: return new Peliane(pEnv, m_pActionMap);
    default: return new Nibbet(pEnv, m_pActionMap);
  }
}

void VeloraPlayer::DestroyTeam() {
  for (Girl*& pGirl : m_pGirls) {
    delete pGirl;
    pGirl = nullptr;
  }
  delete m_pCat;
  m_pCat = nullptr;
  m_catOut = 0;
}

void VeloraPlayer::PlaceGirl(std::uint8_t index, Fixed x, Fixed y, bool faceLeft) {
  Assert(index < kGirlCount && m_pGirls[index] != NULL);
  m_pGirls[index]->PlaceInEnv(Vec2Fx(x, y), faceLeft);
}

void VeloraPlayer::RemoveGirl(std::uint8_t index) {
  if (index >= kGirlCount || m_pGirls[index] == nullptr) Debug::AssertFail("m_pGirls[index] != NULL", __FILE__, __LINE__);
  m_pGirls[index]->RemoveFromEnv();
}

Girl* VeloraPlayer::GetGirl(int index) const {
  if (index < 0 || index >= kGirlCount) return nullptr;
  return m_pGirls[index];
}

Girl* VeloraPlayer::GetActiveCharacter() const { return IsNibbetOut() ? m_pCat : GetCurrentGirl(); }

bool VeloraPlayer::IsGirlAvailable(int index) const {
  // Girl 0 is in from the start; the others join once their level in kJoinLevels is complete.
  if (index < 0 || index >= kGirlCount || m_pGirls[index] == nullptr) return false;
  return index == 0 || EepromData::IsLevelComplete(kJoinLevels[index]);
}

void VeloraPlayer::FollowCurrentGirl(bool snap) const {
  if (EntityCamera* pCamera = CameraOf(GetCurrentGirl())) pCamera->FollowGirl(snap);
}

// A forced switch skips the checks and the camera move. An unforced one needs something left in
// the gauge, an idle current girl and an idle link sequence; with the cat out it returns true and
// changes nothing.
bool VeloraPlayer::SwitchGirl(std::uint8_t index, bool forced) {
  Assert(index < kGirlCount && m_pGirls[index] != NULL);
  if (!forced && IsNibbetOut()) return true;
  Girl* pOld = GetCurrentGirl();
  if (!forced) {
    const VeloraEnvMain* pEnv = pOld ? pOld->GetEnvMain() : nullptr;
    if (m_gauge == 0 || !pOld || pOld->GetState() != kIdleState || (pEnv && !pEnv->IsLinkSequenceIdle())) return false;
  }
  Girl* pNew = m_pGirls[index];
  Vec2Fx position;
  Vec2Fx lastSafe;
  bool faceLeft = false;
  // Read before she is removed, so the new girl takes over her position, facing and last safe
  // position. Without an old girl these stay at their defaults.
  if (pOld) {
    position = pOld->GetPosition();
    lastSafe = pOld->GetLastSafePosition();
    faceLeft = pOld->IsFacingLeft();
    pOld->SetControllable(false);
    RemoveGirl(m_currentGirl);
  }
  // Every character lives in the environment the team was made in.
  PlaceGirl(index, position.x, position.y, faceLeft);
  pNew->SetState(kIdleState, true);
  pNew->SetLastSafePosition(lastSafe);
  m_currentGirl = index;
  pNew->SetControllable(true);
  if (!forced) FollowCurrentGirl(true);
  if (m_pCat) m_pCat->SetActionMap(pNew->GetActionMap());
  pNew->SetInvulnerable(false);
  // A scene sees her placed and idle in this very frame.
  if (forced) pNew->Tick();
  return true;
}

bool VeloraPlayer::SwitchToNextGirl() { return SwitchAlong(1); }

bool VeloraPlayer::SwitchToPreviousGirl() { return SwitchAlong(-1); }

// The first available girl `step` places on, wrapping at either end; a girl who
// has not joined yet is skipped.
bool VeloraPlayer::SwitchAlong(int step) {
  int available = 0;
  for (int i = 0; i < kGirlCount; ++i) available += IsGirlAvailable(i) ? 1 : 0;
  // With fewer than two available girls there is no one to switch to, and with none the loop below
  // would not end.
  if (available < 2) return false;
  int index = m_currentGirl;
  do {
    // Adding kGirlCount keeps the remainder from going negative: from girl 0 of four, a step of -1
    // gives (0 - 1 + 4) % 4 = 3.
    index = (index + step + kGirlCount) % kGirlCount;
  } while (!IsGirlAvailable(index));
  return SwitchGirl(static_cast<std::uint8_t>(index), false);
}

bool VeloraPlayer::IsCatRestrictedState(std::uint32_t gameState) {
  switch (gameState) {
    case 27: case 28: case 29: case 30: case 37: case 44: case 45: return true;
    default: return false;
  }
}

bool VeloraPlayer::IsCatCallAllowed() const {
  const Girl* pGirl = GetCurrentGirl();
  // The restricted states still allow the call while the girl is in a cutscene state. A refusal is
  // not silent: this query plays the refusal sound, so ask it just for a real attempt.
  if (!IsCatRestrictedState(GetCurrentStateNumber()) || (pGirl && pGirl->IsInCutsceneState())) return true;
  GameSound::PlayEffectUnique(kRefusalSound, kCallPriority, kFullVolume, kCentrePan, 0);
  return false;
}

void VeloraPlayer::CallNibbetOut() {
  Assert(!IsNibbetOut(), "VeloraPlayer::CallNibbetIn(): nibbet is already out\n");
  if (!m_pCat || !IsCatCallAllowed()) return;
  Girl* pGirl = GetCurrentGirl();
  if (!pGirl || pGirl->GetState() != kIdleState) return;
  VeloraEnvMain* pEnv = pGirl->GetEnvMain();
  if (pEnv && pEnv->IsCutSceneActive()) return;
  m_pCat->PlaceInEnv(pGirl->GetPosition(), pGirl->IsFacingLeft());
  // Must follow PlaceInEnv, which requests the cat's idle itself. The qualified call goes to the
  // base SetState and skips any override.
  m_pCat->K2d::Entity::SetState(kCatAppearState, true);
  m_pCat->SetControllable(true);
  m_catOut = 1;
  if (EntityCamera* pCamera = CameraOf(pGirl)) pCamera->FollowActiveCharacter(false);
  GameSound::PlayEffectUnique(static_cast<std::uint16_t>(kFirstMeow + RandomInt(kMeowCount)), kCallPriority,
                              kFullVolume, kCentrePan, 0);
}

// Unlike CallNibbetOut, this needs no idle girl, works during a cut scene, and neither moves the
// camera nor plays a meow.
void VeloraPlayer::CallNibbetOutAt(Fixed x, Fixed y, bool faceLeft) {
  Assert(!IsNibbetOut(), "VeloraPlayer::CallNibbetIn(): nibbet is already out\n");
  if (!m_pCat || !IsCatCallAllowed()) return;
  // Placing requests the cat's idle by itself; the scene sets what it needs next.
  m_pCat->PlaceInEnv(Vec2Fx(x, y), faceLeft);
  m_pCat->SetControllable(true);
  m_pCat->SetVisible(true);
  m_catOut = 1;
}

void VeloraPlayer::CallNibbetIn() {
  Assert(IsNibbetOut(), "VeloraPlayer::CallNibbetIn(): nibbet is already in\n");
  // Cleared first, so GetActiveCharacter already answers with the girl when the camera is sent
  // back. The cat object itself is kept for the next call.
  m_catOut = 0;
  m_pCat->SetControllable(false);
  m_pCat->SetVisible(false);
  m_pCat->ReleaseAnimHandles();
  if (K2d::EntityList* pList = m_pCat->GetEntityList()) pList->Remove(m_pCat);
  FollowCurrentGirl(false);
}

// Adding clamps at the top and subtracting at the bottom, so both expect amounts of zero or more.
// An empty gauge blocks unforced switches.
void VeloraPlayer::AddBraveryPoints(Fixed amount) {
  m_gauge += amount;
  if (m_gauge > kFullGauge) m_gauge = kFullGauge;
}

void VeloraPlayer::SubtractBraveryPoints(Fixed amount) {
  m_gauge -= amount;
  if (m_gauge < 0) m_gauge = 0;
}

void VeloraPlayer::ApplyOutfit(Girl& character, std::uint8_t outfit, bool deferred) {
  if (deferred) {
    character.LoadOutfitAnims(outfit);
    character.SetOutfitNumber(outfit);
  } else {
    character.SetOutfit(outfit);
  }
}

// An index of -1 means the girl in play. The choice is stored even when she does not exist yet,
// and CreateTeam applies it later.
void VeloraPlayer::SetGirlOutfit(std::uint8_t outfit, int index, bool deferred) {
  if (index == -1) index = m_currentGirl;
  if (index < 0 || index >= kGirlCount) return;
  m_outfits[index] = outfit;
  if (m_pGirls[index]) ApplyOutfit(*m_pGirls[index], outfit, deferred);
}

void VeloraPlayer::SetNibbetOutfit(std::uint8_t outfit, bool apply, bool deferred) {
  if (!apply) return;
  m_catOutfit = outfit;
  if (m_pCat) ApplyOutfit(*m_pCat, outfit, deferred);
}

// The list is borrowed, not owned, and CreateTeam hands it to later characters too, so it must
// outlive its use or be replaced here.
void VeloraPlayer::SetPreloadLists(FileRefList* pList) {
  m_pPreloadList = pList;
  for (Girl* pGirl : m_pGirls) {
    if (pGirl) pGirl->SetPreloadList(pList);
  }
  if (m_pCat) m_pCat->SetPreloadList(pList);
}

void VeloraPlayer::Preload(FileRefList& list) {
  Tamsel::PreloadOutfit(list, EepromData::GetSavedOutfit(0));
  Oriska::PreloadOutfit(list, EepromData::GetSavedOutfit(1));
  Sabeth::PreloadOutfit(list, EepromData::GetSavedOutfit(2));
  Peliane::PreloadOutfit(list, EepromData::GetSavedOutfit(3));
  Nibbet::PreloadOutfit(list, 0);
}

// Meant to be asked again until it returns true. With a current girl, a call locks her input and
// makes her invulnerable even when the answer is no. States 2 to 5 count as ready. From the hang,
// state 32, the call requests let-go and returns false; a later call succeeds once she has reached
// one of the ready states.
bool VeloraPlayer::IsReadyForCutScene() {
  Girl* pGirl = GetCurrentGirl();
  if (!pGirl) return m_readyOverride != 0;
  pGirl->SetInputLocked(true);
  pGirl->SetVulnerable(false);
  if (m_readyOverride) return true;
  const std::uint8_t state = pGirl->GetState();
  if (state >= 2 && state <= 5) return true;
  if (state == Tamsel::kTamselHang || state == Tamsel::kTamselHangMove) pGirl->K2d::Entity::SetState(Tamsel::kTamselLetGo, false);
  // Her input is locked now, so she could never jump off the swing herself.
  if (auto* pOriska = dynamic_cast<Oriska*>(pGirl)) pOriska->LetGoOfSwing();
  return false;
}

VeloraEntity* VeloraPlayer::TeamLink::GetCurrentGirl() { return m_team.GetCurrentGirl(); }
VeloraEntity* VeloraPlayer::TeamLink::GetOutCat() { return m_team.IsNibbetOut() ? m_team.GetNibbet() : nullptr; }
// Callers hold plain VeloraEntity references, so the methods here that take a character cast it
// first; one that is no Girl yields false or is ignored.
bool VeloraPlayer::TeamLink::IsCombatEnabled(const VeloraEntity& character) {
  const auto* pGirl = dynamic_cast<const Girl*>(&character);
  return pGirl && pGirl->IsCombatEnabled();
}
void VeloraPlayer::TeamLink::TakeDamage(VeloraEntity& character, Fixed amount, std::uint32_t objectType) {
  if (auto* pGirl = dynamic_cast<Girl*>(&character)) pGirl->TakeDamage(amount, objectType);
}
void VeloraPlayer::TeamLink::AddBraveryPoints(Fixed amount) { m_team.AddBraveryPoints(amount); }
VeloraEntity* VeloraPlayer::TeamLink::GetGirl(int index) { return m_team.GetGirl(index); }
void VeloraPlayer::TeamLink::SetInputLocked(VeloraEntity& character, bool locked) {
  if (auto* pGirl = dynamic_cast<Girl*>(&character)) pGirl->SetInputLocked(locked);
}
void VeloraPlayer::TeamLink::SetCombatEnabled(VeloraEntity& character, bool enabled) {
  if (auto* pGirl = dynamic_cast<Girl*>(&character)) pGirl->SetCombatEnabled(enabled);
}
GameActionMap* VeloraPlayer::TeamLink::GetActionMap() {
  const Girl* pGirl = m_team.GetCurrentGirl();
  return pGirl != nullptr ? pGirl->GetActionMap() : nullptr;
}
void VeloraPlayer::TeamLink::ShowBraveryPoints(VeloraEnvMain& env, const Vec2Fx& position, std::uint8_t amount) {
  new EffectBraveryPoint(&env.GetEffectList(), position, amount);
}
