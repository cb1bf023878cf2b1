// A placed object that creates its entity only while it is near the camera. The
// entity tells its point when it is killed, so the point may spawn it again.
#pragma once

#include <cstdint>

#include "runtime/base/vec2fx.h"

namespace K2d {

class SpawnPoint {
 public:
  SpawnPoint(std::uintptr_t firstParameter, std::uintptr_t secondParameter)
      : m_firstParameter(firstParameter), m_secondParameter(secondParameter) {}
  SpawnPoint(const SpawnPoint&) = delete;
  SpawnPoint& operator=(const SpawnPoint&) = delete;

  virtual ~SpawnPoint() = default;
  virtual void Spawn() = 0;
  virtual void Activate() { m_active = 1; }
  virtual void Deactivate() { m_active = 0; }
  virtual void OnEntityKilled() {}

  void GetPosition(Vec2Fx& out) const { out = m_position; }
  void SetPosition(const Vec2Fx& position) { m_position = position; }
  bool IsActive() const { return m_active != 0; }
  bool IsEnabled() const { return m_enabled != 0; }
  void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
  std::uint16_t GetIndex() const { return m_index; }
  void SetIndex(std::uint16_t index) { m_index = index; }
  std::uintptr_t GetFirstParameter() const { return m_firstParameter; }
  std::uintptr_t GetSecondParameter() const { return m_secondParameter; }

  // Container and active-list links; the containers own the points.
  SpawnPoint* m_pNext = nullptr;
  SpawnPoint* m_pPrevious = nullptr;
  SpawnPoint* m_pNextActive = nullptr;
  SpawnPoint* m_pPreviousActive = nullptr;

 protected:
  Vec2Fx m_position;
  // Creation context of the subclass (the environment, the receiving list); wide
  // enough for the pointers kept here.
  std::uintptr_t m_firstParameter;
  std::uintptr_t m_secondParameter;
  std::uint8_t m_active = 0;
  std::uint8_t m_enabled = 0;
  std::uint16_t m_index = 0;
};

}  // namespace K2d
