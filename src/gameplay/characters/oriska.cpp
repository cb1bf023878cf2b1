/*
 * Runs the two states that carry her on a ribbon, the pull and the swing, and leaves her other
 * states to Girl. InitState starts them through Grab or Hang, and UpdateCurrentState then steps
 * them. During the pull her real position moves around the anchor. During the swing her position
 * is the anchor itself, and m_swingIndex, read back from the drawing shown, says where she hangs.
 * LeaveSwing raises m_fromSwing, and the jump or fall it asks for calls Launch, which turns the
 * index back into a real position and a speed. SetAnchor must come before the pull, since both
 * states measure from m_anchor.
 */
#include "gameplay/characters/oriska.h"

#include "engine/collision/map_collision.h"
#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/entity_anim.h"
#include "gameplay/camera/entity_camera.h"
#include "gameplay/characters/oriska_sequences.h"
#include "gameplay/characters/outfit_bank_name.h"
#include "gameplay/entities/point_distance.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/assert.h"
#include "runtime/base/math.h"
#include "runtime/flow/game_flow.h"
#include "runtime/gamesound/game_sound.h"

namespace {

using namespace OriskaSequences;

constexpr std::int8_t kCharacterPriority = 80;
constexpr std::int8_t kFullVolume = 127;
constexpr std::int8_t kCentrePan = 64;

// The 16-bit angle of a vector, y down, truncated as the pegs measure it.
Angle AngleOf(const Vec2Fx& v) {
  // Atan2 gives radians from -pi to pi, so half a turn is 32768 and straight down is 16384. The
  // value passes through int32 because a point above gives a negative angle that has to wrap.
  const float units = Atan2Float(FxToFloat(v.y), FxToFloat(v.x)) * 32768.0f / 3.14159265358979f;
  return static_cast<Angle>(static_cast<std::int32_t>(units));
}

// Null without an environment, or when its camera is of another type, so callers test the result.
EntityCamera* LevelCamera(VeloraEnvMain* pEnv) {
  return pEnv ? dynamic_cast<EntityCamera*>(pEnv->GetCamera()) : nullptr;
}

}  // namespace

Oriska::Oriska(VeloraEnvMain* pEnv, GameActionMap* pActionMap)
    : Girl(pEnv, pActionMap), m_pEnvironment(pEnv) {
  UseOutfitPlayer(kOutfitBankFormat);
  for (std::uint16_t sound : kAttackSounds) ReferenceSound(sound);
  for (std::uint16_t sound : kImpactSounds) ReferenceSound(sound);
  ReferenceSound(kSwingSound);
  m_pRibbon = new K2d::EntityAnim(pEnv);
  m_pRibbon->SetAnim(new K2d::AnimGe(), true);
  m_pRibbon->SetDrawDepth(kRibbonDrawDepth);
  InstallLeftSet();
}

Oriska::~Oriska() {
  delete m_pRibbon;
  m_pRibbon = nullptr;
}

void Oriska::Tick() { Girl::Tick(); }

void Oriska::InstallLeftSet() {
  // Roles hold addresses inside kRecords. IsPlayingAlternateAnims compares those addresses, so a
  // copy of a record would not be recognised.
  SetSequenceForRole(kSeqAttack, &kRecords[kAttack1]);
  SetSequenceForRole(kSeqAirAttack, &kRecords[kAirAttack]);
  SetSequenceForRole(kSeqHurt, &kRecords[kHurt]);
  SetSequenceForRole(kSeqAirHurt, &kRecords[kAirHurt]);
  SetSequenceForRole(kSeqRatHurt, &kRecords[kKnockdown]);
  SetSequenceForRole(kSeqIdle, &kRecords[kIdle]);
  SetSequenceForRole(kSeqJump, &kRecords[kJump]);
  SetSequenceForRole(kSeqJumpTop, &kRecords[kRise]);
  SetSequenceForRole(kSeqFall, &kRecords[kFallStart]);
  SetSequenceForRole(kSeqFallLoop, &kRecords[kFall]);
  SetSequenceForRole(kSeqLand, &kRecords[kLand]);
  SetSequenceForRole(kSeqRun, &kRecords[kRun]);
  SetSequenceForRole(kSeqTurn, &kRecords[kTurn]);
  SetSequenceForRole(kSeqQuickTurn, &kRecords[kRunTurn]);
  SetSequenceForRole(kSeqToDefaultSet, &kRecords[kToLeft]);
  SetSequenceForRole(kSeqToAlternateSet, &kRecords[kToRight]);
  SetSequenceForRole(kSeqCrank, &kRecords[kCrank]);
  SetSequenceForRole(kSeqKnockedOut, &kRecords[kKnockedOut]);
}

void Oriska::UseDefaultAnims() {
  InstallLeftSet();
  Girl::UseDefaultAnims();
}

void Oriska::UseAlternateAnims() {
  // Only these four roles have right-hand records; the others keep what InstallLeftSet gave them,
  // and InstallLeftSet also puts these four back.
  SetSequenceForRole(kSeqIdle, &kRecords[kRightIdle]);
  SetSequenceForRole(kSeqRun, &kRecords[kRightRun]);
  SetSequenceForRole(kSeqTurn, &kRecords[kRightTurn]);
  SetSequenceForRole(kSeqQuickTurn, &kRecords[kRightRunTurn]);
  Girl::UseAlternateAnims();
}

bool Oriska::IsPlayingAlternateAnims() const {
  const K2d::AnimSpec* pPlaying = GetOutfitPlayer().GetPlayingRecord();
  return pPlaying == &kRecords[kRightIdle] || pPlaying == &kRecords[kRightRun] || pPlaying == &kRecords[kRightTurn] ||
         pPlaying == &kRecords[kRightRunTurn];
}

void Oriska::PreloadHook(bool flag) {
  (void)flag;
  if (FileRefList* pList = GetPreloadList()) PreloadOutfit(*pList, GetOutfit());
}

void Oriska::PreloadOutfit(FileRefList& list, std::uint8_t outfit) {
  // Her banks load when a sequence first plays them.
  (void)list;
  (void)outfit;
}

void Oriska::LoadOutfitAnims(std::uint8_t outfit) {
  FileRefList* pList = GetPreloadList();
  // Tested before the base call, while GetOutfit still gives the old outfit. Loading the same
  // outfit again keeps the ribbon's handles.
  if (pList && outfit != GetOutfit()) {
    // The ribbon bank of the old outfit goes with her own.
    m_pRibbon->ReleaseAnimHandles();
  }
  Girl::LoadOutfitAnims(outfit);
}

void Oriska::PlayDefaultSequence() { PlaySequence(&kRecords[kIdle], true); }

void Oriska::PlaceInEnv(const Vec2Fx& position, bool faceLeft) {
  Girl::PlaceInEnv(position, faceLeft);
  // Clears what an earlier swing left: a swing entered without a pull starts at position 0, and
  // the next jump or fall is not flung.
  m_attached = 1;
  m_fromSwing = 0;
}

void Oriska::RemoveFromEnv() {
  if (m_pRibbon) m_pRibbon->ReleaseAnimHandles();
  ReleaseAnimHandles();
  Girl::RemoveFromEnv();
}

void Oriska::TakeDamage(int amount, std::uint32_t sourceType) {
  const std::uint8_t state = GetState();
  if (state == kStateSwing || state == kStatePull) return;
  Girl::TakeDamage(amount, sourceType);
}

void Oriska::ApplyGravity() {
  // The swing's drawings carry her while her position stays on the anchor, so gravity must not
  // build up speed there. The pull still gets gravity, but UpdatePull zeroes her velocity as it
  // moves her.
  if (IsGravityEnabled() && GetState() == kStateSwing) {
    GetAccelerationYRef() = 0;
    return;
  }
  VeloraEntity::ApplyGravity();
}

void Oriska::InitState() {
  Girl::InitState();
  switch (GetState()) {
    case kStateSwing:
      Hang();
      break;
    case kStatePull:
      Grab();
      break;
    default:
      break;
  }
}

void Oriska::UpdateCurrentState() {
  switch (GetState()) {
    case kStateSwing:
      UpdateSwing();
      break;
    case kStatePull:
      UpdatePull();
      break;
    default:
      Girl::UpdateCurrentState();
      break;
  }
}

void Oriska::EnterJump() {
  Girl::EnterJump();
  AdvanceSequence(0);
  // Comes after the base entry, so the sideways speed from Launch is the one that stays. An
  // ordinary jump has the flag clear and skips this.
  if (m_fromSwing) Launch();
}

void Oriska::EnterFall() {
  Girl::EnterFall();
  AdvanceSequence(0);
  if (m_fromSwing) Launch();
}

void Oriska::EnterHurt() {
  Girl::EnterHurt();
  ExitSwing();
}

void Oriska::EnterAirHurt() {
  Girl::EnterAirHurt();
  ExitSwing();
}

bool Oriska::IsBalloonState() const { return GetCurrentStateNumber() == kBalloonState; }

void Oriska::FollowAgain() {
  if (IsBalloonState()) return;
  if (EntityCamera* pCamera = LevelCamera(m_pEnvironment)) pCamera->FollowGirl(false);
}

void Oriska::Grab() {
  // The limit is 45 + 59 = 104 px below the anchor. At 100 px she is pulled instead: the 45 px
  // lift below leaves her 55 px under it, still short of the 59 px at which UpdatePull goes to the
  // swing.
  const Fixed dy = GetY() - m_anchor.y;
  // Far enough below already: straight to the swing.
  if (dy - kHandHeight >= kGrabReach) {
    K2d::Entity::SetState(kStateSwing, true);
    ApplyStateChange();
    return;
  }
  // Both stay off into the swing; LeaveSwing or ExitSwing turns them on again.
  SetMapCollisionEnabled(false);
  SetSolidCollisionEnabled(false);
  PlaySequence(&kRecords[kGrab], true);
  const Fixed toward = m_anchor.x < GetX() ? -kGrabStep : kGrabStep;
  SetPosition(Vec2Fx(GetX() + toward, GetY() - kHandHeight));

  // Length and end are measured after the move above, so the pull continues from where she now is.
  m_pivot = m_anchor;
  m_pullAngle = m_anchorAngle;
  m_ribbonLength = PointDistance(m_anchor, GetPosition());
  m_ribbonEnd = GetPosition();
  // Makes Hang work out the swing position from her offset, and makes PlaceFromSwing do nothing
  // during the pull.
  m_attached = 0;

  m_pRibbon->SetPosition(m_anchor);
  // The shared record is constant, so the outfit's bank name goes into a copy. The copy is a
  // member because the ribbon is handed its address.
  m_ribbonCopy = kRope;
  FormatOutfitBankName(m_ribbonCopy.bankName, kRopeBankFormat, GetOutfit());
  m_pRibbon->SetSequenceAndAdvance(&m_ribbonCopy, true, 0);

  if (!IsBalloonState()) {
    if (EntityCamera* pCamera = LevelCamera(m_pEnvironment)) {
      pCamera->PanToPoint(m_anchor.x, m_anchor.y + kCameraDrop, kCameraPanSpeed);
    }
  }
  StretchRibbon();
}

void Oriska::StretchRibbon() {
  const Fixed distance = PointDistance(m_pRibbon->GetPosition(), GetPosition());
  // A distance of 58 px gives a scale of one, 29 px a half. The 64-bit step is needed because the
  // shifted distance outgrows 32 bits from 128 px on.
  m_pRibbon->SetScaleY(static_cast<Fixed>((static_cast<std::int64_t>(distance) << kFxShift) / IntToFx(kRopeLength)));
}

// Turns length and angle into a point around the pivot, then limits x by m_ribbonEnd, the end of
// the step before. UpdatePull must therefore store the new end only after its last call here.
Vec2Fx Oriska::WorkOutEndPoint() const {
  Fixed x = m_pivot.x + FxMul(m_ribbonLength, FxCos(m_pullAngle));
  const Fixed y = m_pivot.y + FxMul(m_ribbonLength, FxSin(m_pullAngle));
  // The ribbon only ever draws her in toward the anchor sideways.
  if (m_ribbonEnd.x < m_anchor.x) {
    if (x < m_ribbonEnd.x) x = m_ribbonEnd.x;
  } else if (x > m_ribbonEnd.x) {
    x = m_ribbonEnd.x;
  }
  return Vec2Fx(x, y);
}

void Oriska::UpdatePull() {
  // Measured from her real position, since the sideways limit can move her off m_pullAngle. The
  // quarter turn taken off leaves the ribbon unrotated when she is straight below.
  m_pRibbon->SetRotation(static_cast<Angle>(AngleOf(Vec2Fx(GetX() - m_anchor.x, GetY() - m_anchor.y)) - 16384));
  StretchRibbon();
  if (m_pEnvironment && m_pEnvironment->GetCamera()) m_pRibbon->Draw(m_pEnvironment->GetCamera()->GetPosition());

  if (m_ribbonEnd.y < m_anchor.y) {
    if (m_ribbonEnd.x < m_anchor.x && IsFacingLeft()) {
      FaceRight();
    } else if (m_ribbonEnd.x > m_anchor.x && IsFacingRight()) {
      FaceLeft();
    }
  }
  const bool endLeft = m_ribbonEnd.x < m_anchor.x;
  const bool endRight = m_ribbonEnd.x > m_anchor.x;
  // An end right of the anchor makes the angle grow and one left of it makes it shrink, both
  // toward 16384, straight down. Level with the anchor, her facing decides.
  const bool down = IsFacingRight() ? !endLeft : endRight;
  m_pullAngle = static_cast<Angle>(down ? m_pullAngle + kPullAngleStep : m_pullAngle - kPullAngleStep);

  m_ribbonLength += kPullStep;
  Vec2Fx end = WorkOutEndPoint();
  // The limit tests the real end, not m_ribbonLength, because the sideways limit may shorten the
  // distance. Past 64 px the step is undone and only the angle moves her.
  if (PointDistance(end, m_pivot) > kMaxRibbon) {
    m_ribbonLength -= kPullStep;
    end = WorkOutEndPoint();
  }
  if (GetY() - m_anchor.y >= kGrabReach) {
    K2d::Entity::SetState(kStateSwing, true);
    return;
  }
  GetVelocity() = Vec2Fx();
  m_ribbonEnd = end;
  SetPosition(end);
  ReadSwingInput();
}

std::uint8_t Oriska::SwingIndexForOffset(Fixed d, bool facingLeft) {
  // Looks only at stretches where x rises with the position, the forward half of the swing; low <=
  // high drops the rest. An offset of 0 lies between -2 and 14, which gives position 2 facing
  // right and 1 facing left.
  for (int i = 0; i < kSwingPositions; ++i) {
    const int lowIndex = facingLeft ? i : (i == 0 ? kSwingPositions - 1 : i - 1);
    const int highIndex = facingLeft ? (i + 1 == kSwingPositions ? 0 : i + 1) : i;
    const Fixed low = IntToFx(kSwingX[lowIndex]);
    const Fixed high = IntToFx(kSwingX[highIndex]);
    if (low <= high && d >= low && d <= high) return static_cast<std::uint8_t>(i);
  }
  return 0;
}

void Oriska::Hang() {
  SetMapCollisionEnabled(false);
  SetSolidCollisionEnabled(false);
  ApplyGravity();
  GetVelocity() = Vec2Fx();
  K2d::Entity::GetAcceleration() = Vec2Fx();
  // A pull cleared m_attached, so her offset picks the position. When Grab skipped the pull the
  // flag is normally still set and the swing starts at 0.
  if (!m_attached) {
    const Fixed d = IsFacingRight() ? GetX() - m_anchor.x : m_anchor.x - GetX();
    m_swingIndex = SwingIndexForOffset(d, IsFacingLeft());
  } else {
    m_swingIndex = 0;
  }
  // The skip counts pairs; the swing's events sit between its drawings.
  PlaySequence(&kRecords[kSwing], true);
  AdvanceSequence(SwingPairForPosition(m_swingIndex));
  m_attached = 1;
  // Has to come last, since the offset above is measured from her old position.
  SetPosition(m_anchor);
}

void Oriska::UpdateSwing() {
  // The drawing shown is the source of the position: frame 166 is 0 and frame 185 is 19.
  if (K2d::Anim* pAnim = GetAnim())
    m_swingIndex = static_cast<std::uint8_t>(pAnim->GetCurrentFrameNum() - kFirstSwingFrame);
  ReadSwingInput();
  // The state is tested again because ReadSwingInput may just have taken her off the swing.
  if (GetState() == kStateSwing && GetSequenceEvent() == kEventSwingSound && IsOnScreen()) {
    GameSound::PlayEffect(kSwingSound, kCharacterPriority, kFullVolume, kCentrePan, 0, kFxOne);
  }
}

void Oriska::LeaveSwing(std::uint8_t state) {
  SetMapCollisionEnabled(true);
  SetSolidCollisionEnabled(true);
  // Must be set before the state change, since EnterJump and EnterFall read it to decide on
  // Launch.
  m_fromSwing = 1;
  // Not through the guarded request: she has no floor under her.
  K2d::Entity::SetState(state, true);
  ApplyStateChange();
}

void Oriska::ReadSwingInput() {
  if (GetState() != kStateSwing) return;
  const GameActionMap* pMap = GetActionMap();
  if (AllowInput(IsJumpPressed()) || AllowInput(IsAttackInput())) {
    LeaveSwing(kGirlJump);
    // Set after LeaveSwing so that nothing in the state change overwrites it; the jump is a
    // quarter stronger than from the ground.
    GetVelocity().y = GetJumpVelocity() * 5 / 4;
  } else if (pMap && AllowInput(pMap->IsActionPressed(GameActionMap::kDown))) {
    LeaveSwing(kGirlFall);
  }
}

bool Oriska::LetGoOfSwing() {
  if (GetState() != kStateSwing || GetEnteredState() != kStateSwing) return false;
  LeaveSwing(kGirlFall);
  return true;
}

void Oriska::PlaceFromSwing() {
  if (!m_attached) return;
  Assert(m_swingIndex < 20, "Oriska: swing position %u", static_cast<unsigned>(m_swingIndex));
  const Fixed dx = IntToFx(kSwingX[m_swingIndex]);
  // Position 6 facing right puts her 67 px right of the anchor and 85 px below it; facing left the
  // 67 px go left.
  Fixed x = m_anchor.x + (IsFacingLeft() ? -dx : dx);
  Fixed y = m_anchor.y + IntToFx(kSwingY[m_swingIndex]);
  if (y < m_anchor.y + kHandHeight) y = m_anchor.y + kHandHeight;
  SetPosition(Vec2Fx(x, y));
  // Out of any wall the swing passed through.
  K2d::CollisionBox box;
  GetCollisionBox(box, K2d::kCollisionBoxBody);
  if (box.GetWidth() > 0 && box.GetHeight() > 0) {
    // The corrected box gives her new position in whole pixels, so a fraction of a pixel is
    // dropped. An empty box leaves the table's position.
    CollideEntityBoxWithMap(box, GetTileCollider(), 0, 2, 3);
    SetPosition(Vec2Fx(IntToFx(box.x), IntToFx(box.y)));
  }
}

void Oriska::Launch() {
  if (m_swingIndex >= kSwingPositions) {
    Debug::AssertFail("0", __FILE__, __LINE__, "HEY! Don't crash! Especially when you are state %u",
                      static_cast<unsigned>(GetState()));
  }
  // From position 7 to 16 the table's x falls from 61 to -63, so she is moving against her facing
  // and is flung that way.
  const bool backSwing = m_swingIndex >= 7 && m_swingIndex <= 16;
  Fixed vx = backSwing ? -GetMaxSpeed() : GetMaxSpeed();
  if (IsFacingLeft()) vx = -vx;
  GetVelocity().x = vx;
  m_fromSwing = 0;
  PlaceFromSwing();
  // Turning comes last because both the speed and PlaceFromSwing depend on the facing she swung
  // with.
  if (m_swingIndex >= 7 && m_swingIndex <= 15) TurnAround();
  FollowAgain();
}

void Oriska::ExitSwing() {
  const std::uint8_t previous = GetPreviousState();
  if (previous != kStateSwing && previous != kStatePull) return;
  SetMapCollisionEnabled(true);
  SetSolidCollisionEnabled(true);
  // Only the swing keeps her position on the anchor; after a pull she is already where she
  // appears.
  if (previous == kStateSwing) PlaceFromSwing();
  FollowAgain();
}

void Oriska::PlayAttackSound() { PlayOnScreen(kAttackSounds); }

void Oriska::PlayImpactSound() { PlayOnScreen(kImpactSounds); }
