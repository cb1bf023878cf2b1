// A second prompt of the button's shape; no switch creates it, the world only
// preloads its bank.
#pragma once

#include "gameplay/entities/velora_entity.h"

class FileRefList;

class HUDLRButton : public VeloraEntity {
 public:
  static constexpr int kY = 71;

  explicit HUDLRButton(VeloraEnvMain* pEnv);
  ~HUDLRButton() override;
  void Draw(const Vec2Fx& cameraPosition) override;

  static int GetInstanceCount();
  static void Preload(FileRefList& list);
};
