// Runs the level's scripted cut-scenes, one at a time: builds the scene of an index,
// begins it, waits until the current girl may be taken over, steps it each frame and
// ends it. While a scene runs the HUD is hidden, the pause menu blocked, the enemies
// frozen (bosses excepted) and, outside the training rooms, the effects paused.
#pragma once

#include <cstdint>

#include "gameplay/level/level_cut_scene_manager.h"
#include "runtime/base/state_logic.h"

class CutSceneBase;
class VeloraEnvMain;

class CutSceneManager : public LevelCutSceneManager {
 public:
  // The cinema menu a finished scene returns to during a replay from the gallery.
  static constexpr std::uint32_t kCinemaMenuState = 7;

  explicit CutSceneManager(VeloraEnvMain* pEnv);
  // Deletes a held scene without its end step.
  ~CutSceneManager() override;
  CutSceneManager(const CutSceneManager&) = delete;
  CutSceneManager& operator=(const CutSceneManager&) = delete;

  // The maker the composition root installs for every level.
  static LevelCutSceneManager* Make(VeloraEnvMain& env);

  // Callers learn the outcome from IsActive.
  void Start(std::uint8_t index) override;
  // Start with a scene built elsewhere (owned from here on; null as for a gated index).
  void StartWith(CutSceneBase* pScene);
  void Update() override;

  // A new scene of the index's class, or null (gated, or out of memory); fatal outside 1 to 37.
  static CutSceneBase* CreateScene(std::uint8_t index);
  // The game states of the training rooms, where the effects are never paused.
  static bool IsTrainingRoomState(std::uint32_t state);

  CutSceneBase* GetScene() const { return m_pScene; }
  const StateLogic& GetTimer() const { return m_timer; }

 private:
  void StartScene(std::uint8_t index, CutSceneBase* pScene);
  void Finish();
  // The normal finish's steps, for the held scene as well when a start replaces it.
  void EndScene();
  void DeleteScene();

  StateLogic m_timer;
  VeloraEnvMain* m_pEnv;
  CutSceneBase* m_pScene = nullptr;
};
