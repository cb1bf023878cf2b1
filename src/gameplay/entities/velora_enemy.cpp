/*
 * Runs an enemy's contact tests each tick and answers its questions about the ground around it.
 * Tick moves the base entity first, then tests the player, other enemies, the hazard cell and
 * projectiles against the new position. The characters are reached through the shared team link,
 * and without a team those tests answer false. The map probes all read single cells through
 * GetCellAt, and those that look ahead measure in the facing direction.
 */
#include "gameplay/entities/velora_enemy.h"

#include "engine/collision/collision_map.h"
#include "engine/k2d/entity_list.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/projectile.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"
#include "runtime/base/math.h"

namespace {

constexpr Fixed kPx16 = 16 * kFxOne;
constexpr Fixed kPx32 = 32 * kFxOne;
constexpr int kDropProbes = 10;

bool IsGround(std::uint8_t cell) { return cell >= 1 && cell <= 8; }

Fixed AlignDown(Fixed value, Fixed step) {
  // Floors for negative values as well.
  const std::int64_t v = value;
  // With a step of 65536, -1 gives q = -1 and the result -65536, where plain division would give
  // 0.
  const std::int64_t q = (v >= 0) ? v / step : -((-v + step - 1) / step);
  return static_cast<Fixed>(q * step);
}

}  // namespace

VeloraEnemy::VeloraEnemy(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : VeloraEntity(pEnv, pSpawnPoint) {
  SetSolidCategoryMask(kCategoryMaskEnemy);
}

VeloraEnemy::~VeloraEnemy() = default;

void VeloraEnemy::Tick() {
  VeloraEntity::Tick();
  if (m_touchTestOn) TestTouchPlayer();
  TestTouchEnemies();
  // Each tick spent in the hazard advances the fade in Kill by one step.
  if (IsInHazardCell()) Kill();
  if (m_projectileHitsOn) TestProjectileHits();
  // Copied after the tests, so health lost during this tick is already included.
  m_lastHealth = m_health;
}

// The girl comes first: while she exists with combat enabled, this branch answers for the whole
// test and the cat is not tried. A touch needs either the rotated attack box or the upright hit
// box to meet the character's hit box.
bool VeloraEnemy::TestTouchPlayer() {
  m_touched = 0;
  if (!GetVeloraEnv()) return false;
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  if (!pTeam) return false;

  VeloraEntity* pGirl = pTeam->GetCurrentGirl();
  if (pGirl && pTeam->IsCombatEnabled(*pGirl)) {
    K2d::CollisionBox herBox;
    pGirl->GetCollisionBox(herBox, K2d::kCollisionBoxHit);
    K2d::CollisionBox attackBox;
    GetCollisionBox(attackBox, K2d::kCollisionBoxAttack);
    // An attack box with neither width nor height rules out a touch by the hit box too.
    if (attackBox.GetWidth() < 1 && attackBox.GetHeight() < 1) return false;
    if (!TestRotatedCollision(K2d::kCollisionBoxAttack, herBox) && !TestCollision(K2d::kCollisionBoxHit, herBox)) {
      return false;
    }
    // The peg only marks the touch.
    if (GetId() != kTypePeg) pTeam->TakeDamage(*pGirl, m_contactDamage, GetId());
    m_touched = 1;
    return true;
  }

  VeloraEntity* pCat = pTeam->GetOutCat();
  if (pCat && pTeam->IsCombatEnabled(*pCat)) {
    K2d::CollisionBox catBox;
    pCat->GetCollisionBox(catBox, K2d::kCollisionBoxHit);
    if (!TestRotatedCollision(K2d::kCollisionBoxAttack, catBox) && !TestCollision(K2d::kCollisionBoxHit, catBox)) {
      return false;
    }
    pTeam->TakeDamage(*pCat, m_contactDamage, 0);
    m_touched = 1;
    return true;
  }
  return false;
}

// The base takes no health and only enters the hurt state; a derived enemy that loses health must
// subtract it itself.
void VeloraEnemy::OnHit(Fixed damage) {
  (void)damage;
  if (m_vulnerable) SetState(kStateHurt, false);
}

bool VeloraEnemy::TestTouchEnemies() {
  VeloraEnvMain* pEnv = GetVeloraEnv();
  if (!pEnv) return false;
  K2d::CollisionBox mine;
  GetCollisionBox(mine, K2d::kCollisionBoxHit);
  K2d::EntityList::Walker walk(pEnv->GetEnemyList());
  while (K2d::Entity* pOther = walk.Next()) {
    // An enemy in the list would otherwise meet its own box and report a touch.
    if (pOther == this) continue;
    K2d::CollisionBox theirs;
    pOther->GetCollisionBox(theirs, K2d::kCollisionBoxHit);
    if (BoxesOverlap(mine, theirs)) return true;
  }
  return false;
}

// At most one projectile hits per call: the first active one that overlaps gets its impact, then
// the enemy its damage.
bool VeloraEnemy::TestProjectileHits() {
  VeloraEnvMain* pEnv = GetVeloraEnv();
  if (!pEnv || !m_projectileHitsOn) return false;
  K2d::CollisionBox mine;
  GetCollisionBox(mine, K2d::kCollisionBoxHit);
  K2d::EntityList::Walker walk(pEnv->GetProjectileList());
  while (K2d::Entity* pEntity = walk.Next()) {
    // The cast needs a list of projectiles only; the Projectile constructor is what adds them.
    Projectile* pProjectile = static_cast<Projectile*>(pEntity);
    if (!pProjectile->IsActive()) continue;
    K2d::CollisionBox tip;
    // Asking for the attack box gives a tip square with half size 5, not the 3 of the body box.
    pProjectile->GetCollisionBox(tip, K2d::kCollisionBoxAttack);
    if (!K2d::CollisionBoxesOverlap(tip, mine)) continue;
    pProjectile->OnImpact();
    OnHit(kProjectileDamage);
    return true;
  }
  return false;
}

// Has to be called again each frame until the countdown ends. From 60, the alpha starts at 30 and
// falls to 0, and the 60th call removes the enemy. Leaving the screen ends the fade at once, and a
// countdown already at 0 skips it.
void VeloraEnemy::Kill() {
  VeloraEnvMain* pEnv = GetVeloraEnv();
  if (!pEnv) return;
  // Already on its way out this tick (a defeated state and a hazard cell both ask).
  if (GetEntityList() == &pEnv->GetKillList()) return;
  if (m_removalCountdown != 0) {
    SetAlpha(static_cast<std::uint8_t>(m_removalCountdown / 2));
    --m_removalCountdown;
    if (!IsOnScreen()) m_removalCountdown = 0;
    if (m_removalCountdown != 0) return;
  }
  if (VeloraSP* pPoint = GetVeloraSpawnPoint()) {
    // Data0 of 0 marks an enemy that must not come back; other values leave the spawn point as it
    // was.
    if (pPoint->GetRecord().GetData0() == 0) pPoint->SetMaySpawn(false);
  }
  pEnv->KillEntity(this);
}

void VeloraEnemy::AwardBraveryPoints(std::uint8_t amount) {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  if (!pTeam) return;
  pTeam->AddBraveryPoints(IntToFx(amount));
  if (VeloraEnvMain* pEnv = GetVeloraEnv()) pTeam->ShowBraveryPoints(*pEnv, GetPosition(), amount);
}

// The difference is taken in 64 bits, so positions far apart cannot overflow and flip the answer.
bool VeloraEnemy::IsFacingPosition(Fixed x) const {
  const std::int64_t d = static_cast<std::int64_t>(GetX()) - x;
  if (d > 0 && IsFacingRight()) return false;
  if (d >= 0) return true;
  return IsFacingRight();
}

bool VeloraEnemy::IsFacingPlayer() const {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  VeloraEntity* pGirl = pTeam ? pTeam->GetCurrentGirl() : nullptr;
  return pGirl && IsFacingPosition(pGirl->GetX());
}

// Both ends are excluded: with a range of 32 pixels, a girl at the same x or exactly 32 pixels
// ahead gives false. The sign of the range does not matter.
bool VeloraEnemy::IsPlayerAheadWithin(Fixed range) const {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  VeloraEntity* pGirl = pTeam ? pTeam->GetCurrentGirl() : nullptr;
  if (!pGirl) return false;
  const std::int64_t limit = range < 0 ? -static_cast<std::int64_t>(range) : range;
  const std::int64_t ahead = IsFacingRight() ? static_cast<std::int64_t>(pGirl->GetX()) - GetX()
                                             : static_cast<std::int64_t>(GetX()) - pGirl->GetX();
  return ahead > 0 && ahead < limit;
}

Angle VeloraEnemy::AngleToPoint(Vec2Fx& point, Fixed dx, Fixed dy) const {
  point += Vec2Fx(dx, dy);
  const float fx = FxToFloat(point.x) - FxToFloat(GetX());
  const float fy = FxToFloat(point.y) - FxToFloat(GetY());
  // Half a turn is 32768, so a point straight below gives about 16384. The step through a 32-bit
  // integer keeps the float conversion in range before the value narrows to an Angle.
  const float units = Atan2Float(fy, fx) * 32768.0f / 3.14159265358979f;
  return static_cast<Angle>(static_cast<std::int32_t>(units));
}

std::uint8_t VeloraEnemy::GetCellAt(const Vec2Fx& point) const {
  const VeloraEnvMain* pEnv = GetVeloraEnv();
  const CollisionMap* pMap = pEnv ? pEnv->GetCollisionMap() : nullptr;
  if (!pMap) return 0;
  int px = 0, py = 0;
  Vec2Fx::ToPixelFloor(point, px, py);
  if (px < 1 || py < 1) return 0;
  // Twice a coordinate past 16 bits lies beyond every map: empty, as every edge reads.
  const long mapX = 2L * px, mapY = 2L * py;
  // Pixel 32767 doubles to 65534 and passes; 32768 doubles to 65536, which the casts below would
  // wrap to 0.
  if (mapX > 0xFFFF || mapY > 0xFFFF) return 0;
  return pMap->GetLayer().GetCellType(static_cast<std::uint16_t>(mapX), static_cast<std::uint16_t>(mapY));
}

// Mode 1 only reads the downward contact bit. Mode 0 probes cells from 16 pixels below the enemy,
// 32 pixels apart: an empty cell ends the search with false, a ground cell with true, and another
// kind, such as the hazard, lets it go on down.
bool VeloraEnemy::IsGroundAhead(int mode, int distance, int probes) const {
  if (mode == 1) return (GetMapContactFlags() & 8) != 0;
  if (mode != 0) return false;
  const Fixed x = AheadX(IntToFx(distance));
  for (int i = 0; i < probes; ++i) {
    const std::uint8_t cell = GetCellAt(Vec2Fx(x, GetY() + kPx16 + i * kPx32));
    if (cell == 0) return false;
    if (IsGround(cell)) return true;
  }
  return false;
}

// Answers 1 for a wall on the left, 2 for the right and 0 for none. Mode 0 takes any cell that is
// not empty, 16 pixels above the enemy's y, as a wall.
std::uint8_t VeloraEnemy::TestWallAhead(int mode, int distance) const {
  if (mode == 0) {
    if (GetCellAt(Vec2Fx(AheadX(IntToFx(distance)), GetY() - kPx16)) == 0) return 0;
    return IsFacingRight() ? 2 : 1;
  }
  if (mode == 1) {
    const std::uint8_t bits = GetMapContactFlags();
    if (bits & 1) return 1;
    if (bits & 2) return 2;
  }
  return 0;
}

bool VeloraEnemy::IsInHazardCell() const { return GetCellAt(GetPosition()) == kCellHazard; }

// Mode 0 answers 1 for an empty cell and 0 for a filled one. Mode 1 measures depth: two empty
// cells above ground give 2, but above a hazard give kDropHazard, which no count can reach because
// it stops at 10.
std::int32_t VeloraEnemy::ProbeDropAt(Fixed distance, Fixed yOffset, int mode) const {
  const Fixed x = AheadX(distance);
  const Fixed y = GetY() + yOffset + kPx16;
  if (mode == 0) return GetCellAt(Vec2Fx(x, y)) == 0 ? 1 : 0;
  if (mode != 1) return 0;
  std::int32_t empty = 0;
  for (int i = 0; i < kDropProbes; ++i) {
    const std::uint8_t cell = GetCellAt(Vec2Fx(x, y + i * kPx32));
    if (cell == kCellHazard) return kDropHazard;
    if (cell != 0) break;
    ++empty;
  }
  return empty;
}

std::int32_t VeloraEnemy::ProbeDropAhead(int distance, int mode) const { return ProbeDropAt(IntToFx(distance), 0, mode); }

// Zero means no landing: either no gap at the start distance or no far side within the maximum.
Vec2Fx VeloraEnemy::FindLandingAcrossGap(Fixed startDistance, Fixed maximumDistance) const {
  Fixed d = startDistance;
  if (ProbeDropAt(d, 0, 0) == 0) return Vec2Fx::kZero;
  do {
    d += kPx16;
    if (d > maximumDistance) return Vec2Fx::kZero;
  } while (ProbeDropAt(d, 0, 0) != 0);
  // Picks the near edge of the landing cell. From x 100 with d at 48 pixels, facing right gives
  // 148 and aligns to 144; facing left gives 52 + 16 = 68 and aligns to 64.
  const Fixed x = IsFacingRight() ? GetX() + d : GetX() - d + kPx16;
  return Vec2Fx(AlignDown(x, kPx16), AlignDown(GetY() + kPx16, kPx16));
}

// Needs a filled cell ahead at the enemy's own y, then goes up in 32-pixel steps to the first
// empty one. With y at 112 and filled cells at 112 and 80, the probe at 48 is empty with raise at
// 80, and the target y is 112 - 80 + 32 = 64, the top of the wall.
Vec2Fx VeloraEnemy::FindClimbTargetAhead(Fixed distance, Fixed maximumHeight) const {
  // The probes run as if the enemy stood raised by `raise`; its own y never changes.
  Fixed raise = kPx16;
  if (ProbeDropAt(distance, -raise, 0) != 0) return Vec2Fx::kZero;
  do {
    raise += kPx32;
    if (raise > maximumHeight) return Vec2Fx::kZero;
  } while (ProbeDropAt(distance, -raise, 0) == 0);
  const Fixed x = IsFacingRight() ? GetX() + distance : GetX() - distance + kPx32;
  return Vec2Fx(AlignDown(x, kPx32), AlignDown(GetY() - raise + kPx32, kPx32));
}
