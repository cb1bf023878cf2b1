// The blinking button prompt a switch shows while the player can work it, fixed on
// the screen. While any exists the girls hold back their gesture.
#pragma once

#include "gameplay/entities/velora_entity.h"

class FileRefList;

class HUDAButton : public VeloraEntity {
 public:
  static constexpr int kY = 59;

  explicit HUDAButton(VeloraEnvMain* pEnv);
  ~HUDAButton() override;
  // Screen-fixed: the camera position is ignored.
  void Draw(const Vec2Fx& cameraPosition) override;

  static int GetInstanceCount();
  static void Preload(FileRefList& list);
};
