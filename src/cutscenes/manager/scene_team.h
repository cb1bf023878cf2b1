// What the cut-scenes ask of the player team: the girls and the cat, the ready
// question and the start-at-once flag. The product's answer is the running
// VeloraPlayer; tests install their own team.
#pragma once

class Girl;

class SceneTeam {
 public:
  static constexpr int kGirlCount = 4;

  virtual ~SceneTeam() = default;
  // Locks the current girl and makes her invulnerable each time it is asked.
  virtual bool IsReadyForCutScene() = 0;
  virtual void SetStartAtOnce(bool on) = 0;
  // Null when absent.
  virtual Girl* GetCurrentGirl() = 0;
  virtual Girl* GetGirl(int index) = 0;
  virtual Girl* GetNibbet() = 0;
  virtual bool IsNibbetOut() = 0;
  virtual void CallNibbetIn() = 0;
};

// The installed team, else the running player team, else null.
SceneTeam* GetSceneTeam();
// Tests put their own team in front (null takes it away again).
void SetSceneTeam(SceneTeam* pTeam);
