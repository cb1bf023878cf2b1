/*
 * Runs the state machine shared by the playable characters, the cat included. A state has an Enter
 * step, picked by InitState, and usually an Update step, picked by UpdateCurrentState after the
 * frame's move, so updates read fresh contact flags. Sequences are looked up by role in a
 * per-character table, and the events they send end many of the states. SetState files a request,
 * while RequestStateNow also applies it at once. Health is the team's bravery gauge, reached
 * through PlayerTeamLink, so hits, hazards and knock-outs work on one shared value.
 */
#include "gameplay/characters/girl.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/random_range.h"
#include "engine/sprite/collision_layer.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_enemy.h"
#include "gameplay/hud/lives_counter.h"
#include "gameplay/hud/hud_a_button.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/voice_lines.h"

namespace {
constexpr std::uint32_t kCharacterDrawDepth = 144;
constexpr std::uint8_t kFloorBit = 8;
constexpr std::uint8_t kCeilingBit = 4;
constexpr std::uint32_t kDirectionDown = 3;

// Sequence events the shared states wait for.
constexpr std::uint8_t kEventJumpTop = 1;
constexpr std::uint8_t kEventFallLoop = 2;
constexpr std::uint8_t kEventLandEnd = 3;
constexpr std::uint8_t kEventAttackEnd = 4;
constexpr std::uint8_t kEventAirAttackEnd = 5;
constexpr std::uint8_t kEventHurtEnd = 6;
constexpr std::uint8_t kEventAirHurtEnd = 7;
constexpr std::uint8_t kEventTurnEnd = 8;
constexpr std::uint8_t kEventTurnToRun = 9;  // also the attack's chain window
constexpr std::int16_t kCrankLoopIndex = 7;
constexpr std::int8_t kCharacterSoundPriority = 80;
constexpr std::int8_t kFullVolume = 127;
constexpr std::int8_t kCentrePan = 64;

void PlayCharacterSound(std::uint16_t sound) {
  GameSound::PlayEffectUnique(sound, kCharacterSoundPriority, kFullVolume, kCentrePan, 0);
}

// Whole pixels toward zero.
int TruncPixels(Fixed value) { return value / kFxOne; }

bool IsBreakableType(std::uint32_t type) {
  return type == 8 || type == 9 || type == 11 || type == Girl::kTypeScarecrow;
}
}  // namespace

Girl::Girl(VeloraEnvMain* pEnv, GameActionMap* pActionMap)
    : VeloraEntity(pEnv, nullptr), m_pActionMap(pActionMap), m_hurtBlink(*this) {
  m_quickTurnWindow.Disable();
  // Every character plays sequences from this anim. Palettes never reach the draw
  // here, so none is named.
  SetAnim(new K2d::AnimGe(), true);
  // The game-over line loads with the level, so it never waits on the disc.
  ReferenceSound(static_cast<std::uint16_t>(SetVOSound(kGameOverVoice)));
}

// RemoveFromEnv takes her out of the entity list, which would otherwise keep a pointer to a
// destroyed object. The voice is stopped through the serial that UpdateKnockedOut stored when it
// started the game-over line.
Girl::~Girl() {
  for (const K2d::AnimSpec*& pSpec : m_sequences) pSpec = nullptr;
  RemoveFromEnv();
  GameSound::StopEffect(m_voiceSerial, 1);
}

// The blink steps only while the invulnerability timer runs; on other frames both are stopped, so
// the blink cannot outlast the protection. This comes before the base tick.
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
  // Comes before the switch, so velocity or acceleration written by an Enter method stands.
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
    case kGirlToDefaultSet: PlayRole(kSeqToDefaultSet); break;
    case kGirlToAlternateSet: PlayRole(kSeqToAlternateSet); break;
    case kGirlScriptedIdle: case kGirlScriptedWalkLeft: case kGirlScriptedWalkRight: case kGirlScriptedTurn:
      EnterScripted();
      break;
    case kGirlCrank:
      GetVelocity().x = 0;
      // Unlike PlayRole, this passes force as false on entry. Restarting the crank sequence is
      // left to OperateCrank.
      if (const K2d::AnimSpec* pCrank = m_sequences[kSeqCrank]) PlaySequence(pCrank, false);
      break;
    default: break;
  }
}

void Girl::UpdateState() {
  MoveWithCollision();
  RestoreBlockedAxes();
  UpdateCurrentState();
}

void Girl::UpdateCurrentState() {
  const std::uint8_t state = GetState();
  // Checked before the switch and applied at once, so the switch reads the state again and runs
  // the hazard update in the same frame. The hazard state is left out of the test, or standing in
  // the cell would request it again on each frame of the wait. Knock-out and game over are left
  // out so that they can play through.
  if (IsMapCollisionEnabled() && IsInHazardCell() && state != kGirlKnockedOut && state != kGirlGameOver &&
      state != kGirlHazard) {
    RequestStateNow(kGirlHazard, false);
  }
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
    case kGirlToDefaultSet:
    case kGirlToAlternateSet:
      if (IsSequenceFinished()) SetState(kGirlIdle, false);
      break;
    case kGirlScriptedIdle: case kGirlScriptedWalkLeft: case kGirlScriptedWalkRight: case kGirlScriptedTurn:
      UpdateScripted();
      break;
    default: break;
  }
}

// For callers that go on to work with the new state's sequence in the same call, such as the
// turns, which follow it with AdvanceSequence(0).
void Girl::RequestStateNow(std::uint8_t state, bool reEnter) {
  SetState(state, reEnter);
  ApplyStateChange();
}

// A role with no sequence in the table plays nothing and leaves the current sequence running, so a
// state that waits for an event needs its role filled.
void Girl::PlayRole(int role) {
  if (const K2d::AnimSpec* pSpec = m_sequences[role]) PlaySequence(pSpec, true);
}

// With an outfit player the sequence goes through the bank of the worn outfit; without one it is
// set on the entity directly.
bool Girl::PlaySequence(const K2d::AnimSpec* pSpec, bool force) {
  if (m_pOutfitPlayer) return m_pOutfitPlayer->Play(pSpec, force, GetOutfitBankNumber(m_outfit));
  return SetSequence(pSpec, force);
}

// Until this is called, LoadOutfitAnims does nothing and SetOutfit only stores the number. A
// second call replaces the earlier player.
void Girl::UseOutfitPlayer(const char* bankFormat) {
  m_pOutfitPlayer = std::make_unique<OutfitSequencePlayer>(*this, bankFormat);
}

const OutfitSequencePlayer& Girl::GetOutfitPlayer() const {
  Assert(m_pOutfitPlayer != nullptr, "Girl: this character plays no outfit banks");
  return *m_pOutfitPlayer;
}

// Passes the bank of the worn outfit and the bank of the coming one. Call it before SetOutfit,
// which overwrites m_outfit; afterwards both numbers would be the same.
void Girl::LoadOutfitAnims(std::uint8_t outfit) {
  if (!m_pOutfitPlayer) return;
  m_pOutfitPlayer->LoadOutfitAnims(m_pPreloadList, GetOutfitBankNumber(m_outfit), GetOutfitBankNumber(outfit));
}

void Girl::SetOutfit(std::uint8_t outfit) {
  m_outfit = outfit;
  if (m_pOutfitPlayer) m_pOutfitPlayer->Replay(GetOutfitBankNumber(outfit), GetOutfitReplacement(outfit));
}

void Girl::PlaceInEnv(const Vec2Fx& position, bool faceLeft) {
  Assert(GetEnv(), "No Env set for entity");
  UseDefaultAnims();
  // Cleared after UseDefaultAnims, whose SetState call may write it.
  m_previousState = 0;
  AttachCollisionMap();
  // An entity that already sits in a list is not added a second time.
  if (!GetEntityList()) GetEnvMain()->GetCharacterList().Add(this);
  // The default sequence starts here only when nothing is left to load; having no preload list
  // counts as loaded.
  if (!m_pPreloadList || m_pPreloadList->AreAllLoaded()) PlayDefaultSequence();
  SetDrawDepth(kCharacterDrawDepth);
  SetControllable(true);
  SetPosition(position);
  // Gives the hazard and knock-out returns a valid place before she has taken a step on safe
  // ground.
  m_lastSafePosition = position;
  GetVelocity() = Vec2Fx();
  if (faceLeft) {
    FaceLeft();
  } else {
    FaceRight();
  }
  // Calls the base method on purpose: the override would record the old state in m_previousState
  // and, if she was last running, open the quick-turn window or flip her after her facing was set.
  K2d::Entity::SetState(kGirlIdle, true);
  m_invulnerability.Stop();
  m_hurtBlink.Stop();
}

// Also called by the destructor, so it has to work when she is in no list. Clearing the input lock
// keeps it from carrying over into the next placement.
void Girl::RemoveFromEnv() {
  if (K2d::EntityList* pList = GetEntityList()) pList->Remove(this);
  SetControllable(false);
  m_inputLocked = 0;
  ReleaseAnimHandles();
}

// The change sequence is requested only outside cut-scenes, but the choice is stored in either
// case. Testing the playing anims as well as the flag catches a set that was chosen but not yet
// shown, or shown but no longer chosen.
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
  // The cat acts on the attack button alone, characters 3 and 4 on the gesture alone, and the
  // others on either.
  if (m_isCat) return m_pActionMap->IsAttackPressed();
  if (m_characterNumber == 3 || m_characterNumber == 4) return m_pActionMap->IsGesturePressed();
  return m_pActionMap->IsAttackPressed() || m_pActionMap->IsGesturePressed();
}

// The guards run from the cheapest refusal to the invulnerability timer, which is last because
// asking it also advances it. The amount is subtracted without scaling, so it must be in the
// gauge's own units: a gauge of 100 hit for 30 keeps 70, while a hit for 100 empties it and sets
// m_knockedOut. When hits cost no health, the hurt state is still requested.
void Girl::TakeDamage(int amount, std::uint32_t sourceType) {
  const std::uint8_t state = GetState();
  if (state == kGirlDebugFlight || (state >= kGirlScriptedIdle && state <= kGirlScriptedTurn)) return;
  if (g_pScreenFade && !g_pScreenFade->IsDone()) return;
  if (IsFlowChangeInProgress()) return;
  if (!m_vulnerable) return;
  // A blocked hit still counts the invulnerability down by a frame.
  if (m_invulnerability.Tick()) return;

  if (m_hitsCostHealth) {
    const Fixed gauge = GetGauge();
    if (gauge > amount) {
      SetGauge(gauge - amount);
    } else {
      SetGauge(0);
      m_knockedOut = 1;
    }
  }
  switch (state) {
    // In the air the source type does not matter, so a rat's hit leads to the common air hurt. The
    // rat's own reaction is for the other states.
    case kGirlJump: case kGirlApex: case kGirlFall: case kGirlAirAttack: case kGirlFallAttack:
      SetState(kGirlAirHurt, false);
      break;
    default:
      SetState(sourceType == kTypeRat ? kGirlRatHurt : kGirlHurt, false);
      break;
  }
}

// Returns false when a jump has no floor under it or when the cat asks for an air attack.
// m_previousState and the leaving-run steps are handled before those tests, so they take effect
// even if the request is then refused.
bool Girl::SetState(std::uint8_t state, bool reEnter) {
  m_previousState = GetState();
  if (GetState() == kGirlRun) {
    // Leaving a run opens the quick-turn window; a run left mid-turn faces its new way.
    if (state == kGirlIdle) {
      m_quickTurnWindow.Enable();
      m_quickTurnWindow.Reset(-1);
    }
    m_runSpeedUp.Reset(-1);
    const K2d::AnimSpec* pPlaying = GetSequence();
    if (pPlaying && (pPlaying == m_sequences[kSeqTurn] || pPlaying == m_sequences[kSeqQuickTurn])) Flip();
  }
  if (state == kGirlJump) {
    if (!(GetMapContactFlags() & kFloorBit)) return false;
    // Air states never save a safe position, so the take-off point is stored here, provided it
    // qualifies.
    if (IsOnSafeGround()) m_lastSafePosition = GetPosition();
  }
  if ((state == kGirlAirAttack || state == kGirlFallAttack) && m_isCat) return false;
  K2d::Entity::SetState(state, reEnter);
  return true;
}

// Facing follows the input until she moves that way at the run step or faster. With no input,
// friction pulls the speed toward zero and stops there instead of crossing it: with a friction of
// 10, a speed of 25 goes to 15, 5 and then 0. The cap is applied last and limits both directions.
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

// Without an action map every query reads as no input, so the callers need no null test of their
// own.
bool Girl::IsHeld(int action) const { return m_pActionMap && m_pActionMap->IsActionHeld(action); }

bool Girl::IsPressed(int action) const { return m_pActionMap && m_pActionMap->IsActionPressed(action); }

// Holding left and right together counts as neither direction, here and in IsLeftInput.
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

void Girl::PlayOnScreen(std::uint16_t sound) const {
  if (IsOnScreen()) PlayCharacterSound(sound);
}

void Girl::PlayOneOnScreen(const std::uint16_t* pSounds, int count) const {
  if (IsOnScreen()) PlayCharacterSound(pSounds[RandomInt(count)]);
}

PlayerTeamLink* Girl::Team() { return GetPlayerTeamLink(); }

// With no team the gauge reads as 0, the same as empty: a hit that costs health then sets
// m_knockedOut, and a hazard ends in a knock-out.
Fixed Girl::GetGauge() {
  const PlayerTeamLink* pTeam = Team();
  return pTeam ? pTeam->GetBraveryGauge() : 0;
}

void Girl::SetGauge(Fixed gauge) {
  if (PlayerTeamLink* pTeam = Team()) pTeam->SetBraveryGauge(gauge);
}

bool Girl::IsOnSafeGround() const {
  // The flags must equal the floor bit exactly, so touching a wall or ceiling as well disqualifies
  // the spot, and so does contact with a solid entity. A return point therefore rests on map floor
  // alone.
  if (GetMapContactFlags() != kFloorBit || GetSolidContactFlags() != 0) return false;
  const MapProbe& probe = const_cast<Girl*>(this)->GetTileCollider();
  const long x = 2L * TruncPixels(GetX());
  // The probe works in half pixels and looks one pixel below the feet: a position of (100, 50) is
  // tested at (200, 102).
  const long y = 2L * (TruncPixels(GetY()) + 1);
  // Outside the map's 16-bit range nothing is solid: the probe must not wrap back inside.
  if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return false;
  return MapProbe::TestCell(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), kDirectionDown, probe) > 0;
}

bool Girl::IsInHazardCell() const {
  const VeloraEnvMain* pEnv = GetEnvMain();
  const CollisionMap* pMap = pEnv ? pEnv->GetCollisionMap() : nullptr;
  if (!pMap) return false;
  int px = 0, py = 0;
  Vec2Fx::ToPixelFloor(GetPosition(), px, py);
  if (px < 1 || py < 1) return false;
  const long x = 2L * px, y = 2L * py;
  // The cast below keeps 16 bits. Pixel 32767 gives 65534 and fits, but 32768 gives 65536, which
  // would wrap to 0 and read a cell at the far side of the map.
  if (x > 0xFFFF || y > 0xFFFF) return false;
  return pMap->GetLayer().GetCellType(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)) == kCellHazard;
}

// Meant to be called repeatedly. The first call only requests the state; later ones restart the
// sequence once it has gone past index 7 and otherwise leave it alone.
void Girl::OperateCrank() {
  if (GetState() != kGirlCrank) {
    SetState(kGirlCrank, false);
    return;
  }
  if (GetSequenceIndex() > kCrankLoopIndex) PlayRole(kSeqCrank);
}

// Up is negative, so the smaller value is the faster rise. With a limit of -3, a speed of -8
// becomes -3, while -2 or any downward speed is kept. This is what makes a released jump button
// shorten the jump.
void Girl::CapRiseSpeed() {
  if (GetVelocity().y < kMaxRiseSpeed) GetVelocity().y = kMaxRiseSpeed;
}

// ---- Movement states ----

void Girl::EnterSpawn() {}

void Girl::UpdateSpawn() {
  SetState(kGirlIdle, false);
  m_lastSafePosition = GetPosition();
}

void Girl::EnterIdle() {
  SetVisible(true);
  PlayRole(kSeqIdle);
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
}

void Girl::UpdateIdle() {
  // Stepped on each idle frame so that the window opened by leaving a run closes with time;
  // EnterRun reads what is left of it.
  m_quickTurnWindow.Step();
  PlayerTeamLink* pTeam = Team();
  if (pTeam && IsCatCallPressed()) {
    if (pTeam->IsNibbetOut()) {
      pTeam->CallNibbetIn();
    } else {
      pTeam->CallNibbetOut();
    }
  }
  // She waits while the cat is out.
  if (pTeam && pTeam->IsNibbetOut()) return;
  if (AllowInput(IsJumpPressed())) {
    // After a drop landing a direction that was merely held through it does not start a run; it
    // takes a new press. From other states holding is enough.
    SetState(kGirlJump, false);
  } else if (AllowInput(IsDirectionPressed()) && m_previousState == kGirlDropLand) {
    SetState(kGirlRun, false);
  } else if (AllowInput(IsDirectionHeld()) && m_previousState != kGirlDropLand) {
    SetState(kGirlRun, false);
  } else if (AllowInput(IsAttackInput())) {
    SetState(kGirlAttack, false);
  } else if (!(GetMapContactFlags() & kFloorBit)) {
    SetState(kGirlFall, false);
  }
}

void Girl::EnterRun() {
  const Fixed speed = GetRunStepSmall();
  m_runSpeedUp.Reset(-1);
  // Quick means the window has not run out yet. Running right, letting go and soon pressing left
  // gives kGirlQuickTurn; after a longer pause the same input gives kGirlTurn.
  const bool quick = !m_quickTurnWindow.Step();
  const std::uint8_t turn = quick ? kGirlQuickTurn : kGirlTurn;
  if (AllowInput(IsLeftInput())) {
    if (IsFacingRight()) {
      // Facing against the input, she does not start running yet. The turn replaces the run at
      // once, and its end leads back here with the facing corrected.
      RequestStateNow(turn, false);
    } else {
      FaceLeft();
      PlayRole(kSeqRun);
      GetVelocity().x = -speed;
    }
  } else if (AllowInput(IsRightInput())) {
    if (IsFacingLeft()) {
      RequestStateNow(turn, false);
    } else {
      FaceRight();
      PlayRole(kSeqRun);
      GetVelocity().x = speed;
    }
  }
}

void Girl::UpdateRun() {
  // Only a speed of exactly plus or minus the small step is raised to the full step, so a speed
  // that something else has changed, such as zero, stays as it is.
  if (m_runSpeedUp.Step()) {
    Fixed& vx = GetVelocity().x;
    if (vx == GetRunStepSmall()) {
      vx = GetRunStep();
    } else if (vx == -GetRunStepSmall()) {
      vx = -GetRunStep();
    }
  }
  const Fixed vx = GetVelocityX();
  // The checks below still run after this request, so a jump, an attack or lost floor in the same
  // frame can make a request of its own.
  if ((vx < 0 && IsRightInput()) || (vx > 0 && IsLeftInput())) SetState(kGirlTurn, false);
  if (!AllowInput(IsMoveInput())) {
    SetState(kGirlIdle, false);
  } else if (AllowInput(IsJumpPressed())) {
    SetState(kGirlJump, false);
  } else if (AllowInput(IsAttackInput())) {
    SetState(kGirlAttack, false);
  } else if (!(GetMapContactFlags() & kFloorBit)) {
    SetState(kGirlFall, false);
  }
  if (IsOnSafeGround()) m_lastSafePosition = GetPosition();
}

void Girl::EnterTurn() { PlayRole(kSeqTurn); }

void Girl::UpdateTurn() {
  const std::uint8_t event = GetSequenceEvent();
  // She keeps her old facing while the turn plays, so each way out flips her first. The early
  // event leads to a run only if a direction is held; otherwise the turn goes on to its end event
  // and idle.
  if (event == kEventTurnToRun && IsMoveInput()) {
    Flip();
    RequestStateNow(kGirlRun, false);
    AdvanceSequence(0);
  } else if (event == kEventTurnEnd) {
    Flip();
    RequestStateNow(kGirlIdle, false);
    AdvanceSequence(0);
  } else if (AllowInput(IsAttackInput())) {
    Flip();
    SetState(kGirlAttack, false);
  } else if (AllowInput(IsJumpPressed())) {
    Flip();
    SetState(kGirlJump, false);
  }
}

void Girl::EnterQuickTurn() {
  PlayRole(kSeqQuickTurn);
  PlayerTeamLink* pTeam = Team();
  // With the cat out she turns on the spot, without the slide.
  if (pTeam && pTeam->IsNibbetOut()) return;
  // The slide goes the new way, against the facing the turn starts from.
  const Fixed slide = GetRunStep() / 2;
  GetVelocity().x = IsFacingRight() ? -slide : slide;
}

void Girl::UpdateQuickTurn() {
  if (m_isCat) {
    UpdateTurn();
    return;
  }
  if (AllowInput(IsAttackInput())) {
    Flip();
    SetState(kGirlAttack, false);
  } else if (AllowInput(IsJumpPressed())) {
    Flip();
    // The facing is still the old one here, so input along it means she changed her mind. Facing
    // right and sliding left, a held right flips her to the left and enters the state again, and
    // EnterQuickTurn then slides her right. The state is unchanged, which is why reEnter is true.
    SetState(kGirlJump, false);
  } else if ((IsFacingRight() && IsRightInput()) || (IsFacingLeft() && IsLeftInput())) {
    Flip();
    RequestStateNow(kGirlQuickTurn, true);
    AdvanceSequence(0);
  } else if (GetSequenceEvent() == kEventTurnEnd) {
    Flip();
    SetState(IsMoveInput() ? kGirlRun : kGirlIdle, false);
  }
}

void Girl::EnterJump() {
  PlayRole(kSeqJump);
  // A jump starts straight up even out of a run; MoveHorizontal builds the sideways speed in the
  // air.
  GetVelocity().x = 0;
  GetVelocity().y = GetJumpVelocity();
}

// There are three ways to end the rise. A ceiling hit hangs for a count of 5, the natural top for
// a count of 2, and letting go of the button skips the apex and falls at once. The ceiling is
// tested before the speed so that a bump gets the longer hang.
void Girl::UpdateJump() {
  if (GetSequenceEvent() == kEventJumpTop) PlayRole(kSeqJumpTop);
  if (AllowInput(IsAttackInput())) {
    SetState(kGirlAirAttack, false);
  } else if (GetMapContactFlags() & kCeilingBit) {
    m_apexHang.Reset(5);
    SetState(kGirlApex, false);
  } else if (GetVelocityY() >= 0) {
    m_apexHang.Reset(2);
    SetState(kGirlApex, false);
  } else if (!AllowInput(IsJumpHeld())) {
    SetState(kGirlFall, false);
  }
  MoveHorizontal();
}

void Girl::EnterApex() {}

// The apex plays no sequence of its own, so the jump's stays on screen until the hang count runs
// out or an attack starts.
void Girl::UpdateApex() {
  if (AllowInput(IsAttackInput())) {
    SetState(kGirlAirAttack, false);
  } else if (m_apexHang.Step()) {
    SetState(kGirlFall, false);
  }
  MoveHorizontal();
}

void Girl::EnterFall() {
  CapRiseSpeed();
  PlayRole(kSeqFall);
}

void Girl::UpdateFall() {
  if (AllowInput(IsAttackInput())) {
    SetState(kGirlFallAttack, false);
  } else if (GetSequenceEvent() == kEventFallLoop) {
    PlayRole(kSeqFallLoop);
  } else if (GetMapContactFlags() & kFloorBit) {
    SetState(kGirlLand, false);
  }
  MoveHorizontal();
}

void Girl::EnterLand() {
  PlayRole(kSeqLand);
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
}

void Girl::UpdateLand() {
  if (AllowInput(IsAttackInput())) {
    SetState(kGirlAttack, false);
  } else if (GetSequenceEvent() == kEventLandEnd) {
    SetState(kGirlIdle, false);
  } else if (AllowInput(IsJumpPressed())) {
    SetState(kGirlJump, false);
  } else if (AllowInput(IsMoveInput())) {
    SetState(kGirlRun, false);
  }
}

// Falls like kGirlFall but straight down: the sideways motion is cleared here, and UpdateDrop
// reads no input and never calls MoveHorizontal. The landing that follows cannot be cut short by
// input either.
void Girl::EnterDrop() {
  EnterFall();
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
}

void Girl::UpdateDrop() {
  if (GetMapContactFlags() & kFloorBit) SetState(kGirlDropLand, false);
}

void Girl::EnterDropLand() { EnterLand(); }

void Girl::UpdateDropLand() {
  if (GetSequenceEvent() == kEventLandEnd) SetState(kGirlIdle, false);
}

void Girl::EnterScripted() {
  // A turn is finished by the next pass through this method. Told to walk left while facing right,
  // the first pass plays the turn, stands still and sets the flag. When the sequence ends,
  // UpdateScripted calls here again, she is turned to the left, the flag is cleared and she walks
  // at minus the small run step.
  if (m_pendingTurnaround) {
    TurnAround();
    m_pendingTurnaround = 0;
  }
  if (VeloraEnvMain* pEnv = GetEnvMain()) pEnv->GetValueFader().SetTarget(0, 0);
  SetVisible(true);
  Fixed& ax = K2d::Entity::GetAcceleration().x;
  switch (GetState()) {
    case kGirlScriptedIdle:
      GetVelocity().x = 0;
      ax = 0;
      PlayRole(kSeqIdle);
      break;
    case kGirlScriptedWalkLeft:
    case kGirlScriptedWalkRight: {
      ax = 0;
      m_runSpeedUp.Reset(-1);
      const bool walkLeft = GetState() == kGirlScriptedWalkLeft;
      if (walkLeft ? IsFacingRight() : IsFacingLeft()) {
        PlayRole(kSeqTurn);
        GetVelocity().x = 0;
        m_pendingTurnaround = 1;
      } else {
        PlayRole(kSeqRun);
        GetVelocity().x = walkLeft ? -GetRunStepSmall() : GetRunStepSmall();
      }
      break;
    }
    case kGirlScriptedTurn:
      GetVelocity().x = 0;
      ax = 0;
      PlayRole(kSeqTurn);
      m_pendingTurnaround = 1;
      break;
    default:
      break;
  }
}

void Girl::UpdateScripted() {
  switch (GetState()) {
    case kGirlScriptedWalkLeft:
    case kGirlScriptedWalkRight:
      if (m_pendingTurnaround && IsSequenceFinished()) EnterScripted();
      break;
    case kGirlScriptedTurn:
      // The flag is still set at this point, so entering the scripted idle is what turns her
      // around.
      if (IsSequenceFinished()) K2d::Entity::SetState(kGirlScriptedIdle);
      break;
    default:
      break;
  }
}

// ---- Hurt, hazard and knock-out ----

void Girl::EnterHurt() {
  PlayerTeamLink* pTeam = Team();
  if (pTeam && pTeam->IsNibbetOut()) pTeam->CallNibbetIn();
  SetInvulnerable(true);
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
  PlayRole(kSeqHurt);
  PlayImpactSound();
}

void Girl::UpdateHurt() {
  GetVelocity().x = 0;
  if (GetSequenceEvent() != kEventHurtEnd) return;
  // A hit that empties the gauge still plays the hurt sequence to its end before the knock-out.
  // The timer reset makes GetFramesInState count from here, which UpdateKnockedOut relies on.
  if (m_knockedOut) {
    SetState(kGirlKnockedOut, false);
    ResetStateTimer();
  } else {
    SetState(kGirlIdle, false);
  }
}

void Girl::EnterAirHurt() {
  CapRiseSpeed();
  PlayRole(kSeqAirHurt);
  PlayImpactSound();
  SetInvulnerable(true);
}

void Girl::UpdateAirHurt() {
  if (GetSequenceEvent() == kEventAirHurtEnd) {
    SetState(kGirlFall, false);
  } else if (GetMapContactFlags() & kFloorBit) {
    if (m_knockedOut) {
      SetState(kGirlKnockedOut, false);
      ResetStateTimer();
    } else {
      SetState(kGirlLand, false);
    }
  }
  MoveHorizontal();
}

void Girl::EnterRatHurt() {
  EnterHurt();
  // Replaces the sequence EnterHurt has just started and keeps the rest of its work. The update is
  // shared too, so the rat sequence must send the same hurt-end event.
  PlayRole(kSeqRatHurt);
}

void Girl::UpdateRatHurt() { UpdateHurt(); }

void Girl::EnterHazard() {
  // Only the girls pay for a hazard. A gauge at or below the cost goes to 0 instead of negative,
  // which the test for 0 in UpdateHazard depends on.
  if (!m_isCat) {
    const Fixed gauge = GetGauge();
    SetGauge(gauge > kHazardCost ? gauge - kHazardCost : 0);
  }
  GetVelocity().x = 0;
  m_hazardWait.Reset(-1);
}

// She stays in place until the wait runs out, then returns to the last safe position with no
// speed, so she does not carry her fall into the new spot. The cat is called in as well if it is
// out.
void Girl::UpdateHazard() {
  GetVelocity().x = 0;
  if (!m_hazardWait.Step()) return;
  m_hazardWait.Reset(-1);
  GetVelocity() = Vec2Fx();
  SetPosition(m_lastSafePosition);
  PlayerTeamLink* pTeam = Team();
  if (pTeam && pTeam->IsNibbetOut()) pTeam->CallNibbetIn();
  if (GetGauge() == 0) {
    SetVisible(true);
    m_vulnerable = 0;
    ResetStateTimer();
    RequestStateNow(kGirlKnockedOut, false);
    GetVelocity() = Vec2Fx();
  } else {
    // The idle enter shows her again on the next frame, back on safe ground.
    SetVisible(false);
    SetState(kGirlIdle, false);
  }
}

// Darkens the scene, freezes updates through the mask, changes her draw depth and makes her immune
// to hits. RecoverFromKnockOut undoes each of these, so a change made here needs its counterpart
// there.
void Girl::EnterKnockedOut() {
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
  SetInvulnerable(false);
  m_vulnerable = 0;
  if (VeloraEnvMain* pEnv = GetEnvMain()) {
    pEnv->GetValueFader().SetTarget(ValueFader::kOpaque, kFxOne);
    pEnv->GetUpdateFreezeMask().SetBits(kKnockOutFreezeBits);
  }
  SetDrawDepth(kKnockOutDrawDepth);
  PlayRole(kSeqKnockedOut);
}

// Works in steps over several frames, and not before the fade is done. With 3 lives and an empty
// gauge, one frame takes a life, leaving 2, and refills the gauge; later frames wait for the
// recovery. With 1 life the count reaches 0, the gauge stays empty, and the next frame begins the
// game-over wait.
void Girl::UpdateKnockedOut() {
  VeloraEnvMain* pEnv = GetEnvMain();
  if (pEnv && pEnv->GetValueFader().IsFading()) return;
  if (Lives::Get() == 0) {
    // A wait of -1 means the voice line has not started. This branch plays it once and sets the
    // countdown, and game over is requested when that reaches 0.
    if (m_gameOverWait == -1) {
      m_voiceSerial = GameSound::PlayEffectUniqueEx(SetVOSound(kGameOverVoice), 0, 127, 127, 64, 0);
      m_gameOverWait = kGameOverWaitFrames;
    } else if (m_gameOverWait != 0) {
      --m_gameOverWait;
    }
    if (m_gameOverWait == 0) SetState(kGirlGameOver, false);
    return;
  }
  if (GetGauge() <= 0 && GetState() != kGirlGameOver) {
    Lives::TakeOne();
    // The refill has to happen together with taking the life, since an empty gauge on the next
    // frame would take another.
    if (Lives::Get() > 0) SetGauge(kFullGauge);
    return;
  }
  if (GetFramesInState() > kKnockOutMinFrames && IsSequenceFinished()) RecoverFromKnockOut();
}

void Girl::RecoverFromKnockOut() {
  VeloraEnvMain* pEnv = GetEnvMain();
  if (pEnv) pEnv->GetValueFader().SetTarget(0, 0);
  PlayerTeamLink* pTeam = Team();
  if (pTeam && m_isCat) pTeam->CallNibbetIn();
  SetPosition(m_lastSafePosition);
  SetDrawDepth(kCharacterDrawDepth);
  m_knockedOut = 0;
  SetInvulnerable(true);
  m_vulnerable = 1;
  // Hidden until EnterIdle shows her, so she is not seen at the safe position before the idle pose
  // is in place.
  SetVisible(false);
  SetState(kGirlIdle, false);
  if (pEnv) pEnv->GetUpdateFreezeMask().ClearBits(kKnockOutFreezeBits);
}

// ---- Attacks ----

void Girl::StepCombo() {
  // Advances before the step is played and wraps at the end: with five steps, index 4 becomes 5
  // and then 0.
  ++m_comboIndex;
  if (m_comboIndex >= kComboSteps) m_comboIndex = 0;
}

void Girl::PlayAttackStep(bool force) {
  // The combo's five sequences follow the first in the character's table.
  const K2d::AnimSpec* pFirst = m_sequences[kSeqAttack];
  if (pFirst && m_comboIndex >= 0 && m_comboIndex < kComboSteps) PlaySequence(pFirst + m_comboIndex, force);
}

void Girl::EnterAttack() {
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
  // Without a combo no sequence is started here; she stops, the sound plays and the current
  // sequence goes on.
  if (m_comboEnabled) {
    StepCombo();
    m_comboTimer.Start();
    m_chainWindowOpen = 0;
    PlayAttackStep(false);
  }
  PlayAttackSound();
}

void Girl::UpdateAttack() {
  TestAttackHits();
  m_comboTimer.Start();
  const std::uint8_t event = GetSequenceEvent();
  if (event == kEventAttackEnd) {
    SetState(kGirlIdle, false);
    return;
  }
  // The event marks only the start of the window, so the flag keeps it open for a press that comes
  // some frames later. Chaining stays in the same state and EnterAttack does not run again, so the
  // branch below repeats its step, sequence and sound, this time with force. The cat cannot chain.
  if (event == kEventTurnToRun) m_chainWindowOpen = 1;
  if (AllowInput(IsJumpPressed())) {
    SetState(kGirlJump, false);
  } else if (m_chainWindowOpen && !m_isCat && AllowInput(IsAttackInput())) {
    StepCombo();
    m_chainWindowOpen = 0;
    PlayAttackStep(true);
    PlayAttackSound();
  }
}

void Girl::EnterAirAttack() {
  PlayRole(kSeqAirAttack);
  PlayAttackSound();
}

// Landing cuts the attack short. Sideways control is applied only on frames that stay in the
// attack, unlike the jump and fall updates, which apply it on their last frame too.
void Girl::UpdateAirAttack() {
  TestAttackHits();
  if (GetSequenceEvent() == kEventAirAttackEnd) {
    SetState(kGirlFall, false);
  } else if (GetMapContactFlags() & kFloorBit) {
    SetState(kGirlLand, false);
  } else {
    MoveHorizontal();
  }
}

void Girl::EnterFallAttack() { EnterAirAttack(); }

void Girl::UpdateFallAttack() { UpdateAirAttack(); }

// Runs on each attack frame and keeps no record of what was already struck, so the target's
// IsVulnerable decides whether a further overlap counts. Frames whose attack box has no size end
// early.
void Girl::TestAttackHits() {
  VeloraEnvMain* pEnv = GetEnvMain();
  if (!pEnv || !IsControllable()) return;
  K2d::CollisionBox reach;
  GetCollisionBox(reach, K2d::kCollisionBoxAttack);
  if (reach.GetHeight() <= 0 && reach.GetWidth() <= 0) return;

  K2d::EntityList::Walker enemies(pEnv->GetEnemyList());
  while (K2d::Entity* pEntity = enemies.Next()) {
    auto* pEnemy = dynamic_cast<VeloraEnemy*>(pEntity);
    if (!pEnemy) continue;
    // The girls strike pegs through a fixed box of their own; for the cat a peg goes through the
    // common test below.
    if (pEnemy->GetId() == kTypePeg && !m_isCat) {
      TestPegHit(*pEnemy);
      continue;
    }
    K2d::CollisionBox body;
    pEnemy->GetCollisionBox(body, K2d::kCollisionBoxHit);
    if (TestCollision(K2d::kCollisionBoxAttack, body) && pEnemy->IsVulnerable() && m_combatEnabled) {
      pEnemy->OnHit(kAttackDamage);
    }
  }
  K2d::EntityList::Walker solids(pEnv->GetSolidList());
  while (K2d::Entity* pEntity = solids.Next()) {
    // The solid list also holds things that cannot be broken, so the type is checked before the
    // cast.
    if (!IsBreakableType(pEntity->GetId())) continue;
    auto* pProp = dynamic_cast<VeloraEnemy*>(pEntity);
    if (!pProp) continue;
    K2d::CollisionBox body;
    pProp->GetCollisionBox(body, K2d::kCollisionBoxHit);
    if (TestCollision(K2d::kCollisionBoxAttack, body) && pProp->IsVulnerable() && m_combatEnabled) {
      pProp->OnHit(kPropDamage);
    }
  }
}

// Uses a fixed reach in place of the frame's attack box: 10 px behind her to 55 px in front, and
// 20 to 90 px above her position. At (200, 300) facing left, that covers x 145 to 210 and y 210 to
// 280; facing right, x 190 to 255. It is still reached only on frames that have an attack box,
// because TestAttackHits returns before this on others.
void Girl::TestPegHit(VeloraEnemy& peg) {
  K2d::CollisionBox reach;
  reach.x = static_cast<std::int16_t>(TruncPixels(GetX()));
  reach.y = static_cast<std::int16_t>(TruncPixels(GetY()));
  reach.left = static_cast<std::int16_t>(IsFacingLeft() ? -55 : -10);
  reach.right = static_cast<std::int16_t>(IsFacingLeft() ? 10 : 55);
  reach.top = -90;
  reach.bottom = -20;
  K2d::CollisionBox body;
  peg.GetCollisionBox(body, K2d::kCollisionBoxHit);
  if (K2d::CollisionBoxesOverlap(reach, body) && peg.IsVulnerable() && m_combatEnabled) peg.OnHit(kAttackDamage);
}
