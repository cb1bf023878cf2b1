// The balloon of the rooftop level: a picture layer that drifts along the scene's
// waypoints (type-1 records, numbered from 1 in byte 1) at a slow steady speed,
// carries the prince, keeps the level camera in a window around itself, holds the
// heroine back when she runs ahead and restarts the level when the girls fall behind.
#pragma once

#include <cstdint>

#include "engine/k2d/rect.h"
#include "gameplay/level/level_balloon_layer.h"
#include "runtime/base/vec2fx.h"

class ActorEdrik;
class VeloraEnvMain;

class BalloonLayer final : public LevelBalloonLayer {
 public:
  static constexpr const char* kPaletteName = "balloon_pal.scn";
  static constexpr std::uint32_t kSize = 512;
  // Where the picture sits in its layer file.
  static constexpr Fixed kPictureX = 125 * kFxOne;
  static constexpr Fixed kPictureY = 370 * kFxOne;
  static constexpr Fixed kAheadLimit = 100 * kFxOne;
  static constexpr Fixed kBehindLimit = 345 * kFxOne;
  static constexpr Fixed kArriveDistance = 10 * kFxOne;
  // 1228 / 4096 px a frame toward the next waypoint.
  static constexpr std::int32_t kSpeed = 1228;
  static constexpr std::uint8_t kWaypointType = 1;

  explicit BalloonLayer(VeloraEnvMain* pEnv);
  ~BalloonLayer() override;

  void SetBalloonPosition(Fixed x, Fixed y) override { m_position = Vec2Fx(x, y); }
  void CreateActor() override;
  void SetFrozen(bool frozen) override { m_frozen = frozen ? 1 : 0; }
  void SetNoCameraHold(bool on) override { m_cameraFree = on ? 1 : 0; }
  // The window onto the level camera's bounds, unless camera-free.
  void HoldCamera();
  void UpdateScroll(const K2d::Camera& camera) override;

  ActorEdrik* GetRider() const { return m_pRider; }
  Vec2Fx& GetVelocity() { return m_velocity; }
  const Vec2Fx& GetPosition() const { return m_position; }
  const Vec2Fx& GetTarget() const { return m_target; }
  const K2d::Rect& GetCameraWindow() const { return m_cameraWindow; }
  bool IsFrozen() const { return m_frozen != 0; }
  bool IsCameraFree() const { return m_cameraFree != 0; }
  std::uint16_t GetWaypointIndex() const { return m_waypointIndex; }

  // The maker the composition root installs.
  static LevelBalloonLayer* Make(VeloraEnvMain& env);

 private:
  void HoldGirlsBack();
  void Steer();
  bool FindWaypoint(std::uint16_t index, Vec2Fx& out) const;
  std::uint32_t RiderDepth() const;

  VeloraEnvMain* m_pEnv;
  ActorEdrik* m_pRider = nullptr;
  K2d::Rect m_cameraWindow;
  Vec2Fx m_position{kPictureX, kPictureY};
  Vec2Fx m_velocity;
  Vec2Fx m_target;
  std::uint8_t m_frozen = 0;
  std::uint8_t m_arrived = 1;
  std::uint16_t m_waypointIndex = 0;
  std::uint8_t m_cameraFree = 1;
};
