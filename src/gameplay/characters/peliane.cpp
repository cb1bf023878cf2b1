/*
 * Adds a normal and a fast movement mode on top of Girl. m_mode is the shared state: the speed
 * getters, the quick-turn handlers and the floor probe read it on every call, while the idle, run
 * and turn records are installed into the sequence roles when the mode changes. The action input
 * toggles the mode before the base class updates the state, and entering an attack puts her back
 * to normal. Most other overrides adjust something and then hand over to Girl.
 */
#include "gameplay/characters/peliane.h"

#include "engine/collision/map_collision.h"
#include "gameplay/characters/peliane_sequences.h"
#include "gameplay/entities/player_team_link.h"

namespace {

using namespace PelianeSequences;

constexpr std::uint8_t kFloorBit = 8;

}  // namespace

Peliane::Peliane(VeloraEnvMain* pEnv, GameActionMap* pActionMap) : Girl(pEnv, pActionMap) {
  UseOutfitPlayer(kOutfitBankFormat);
  for (std::uint16_t sound : kImpactSounds) ReferenceSound(sound);
  for (std::uint16_t sound : kAttackSounds) ReferenceSound(sound);
  InstallDefaultSet();
}

Peliane::~Peliane() = default;

void Peliane::Tick() { Girl::Tick(); }

void Peliane::InitState() {
  const std::uint8_t state = GetState();
  // The state is an attack here, so ApplyMode skips its idle and run branches: it changes the mode
  // and the roles without starting a sequence.
  if (state == kGirlAttack || state == kGirlAirAttack || state == kGirlFallAttack) SetNormalMode();
  Girl::InitState();
}

void Peliane::UpdateCurrentState() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  // Without a team link this is false, so the gesture still toggles the mode.
  const bool catOut = pTeam && pTeam->IsNibbetOut();
  if (!catOut && IsActionInput()) {
    if (m_mode == kModeNormal) {
      SetFastMode();
    } else {
      SetNormalMode();
    }
  }
  // Runs after the toggle, so the base update already sees the new mode's speeds and records.
  Girl::UpdateCurrentState();
}

// In normal mode only the column under her middle stands on ground.
void Peliane::ProbeMapExtra(const K2d::CollisionBox& box, int pass) {
  if (m_mode != kModeNormal) return;
  std::uint8_t& bits = pass == 0 ? GetMapContactFlags() : GetSolidContactFlags();
  if (!(bits & kFloorBit)) return;
  // bits is a reference into the entity, so this clears the stored flag itself and keeps the other
  // contacts: 11 becomes 3. The floor then has to be found again below.
  bits = static_cast<std::uint8_t>(bits & ~kFloorBit);
  if (pass == 0) {
    K2d::CollisionBox narrow = box;
    // The sides are replaced, the top and bottom kept. A box from -12 to 12 shrinks to -1 to 1, so
    // ground that touches only its outer part no longer counts.
    narrow.left = -1;
    narrow.right = 1;
    // The width is always 2 here, so only a box of zero height skips the probe, and the floor bit
    // then stays cleared.
    if (narrow.right - narrow.left != 0 && narrow.bottom - narrow.top != 0) {
      GetMapContactFlags() |= CollideEntityBoxWithMap(narrow, GetTileCollider(), 0, 2, 3);
    }
    return;
  }
  // A solid she still stands on gives the floor back.
  CollideWithSolids();
}

void Peliane::ApplyGravity() { VeloraEntity::ApplyGravity(); }

void Peliane::PreloadHook(bool flag) {
  (void)flag;
  if (FileRefList* pList = GetPreloadList()) PreloadOutfit(*pList, GetOutfit());
}

void Peliane::PreloadOutfit(FileRefList& list, std::uint8_t outfit) {
  // Her bank loads when a sequence first plays it.
  (void)list;
  (void)outfit;
}

void Peliane::PlayDefaultSequence() { PlaySequence(&kRecords[kIdle], true); }

void Peliane::PlaceInEnv(const Vec2Fx& position, bool faceLeft) {
  Girl::PlaceInEnv(position, faceLeft);
  m_mode = kModeNormal;
}

void Peliane::InstallDefaultSet() {
  SetSequenceForRole(kSeqAttack, &kRecords[kAttack1]);
  SetSequenceForRole(kSeqAirAttack, &kRecords[kAirAttack]);
  SetSequenceForRole(kSeqHurt, &kRecords[kHurt]);
  SetSequenceForRole(kSeqAirHurt, &kRecords[kAirHurt]);
  SetSequenceForRole(kSeqRatHurt, &kRecords[kRatHurt]);
  SetSequenceForRole(kSeqToDefaultSet, &kRecords[kToDefaultSet]);
  SetSequenceForRole(kSeqToAlternateSet, &kRecords[kToAlternateSet]);
  SetSequenceForRole(kSeqQuickTurn, &kRecords[kQuickTurn]);
  SetSequenceForRole(kSeqCrank, &kRecords[kCrank]);
  SetSequenceForRole(kSeqKnockedOut, &kRecords[kKnockedOut]);
  InstallModeSet(false);
}

// Idle, run and turn differ by mode; the five records from jump to land are the same in both. The
// quick turn is missing because fast mode sends it to the plain turn instead.
void Peliane::InstallModeSet(bool fast) {
  SetSequenceForRole(kSeqIdle, fast ? &kRecords[kFastIdle] : &kRecords[kIdle]);
  SetSequenceForRole(kSeqJump, &kRecords[kJump]);
  SetSequenceForRole(kSeqJumpTop, &kRecords[kJumpTop]);
  SetSequenceForRole(kSeqFall, &kRecords[kFall]);
  SetSequenceForRole(kSeqFallLoop, &kRecords[kFallLoop]);
  SetSequenceForRole(kSeqLand, &kRecords[kLand]);
  SetSequenceForRole(kSeqRun, fast ? &kRecords[kFastRun] : &kRecords[kRun]);
  SetSequenceForRole(kSeqTurn, fast ? &kRecords[kFastTurn] : &kRecords[kTurn]);
}

void Peliane::UseDefaultAnims() {
  InstallDefaultSet();
  Girl::UseDefaultAnims();
}

// Only these four roles have alternate records. Attack, hurt, jump and fall roles keep what they
// held.
void Peliane::UseAlternateAnims() {
  SetSequenceForRole(kSeqIdle, &kRecords[kAltIdle]);
  SetSequenceForRole(kSeqRun, &kRecords[kAltRun]);
  SetSequenceForRole(kSeqTurn, &kRecords[kAltTurn]);
  SetSequenceForRole(kSeqQuickTurn, &kRecords[kAltQuickTurn]);
  Girl::UseAlternateAnims();
}

bool Peliane::IsPlayingAlternateAnims() const {
  // The owner plays the outfit player's copy, so its own sequence pointer would never match a
  // table address; the source record does.
  const K2d::AnimSpec* pPlaying = GetOutfitPlayer().GetPlayingRecord();
  return pPlaying == &kRecords[kAltIdle] || pPlaying == &kRecords[kAltRun] || pPlaying == &kRecords[kAltTurn] ||
         pPlaying == &kRecords[kAltQuickTurn];
}

// Outside fast mode each of these four getters falls back to Girl's value.
Fixed Peliane::GetRunStep() const { return m_mode == kModeFast ? kFastRunStep : Girl::GetRunStep(); }
Fixed Peliane::GetJumpVelocity() const { return m_mode == kModeFast ? kFastJumpVelocity : Girl::GetJumpVelocity(); }
Fixed Peliane::GetAcceleration() const { return m_mode == kModeFast ? kFastAcceleration : Girl::GetAcceleration(); }
Fixed Peliane::GetMaxSpeed() const { return m_mode == kModeFast ? kFastMaxSpeed : Girl::GetMaxSpeed(); }

void Peliane::UpdateTurn() { Girl::UpdateTurn(); }
void Peliane::EnterTurn() { Girl::EnterTurn(); }

// In fast mode a quick reversal is a plain turn.
void Peliane::UpdateQuickTurn() {
  if (m_mode == kModeFast) {
    UpdateTurn();
  } else {
    Girl::UpdateQuickTurn();
  }
}

void Peliane::EnterQuickTurn() {
  if (m_mode == kModeFast) {
    EnterTurn();
  } else {
    Girl::EnterQuickTurn();
  }
}

// The mode is stored first because GetRunStep below depends on it, and the roles are installed
// before they are read back. Only idle and run restart at once; other states pick up the new
// records when they next ask for a role.
void Peliane::ApplyMode(std::uint8_t mode) {
  m_mode = mode;
  InstallModeSet(mode == kModeFast);
  if (GetState() == kGirlIdle) {
    PlaySequence(GetSequenceForRole(kSeqIdle), true);
  } else if (GetState() == kGirlRun) {
    PlaySequence(GetSequenceForRole(kSeqRun), true);
    // Applies the new speed immediately: turning fast while running left sets x to -14848.
    GetVelocity().x = IsFacingRight() ? GetRunStep() : -GetRunStep();
  }
}

void Peliane::SetNormalMode() { ApplyMode(kModeNormal); }
void Peliane::SetFastMode() { ApplyMode(kModeFast); }

void Peliane::PlayAttackSound() { PlayOnScreen(kAttackSounds); }

void Peliane::PlayImpactSound() { PlayOnScreen(kImpactSounds); }
