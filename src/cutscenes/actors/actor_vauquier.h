// The mentor Vauquier: stands and walks where the scenes say; only scripted.
#pragma once

#include "cutscenes/actors/cs_actor.h"

class FileRefList;

class ActorVauquier : public CSActor {
 public:
  static constexpr Fixed kWalkSpeed = 2560;

  explicit ActorVauquier(VeloraEnvMain* pEnv);
  ~ActorVauquier() override;

  void InitState() override;
  void UpdateState() override;
  void OnCulled() override {}

  static void Preload(FileRefList& list);
};
