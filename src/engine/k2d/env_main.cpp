/*
 * Gives the base tick and frame their camera and layer steps. The camera updates, later its shake
 * is applied, both layer stores then scroll from it, and EndDraw removes the shake after drawing.
 * Without a camera these steps do nothing, but the layers still draw.
 */
#include "engine/k2d/env_main.h"

#include "engine/k2d/camera.h"

namespace Qex {

EnvMain::EnvMain() { InitCamera(); }

EnvMain::~EnvMain() {
  delete m_pCamera;
  m_pCamera = nullptr;
  m_layerList.Clear(true);
  m_layerSlots.ClearAll(true);
}

void EnvMain::SetCamera(K2d::Camera* pCamera) {
  // Setting the camera already held must not free it.
  if (m_pCamera != pCamera) delete m_pCamera;
  m_pCamera = pCamera;
}

void EnvMain::CreateCamera() { SetCamera(new K2d::Camera()); }

void EnvMain::UpdateCamera() {
  if (m_pCamera) m_pCamera->Update();
}

void EnvMain::ApplyCameraShake() {
  if (m_pCamera) m_pCamera->ApplyShake();
}

void EnvMain::UpdateLayers() {
  // Without a camera the layers keep the scroll they have.
  if (!m_pCamera) return;
  m_layerList.UpdateScrollAll(*m_pCamera);
  m_layerSlots.UpdateScrollAll(*m_pCamera);
}

void EnvMain::DrawLayers() {
  if (!m_layerList.IsEmpty()) {
    m_layerList.DrawVisible();
    m_layerSlots.DrawVisibleFrom(false);
  } else {
    m_layerSlots.DrawVisibleFrom(true);
  }
}

void EnvMain::EndDraw() {
  if (m_pCamera) m_pCamera->RemoveShake();
}

}  // namespace Qex
