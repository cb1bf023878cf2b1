// Solenne: stands and walks where the scenes say.
#pragma once

#include "cutscenes/actors/cs_actor.h"

class FileRefList;

class ActorSolenne : public CSActor {
 public:
  static constexpr Fixed kWalkSpeed = 2560;

  explicit ActorSolenne(VeloraEnvMain* pEnv);
  // From a scene file: physics stays on, standing.
  ActorSolenne(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  ~ActorSolenne() override;

  void InitState() override;
  void UpdateState() override;
  void OnCulled() override {}

  static void Preload(FileRefList& list);
};
