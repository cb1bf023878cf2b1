#include "cutscenes/manager/scene_team.h"

namespace {

SceneTeam* s_pInstalledTeam = nullptr;

}  // namespace

SceneTeam* GetSceneTeam() { return s_pInstalledTeam; }

void SetSceneTeam(SceneTeam* pTeam) { s_pInstalledTeam = pTeam; }
