/*
 * Makes one entity per activation through the factory: a killed one returns only after the next
 * Activate, which copies the alive flag into the spawned flag.
 */
#include "gameplay/level/velora_sp.h"

VeloraSP::VeloraSP(VeloraEnvMain* pEnv, EntityFactory factory, const SceneObject& record)
    : K2d::SpawnPoint(reinterpret_cast<std::uintptr_t>(pEnv), 0), m_factory(factory), m_record(record) {
  SetPosition(Vec2Fx(IntToFx(record.GetX()), IntToFx(record.GetY())));
  SetEnabled(true);
}

void VeloraSP::Spawn() {
  if (m_spawned || m_alive || !m_factory || !m_maySpawn) return;
  // A null result leaves both flags clear, so the next call tries again.
  if (m_factory(this, GetEnv())) {
    m_spawned = 1;
    m_alive = 1;
  }
}

void VeloraSP::Activate() {
  K2d::SpawnPoint::Activate();
  // A point whose entity still lives does not make a second one.
  m_spawned = m_alive;
}

void VeloraSP::Deactivate() {
  K2d::SpawnPoint::Deactivate();
  SetEnabled(m_maySpawn != 0);
}

void VeloraSP::OnEntityKilled() { m_alive = 0; }
