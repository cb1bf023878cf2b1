// The level's dialogue manager as the level core sees it: the game's
// VeloraDialogManager, updated and drawn in the level's frame, reading confirm and
// back from the current girl's action map.
#pragma once

#include "cutscenes/dialog/velora_dialog_manager.h"
#include "cutscenes/level_dialog/game_dialog_input.h"
#include "gameplay/level/level_dialog_manager.h"

class GameDialogManager final : public LevelDialogManager {
 public:
  GameDialogManager(VeloraEnvMain& env, std::uint32_t languageKey);

  void Update() override;
  void Draw() override;
  bool IsIdle() const override;
  void SetActionMap(const GameActionMap* pMap) override;

  VeloraDialogManager& GetManager() { return m_manager; }
  const GameDialogInput& GetInput() const { return m_input; }

  // The maker the composition root installs (language from start-up).
  static LevelDialogManager* Make(VeloraEnvMain& env);

 private:
  GameDialogInput m_input;
  VeloraDialogManager m_manager;
};

// What scenes speak through: the level's VeloraDialogManager, or null when the level
// has none (or another kind).
VeloraDialogManager* GetVeloraDialogManager(VeloraEnvMain& env);
