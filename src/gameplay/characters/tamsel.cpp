/*
 * Adds ceiling hanging and a losable sword to what Girl already does. InitState and
 * UpdateCurrentState send the four hanging states to their own Enter and Update methods and pass
 * the rest to Girl. A jump that meets a ceiling leads to grab, then hang, hang-move and let-go,
 * after which Girl's fall or landing takes over. ProbeMapExtra settles whether a ceiling contact
 * counts. The sword runs on two flags: SetSwordLost clears m_holdsSword and leaves a request,
 * which the next hurt entry turns into a TamselSword.
 */
#include "gameplay/characters/tamsel.h"

#include "engine/collision/map_collision.h"
#include "gameplay/characters/tamsel_sequences.h"
#include "gameplay/characters/tamsel_sword.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/input/game_action_map.h"

namespace {

using namespace TamselSequences;

constexpr std::uint8_t kCeilingBit = 4;
constexpr std::uint8_t kFloorBit = 8;

}  // namespace

Tamsel::Tamsel(VeloraEnvMain* pEnv, GameActionMap* pActionMap) : Girl(pEnv, pActionMap) {
  UseOutfitPlayer(kOutfitBankFormat);
  for (std::uint16_t sound : kImpactSounds) ReferenceSound(sound);
  for (std::uint16_t sound : kAttackSounds) ReferenceSound(sound);
  InstallDefaultSet();
}

Tamsel::~Tamsel() = default;

void Tamsel::Tick() { Girl::Tick(); }

void Tamsel::InitState() {
  switch (GetState()) {
    case kTamselHang: ApplyGravity(); EnterHang(); break;
    case kTamselGrab: ApplyGravity(); EnterGrab(); break;
    case kTamselLetGo: ApplyGravity(); EnterLetGo(); break;
    case kTamselHangMove: ApplyGravity(); EnterHangMove(); break;
    default: Girl::InitState(); break;
  }
}

void Tamsel::UpdateCurrentState() {
  switch (GetState()) {
    case kTamselHang: UpdateHang(); break;
    case kTamselGrab: UpdateGrab(); break;
    case kTamselLetGo: UpdateLetGo(); break;
    case kTamselHangMove: UpdateHangMove(); break;
    default: Girl::UpdateCurrentState(); break;
  }
}

void Tamsel::GetCollisionBox(K2d::CollisionBox& out, int boxId) const {
  // The body box alone is swapped, and just while ProbeMapExtra has the flag up; other boxes still
  // come from the animation.
  if (m_boxOverrideOn && boxId == K2d::kCollisionBoxBody) {
    out = m_overrideBox;
    return;
  }
  K2d::EntityAnim::GetCollisionBox(out, boxId);
}

// A ceiling counts only above the middle of her head.
void Tamsel::ProbeMapExtra(const K2d::CollisionBox& box, int pass) {
  // Pass 0 works on contacts with the map, any other pass on those with solids. The ceiling bit
  // found with the full box is cleared first, then tested again with a strip from -1 to 1 around
  // her centre, so brushing a ceiling with her shoulder does not start a grab.
  std::uint8_t& bits = pass == 0 ? GetMapContactFlags() : GetSolidContactFlags();
  if (!(bits & kCeilingBit)) return;
  bits = static_cast<std::uint8_t>(bits & ~kCeilingBit);
  K2d::CollisionBox narrow = box;
  narrow.left = -1;
  narrow.right = 1;
  if (pass == 0) {
    if (narrow.right - narrow.left != 0 && narrow.bottom - narrow.top != 0) {
      GetMapContactFlags() |= CollideEntityBoxWithMap(narrow, GetTileCollider(), 0, 2, 3);
    }
    return;
  }
  // CollideWithSolids takes no box, so the narrow one is lent to it through GetCollisionBox. The
  // flag must drop right after, or later body-box queries would get the strip.
  m_overrideBox = narrow;
  m_boxOverrideOn = 1;
  CollideWithSolids();
  m_boxOverrideOn = 0;
}

void Tamsel::ApplyGravity() {
  if (IsGravityEnabled()) {
    const std::uint8_t state = GetState();
    if (state == kTamselHang || state == kTamselGrab || state == kTamselHangMove) {
      // The upward pull presses her against the ceiling, which keeps the contact alive while she
      // hangs; under normal gravity she would drop away from it.
      K2d::Entity::GetAcceleration().y = kHangLift;
      return;
    }
    if (state == kTamselLetGo) {
      K2d::Entity::GetAcceleration().y = kLetGoGravity;
      return;
    }
  }
  VeloraEntity::ApplyGravity();
}

void Tamsel::PreloadHook(bool flag) {
  (void)flag;
  if (FileRefList* pList = GetPreloadList()) PreloadOutfit(*pList, GetOutfit());
}

void Tamsel::PreloadOutfit(FileRefList& list, std::uint8_t outfit) {
  // Her bank loads when a sequence first plays it.
  (void)list;
  (void)outfit;
}

void Tamsel::PlayDefaultSequence() { PlaySequence(&kRecords[kIdle], true); }

void Tamsel::PlaceInEnv(const Vec2Fx& position, bool faceLeft) { Girl::PlaceInEnv(position, faceLeft); }

void Tamsel::InstallDefaultSet() {
  SetSequenceForRole(kSeqAttack, &kRecords[kAttack1]);
  SetSequenceForRole(kSeqAirAttack, &kRecords[kAirAttack]);
  SetSequenceForRole(kSeqHurt, &kRecords[kHurt]);
  SetSequenceForRole(kSeqAirHurt, &kRecords[kAirHurt]);
  SetSequenceForRole(kSeqRatHurt, &kRecords[kRatHurt]);
  SetSequenceForRole(kSeqIdle, &kRecords[kIdle]);
  SetSequenceForRole(kSeqJump, &kRecords[kJump]);
  SetSequenceForRole(kSeqJumpTop, &kRecords[kJumpTop]);
  SetSequenceForRole(kSeqFall, &kRecords[kFall]);
  SetSequenceForRole(kSeqFallLoop, &kRecords[kFallLoop]);
  SetSequenceForRole(kSeqLand, &kRecords[kLand]);
  SetSequenceForRole(kSeqRun, &kRecords[kRun]);
  SetSequenceForRole(kSeqTurn, &kRecords[kTurn]);
  SetSequenceForRole(kSeqQuickTurn, &kRecords[kQuickTurn]);
  SetSequenceForRole(kSeqToDefaultSet, &kRecords[kToDefaultSet]);
  SetSequenceForRole(kSeqToAlternateSet, &kRecords[kToAlternateSet]);
  SetSequenceForRole(kSeqCrank, &kRecords[kCrank]);
  SetSequenceForRole(kSeqKnockedOut, &kRecords[kKnockedOut]);
}

void Tamsel::UseDefaultAnims() {
  InstallDefaultSet();
  Girl::UseDefaultAnims();
}

void Tamsel::UseAlternateAnims() {
  SetSequenceForRole(kSeqIdle, &kRecords[kAltIdle]);
  SetSequenceForRole(kSeqRun, &kRecords[kAltRun]);
  SetSequenceForRole(kSeqTurn, &kRecords[kAltTurn]);
  SetSequenceForRole(kSeqQuickTurn, &kRecords[kAltQuickTurn]);
  Girl::UseAlternateAnims();
}

bool Tamsel::IsAttackInput() const { return m_holdsSword && Girl::IsAttackInput(); }

// Records are compared by address, which works because both sets live in the one kRecords table.
bool Tamsel::IsPlayingAlternateAnims() const {
  const K2d::AnimSpec* pPlaying = GetOutfitPlayer().GetPlayingRecord();
  return pPlaying == &kRecords[kAltIdle] || pPlaying == &kRecords[kAltRun] || pPlaying == &kRecords[kAltTurn] ||
         pPlaying == &kRecords[kAltQuickTurn];
}

void Tamsel::UpdateJump() {
  if (GetMapContactFlags() & kCeilingBit) {
    SetState(kTamselGrab, false);
    return;
  }
  Girl::UpdateJump();
}

void Tamsel::CallCatInIfOut() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  if (pTeam && pTeam->IsNibbetOut()) pTeam->CallNibbetIn();
}

// When a requested throw reaches the hurt entry, m_holdsSword is already 0, so this picks the
// swordless record. That record sends event 6 too, which UpdateHurt waits for.
void Tamsel::PlayHurtForSword() { PlaySequence(m_holdsSword ? &kRecords[kHurt] : &kRecords[kSwordlessHurt], true); }

void Tamsel::ThrowSwordIfRequested() {
  if (!m_swordLostRequest) return;
  // She keeps no pointer to the sword; it comes back through SetSwordLost(false). The angle 0xC000
  // is three quarters of a turn, straight up since y grows downward. Clearing the request below
  // limits one loss to one sword.
  new TamselSword(GetEnvMain(), GetX(), GetY() - kSwordDropHeight, kSwordDropAngle);
  PlaySequence(&kRecords[kSwordlessHurt], true);
  m_swordLostRequest = 0;
}

void Tamsel::EnterHurt() {
  CallCatInIfOut();
  SetInvulnerable(true);
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
  PlayHurtForSword();
  PlayImpactSound();
  ThrowSwordIfRequested();
}

void Tamsel::EnterAirHurt() {
  CapRiseSpeed();
  PlaySequence(GetSequenceForRole(kSeqAirHurt), true);
  PlayImpactSound();
  SetInvulnerable(true);
  PlayHurtForSword();
  PlayImpactSound();
  ThrowSwordIfRequested();
}

void Tamsel::UpdateHurt() {
  if (GetSequenceEvent() != 6) return;
  if (IsKnockedOut()) {
    SetState(kGirlKnockedOut, true);
    ResetStateTimer();
  } else {
    SetState(kGirlIdle, false);
  }
}

void Tamsel::UpdateAirHurt() { Girl::UpdateAirHurt(); }

void Tamsel::PlayAttackSound() { PlayOnScreen(kAttackSounds); }

void Tamsel::PlayImpactSound() { PlayOnScreen(kImpactSounds); }

// Left and right together count as neither, and a null action map reads as nothing held.
bool Tamsel::IsLeftHeldDirect() const {
  const GameActionMap* pMap = GetActionMap();
  return pMap && pMap->IsActionHeld(GameActionMap::kLeft) && !pMap->IsActionHeld(GameActionMap::kRight);
}

bool Tamsel::IsRightHeldDirect() const {
  const GameActionMap* pMap = GetActionMap();
  return pMap && pMap->IsActionHeld(GameActionMap::kRight) && !pMap->IsActionHeld(GameActionMap::kLeft);
}

void Tamsel::EnterGrab() {
  PlaySequence(&kRecords[kGrab], true);
  const Fixed speed = GetHangSpeed();
  Fixed& vx = GetVelocity().x;
  // Caps the sideways speed of the jump at hanging speed: with the default of 8192, a vx of 12000
  // becomes 8192 and -12000 becomes -8192.
  if (vx > speed) vx = speed;
  if (vx < -speed) vx = -speed;
  K2d::Entity::GetAcceleration().x = 0;
  m_ceilingFree.Reset();
}

void Tamsel::UpdateGrab() {
  if (IsLeftHeldDirect()) {
    FaceLeft();
    GetVelocity().x = -GetHangSpeed();
  } else if (IsRightHeldDirect()) {
    FaceRight();
    GetVelocity().x = GetHangSpeed();
  } else {
    GetVelocity().x = 0;
  }
  // The end of the grab sequence is tested first; the contact counter is not stepped in that tick,
  // and EnterHang resets it. The grab lets go at a count of 3, the two hanging states at 2.
  if (GetSequenceEvent() == 13) {
    SetState(kTamselHang, false);
  } else if (m_ceilingFree.Step() == 3) {
    SetState(kTamselLetGo, false);
  }
}

void Tamsel::EnterHang() {
  PlaySequence(&kRecords[kHang], true);
  GetVelocity() = Vec2Fx();
  K2d::Entity::GetAcceleration().x = 0;
  m_ceilingFree.Reset();
}

void Tamsel::UpdateHang() {
  if (IsDirectionHeld()) {
    SetState(kTamselHangMove, false);
  } else {
    GetVelocity().x = 0;
  }
  // This runs even after a move has been requested above, so jump or down held with a direction
  // asks for let-go last.
  if (IsJumpPressed() || IsDownHeld()) {
    SetState(kTamselLetGo, false);
  } else if (m_ceilingFree.Step() == 2) {
    SetState(kTamselLetGo, false);
  }
}

void Tamsel::EnterHangMove() {
  PlaySequence(&kRecords[kHangMove], true);
  m_ceilingFree.Reset();
  // The direction is read here, on entry; UpdateHangMove leaves the speed as it is until the state
  // changes.
  if (IsLeftHeldDirect()) {
    FaceLeft();
    GetVelocity().x = -GetHangSpeed();
  } else if (IsRightHeldDirect()) {
    FaceRight();
    GetVelocity().x = GetHangSpeed();
  }
}

void Tamsel::UpdateHangMove() {
  if (!IsDirectionHeld()) {
    K2d::Entity::SetState(kTamselHang, false);
    return;
  }
  if (IsJumpPressed() || IsDownHeld()) {
    SetState(kTamselLetGo, false);
  } else if (m_ceilingFree.Step() == 2) {
    SetState(kTamselLetGo, false);
  }
}

void Tamsel::EnterLetGo() { PlaySequence(&kRecords[kLetGo], true); }

void Tamsel::UpdateLetGo() {
  if (GetSequenceEvent() == 12) {
    SetState(kGirlFall, false);
  } else if (GetMapContactFlags() & kFloorBit) {
    SetState(kGirlLand, false);
  } else {
    MoveHorizontal();
  }
}

void Tamsel::SetSwordLost(bool lost) {
  if (lost) {
    const std::uint8_t state = GetState();
    // A refused loss leaves both flags alone. An accepted one disarms her at once, which also
    // blocks IsAttackInput, while the sword itself appears when the next hurt entry runs
    // ThrowSwordIfRequested.
    if (!m_holdsSword || !IsVulnerable() || IsInvulnerable() || state == kGirlHurt || state == kGirlAirHurt ||
        state == kGirlRatHurt) {
      return;
    }
    m_holdsSword = 0;
    m_swordLostRequest = 1;
    return;
  }
  // Regaining a sword she already holds does nothing, so the sequence is not restarted.
  if (m_holdsSword) return;
  m_holdsSword = 1;
  PlaySequence(&kRecords[kSwordRegained], true);
}
