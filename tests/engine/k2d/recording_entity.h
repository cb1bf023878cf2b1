// Entities and environments that log their hooks, for the k2d tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/k2d/entity.h"
#include "engine/k2d/env.h"

namespace K2dTest {

using Log = std::vector<std::string>;

// Each hook logs "<name>.<hook>" and runs its optional action.
class RecordingEntity : public K2d::Entity {
 public:
  // The log is borrowed and must outlive the entity, because the destructor still writes to it. A
  // null log turns recording off.
  RecordingEntity(K2d::Env* pEnv, Log* pLog, std::string name, std::uint32_t id = 0)
      : K2d::Entity(pEnv), m_pLog(pLog), m_name(std::move(name)) {
    SetId(id);
  }
  // Runs before the members are destroyed, so the action can still use the name and the log.
  ~RecordingEntity() override {
    Record("destroyed");
    if (onDestroyed) onDestroyed(*this);
  }

  // Logs and runs the action before the base Tick, so whatever the base calls in turn is logged
  // after "tick" and sees any change the action made.
  void Tick() override {
    Record("tick");
    if (onTick) onTick(*this);
    K2d::Entity::Tick();
  }
  // Logs both state numbers as they stand at the call, for example "init 2 from 1".
  void InitState() override {
    Record("init " + std::to_string(GetState()) + " from " + std::to_string(GetEnteredState()));
    if (onInitState) onInitState(*this);
  }
  void UpdateState() override { Record("update " + std::to_string(GetEnteredState())); }
  void Draw(const Vec2Fx&) override {
    Record("draw");
    if (onDraw) onDraw(*this);
  }
  int GetDrawEngine() const override { return drawEngine; }
  void OnKilled() override {
    Record("killed");
    K2d::Entity::OnKilled();
  }
  void OnCulled() override { Record("culled"); }
  void OnDeleted() override {
    Record("deleted");
    if (onDeleted) onDeleted(*this);
  }
  // Returns the bounds as the test set them, without adding the entity's position.
  void GetBoundingRect(K2d::Rect& out) const override { out = bounds; }

  // These are empty until a test assigns them, and each hook checks its own before calling it.
  std::function<void(RecordingEntity&)> onTick, onInitState, onDraw, onDeleted, onDestroyed;
  int drawEngine = K2d::kDrawEngineMain;
  K2d::Rect bounds;
  const std::string& Name() const { return m_name; }

 private:
  void Record(const std::string& what) {
    if (m_pLog) m_pLog->push_back(m_name + "." + what);
  }
  Log* m_pLog;
  std::string m_name;
};

// An environment whose hooks log their names.
class RecordingEnv : public K2d::Env {
 public:
  explicit RecordingEnv(Log* pLog) : m_pLog(pLog) {}

  void UpdateSpawning() override { Record("UpdateSpawning"); }
  // Replaces the base step, so a test that needs work done here supplies it as the action.
  void UpdateEntities() override {
    Record("UpdateEntities");
    if (onUpdateEntities) onUpdateEntities();
  }
  void UpdateCamera() override { Record("UpdateCamera"); }
  void UpdateSpawnZones() override { Record("UpdateSpawnZones"); }
  void UpdateCullZones() override { Record("UpdateCullZones"); }
  void CullEntities() override { Record("CullEntities"); }
  // The line goes in before the base class does its work, so anything logged during the deletion
  // follows it.
  void DeleteKilled() override {
    Record("DeleteKilled");
    K2d::Env::DeleteKilled();
  }
  void OnEntityDeleted(std::uint32_t typeId) override { Record("OnEntityDeleted " + std::to_string(typeId)); }
  void ApplyCameraShake() override { Record("ApplyCameraShake"); }
  void UpdateLayers() override { Record("UpdateLayers"); }
  void CountFrame() override {
    Record("CountFrame");
    K2d::Env::CountFrame();
  }
  void DrawLayers() override { Record("DrawLayers"); }
  void DrawEntities() override { Record("DrawEntities"); }
  void EndDraw() override { Record("EndDraw"); }

  // Writes the base class's counter directly, so that a test can start from a chosen count without
  // running that many frames.
  void SetFrameCounter(std::uint32_t value) { m_frameCounter = value; }
  std::function<void()> onUpdateEntities;

 private:
  void Record(const std::string& what) {
    if (m_pLog) m_pLog->push_back(what);
  }
  Log* m_pLog;
};

}  // namespace K2dTest
