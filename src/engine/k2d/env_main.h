// The main screen's environment: the kill list and tick order of K2d::Env, plus
// the layers and the camera, all owned.
#pragma once

#include "engine/k2d/env.h"
#include "engine/k2d/layer_list.h"
#include "engine/k2d/layer_slots.h"

namespace K2d {
class Camera;
}

namespace Qex {

class EnvMain : public K2d::Env {
 public:
  EnvMain();
  // The camera goes first, then the list layers, then the slot layers, then the
  // kill list with the base.
  ~EnvMain() override;

  void UpdateCamera() override;
  void ApplyCameraShake() override;
  void UpdateLayers() override;
  // Slot 0 is drawn only while the layer list is empty.
  void DrawLayers() override;
  void EndDraw() override;
  virtual void InitCamera() { m_pCamera = nullptr; }

  // The environment owns the camera it is given (a camera already set is deleted).
  void SetCamera(K2d::Camera* pCamera);
  K2d::Camera* GetCamera() const { return m_pCamera; }
  void CreateCamera();
  LayerSlots& GetLayerSlots() { return m_layerSlots; }
  LayerList& GetLayerList() { return m_layerList; }

 private:
  LayerSlots m_layerSlots;
  LayerList m_layerList;
  K2d::Camera* m_pCamera = nullptr;
};

}  // namespace Qex
