/*
 * Keeps level entities out of the tile map and out of each other, and sets their gravity.
 * MoveWithCollision resolves the body box against the map, lets every matching solid push the
 * entity through ActAsSolidFor, then asks the map again because a push may have moved it into a
 * wall. Contacts are direction bits, with 1 and 2 on the sideways axis and 4 and 8 on the vertical
 * one, so both bits of an axis together mean a squeeze. A solid and its mover write into each
 * other's contact bits, and the solid's velocity reaches the mover as a carry that Move adds.
 */
#include "gameplay/entities/velora_entity.h"

#include "engine/collision/box_collision.h"
#include "engine/collision/direction.h"
#include "engine/collision/map_collision.h"
#include "engine/collision/rotated_box_overlap.h"
#include "engine/k2d/camera.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"
#include "runtime/flow/game_flow.h"
#include "runtime/gamesound/game_sound.h"

namespace {

constexpr std::uint32_t kDefaultProbeValue = 4;
// The two game states whose levels also stand on cell class 1.
constexpr std::uint32_t kWideProbeValue = 6;
constexpr Fixed kCarryDecay = 409;  // 0.1 pixel per frame, each frame

bool IsEmptyBox(const K2d::CollisionBox& box) { return box.GetWidth() == 0 || box.GetHeight() == 0; }

// Matches flooring for negative values: -1 gives 4095, its distance above pixel -1.
Fixed FractionOf(Fixed value) { return value & (kFxOne - 1); }

// Values within one step of zero become 0, so the decay never swings past it.
Fixed DecayTowardZero(Fixed value) {
  if (value > kCarryDecay) return value - kCarryDecay;
  if (value < -kCarryDecay) return value + kCarryDecay;
  return 0;
}

// Floors, so a negative coordinate snaps like a positive one.
Fixed SnapAxis(Fixed position, int offset) {
  const int p = FxToPixelFloor(position);
  const int r = p & 15;
  // Rounds to the nearest multiple of 16 with halves going up: 23 gives 16, 24 gives 32, and -3
  // has remainder 13 and gives 0.
  const int snapped = p - r + (r < 8 ? 0 : 16) + offset;
  return IntToFx(snapped);
}

}  // namespace

// The result is a bit tested against the mover's category mask, so a mover ignores solids whose
// bit it lacks.
std::uint32_t SolidCategoryForType(std::uint32_t objectType) {
  switch (objectType) {
    case 8:
    case 9:
    case 11:
    case 52:
    case 63:
    case 73: return 2;
    default: return 1;
  }
}

// Moves box a out along the axis that needs the smaller push, vertical on a tie, and returns the
// side of a that touches b. With a's bottom at 100 and b's top at 98, dB is 101 - 98 = 3, so a
// moves up 3 and the answer is kMaskDown.
std::uint8_t PushBoxOutOfBox(K2d::CollisionBox& a, const K2d::CollisionBox& b, bool topOnly) {
  // The extra pixel on each side makes boxes that merely touch count. A box resting after a push
  // still reports its contact, now with a push of 0.
  const int aLeft = a.GetLeft() - 1;
  const int aRight = a.GetRight() + 1;
  const int aTop = a.GetTop() - 1;
  const int aBottom = a.GetBottom() + 1;
  const int bLeft = b.GetLeft(), bRight = b.GetRight(), bTop = b.GetTop(), bBottom = b.GetBottom();
  if (!(aBottom >= bTop && bBottom >= aTop && aRight >= bLeft && bRight >= aLeft)) return 0;

  const int dR = aRight - bLeft;
  const int dL = bRight - aLeft;
  const int dB = aBottom - bTop;
  const int dT = bBottom - aTop;
  const int pushX = (dL >= 0 && dR >= 0) ? (dL < dR ? dL : -dR) : (dL < 0 ? -dR : dL);
  const int pushY = (dB >= 0 && dT >= 0) ? (dB < dT ? dB : -dT) : (dB < 0 ? -dT : dB);

  std::uint8_t result;
  if ((pushX < 0 ? -pushX : pushX) >= (pushY < 0 ? -pushY : pushY)) {
    a.y = static_cast<std::int16_t>(a.y - pushY);
    result = (pushY < 0 || dT < dB) ? kMaskUp : kMaskDown;
  } else {
    a.x = static_cast<std::int16_t>(a.x + pushX);
    result = (pushX < 0 || dR < dL) ? kMaskRight : kMaskLeft;
  }
  // Box a has already been moved here, so a caller that gets 0 must discard it.
  if (topOnly && result != kMaskDown) return 0;
  return result;
}

// Blocking on all sides wins when both bits are set; a kind with neither bit never makes contact.
std::uint8_t ResolveSolidContact(std::uint8_t solidKind, K2d::CollisionBox& mover, const K2d::CollisionBox& solid) {
  if (solidKind & VeloraEnvMain::kSolidAllSides) return PushBoxOutOfBox(mover, solid, false);
  if (solidKind & VeloraEnvMain::kSolidOneWay) return PushBoxOutOfBox(mover, solid, true);
  return 0;
}

VeloraEntity::VeloraEntity(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint)
    : K2d::EntityAnim(pEnv), m_pVeloraEnv(pEnv), m_pVeloraSpawnPoint(pSpawnPoint) {
  if (pSpawnPoint) {
    SetSpawnPoint(pSpawnPoint);
    const SceneObject& record = pSpawnPoint->GetRecord();
    SetId(record.GetType());
    Vec2Fx position;
    pSpawnPoint->GetPosition(position);
    SetPosition(position);
    SetFlipX(record.IsFlippedX());
    SetFlipY(record.IsFlippedY());
  }
  const std::uint32_t state = GetCurrentStateNumber();
  SetCollisionProbeMode((state == 28 || state == 29) ? kWideProbeValue : kDefaultProbeValue);
  AttachCollisionMap();
  GetMaxVelocity().y = kMaxFallSpeed;
}

VeloraEntity::~VeloraEntity() {
  // A solid has to leave the environment before it dies, since movers reach solids through plain
  // pointers in its lists.
  if (m_solidKind != 0 && m_pVeloraEnv) m_pVeloraEnv->RemoveSolid(this);
}

void VeloraEntity::Tick() {
  K2d::EntityAnim::Tick();
  // Cleared after the base tick, not before, so contacts that other entities left since the last
  // tick can still be read during it.
  m_solidContactBits = 0;
}

void VeloraEntity::Move() {
  K2d::Entity::Move();
  Vec2Fx position = GetPosition();
  // The carry goes into the position alone, so the entity's own velocity stays its own.
  position += m_carryVelocity;
  SetPosition(position);
}

void VeloraEntity::Draw(const Vec2Fx& cameraPosition) { K2d::EntityAnim::Draw(cameraPosition); }

bool VeloraEntity::TestCollision(int boxId, const K2d::CollisionBox& other) const {
  K2d::CollisionBox box;
  GetCollisionBox(box, boxId);
  if (IsEmptyBox(box) || IsEmptyBox(other)) return false;
  return K2d::CollisionBoxesOverlap(other, box);
}

bool VeloraEntity::TestRotatedCollision(int boxId, const K2d::CollisionBox& other) const {
  K2d::CollisionBox box;
  GetCollisionBox(box, boxId);
  if (IsEmptyBox(box) || IsEmptyBox(other)) return false;
  return RotatedBoxOverlapsBox(box, other);
}

bool VeloraEntity::BoxesOverlap(const K2d::CollisionBox& a, const K2d::CollisionBox& b) const {
  if (IsEmptyBox(a) || IsEmptyBox(b)) return false;
  return K2d::CollisionBoxesOverlap(a, b);
}

// Relies on m_mapContactBits being up to date. Only speed into the contact is cancelled, so an
// entity rising from the ground keeps its jump.
void VeloraEntity::SnapYToBox(const K2d::CollisionBox& box) {
  m_carryVelocity.y = 0;
  SetPosition(Vec2Fx(GetX(), IntToFx(box.y)));
  Fixed& vy = GetVelocityYRef();
  if ((vy < 0 && (m_mapContactBits & kMaskUp)) || (vy > 0 && (m_mapContactBits & kMaskDown))) vy = 0;
}

// With map collision off, this returns before clearing anything, so the last contact bits stay. An
// empty body box clears them and makes no contact.
void VeloraEntity::MoveWithCollision() {
  if (!m_pVeloraEnv || !m_mapCollisionOn) return;
  m_squeezed = 0;
  m_mapContactBits = 0;
  K2d::CollisionBox box;
  GetCollisionBox(box, K2d::kCollisionBoxBody);
  const K2d::CollisionBox before = box;
  if (IsEmptyBox(box)) return;

  m_mapContactBits = CollideEntityBoxWithMap(box, m_tileCollider, 0, 2, 3);
  ProbeMapExtra(before, 0);
  // Settles y before the solids run, because they read this entity's box from its position.
  if (m_mapContactBits & (kMaskUp | kMaskDown)) SnapYToBox(box);

  if (m_solidCollisionOn) {
    CollideWithSolids();
    ProbeMapExtra(before, 1);
    // The solids may have moved this entity.
    GetCollisionBox(box, K2d::kCollisionBoxBody);
    // The vertical bits of the first pass are kept, while the sideways ones are found afresh from
    // where the solids left the entity.
    m_mapContactBits = static_cast<std::uint8_t>((m_mapContactBits & (kMaskUp | kMaskDown)) |
                                                 CollideEntityBoxWithMap(box, m_tileCollider, 0, 2, 3));
    // The whole box finds again what a character's own narrower test ruled out (a
    // ledge under one foot, a ceiling over one shoulder): let it rule once more.
    ProbeMapExtra(before, 0);
  }
  if (m_mapContactBits & (kMaskUp | kMaskDown)) SnapYToBox(box);
  if (m_mapContactBits & (kMaskLeft | kMaskRight)) SetPosition(Vec2Fx(IntToFx(box.x), GetY()));

  // Merging the solids' bits into the map's lets a wall on one side and a solid on the other show
  // up as a squeeze below.
  m_mapContactBits |= static_cast<std::uint8_t>(m_solidContactBits | m_blockedAxes);
  if (m_solidContactBits == 0) {
    // Off the solid, the sideways carry fades instead of stopping: 4096, one pixel per frame,
    // reaches 0 on the eleventh call.
    m_carryVelocity.x = DecayTowardZero(m_carryVelocity.x);
    m_carryVelocity.y = 0;
  } else {
    const std::uint8_t bits = m_mapContactBits;
    if ((bits & 3) == 3 || (bits & 12) == 12) m_squeezed = 1;
  }
}

void VeloraEntity::CollideWithSolids() {
  if (!m_pVeloraEnv) return;
  K2d::EntityList* lists[] = {&m_pVeloraEnv->GetSolidList(), &m_pVeloraEnv->GetPlatformList()};
  for (K2d::EntityList* pList : lists) {
    K2d::EntityList::Walker walk(*pList);
    while (K2d::Entity* pEntity = walk.Next()) {
      // A solid that moves itself must not push itself out of its own box.
      if (pEntity == this) continue;
      VeloraEntity* pSolid = static_cast<VeloraEntity*>(pEntity);
      // The solid does the pushing, so its kind and velocity decide what happens to this entity.
      if (SolidCategoryForType(pSolid->GetId()) & m_solidCategoryMask) pSolid->ActAsSolidFor(*this);
    }
  }
}

// Runs on the solid and changes the mover in two passes. The first uses a box grown by one pixel
// and only looks for a mover wedged against the map; the second uses the true box and does the
// carrying and pushing.
void VeloraEntity::ActAsSolidFor(VeloraEntity& mover) {
  K2d::CollisionBox solidBox;
  K2d::CollisionBox moverBox;
  GetCollisionBox(solidBox, K2d::kCollisionBoxBody);
  solidBox.left = static_cast<std::int16_t>(solidBox.left - 1);
  solidBox.right = static_cast<std::int16_t>(solidBox.right + 1);
  solidBox.top = static_cast<std::int16_t>(solidBox.top - 1);
  solidBox.bottom = static_cast<std::int16_t>(solidBox.bottom + 1);
  mover.GetCollisionBox(moverBox, K2d::kCollisionBoxBody);
  std::uint8_t r = ResolveSolidContact(m_solidKind, moverBox, solidBox);
  if (r == 0) return;

  // Pushed into the map on the far side: the mover is wedged against this solid.
  const std::uint8_t mapBits =
      static_cast<std::uint8_t>(CollideEntityBoxWithMap(moverBox, mover.m_tileCollider, 0, 2, 3) | mover.m_mapContactBits);
  const std::uint8_t all = static_cast<std::uint8_t>(r | mapBits);
  // A mover standing on this solid with a ceiling above it has both vertical bits, so the solid is
  // marked as blocked upward.
  if ((all & 3) == 3 || (all & 12) == 12) m_squeezeBlockBits |= OppositeDirectionMask(r);

  // The first pass grew one box and pushed the other, so both must be fetched again.
  GetCollisionBox(solidBox, K2d::kCollisionBoxBody);
  mover.GetCollisionBox(moverBox, K2d::kCollisionBoxBody);
  const K2d::CollisionBox unpushed = moverBox;
  r = ResolveSolidContact(m_solidKind, moverBox, solidBox);
  if (r == 0) return;

  // Asked only on contact: most solids are far from most movers.
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  const bool moverIsGirl = pTeam && pTeam->GetCurrentGirl() == &mover;
  const std::uint8_t moverState = mover.GetState();
  const bool exempt = moverIsGirl && (moverState == 32 || moverState == 33 || moverState == 35);

  m_solidContactBits |= OppositeDirectionMask(r);
  // The solid has already recorded the full contact; dropping the vertical bits here means a
  // sideways-only solid neither carries nor lifts the mover.
  if (m_sidewaysOnlySolid) r &= static_cast<std::uint8_t>(~(kMaskUp | kMaskDown));

  if ((r & kMaskDown) || ((r & kMaskUp) && moverIsGirl)) {
    Vec2Fx handed = GetVelocity();
    handed += m_carryVelocity;
    if (mover.m_solidContactBits & kMaskDown) {
      // Standing on two solids at once: the average of the two.
      Vec2Fx sum = mover.m_carryVelocity;
      sum += handed;
      mover.m_carryVelocity = Vec2Fx(sum.x / 2, sum.y / 2);
    } else {
      mover.m_carryVelocity = handed;
    }
  }

  // A penetration of 3 or less, measured upward, does not shift the mover, though its sideways
  // contact is still recorded at the end.
  if ((r & (kMaskLeft | kMaskRight)) && BoxPenetration(unpushed, solidBox, Direction::kUp) > 3) {
    if (!m_sidewaysOnlySolid || mover.GetId() == kTypeBow) {
      // The box holds whole pixels; adding the solid's fraction keeps the two a whole number of
      // pixels apart.
      mover.SetPosition(Vec2Fx(IntToFx(moverBox.x) + FractionOf(GetX()), mover.GetY()));
    } else {
      const Fixed x = mover.GetX();
      const Fixed previousX = mover.GetPreviousPosition().x;
      const bool leftOfSolid = x < GetX();
      // Only a step toward the solid is undone. With the solid at 200, a mover going from 180 to
      // 183 returns to 180, while one going to 178 is left alone.
      if ((leftOfSolid && x > previousX) || (!leftOfSolid && x < previousX)) {
        mover.SetPosition(Vec2Fx(previousX, mover.GetY()));
      }
    }
  }

  if (r & (kMaskUp | kMaskDown)) {
    Fixed& vy = mover.GetVelocityYRef();
    if ((vy < 0 && (r & kMaskUp)) || (vy > 0 && (r & kMaskDown))) vy = 0;
    Fixed y = IntToFx(moverBox.y) + FractionOf(GetY());
    // After the push the boxes still count as touching; one more pixel down breaks the contact.
    // The girl in an exempt state does not get it and stays attached.
    if ((r & kMaskUp) && !exempt) y += kFxOne;
    mover.SetPosition(Vec2Fx(mover.GetX(), y));
  }

  // Written last, so the test for standing on two solids sees only contacts made before this one.
  mover.m_solidContactBits |= r;
}

void VeloraEntity::FaceTowardX(Fixed x) {
  if (x <= GetX()) {
    FaceLeft();
  } else {
    FaceRight();
  }
}

// Puts back last frame's coordinate on each blocked axis. The bits are used up here, so
// MoveWithCollision has to run first if it is to report them.
void VeloraEntity::RestoreBlockedAxes() {
  if (!m_pVeloraEnv || !m_mapCollisionOn) return;
  const Vec2Fx& previous = GetPreviousPosition();
  if (m_blockedAxes & (kMaskLeft | kMaskRight)) SetPosition(Vec2Fx(previous.x, GetY()));
  if (m_blockedAxes & (kMaskUp | kMaskDown)) SetPosition(Vec2Fx(GetX(), previous.y));
  m_blockedAxes = 0;
}

// Sets the acceleration outright from the state. In 20.12, 8192 is 2.0 and 1024 is 0.25.
void VeloraEntity::ApplyGravity() {
  Fixed& ay = GetAccelerationYRef();
  if (!m_gravityOn) {
    ay = 0;
    return;
  }
  switch (GetState()) {
    case 6:
    case 20: ay = 2048; break;
    case 7: ay = 0; break;
    case 8:
    case 11:
    case 16:
    case 17:
    case 21: ay = 1024; break;
    default: ay = 8192; break;
  }
}

// Climbs from a negative acceleration by one cap per call instead of jumping to it: from -20000
// with a cap of 8192 it goes to -11808, -3616, 4576 and then 8192. From 0 or more, one call
// reaches the cap.
void VeloraEntity::RampGravity() {
  Fixed& ay = GetAccelerationYRef();
  Fixed cap = 8192;
  switch (GetState()) {
    case 6:
    case 8:
    case 11:
    case 16:
    case 20:
    case 21: cap = 1024; break;
    default: break;
  }
  const std::int64_t next = static_cast<std::int64_t>(ay) + cap;
  ay = static_cast<Fixed>(next > cap ? cap : next);
}

void VeloraEntity::SetGravityEnabled(bool on) {
  m_gravityOn = on ? 1 : 0;
  ApplyGravity();
}

// Only flips the switches; the current acceleration stays until ApplyGravity runs again.
void VeloraEntity::SetPhysicsDisabled(bool disabled) {
  const std::uint8_t on = disabled ? 0 : 1;
  m_mapCollisionOn = on;
  m_solidCollisionOn = on;
  m_gravityOn = on;
}

// Without an environment or a camera the answer is false, which also makes an enemy's fade in Kill
// end at once.
bool VeloraEntity::IsOnScreen() const {
  if (!m_pVeloraEnv) return false;
  const K2d::Camera* pCamera = m_pVeloraEnv->GetCamera();
  return pCamera && pCamera->IsVisible(this, false);
}

void VeloraEntity::ReferenceSound(std::uint16_t soundId) { GameSound::PreloadSound(soundId); }

void VeloraEntity::SetCollisionProbeMode(std::uint32_t value) {
  m_tileCollider.selectMode = MapProbe::kSelectClassBits;
  m_tileCollider.selectValue = value;
}

void VeloraEntity::AttachCollisionMap() {
  const CollisionMap* pMap = m_pVeloraEnv ? m_pVeloraEnv->GetCollisionMap() : nullptr;
  // The collider keeps a plain pointer into the map, so a replaced map needs another call.
  m_tileCollider.layer = pMap ? &pMap->GetLayer() : nullptr;
}

// The offsets are whole pixels added after the rounding: x 23 with dx 8 ends at 16 + 8 = 24.
void VeloraEntity::SnapToCellGrid(int dx, int dy) {
  SetPosition(Vec2Fx(SnapAxis(GetX(), dx), SnapAxis(GetY(), dy)));
}
