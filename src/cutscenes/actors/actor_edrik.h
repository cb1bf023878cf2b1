// The prince: stands, walks and runs where the scenes say, rides the balloon, and
// brings the heroine's sword back when a boss knocked it out of her hand.
#pragma once

#include <cstdint>

#include "cutscenes/actors/cs_actor.h"
#include "gameplay/characters/sword_drop_listener.h"
#include "runtime/base/vec2fx.h"

class FileRefList;

class ActorEdrik : public CSActor, public SwordDropListener {
 public:
  static constexpr std::uint32_t kTypeId = SwordDropListener::kListenerType;
  static constexpr Fixed kWalkSpeed = 2560;
  static constexpr Fixed kRunSpeed = 5120;
  static constexpr std::uint8_t kStateBalloon = 32;
  static constexpr std::uint8_t kStateHandOver = 33;
  static constexpr std::uint8_t kStateRunRight = 34;
  static constexpr std::uint8_t kStateRunLeft = 35;
  // The fetch starts once the count passes this many frames in the balloon pose.
  static constexpr std::uint16_t kFetchWait = 240;
  static constexpr Fixed kFetchReach = 10 * kFxOne;
  static constexpr std::uint8_t kHandOverScene = 33;

  explicit ActorEdrik(VeloraEnvMain* pEnv);
  ~ActorEdrik() override;

  void InitState() override;
  void UpdateState() override;
  void OnCulled() override {}

  // The sword came to rest at (x, y): a later notice only moves the target.
  void NotifySwordDropped(Fixed x, Fixed y) override;
  // As the end of the hand-over does: no fetch armed, the count back to 0.
  void ClearSwordFetch();

  bool IsSwordFetchArmed() const { return m_fetchArmed != 0; }
  std::uint16_t GetFetchCounter() const { return m_fetchCounter; }
  const Vec2Fx& GetFetchTarget() const { return m_fetchTarget; }

  static void Preload(FileRefList& list);

 private:
  void ArriveAtSword();

  std::uint8_t m_fetchArmed = 0;
  std::uint16_t m_fetchCounter = 0;
  Vec2Fx m_fetchTarget;
};
