/*
 * Chooses who answers the cut-scenes' team questions: an installed team comes first, otherwise a
 * stateless forwarder to the running player team.
 */
#include "cutscenes/manager/scene_team.h"

#include "gameplay/characters/velora_player.h"

namespace {

SceneTeam* s_pInstalledTeam = nullptr;

// The running player team, looked up on every call.
class PlayerSceneTeam final : public SceneTeam {
 public:
  bool IsReadyForCutScene() override { return Player().IsReadyForCutScene(); }
  void SetStartAtOnce(bool on) override { Player().SetStartAtOnce(on); }
  Girl* GetCurrentGirl() override { return Player().GetCurrentGirl(); }
  Girl* GetGirl(int index) override { return Player().GetGirl(index); }
  Girl* GetNibbet() override { return Player().GetNibbet(); }
  bool IsNibbetOut() override { return Player().IsNibbetOut(); }
  void CallNibbetIn() override { Player().CallNibbetIn(); }

 private:
  // Relies on an existing instance. GetSceneTeam checks for one before handing out the forwarder,
  // so ask again rather than keep the pointer beyond the team's lifetime.
  static VeloraPlayer& Player() { return *VeloraPlayer::GetInstance(); }
};

}  // namespace

SceneTeam* GetSceneTeam() {
  if (s_pInstalledTeam) return s_pInstalledTeam;
  static PlayerSceneTeam s_playerTeam;
  return VeloraPlayer::GetInstance() ? &s_playerTeam : nullptr;
}

// Only the pointer is stored; the installed team stays owned by the caller.
void SetSceneTeam(SceneTeam* pTeam) { s_pInstalledTeam = pTeam; }
