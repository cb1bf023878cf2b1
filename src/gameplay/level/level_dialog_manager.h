// What the level and its entities ask of the level's dialogue manager: its update
// and draw in the level's frame, whether every line has closed, and the action map
// that confirms and dismisses. The manager (word bubbles, text) lives with the
// cut-scenes above the level core, so the composition root installs the maker; a
// level built without one shows no dialogue and always reads idle.
#pragma once

class GameActionMap;
class VeloraEnvMain;

class LevelDialogManager {
 public:
  virtual ~LevelDialogManager() = default;

  // After the effects in the level's entity update.
  virtual void Update() = 0;
  // After the effects in the level's entity draw, before the overlay.
  virtual void Draw() = 0;
  // No line is shown or waiting.
  virtual bool IsIdle() const = 0;
  // The current girl's map, or null: then nothing confirms or dismisses a line.
  virtual void SetActionMap(const GameActionMap* pMap) = 0;
};

// Makes the manager of a level being built; the level owns and deletes it.
using DialogManagerMaker = LevelDialogManager* (*)(VeloraEnvMain& env);
void SetDialogManagerMaker(DialogManagerMaker maker);
DialogManagerMaker GetDialogManagerMaker();
