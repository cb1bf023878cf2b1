#include "gameplay/characters/girl.h"

#include "engine/k2d/entity_list.h"
#include "gameplay/hud/hud_a_button.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/voice_lines.h"

namespace {
constexpr std::uint32_t kCharacterDrawDepth = 144;
constexpr std::uint8_t kFloorBit = 8;
}  // namespace

Girl::Girl(VeloraEnvMain* pEnv, GameActionMap* pActionMap)
    : VeloraEntity(pEnv, nullptr), m_pActionMap(pActionMap), m_hurtBlink(*this) {
  m_quickTurnWindow.Disable();
  // The game-over line loads with the level, so it never waits on the disc.
  ReferenceSound(static_cast<std::uint16_t>(SetVOSound(kGameOverVoice)));
}

Girl::~Girl() {
  for (const K2d::AnimSpec*& pSpec : m_sequences) pSpec = nullptr;
  RemoveFromEnv();
  GameSound::StopEffect(m_voiceSerial, 1);
}

void Girl::Tick() {
  if (m_invulnerability.Tick()) {
    m_hurtBlink.Step();
  } else {
    m_invulnerability.Stop();
    m_hurtBlink.Stop();
  }
  if (m_comboTimer.Tick()) m_comboIndex = kComboRestart;
  VeloraEntity::Tick();
}

void Girl::InitState() {
  ApplyGravity();
  switch (GetState()) {
    case kGirlSpawn: EnterSpawn(); break;
    case kGirlIdle: EnterIdle(); break;
    case kGirlRun: EnterRun(); break;
    case kGirlTurn: EnterTurn(); break;
    case kGirlQuickTurn: EnterQuickTurn(); break;
    case kGirlJump: EnterJump(); break;
    case kGirlApex: EnterApex(); break;
    case kGirlFall: EnterFall(); break;
    case kGirlLand: EnterLand(); break;
    case kGirlHurt: EnterHurt(); break;
    case kGirlAirHurt: EnterAirHurt(); break;
    case kGirlRatHurt: EnterRatHurt(); break;
    case kGirlKnockedOut: EnterKnockedOut(); break;
    case kGirlHazard: EnterHazard(); break;
    case kGirlDrop: EnterDrop(); break;
    case kGirlDropLand: EnterDropLand(); break;
    case kGirlAttack: EnterAttack(); break;
    case kGirlAirAttack: EnterAirAttack(); break;
    case kGirlFallAttack: EnterFallAttack(); break;
    case 25: case 26: case 27: case 28: EnterScripted(); break;
    default: break;
  }
}

void Girl::UpdateState() {
  switch (GetState()) {
    case kGirlSpawn: UpdateSpawn(); break;
    case kGirlIdle: UpdateIdle(); break;
    case kGirlRun: UpdateRun(); break;
    case kGirlTurn: UpdateTurn(); break;
    case kGirlQuickTurn: UpdateQuickTurn(); break;
    case kGirlJump: UpdateJump(); break;
    case kGirlApex: UpdateApex(); break;
    case kGirlFall: UpdateFall(); break;
    case kGirlLand: UpdateLand(); break;
    case kGirlHurt: UpdateHurt(); break;
    case kGirlAirHurt: UpdateAirHurt(); break;
    case kGirlRatHurt: UpdateRatHurt(); break;
    case kGirlKnockedOut: UpdateKnockedOut(); break;
    case kGirlHazard: UpdateHazard(); break;
    case kGirlDrop: UpdateDrop(); break;
    case kGirlDropLand: UpdateDropLand(); break;
    case kGirlAttack: UpdateAttack(); break;
    case kGirlAirAttack: UpdateAirAttack(); break;
    case kGirlFallAttack: UpdateFallAttack(); break;
    case 25: case 26: case 27: case 28: UpdateScripted(); break;
    default: break;
  }
}

bool Girl::PlaySequence(const K2d::AnimSpec* pSpec, bool force) { return SetSequence(pSpec, force); }

void Girl::PlaceInEnv(const Vec2Fx& position, bool faceLeft) {
  Assert(GetEnv(), "No Env set for entity");
  UseDefaultAnims();
  m_previousState = 0;
  AttachCollisionMap();
  if (!GetEntityList()) GetEnvMain()->GetCharacterList().Add(this);
  if (!m_pPreloadList || m_pPreloadList->AreAllLoaded()) PlayDefaultSequence();
  SetDrawDepth(kCharacterDrawDepth);
  SetControllable(true);
  SetPosition(position);
  m_lastSafePosition = position;
  GetVelocity() = Vec2Fx();
  if (faceLeft) {
    FaceLeft();
  } else {
    FaceRight();
  }
  K2d::Entity::SetState(kGirlIdle, true);
  m_invulnerability.Stop();
  m_hurtBlink.Stop();
}

void Girl::RemoveFromEnv() {
  if (K2d::EntityList* pList = GetEntityList()) pList->Remove(this);
  SetControllable(false);
  m_inputLocked = 0;
  ReleaseAnimHandles();
}

void Girl::UseDefaultAnims() {
  if (!IsInCutsceneState() && (IsPlayingAlternateAnims() || m_alternateSelected)) SetState(kGirlToDefaultSet, false);
  m_alternateSelected = 0;
}

void Girl::UseAlternateAnims() {
  if (!IsInCutsceneState() && (IsPlayingDefaultAnims() || !m_alternateSelected)) SetState(kGirlToAlternateSet, false);
  m_alternateSelected = 1;
}

bool Girl::IsAttackInput() const {
  return IsControllable() && !IsInCutsceneState() && m_pActionMap && m_pActionMap->IsAttackPressed();
}

bool Girl::IsActionInput() const {
  // A shown prompt means a switch wants the gesture; the girl holds back.
  if (!IsControllable() || IsInCutsceneState() || !m_pActionMap || HUDAButton::GetInstanceCount() != 0) return false;
  if (m_isCat) return m_pActionMap->IsAttackPressed();
  if (m_characterNumber == 3 || m_characterNumber == 4) return m_pActionMap->IsGesturePressed();
  return m_pActionMap->IsAttackPressed() || m_pActionMap->IsGesturePressed();
}

void Girl::TakeDamage(int amount, std::uint32_t sourceType) {
  (void)amount;
  (void)sourceType;
}

bool Girl::SetState(std::uint8_t state, bool reEnter) {
  m_previousState = GetState();
  if (state == kGirlJump && !(GetMapContactFlags() & kFloorBit)) return false;
  if ((state == kGirlAirAttack || state == kGirlFallAttack) && m_isCat) return false;
  K2d::Entity::SetState(state, reEnter);
  return true;
}

void Girl::MoveHorizontal() {
  Vec2Fx& velocity = GetVelocity();
  // The tuning value shares its name with the entity's acceleration vector.
  Fixed& acceleration = K2d::Entity::GetAcceleration().x;
  if (AllowInput(IsLeftInput())) {
    if (velocity.x > -GetRunStep()) FaceLeft();
    acceleration = -GetAcceleration();
  } else if (AllowInput(IsRightInput())) {
    if (velocity.x < GetRunStep()) FaceRight();
    acceleration = GetAcceleration();
  } else {
    acceleration = 0;
    if (velocity.x > 0) {
      velocity.x = velocity.x > kAirFriction ? velocity.x - kAirFriction : 0;
    } else if (velocity.x < 0) {
      velocity.x = velocity.x < -kAirFriction ? velocity.x + kAirFriction : 0;
    }
  }
  const Fixed cap = GetMaxSpeed();
  if (velocity.x > cap) velocity.x = cap;
  if (velocity.x < -cap) velocity.x = -cap;
}

bool Girl::IsInCutsceneState() const { return GetState() >= kGirlScriptedFirst && GetState() <= kGirlScriptedLast; }

bool Girl::IsHeld(int action) const { return m_pActionMap && m_pActionMap->IsActionHeld(action); }

bool Girl::IsPressed(int action) const { return m_pActionMap && m_pActionMap->IsActionPressed(action); }

bool Girl::IsRightInput() const {
  return IsControllable() && !IsInCutsceneState() && IsHeld(GameActionMap::kRight) && !IsHeld(GameActionMap::kLeft);
}

bool Girl::IsLeftInput() const {
  return IsControllable() && !IsInCutsceneState() && IsHeld(GameActionMap::kLeft) && !IsHeld(GameActionMap::kRight);
}

bool Girl::IsJumpPressed() const { return IsPressed(GameActionMap::kJump); }
bool Girl::IsJumpHeld() const { return IsHeld(GameActionMap::kJump); }
bool Girl::IsUpHeld() const { return IsHeld(GameActionMap::kUp); }
bool Girl::IsDownHeld() const { return IsHeld(GameActionMap::kDown); }
bool Girl::IsDirectionPressed() const { return IsPressed(GameActionMap::kLeft) || IsPressed(GameActionMap::kRight); }
bool Girl::IsDirectionHeld() const {
  return (IsHeld(GameActionMap::kLeft) && !IsHeld(GameActionMap::kRight)) ||
         (IsHeld(GameActionMap::kRight) && !IsHeld(GameActionMap::kLeft));
}
bool Girl::IsCatCallPressed() const { return IsPressed(GameActionMap::kCat); }

void Girl::SetInvulnerable(bool on) {
  if (on) {
    m_invulnerability.Start();
    m_hurtBlink.Start();
  } else {
    m_invulnerability.Stop();
    m_hurtBlink.Stop();
  }
}
