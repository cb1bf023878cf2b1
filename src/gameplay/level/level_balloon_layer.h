// The balloon of the rooftop level as the level core sees it: a layer of the
// level's list ("balloon.lyb") that the freeze mask freezes and the exit releases
// from holding the camera. The layer itself (path, rider, camera window) lives with
// the cut-scenes, whose actor rides it, so the composition root installs its maker;
// without one a balloon record makes no layer.
#pragma once

#include "engine/k2d/layer_ge.h"
#include "runtime/base/fixed.h"

class VeloraEnvMain;

class LevelBalloonLayer : public K2d::LayerGe {
 public:
  static constexpr const char* kFileName = "balloon.lyb";

  using K2d::LayerGe::LayerGe;

  // World position in 20.12.
  virtual void SetBalloonPosition(Fixed x, Fixed y) = 0;
  // Makes the rider the layer carries.
  virtual void CreateActor() = 0;
  // While frozen the balloon neither steers nor moves.
  virtual void SetFrozen(bool frozen) = 0;
  // While set the balloon keeps its window off the camera's bounds.
  virtual void SetNoCameraHold(bool on) = 0;
};

using BalloonLayerMaker = LevelBalloonLayer* (*)(VeloraEnvMain& env);
void SetBalloonLayerMaker(BalloonLayerMaker maker);
BalloonLayerMaker GetBalloonLayerMaker();
