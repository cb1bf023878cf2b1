// Runs the level's scripted cut-scenes, one at a time: builds the scene of an index,
// begins it, waits until the current girl may be taken over, steps it each frame and
// ends it. While a scene runs the HUD is hidden, the pause menu blocked, the enemies
// frozen (bosses excepted) and, outside the training rooms, the effects paused.
#pragma once

#include <cstdint>

#include "runtime/base/state_logic.h"

class CutSceneBase;
class VeloraEnvMain;

class CutSceneManager {
 public:
  // The cinema menu a finished scene returns to during a replay from the gallery.
  static constexpr std::uint32_t kCinemaMenuState = 7;

  explicit CutSceneManager(VeloraEnvMain* pEnv);
  // Deletes a held scene without its end step.
  ~CutSceneManager();
  CutSceneManager(const CutSceneManager&) = delete;
  CutSceneManager& operator=(const CutSceneManager&) = delete;

  // Callers learn the outcome from m_bActive.
  void Start(std::uint8_t index);
  // Start with a scene built elsewhere (owned from here on; null as for a gated index).
  void StartWith(CutSceneBase* pScene);
  void Update();

  // A new scene of the index's class, or null (gated, or out of memory); fatal outside 1 to 37.
  static CutSceneBase* CreateScene(std::uint8_t index);
  // The game states of the training rooms, where the effects are never paused.
  static bool IsTrainingRoomState(std::uint32_t state);

  CutSceneBase* GetScene() const { return m_pScene; }
  const StateLogic& GetTimer() const { return m_timer; }

  // While set, Start does nothing (the chase sets it before its restart).
  std::uint8_t m_bRefuseStart = 0;
  // From a successful Start until the normal finish.
  std::uint8_t m_bActive = 0;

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
