// The training mentor: stands and walks where the training-room scenes say.
#pragma once

#include "cutscenes/actors/cs_actor.h"

class FileRefList;

class ActorOdalie : public CSActor {
 public:
  static constexpr Fixed kWalkSpeed = 2048;
  static constexpr std::uint32_t kSpawnedDrawDepth = 149;

  explicit ActorOdalie(VeloraEnvMain* pEnv);
  // From a scene file: physics off, drawn behind the girls, standing.
  ActorOdalie(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  ~ActorOdalie() override;

  void InitState() override;
  void UpdateState() override;
  void OnCulled() override {}

  static void Preload(FileRefList& list);
};
