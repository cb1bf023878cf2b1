// The base of every scripted cut-scene: its state record, the level it acts on, the
// files it keeps loaded, the steps that take the team out of the player's hands and
// give it back, and the helpers scripts share.
#pragma once

#include <cstdint>

#include "runtime/base/state_logic.h"
#include "runtime/base/vec2fx.h"

namespace K2d {
class Entity;
class EntityList;
}  // namespace K2d
class EntityCamera;
class FileRefList;
class Girl;
class VeloraEnvMain;

class CutSceneBase : public StateLogic {
 public:
  static constexpr std::int32_t kStateBegun = 1;
  static constexpr std::int32_t kStateRunning = 2;
  static constexpr std::int32_t kStateFinished = 4;
  static constexpr std::int32_t kFirstScriptState = 5;
  static constexpr std::uint32_t kPreloadCapacity = 32;
  // Game state of the knight fight: an out cat stays in the level.
  static constexpr std::uint32_t kKnightFightState = 36;

  CutSceneBase();
  // Releases and frees the preload list; the team's start-at-once flag goes back to 0.
  virtual ~CutSceneBase();
  CutSceneBase(const CutSceneBase&) = delete;
  CutSceneBase& operator=(const CutSceneBase&) = delete;

  virtual void Begin();
  virtual void End();
  virtual void SetGirlsPose(bool staggered);
  // The plain scene has no script: it finishes in its first step.
  virtual void Update(bool firstFrame);

  void SetEnv(VeloraEnvMain* pEnv) { m_pEnv = pEnv; }
  VeloraEnvMain* GetEnv() const { return m_pEnv; }
  // The index the manager built it for (debug lines name it).
  void SetSceneIndex(std::uint8_t index) { m_sceneIndex = index; }
  std::uint8_t GetSceneIndex() const { return m_sceneIndex; }
  FileRefList& GetPreloadList() { return *m_pPreloadList; }

  // The level camera, or null when the level has none of its kind.
  EntityCamera* GetCamera() const;
  // The view's left edge, right edge and centre, at the current girl's height.
  void GetLeftEdgePoint(Vec2Fx& out) const;
  void GetRightEdgePoint(Vec2Fx& out) const;
  void GetCentrePoint(Vec2Fx& out) const;
  // The girls' default and alternate animation sets, girl 0 to 3.
  void TurnAllGirlsLeft();
  void TurnAllGirlsRight();
  static void ResetGirlTimers(Girl& girl);
  // At (x, y) and never culled or killed out of view.
  static void PlaceActor(K2d::Entity& entity, Fixed x, Fixed y);
  // The first object of that type in the list, else in the object list; fatal when none.
  K2d::Entity* FindSpecialEntity(std::uint16_t objectType, K2d::EntityList& list) const;

  // Sets the team's start-at-once flag (scenes that open a level).
  static void SetStartAtOnce();

 private:
  Fixed GetCurrentGirlY() const;

  VeloraEnvMain* m_pEnv = nullptr;
  FileRefList* m_pPreloadList;
  std::uint8_t m_sceneIndex = 0;
};
