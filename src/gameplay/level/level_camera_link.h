// What the level camera asks of the team and the level, answered from the team the
// level reaches (PlayerTeamLink) and from the level itself, so the team needs no
// camera interface of its own. No team: no girl, no cat, nothing to lock.
#pragma once

#include "gameplay/camera/camera_team_link.h"

class VeloraEnvMain;

class LevelCameraLink final : public CameraTeamLink {
 public:
  explicit LevelCameraLink(VeloraEnvMain& env) : m_env(env) {}

  K2d::Entity* GetCurrentGirl() override;
  // The team hands out its cat only while it is out, which is all the camera follows.
  K2d::Entity* GetCat() override;
  bool IsCatOut() override;
  K2d::Entity* GetActiveCharacter() override;
  // Characters that are girls take the lock; any other entity has no input.
  void SetInputLocked(K2d::Entity& character, bool locked) override;
  bool HasBalloonLayer() override;
  int GetCurrentStateNumber() override;

 private:
  VeloraEnvMain& m_env;
};
