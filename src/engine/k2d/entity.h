// The base of every object that lives in a level: fixed-point motion, a state
// machine driven by a requested state byte, a flag word and the hooks through which
// its environment ticks, draws, culls and deletes it.
#pragma once

#include <cstdint>

#include "engine/k2d/collision_box.h"
#include "engine/k2d/rect.h"
#include "runtime/base/vec2fx.h"

namespace K2d {

class Env;
class EntityList;
class SpawnPoint;

inline constexpr std::uint32_t kEntityFlipX = 0x01;
inline constexpr std::uint32_t kEntityFlipY = 0x02;
inline constexpr std::uint32_t kEntityHidden = 0x04;
inline constexpr std::uint32_t kEntityNoCull = 0x08;
inline constexpr std::uint32_t kEntityNoScreenTest = 0x10;
inline constexpr std::uint32_t kEntityRotatedBounds = 0x40;
inline constexpr std::uint32_t kEntityScaledBounds = 0x80;

// Kind bits of the entity; only the animated kind exists in this engine.
inline constexpr std::uint32_t kEntityKindAnim = 0x01;

inline constexpr std::uint8_t kStateSpawn = 1;

// Draw flags handed to an anim for the flips.
inline constexpr std::uint32_t kDrawFlagFlipX = 0x10;
inline constexpr std::uint32_t kDrawFlagFlipY = 0x20;

enum DrawEngine : int { kDrawEngineNone = -1, kDrawEngineMain = 0, kDrawEngineSub = 1, kDrawEngineBoth = 2 };

class Entity {
 public:
  explicit Entity(Env* pEnv);
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Virtual operations in their slot order: every game class overrides them.
  virtual ~Entity();
  virtual void Tick();
  virtual void Move();
  virtual void InitState() {}
  virtual void UpdateState() {}
  virtual void Draw(const Vec2Fx& cameraPosition) { (void)cameraPosition; }
  virtual void DrawMain(const Vec2Fx& cameraPosition);
  virtual void DrawSub(const Vec2Fx& cameraPosition);
  virtual int GetDrawEngine() const { return kDrawEngineNone; }
  virtual void SetPosition(const Vec2Fx& position) { m_position = position; }
  virtual Vec2Fx* GetPositionRef() { return &m_position; }
  virtual void SetFlipX(bool on) { SetFlag(kEntityFlipX, on); }
  virtual void SetFlipY(bool on) { SetFlag(kEntityFlipY, on); }
  virtual void GetBoundingRect(Rect& out) const { out = Rect(); }
  virtual void OnCulled() {}
  virtual void Kill();
  virtual void OnKilled();
  virtual void GetCollisionBox(CollisionBox& out, int boxId) const;
  virtual bool TestCollision(int boxId, const CollisionBox& other) const;
  virtual bool TestRotatedCollision(int boxId, const CollisionBox& other) const;
  virtual void OnDeleted() {}

  // State machine: a request takes effect at the start of the next tick.
  void SetState(std::uint8_t state, bool reEnter) {
    m_requestedState = state;
    m_reEnter = reEnter ? 1 : 0;
  }
  // The plain request: the re-enter flag keeps its value.
  void SetState(std::uint8_t state) { m_requestedState = state; }
  std::uint8_t GetState() const { return m_requestedState; }
  std::uint8_t GetEnteredState() const { return m_enteredState; }
  bool IsReEnterSet() const { return m_reEnter != 0; }
  void ApplyStateChange();
  void ResetStateTimer() { m_framesInState = 0; }
  std::uint32_t GetFramesInState() const { return m_framesInState; }

  void GetPosition(Vec2Fx& out) const { out = m_position; }
  const Vec2Fx& GetPosition() const { return m_position; }
  Fixed GetX() const { return m_position.x; }
  Fixed GetY() const { return m_position.y; }
  const Vec2Fx& GetPreviousPosition() const { return m_previousPosition; }
  void SetPreviousPosition(const Vec2Fx& position) { m_previousPosition = position; }

  Vec2Fx& GetVelocity() { return m_velocity; }
  const Vec2Fx& GetVelocity() const { return m_velocity; }
  Fixed GetVelocityX() const { return m_velocity.x; }
  Fixed GetVelocityY() const { return m_velocity.y; }
  Fixed& GetVelocityYRef() { return m_velocity.y; }
  Vec2Fx& CopyVelocity(Vec2Fx& out) const {
    out = m_velocity;
    return out;
  }
  Vec2Fx& GetAcceleration() { return m_acceleration; }
  const Vec2Fx& GetAcceleration() const { return m_acceleration; }
  Fixed& GetAccelerationYRef() { return m_acceleration.y; }
  Vec2Fx& GetMaxVelocity() { return m_maxVelocity; }
  Vec2Fx& GetMinVelocity() { return m_minVelocity; }
  void SetVelocityLimits(const Vec2Fx& minimum, const Vec2Fx& maximum) {
    m_minVelocity = minimum;
    m_maxVelocity = maximum;
  }

  const Vec2Fx& GetScale() const { return m_scale; }
  void SetScale(const Vec2Fx& scale) { m_scale = scale; }
  void SetScaleX(Fixed x) { m_scale.x = x; }
  Angle GetRotation() const { return m_angle; }
  void SetRotation(Angle angle) { m_angle = angle; }
  std::uint32_t GetDrawDepth() const { return m_drawDepth; }
  void SetDrawDepth(std::uint32_t depth) { m_drawDepth = depth; }
  std::uint8_t GetAlpha() const { return m_alpha; }
  void SetAlpha(std::uint8_t alpha) { m_alpha = alpha; }

  std::uint32_t GetFlags() const { return m_flags; }
  void SetFlag(std::uint32_t bits, bool on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }
  bool HasFlag(std::uint32_t bits) const { return (m_flags & bits) != 0; }
  bool IsFlippedX() const { return HasFlag(kEntityFlipX); }
  bool IsFlippedY() const { return HasFlag(kEntityFlipY); }
  bool IsVisible() const { return !HasFlag(kEntityHidden); }
  bool IsCullable() const { return !HasFlag(kEntityNoCull); }
  void SetVisible(bool visible) { SetFlag(kEntityHidden, !visible); }
  void SetCullable(bool cullable) { SetFlag(kEntityNoCull, !cullable); }
  void SetOnScreenTest(bool test) { SetFlag(kEntityNoScreenTest, !test); }
  // The anim's draw flags for the flips.
  std::uint32_t GetDrawFlags() const {
    return (IsFlippedX() ? kDrawFlagFlipX : 0u) | (IsFlippedY() ? kDrawFlagFlipY : 0u);
  }

  std::uint32_t GetId() const { return m_id; }
  void SetId(std::uint32_t id) { m_id = id; }
  std::uint32_t GetKindBits() const { return m_kindBits; }
  Env* GetEnv() const { return m_pEnv; }
  EntityList* GetEntityList() const { return m_pEntityList; }
  SpawnPoint* GetSpawnPoint() const { return m_pSpawnPoint; }
  void SetSpawnPoint(SpawnPoint* pPoint) { m_pSpawnPoint = pPoint; }

  Entity* GetNext() const { return m_pNext; }
  Entity* GetPrevious() const { return m_pPrevious; }

 protected:
  // The tick's last step, shared by the kinds that insert steps of their own.
  void CountFrameInState() { ++m_framesInState; }

  std::uint32_t m_id = 0;
  std::uint32_t m_kindBits = 0;

 private:
  friend class EntityList;

  Entity* m_pNext = nullptr;
  Entity* m_pPrevious = nullptr;
  Env* m_pEnv;
  EntityList* m_pEntityList = nullptr;
  std::uint8_t m_requestedState = kStateSpawn;
  std::uint8_t m_enteredState = 0;
  std::uint8_t m_reEnter = 0;
  std::uint32_t m_framesInState = 0;
  Vec2Fx m_position;
  Vec2Fx m_previousPosition;
  Vec2Fx m_velocity;
  Vec2Fx m_acceleration;
  Vec2Fx m_maxVelocity = Vec2Fx::kMax;
  Vec2Fx m_minVelocity = Vec2Fx::kMin;
  Vec2Fx m_scale = Vec2Fx::kOne;
  Angle m_angle = 0;
  std::uint32_t m_drawDepth = 0;
  SpawnPoint* m_pSpawnPoint = nullptr;
  std::uint32_t m_flags = 0;
  std::uint8_t m_alpha = 31;
};

// One axis of the physics step: a velocity inside [minimum, maximum] is accelerated
// (summed in 64 bits, so it cannot overflow) and clamped; one outside is left alone.
constexpr Fixed StepVelocityAxis(Fixed velocity, Fixed acceleration, Fixed minimum, Fixed maximum) {
  if (velocity < minimum || velocity > maximum) return velocity;
  std::int64_t next = static_cast<std::int64_t>(velocity) + acceleration;
  if (next < minimum) next = minimum;
  if (next > maximum) next = maximum;
  return static_cast<Fixed>(next);
}

}  // namespace K2d
