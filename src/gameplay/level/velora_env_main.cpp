#include "gameplay/level/velora_env_main.h"

#include "engine/formats/layer_file.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/layer_ge.h"
#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/entity_factory_slot.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/scene_object.h"
#include "gameplay/level/velora_sp.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_ref.h"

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

namespace {

constexpr std::uint8_t kTypeBalloon = 0;
constexpr std::uint8_t kTypeNothing = 1;
constexpr std::uint8_t kTypeExit = 43;
constexpr std::uint8_t kTypeMovingPlatform = 49;
constexpr std::uint8_t kTypeCandelabraSwitch = 50;
constexpr std::uint8_t kTypeDoorSwitch = 51;
constexpr std::uint8_t kTypeGoldCoin = 57;
constexpr std::uint8_t kTypeSilverCoin = 58;
constexpr std::uint8_t kTypeHeart = 59;
constexpr std::uint8_t kTypeStart = 60;

Fixed Px(int pixels) { return static_cast<Fixed>(pixels * kFxOne); }

}  // namespace

void VeloraEnvMain::CreateSpawnPoints(std::uint8_t roomIndex) {
  K2d::LayerGe* pFirst = GetLayerList().GetHead();
  if (pFirst == nullptr) return;
  FileRef file;
  pFirst->GetLayerFileRef(file);
  const LayerFile layer = LayerFile::FromRef(file);
  CreateSpawnPointsFromRecords(layer.GetObjectRecords(), layer.GetObjectCount(), roomIndex);
}

void VeloraEnvMain::CreateSpawnPointsFromRecords(const std::uint8_t* pRecords, std::size_t count,
                                                 std::uint8_t roomIndex) {
  std::uint16_t gold = 0;
  std::uint16_t silver = 0;
  const LevelWorldLink* pWorld = GetLevelWorldLink();
  if (roomIndex != 0 && pWorld != nullptr && !pWorld->GetRoomCoinBases(roomIndex, gold, silver)) {
    gold = silver = 0;
  }
  const EntityFactory factory = GetEntityFactory();
  for (std::size_t i = 0; i < count; ++i) {
    SceneObject record;
    for (std::size_t b = 0; b < SceneObject::kSize; ++b) record.bytes[b] = pRecords[i * SceneObject::kSize + b];
    const int x = record.GetX();
    const int y = record.GetY();
    auto addTo = [&](Qex::SpawnController& controller) {
      VeloraSP* pPoint = new VeloraSP(this, factory, record);
      controller.AddSpawnPoint(pPoint);
      return pPoint;
    };
    switch (record.GetType()) {
      case kTypeBalloon:
        // The balloon layer is not built yet: say so rather than drop the record unseen.
        DebugPrintf("VeloraEnvMain: balloon layer record at (%d, %d) skipped: no balloon layer in this build\n", x, y);
        break;
      case kTypeNothing:
        break;
      case kTypeExit:
        m_exitRect = K2d::Rect(Px(x - 20), Px(y - 220), Px(x + 20), Px(y + 20));
        m_hasExitRect = 1;
        break;
      case kTypeMovingPlatform:
        addTo(m_platformSpawn);
        break;
      case kTypeGoldCoin:
      case kTypeSilverCoin: {
        std::uint16_t& number = record.GetType() == kTypeGoldCoin ? gold : silver;
        VeloraSP* pPoint = new VeloraSP(this, factory, record);
        pPoint->SetIndex(number++);
        m_mainSpawn.AddSpawnPoint(pPoint);
        break;
      }
      case kTypeHeart:
        if (pWorld == nullptr || !pWorld->IsHeartFlagSet()) addTo(m_mainSpawn);
        break;
      case kTypeCandelabraSwitch:
      case kTypeDoorSwitch:
        addTo(m_mainSpawn);
        if (m_doorStartOn && record.GetData0() == m_doorIndex) {
          m_playerStart = Vec2Fx(Px(x), Px(y + (record.GetType() == kTypeCandelabraSwitch ? 16 : 0)));
        }
        break;
      case kTypeStart:
        if (!m_doorStartOn) m_playerStart = Vec2Fx(Px(x), Px(y));
        break;
      default:
        addTo(m_mainSpawn);
        break;
    }
  }
}
