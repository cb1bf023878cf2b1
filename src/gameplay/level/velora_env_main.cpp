#include "gameplay/level/velora_env_main.h"

#include "engine/k2d/camera.h"
#include "gameplay/entities/velora_entity.h"

VeloraEnvMain::VeloraEnvMain() = default;

VeloraEnvMain::~VeloraEnvMain() {
  // Every entity's destructor may still call back here (RemoveSolid), so none may
  // outlive this part of the environment, not even the ones waiting in the kill list.
  m_characterList.DeleteAll();
  m_projectileList.DeleteAll();
  m_enemyList.DeleteAll();
  m_solidList.DeleteAll();
  m_platformList.DeleteAll();
  m_objectList.DeleteAll();
  GetKillList().DeleteAll();
}

void VeloraEnvMain::UpdateEffects() {
  m_effects.UpdateEffects();
  m_fader.Update();
}

void VeloraEnvMain::DrawEffects() {
  const K2d::Camera* pCamera = GetCamera();
  m_effects.DrawEffects(pCamera ? pCamera->GetPosition() : Vec2Fx());
  m_fader.Draw();
}

void VeloraEnvMain::AddSolid(VeloraEntity* pEntity, std::uint8_t solidKind) {
  m_solidList.Add(pEntity);
  pEntity->SetSolidKind(solidKind);
}

void VeloraEnvMain::AddPlatform(VeloraEntity* pEntity, std::uint8_t solidKind) {
  m_platformList.Add(pEntity);
  pEntity->SetSolidKind(solidKind);
}

void VeloraEnvMain::RemoveSolid(VeloraEntity* pEntity) {
  if (K2d::EntityList* pList = pEntity->GetEntityList()) pList->Remove(pEntity);
  pEntity->SetSolidKind(0);
}
