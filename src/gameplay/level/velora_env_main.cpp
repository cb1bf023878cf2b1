/*
 * Builds a level from its scene, runs it frame by frame and tears it down. AddScene turns scene
 * entries into layers and builds the collision map; SetupLevel needs that playfield for its zones,
 * camera and spawners, then turns object records into spawn points and a player start. Tick steps
 * the base environment, then tests exits and trigger zones and advances the cut-scene and the link
 * sequence. The team, the world and the makers are reached through global slots that may be empty,
 * so their absence is handled where they are used.
 */
#include "gameplay/level/velora_env_main.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/formats/layer_file.h"
#include "engine/formats/scene_file.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/draw_entity_list.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "runtime/base/lookup2.h"
#include "gameplay/pickups/coin_manager.h"
#include "runtime/gamesound/game_sound.h"
#include "engine/k2d/layer_ge.h"
#include "gameplay/camera/entity_camera.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/entity_factory_slot.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/scene_object.h"
#include "gameplay/level/velora_sp.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_ref.h"

// The makers receive this object before AddScene and SetupLevel have run, so a manager can keep
// the reference but has no scene to read yet.
VeloraEnvMain::VeloraEnvMain() {
  if (CutSceneManagerMaker make = GetCutSceneManagerMaker()) m_pCutScenes.reset(make(*this));
  if (DialogManagerMaker make = GetDialogManagerMaker()) m_pDialogs.reset(make(*this));
}

VeloraEnvMain::~VeloraEnvMain() {
  // A held scene is deleted without its end step, while its actors still exist.
  m_pCutScenes.reset();
  m_pDialogs.reset();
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

// The freeze mask is not asked here, so effects, fades and dialogue go on while entity lists stand
// still.
void VeloraEnvMain::UpdateEffects() {
  m_effects.UpdateEffects();
  m_fader.Update();
  if (m_pDialogs) m_pDialogs->Update();
}

void VeloraEnvMain::DrawEffects() {
  const K2d::Camera* pCamera = GetCamera();
  // Without a camera the effects are drawn as seen from the origin.
  m_effects.DrawEffects(pCamera ? pCamera->GetPosition() : Vec2Fx());
  // The lines sit over the effects, the black overlay over everything.
  if (m_pDialogs) m_pDialogs->Draw();
  m_fader.Draw();
}

void VeloraEnvMain::StartCutScene(std::uint8_t index) {
  if (m_pCutScenes) m_pCutScenes->Start(index);
}

void VeloraEnvMain::AddSolid(VeloraEntity* pEntity, std::uint8_t solidKind) {
  m_solidList.Add(pEntity);
  pEntity->SetSolidKind(solidKind);
}

void VeloraEnvMain::AddPlatform(VeloraEntity* pEntity, std::uint8_t solidKind) {
  m_platformList.Add(pEntity);
  pEntity->SetSolidKind(solidKind);
}

// Takes the entity off whichever list holds it now, so it serves solids and platforms alike, and
// an entity on no list just has its kind reset.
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

// Record coordinates are 16-bit, so the product with 12 fraction bits fits in 32 bits.
Fixed Px(int pixels) { return static_cast<Fixed>(pixels * kFxOne); }

}  // namespace

// The records come from the layer at the head of the list, the same one SetupRooms reads, so coin
// counts and coin numbers rest on the same data.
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
  // Coins in a room are numbered on from those counted before it. With bases 12 and 3 the room's
  // first gold coin gets 12, the next 13, and its first silver coin 3. Room index 0, a missing
  // coin manager or an unknown room name leaves both counters starting at 0.
  if (roomIndex != 0 && pWorld != nullptr && pWorld->GetCoinManager() != nullptr) {
    if (const char* room = pWorld->GetRoomName(roomIndex)) {
      std::uint8_t firstGold = 0;
      std::uint8_t firstSilver = 0;
      pWorld->GetCoinManager()->GetRoomBases(RoomKey(room), firstGold, firstSilver);
      gold = firstGold;
      silver = firstSilver;
    }
  }
  const EntityFactory factory = GetEntityFactory();
  // The level keeps its own copies because TriggerLink searches them later. The vector gets its
  // full size before the loop, so the reference taken to an element is not moved by growth.
  m_sceneRecords.assign(count, SceneObject());
  for (std::size_t i = 0; i < count; ++i) {
    SceneObject& record = m_sceneRecords[i] = SceneObject::At(pRecords, i);
    const int x = record.GetX();
    const int y = record.GetY();
    auto addTo = [&](Qex::SpawnController& controller) {
      VeloraSP* pPoint = new VeloraSP(this, factory, record);
      controller.AddSpawnPoint(pPoint);
      return pPoint;
    };
    switch (record.GetType()) {
      case kTypeBalloon:
        AddBalloonLayer(Px(x), Px(y));
        break;
      case kTypeNothing:
        break;
      case kTypeExit:
        // The exit box is 40 pixels wide and reaches 220 up and 20 down from the record: one at
        // (500, 300) spans x 480 to 520 and y 80 to 320. If there are several exit records, the
        // last one read wins.
        m_exitRect = K2d::Rect(Px(x - 20), Px(y - 220), Px(x + 20), Px(y + 20));
        m_hasExitRect = 1;
        break;
      case kTypeMovingPlatform:
        addTo(m_platformSpawn);
        break;
      case kTypeGoldCoin:
      case kTypeSilverCoin: {
        // The reference selects the counter to advance, so gold and silver are numbered apart and
        // in record order. Changing the order of the walk would give coins other indices.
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
        // On a door start the player appears at the switch whose first data byte equals the door
        // index. A candelabra record at y 200 gives a start at 216, a door record at the same
        // height stays at 200.
        if (m_doorStartOn && record.GetData0() == m_doorIndex) {
          m_playerStart = Vec2Fx(Px(x), Px(y + (record.GetType() == kTypeCandelabraSwitch ? 16 : 0)));
        }
        break;
      case kTypeStart:
        // Ignored on a door start, so this record cannot overwrite the door's position, whichever
        // of the two is read first.
        if (!m_doorStartOn) m_playerStart = Vec2Fx(Px(x), Px(y));
        break;
      default:
        addTo(m_mainSpawn);
        break;
    }
  }
}

namespace {

struct LayerKindRule {
  const char* substring;
  int kind;
};
// Tested in this order; "_fbg2" before "_fbg", whose names never hold "_bg".
constexpr LayerKindRule kLayerKinds[] = {
    {"_pf", VeloraEnvMain::kLayerPlayfield},         {"_bg", VeloraEnvMain::kLayerBackground},
    {"_fbg2", VeloraEnvMain::kLayerFarBackground},   {"_fbg", VeloraEnvMain::kLayerBackground},
    {"_nbg", VeloraEnvMain::kLayerNearBackground},   {"_fg", VeloraEnvMain::kLayerForeground},
    {"_ef", VeloraEnvMain::kLayerEffect},            {"_fu", VeloraEnvMain::kLayerTop},
};

constexpr std::uint32_t kPlayfieldSize = 896;
constexpr std::uint32_t kEffectLayerSize = 320;
constexpr std::uint32_t kLayerSize = 512;

std::int32_t DepthFx(int depth) { return depth * kFxOne; }

bool IsBackground(int kind) {
  return kind == VeloraEnvMain::kLayerBackground || kind == VeloraEnvMain::kLayerFarBackground ||
         kind == VeloraEnvMain::kLayerNearBackground;
}

// Rounds to the nearest fixed-point step, halves away from zero, where a plain cast would drop the
// fraction.
Fixed RoundToFx(float pixels) { return static_cast<Fixed>(std::lround(static_cast<double>(pixels) * kFxOne)); }

constexpr std::uint32_t kStateStreetsStart = 32;
constexpr std::uint32_t kStateCastleStart = 48;

}  // namespace

// A substring counts anywhere in the name and the first rule that matches decides, so
// "a_pf_bg.lyb" is a playfield, not a background.
int VeloraEnvMain::GetLayerKind(const char* fileName) {
  for (const LayerKindRule& rule : kLayerKinds) {
    if (std::strstr(fileName, rule.substring) != nullptr) return rule.kind;
  }
  // Shown like every other fatal check, not a silent end.
  const bool knownLayerType = false;
  Assert(knownLayerType, "Unknown layer type: \"%s\"\n", fileName);
  return -1;
}

// Cuts the name at its first dot, so "cave.abc" becomes "cave_pal.scn"; a name without a dot is
// kept whole. The output is cut to outSize and still ends in a null, which is why a size of zero
// has to return first.
void VeloraEnvMain::MakePaletteName(const char* name, char* out, std::size_t outSize) {
  if (outSize == 0) return;
  const char* dot = std::strchr(name, '.');
  const int length = static_cast<int>(dot != nullptr ? dot - name : std::strlen(name));
  std::snprintf(out, outSize, "%.*s_pal.scn", length, name);
}

// Entries are handled in file order and aligned to the first playfield met. A layer listed before
// that playfield is measured against (0, 0) instead, so the order of entries affects where layers
// land.
void VeloraEnvMain::AddScene(const char* sceneName) {
  using FileManager::FileExists;
  // Holds 59 characters of scene name plus ".scn" and the null; a longer name is cut short.
  char cFilename[64];
  std::snprintf(cFilename, sizeof cFilename, "%s.scn", sceneName);
  Assert(FileExists(cFilename), "VeloraEnvMain::AddScene missing file %s", cFilename);
  const FileRef sceneRef = FileManager::MakeRef(cFilename);
  const SceneFile scene = SceneFile::FromRef(sceneRef);
  Vec2 reference(0.0f, 0.0f);
  for (int entry = 0; entry < SceneFile::kEntryCount; ++entry) {
    if (scene.IsEntryEmpty(entry)) continue;
    const char* name = scene.GetLayerName(entry);
    const int kind = GetLayerKind(name);
    const FileRef layerRef = FileManager::MakeRef(name);
    const LayerFile layerFile = LayerFile::FromRef(layerRef);
    // The suffix "_pal.scn" and the null take 9 bytes, so the 16 extra are enough even after a
    // name of full kTilesetNameSize length.
    char paletteName[LayerFile::kTilesetNameSize + 16];
    MakePaletteName(layerFile.GetTilesetName(), paletteName, sizeof paletteName);
    // The palette handle ignores its name and stays empty.
    const K2d::LayerPalette palette;
    const std::uint32_t size = kind == kLayerPlayfield ? kPlayfieldSize : kind == kLayerEffect ? kEffectLayerSize : kLayerSize;
    auto* pLayer = new K2d::LayerGe(name, palette, size);
    pLayer->SetDepthOverrideEnabled(1);
    switch (kind) {
      case kLayerPlayfield:
        pLayer->SetDepthOverrideValue(DepthFx(-192));
        // The first playfield alone supplies the collision map and the alignment reference. Its
        // own offset below is then zero in both axes, so its origin is left as built.
        if (m_playfieldCount == 0) {
          auto pMap = std::make_unique<CollisionMap>();
          pMap->Build(layerRef);
          SetCollisionMap(std::move(pMap));
          reference = Vec2(layerFile.GetAlignX(), layerFile.GetAlignY());
        }
        // Taken before m_layersAdded grows at the end of the pass, so it is the position this
        // layer gets when appended. SetupLevel uses it to find the playfield again.
        m_playfieldLayerIndex = m_layersAdded;
        ++m_playfieldCount;
        break;
      case kLayerBackground:
      case kLayerFarBackground:
        // The count rises after the switch, so the first background gets -288, the second -289 and
        // so on, which keeps them at distinct depths. A near background also raises the count
        // although its own depth is fixed.
        pLayer->SetDepthOverrideValue(DepthFx(-(288 + m_backgroundCount)));
        break;
      case kLayerNearBackground:
        pLayer->SetDepthOverrideValue(DepthFx(-256));
        break;
      case kLayerForeground:
        pLayer->SetDepthOverrideValue(DepthFx(-64));
        ++m_foregroundCount;
        break;
      case kLayerEffect:
        pLayer->SetDepthOverrideValue(DepthFx(-86));
        ++m_effectLayerCount;
        break;
      default:
        pLayer->SetDepthOverrideValue(DepthFx(-191));
        ++m_topLayerCount;
        break;
    }
    // Playfield, effect and top layers are left with the parallax they were built with; the
    // scene's values for them are not applied.
    if (IsBackground(kind) || kind == kLayerForeground) {
      pLayer->SetParallax(Vec2Fx(scene.GetParallaxX(entry), scene.GetParallaxY(entry)));
    }
    if (kind == kLayerBackground || kind == kLayerNearBackground) pLayer->SetFlag(kLayerFlagRepeat, true);
    if (IsBackground(kind)) ++m_backgroundCount;
    // The vertical offset changes sign when it is stored: a reference of (100, 50) and an
    // alignment of (60, 80) give dx 40 and dy -30, so the origin becomes (40, 30).
    const float dx = reference.x - static_cast<float>(layerFile.GetAlignX());
    const float dy = reference.y - static_cast<float>(layerFile.GetAlignY());
    // A layer off the playfield in one axis only keeps its origin.
    if (dx != 0.0f && dy != 0.0f) pLayer->GetGeLayer().SetOrigin(Vec2Fx(RoundToFx(dx), RoundToFx(-dy)));
    GetLayerList().Append(pLayer);
    ++m_layersAdded;
  }
  UpdateCameraPans();
  Assert(m_playfieldCount > 0, "VeloraEnvMain::AddScene: scene %s has no playfield layer (a name holding \"_pf\")",
         cFilename);
}

// Null until SetupLevel has made the arrays, and for an index past the playfields, so callers test
// the result before reading zones.
const ZoneArray* VeloraEnvMain::GetPlainZones(std::size_t playfield) const {
  return m_pPlainZones && playfield < m_playfieldCount ? &m_pPlainZones[playfield] : nullptr;
}

const ZoneArray* VeloraEnvMain::GetExtendedZones(std::size_t playfield) const {
  return m_pExtendedZones && playfield < m_playfieldCount ? &m_pExtendedZones[playfield] : nullptr;
}

// The marks grow on demand, so an index past their end means not retired: once zone 4 is retired
// there are five marks, and zone 7 still counts as live if it exists.
bool VeloraEnvMain::IsExtendedZoneLive(std::uint32_t index) const {
  const ZoneArray* pZones = GetExtendedZones();
  return pZones != nullptr && index < pZones->GetCount() &&
         (index >= m_retiredExtendedZones.size() || m_retiredExtendedZones[index] == 0);
}

void VeloraEnvMain::RetireExtendedZone(std::uint32_t index) {
  // New marks are filled with 0, so zones skipped over by the growth stay live.
  if (index >= m_retiredExtendedZones.size()) m_retiredExtendedZones.resize(index + 1, 0);
  m_retiredExtendedZones[index] = 1;
}

// Call AddScene first. The order inside matters too: zone 0 gives the camera its bounds, the spawn
// and cull zones are built on that camera, the spawn grids are made before points are added, and
// the player is placed after the records have supplied a start.
void VeloraEnvMain::SetupLevel(std::uint8_t roomIndex) {
  Assert(m_playfieldCount > 0, "VeloraEnvMain::SetupLevel: no playfield layer was added");
  K2d::LayerGe* pPlayfield = GetLayerList().GetAt(m_playfieldLayerIndex);
  const char* playfieldName = pPlayfield->GetLayerFileName();
  m_pPlainZones = std::make_unique<ZoneArray[]>(m_playfieldCount);
  m_pExtendedZones = std::make_unique<ZoneArray[]>(m_playfieldCount);
  for (std::size_t i = 0; i < m_playfieldCount; ++i) {
    m_pPlainZones[i].Load(playfieldName, false, 0);
    m_pExtendedZones[i].Load(playfieldName, true, 0);
  }
  Assert(m_pPlainZones[0].GetCount() > 0, "playfield %s has no bounds zone", playfieldName);
  // Plain zone 0 is the bounds of the level, shared by the camera and both spawn grids. Equal
  // edges pass the check below; an inverted rectangle is stopped before any of them receives it.
  const K2d::Rect bounds = m_pPlainZones[0].GetZone(0).rect;
  Assert(bounds.x1 <= bounds.x2 && bounds.y1 <= bounds.y2, "playfield %s: bounds zone 0 is inverted", playfieldName);

  auto* pCamera = new EntityCamera;
  SetCamera(pCamera);
  UpdateCameraPans();
  pCamera->SetBounds(bounds, 1);

  m_mainSpawn.SetOwnerEnv(this);
  m_platformSpawn.SetOwnerEnv(this);
  m_fader.CreateOverlay(this);
  // The platform spawner is given twice the distance of the main one, 192 pixels against 96.
  m_mainSpawn.AddCameraZone(pCamera, Vec2Fx(96 * kFxOne, 96 * kFxOne));
  m_platformSpawn.AddCameraZone(pCamera, Vec2Fx(192 * kFxOne, 192 * kFxOne));
  m_mainSpawn.CreateGrid(256, bounds);
  m_platformSpawn.CreateGrid(256, bounds);
  // The near cull distance is 64 pixels more than the main spawner's 96, which leaves a gap
  // between where things appear and where they are culled.
  m_nearCull.AddCameraZone(pCamera, Vec2Fx(160 * kFxOne, 160 * kFxOne));
  m_farCull.AddCameraZone(pCamera, Vec2Fx(384 * kFxOne, 384 * kFxOne));
  // Stone chips stop where the near cull zones end.
  m_effects.SetNearCullZones(&m_nearCull.GetZoneList());

  CreateSpawnPoints(roomIndex);

  // A start of (0, 0) stands for not found, so a start record cannot sit at exactly that point. On
  // a door start this is also where a door index that matches no switch shows up.
  if (m_playerStart == Vec2Fx()) {
    Assert(false, "Unable to find player start! (UseDoorStart: %s  Index: %u)", m_doorStartOn ? "true" : "false",
           static_cast<unsigned>(m_doorIndex));
  }
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  if (pTeam != nullptr) pTeam->PlaceCurrentGirl(m_playerStart, false);

  if (pTeam != nullptr && pTeam->GetCurrentGirl() != nullptr) {
    pCamera->FollowGirl(true);
    // An ordinary start runs one round at once, so entities near the start exist before the first
    // regular frame. Each step uses the one before: the camera moves, the spawn zones follow it,
    // points inside them spawn, and the lists tick. A door start skips this round.
    if (!m_doorStartOn) {
      UpdateCamera();
      UpdateSpawnZones();
      UpdateSpawning();
      m_freezeMask.UpdateLists();
    }
    if (m_pDialogs) m_pDialogs->SetActionMap(pTeam->GetActionMap());
  }

  // TestTriggerZones passes over retired zones, so after a door start in either of these two
  // states extended zone 0 starts no cut-scene.
  const std::uint32_t state = GetCurrentStateNumber();
  if (m_doorStartOn && (state == kStateStreetsStart || state == kStateCastleStart) &&
      m_pExtendedZones[0].GetCount() > 0) {
    RetireExtendedZone(0);
  }
}

// Null when no camera is set and also when the camera is of another class, so callers need one
// test for both.
EntityCamera* VeloraEnvMain::GetEntityCamera() const { return dynamic_cast<EntityCamera*>(GetCamera()); }

void VeloraEnvMain::UpdateSpawning() {
  m_mainSpawn.SpawnActive();
  m_platformSpawn.SpawnActive();
}

void VeloraEnvMain::UpdateEntities() {
  m_freezeMask.UpdateLists();
  UpdateEffects();
}

void VeloraEnvMain::UpdateSpawnZones() {
  m_mainSpawn.UpdateZones();
  m_platformSpawn.UpdateZones();
}

void VeloraEnvMain::UpdateCullZones() {
  m_nearCull.UpdateZones();
  m_farCull.UpdateZones();
}

// Characters and platforms are not handed to the cull zones here, so leaving the view does not
// remove them through this call.
void VeloraEnvMain::CullEntities() {
  m_nearCull.CullEntities(m_projectileList);
  m_nearCull.CullEntities(m_enemyList);
  m_nearCull.CullEntities(m_objectList);
  m_nearCull.CullEntities(m_solidList);
}

// Without a camera the entity lists are skipped, but effects, dialogue and the fader still draw.
void VeloraEnvMain::DrawEntities() {
  if (const K2d::Camera* pCamera = GetCamera()) {
    for (K2d::EntityList* pList :
         {&m_characterList, &m_projectileList, &m_enemyList, &m_solidList, &m_platformList, &m_objectList}) {
      K2d::DrawEntityList(*pList, *pCamera);
    }
  }
  DrawEffects();
}

void VeloraEnvMain::SetSoundEffectsPaused(bool paused) {
  // A call that changes nothing ends here, so pauses do not nest: two pauses followed by one
  // resume leave the effects running.
  if ((m_soundEffectsPaused != 0) == paused) return;
  m_soundEffectsPaused = paused ? 1 : 0;
  if (paused) {
    GameSound::PauseAllEffects();
  } else {
    GameSound::ResumeAllEffects();
  }
}

K2d::LayerGe* VeloraEnvMain::GetBalloonLayer() const {
  return const_cast<VeloraEnvMain*>(this)->GetLayerList().FindByFileName(LevelBalloonLayer::kFileName);
}

// Null when the list holds no balloon layer, and also when a layer of that file name is of another
// class, which GetBalloonLayer would still return.
LevelBalloonLayer* VeloraEnvMain::GetLevelBalloonLayer() const {
  return dynamic_cast<LevelBalloonLayer*>(GetBalloonLayer());
}

void VeloraEnvMain::AddBalloonLayer(Fixed x, Fixed y) {
  const BalloonLayerMaker make = GetBalloonLayerMaker();
  LevelBalloonLayer* pLayer = make != nullptr ? make(*this) : nullptr;
  if (pLayer == nullptr) {
    // Say so rather than drop the record unseen.
    DebugPrintf("VeloraEnvMain: balloon layer record at (%d, %d) skipped: no balloon layer in this build\n", x / kFxOne,
                y / kFxOne);
    return;
  }
  pLayer->SetDepthOverrideEnabled(1);
  pLayer->SetDepthOverrideValue(DepthFx(-62));
  // The position is set before the rider is made, so CreateActor can already rely on where the
  // balloon is.
  pLayer->SetBalloonPosition(x, y);
  pLayer->CreateActor();
  GetLayerList().Append(pLayer);
  UpdateCameraPans();
}

// Finds the balloon by name in the layer list, so it has to run again after a balloon layer is
// appended and after a new camera is set. Without the level camera it does nothing.
void VeloraEnvMain::UpdateCameraPans() {
  if (EntityCamera* pCamera = GetEntityCamera()) pCamera->SetPansLeaveBounds(GetBalloonLayer() != nullptr);
}

// Hashes the name without its null. Storing a room's bases and reading them back both go through
// this key, so a change on one side alone would lose the room's coin numbers.
std::uint32_t VeloraEnvMain::RoomKey(const char* roomName) {
  return Math::lookup2(roomName, static_cast<std::uint32_t>(std::strlen(roomName)));
}

// Adds to the counts it is given and does not reset them, so the caller sets the starting values.
void VeloraEnvMain::CountCoinsInLayer(const std::uint8_t* pRecords, std::size_t count, std::uint32_t& gold,
                                      std::uint32_t& silver) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t type = SceneObject::TypeAt(pRecords, i);
    if (type == kTypeGoldCoin) ++gold;
    if (type == kTypeSilverCoin) ++silver;
  }
}

void VeloraEnvMain::SetupRooms() {
  K2d::LayerGe* pFirst = GetLayerList().GetHead();
  if (pFirst == nullptr) return;
  FileRef file;
  pFirst->GetLayerFileRef(file);
  const LayerFile layer = LayerFile::FromRef(file);
  SetupRoomsFromRecords(layer.GetObjectRecords(), layer.GetObjectCount());
}

// Lays out the coin numbers that spawn creation later reads through GetRoomBases. The level's own
// coins come first, then the rooms in the order their switches appear. With 20 gold coins in the
// level and 5 in the first room, that room starts at 20 and the next one at 25.
void VeloraEnvMain::SetupRoomsFromRecords(const std::uint8_t* pRecords, std::size_t count) {
  const LevelWorldLink* pWorld = GetLevelWorldLink();
  CoinManager* pCoins = pWorld != nullptr ? pWorld->GetCoinManager() : nullptr;
  // Old entries have to go first, or HasRoom would find them below and the rooms would keep their
  // earlier bases.
  if (pCoins != nullptr) pCoins->ClearRooms();
  std::uint32_t gold = 0;
  std::uint32_t silver = 0;
  CountCoinsInLayer(pRecords, count, gold, silver);
  for (std::size_t i = 0; i < count; ++i) {
    const SceneObject record = SceneObject::At(pRecords, i);
    const int type = record.GetType();
    if (type != kTypeCandelabraSwitch && type != kTypeDoorSwitch) continue;
    const int room = record.GetData0();
    if (room == 0) {
      Debug::AssertFail("a.data0", __FILE__, __LINE__, "Invalid room from object id %d at coords (%d, %d).", type,
                        record.GetX(), record.GetY());
    }
    // A missing world link also gives a null name, so a layer with switches needs the link
    // installed before this runs.
    const char* name = pWorld != nullptr ? pWorld->GetRoomName(static_cast<std::uint8_t>(room)) : nullptr;
    if (name == nullptr) {
      Debug::AssertFail("base_fn", __FILE__, __LINE__,
                        "Room from object id %d at coords (%d, %d) links to non-existent room %d.", type,
                        record.GetX(), record.GetY(), room);
    }
    const std::uint32_t key = RoomKey(name);
    // Several switches may lead to the same room; the first one registers it and the rest are
    // passed over, so its coins are counted once.
    if (pCoins != nullptr && !pCoins->HasRoom(key)) {
      // The running totals are stored before the room's own coins are added to them. The other way
      // round, the room's numbers would begin after its own coins. Bases are kept as bytes, so
      // they range from 0 to 255.
      pCoins->AddRoom(key, static_cast<std::uint8_t>(gold), static_cast<std::uint8_t>(silver));
      pWorld->AddRoomCoinCount(static_cast<std::uint8_t>(room), gold, silver);
    }
  }
  CoinManager::CheckCoinCounts(gold, silver);
}

namespace {

constexpr std::uint8_t kGirlStateGameOver = 15;
constexpr std::uint32_t kStateGameOverScreen = 3;
constexpr int kFlowChangeReplace = 1;
constexpr std::uint32_t kTypeMarker = 47;

}  // namespace

void VeloraEnvMain::Tick() {
  GameSound::UpdateEffects();
  Qex::EnvMain::Tick();
  // The team and its girl are fetched after the base tick, so the checks below do not work with a
  // girl who was switched out during it.
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  const VeloraEntity* pGirl = pTeam != nullptr ? pTeam->GetCurrentGirl() : nullptr;
  if (!m_exitCheckDisabled) CheckExit(pGirl);
  TestTriggerZones(pGirl);
  const LevelWorldLink* pWorld = GetLevelWorldLink();
  if (pWorld != nullptr && pWorld->IsInRoom()) TestRoomExit(pGirl);
  // Runs after the trigger zones, so a scene started by a zone gets its first update in the same
  // frame.
  if (m_pCutScenes) m_pCutScenes->Update();
  // Frames spent in a link sequence are not added to m_levelFrames.
  if (IsLinkSequenceIdle()) {
    ++m_levelFrames;
  } else {
    StepLinkSequence();
  }
}

namespace {

constexpr std::uint32_t kFreezeAllBits = 0xFFFF;
// Characters, enemies, objects and the balloon stand still; solids, platforms (the
// drawbridge itself) and projectiles go on.
constexpr std::uint32_t kLinkFreezeBits = 0x33;
constexpr Fixed kLinkPanSpeed = 4 * kFxOne;
constexpr Fixed kLinkPanBelow = 40 * kFxOne;

bool IsDrawbridge(std::uint8_t type) { return type >= 12 && type <= 17; }

}  // namespace

K2d::Entity* VeloraEnvMain::FindEntityByType(std::uint32_t type, K2d::EntityList& list) {
  K2d::EntityList::Walker walker(list);
  while (K2d::Entity* pEntity = walker.Next()) {
    if (pEntity->GetId() == type) return pEntity;
  }
  return nullptr;
}

void VeloraEnvMain::SetActiveCharacterCombat(bool enabled) {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  if (pTeam == nullptr) return;
  if (VeloraEntity* pActive = pTeam->GetActiveCharacter()) pTeam->SetCombatEnabled(*pActive, enabled);
}

// Looks for the first drawbridge record that carries the link id, among the copies kept when spawn
// points were made. Without one the link bits stay as they are. With one, an immediate call flips
// the bit here, while the other form starts a camera pan and leaves the flip to StepLinkSequence.
void VeloraEnvMain::TriggerLink(std::uint8_t linkId, bool immediate) {
  m_pendingLinkId = linkId;
  const SceneObject* pBridge = nullptr;
  for (const SceneObject& record : m_sceneRecords) {
    if (record.GetData1() == linkId && IsDrawbridge(record.GetType())) {
      pBridge = &record;
      break;
    }
  }
  if (pBridge == nullptr) return;
  SetActiveCharacterCombat(false);
  if (!immediate) {
    if (EntityCamera* pCamera = GetEntityCamera()) {
      pCamera->PanToPoint(Px(pBridge->GetX()), Px(pBridge->GetY()) + kLinkPanBelow, kLinkPanSpeed);
    }
    m_linkSequenceFrames = 0;
    m_linkSequenceRunning = 1;
    return;
  }
  // The mask keeps the shift within 32 bits: id 5 flips bit 5, and id 37 flips the same bit
  // because 37 & 31 is 5. Being a toggle, a second trigger of the same link undoes the first.
  ToggleLinkBits(1u << (linkId & 31));
  m_linkSequenceRunning = 0;
  // Clears the low 16 bits, not just those the sequence sets, so a freeze begun elsewhere ends
  // here too and the balloon is told to move again.
  m_freezeMask.ClearBits(kFreezeAllBits);
  SetActiveCharacterCombat(true);
}

void VeloraEnvMain::StepLinkSequence() {
  // 0x33 is 1 + 2 + 16 + 32. The bits are set again on each step, so if something clears them
  // during the sequence the next step restores them.
  m_freezeMask.SetBits(kLinkFreezeBits);
  EntityCamera* pCamera = GetEntityCamera();
  // Without the level camera there is nothing to wait for.
  if (pCamera != nullptr && !pCamera->IsAtTarget()) return;
  // The frame counter is still 0 on the first step after the camera arrives, so the bit flips once
  // and not on later steps. This has to come before the pending id is cleared on the next line.
  if (m_linkSequenceFrames < 1) ToggleLinkBits(1u << (m_pendingLinkId & 31));
  m_pendingLinkId = 0;
  ++m_linkSequenceFrames;
  // Steps spent waiting for the camera return earlier and are not counted, so the bridge gets its
  // full kLinkSequenceFrames of view before control and camera go back.
  if (m_linkSequenceFrames >= kLinkSequenceFrames) {
    m_linkSequenceRunning = 0;
    m_freezeMask.ClearBits(kFreezeAllBits);
    SetActiveCharacterCombat(true);
    if (pCamera != nullptr) pCamera->ReturnToActiveCharacter();
  }
}

// The exit is tested before the game-over state, so a girl standing inside the exit box completes
// the level even if she is in that state.
void VeloraEnvMain::CheckExit(const VeloraEntity* pGirl) {
  if (pGirl == nullptr) return;
  // No exit record means no exit, not one at (0, 0).
  if (m_hasExitRect && m_exitRect.ContainsPoint(pGirl->GetPosition())) {
    if (LevelWorldLink* pWorld = GetLevelWorldLink()) pWorld->LevelComplete();
    // The balloon lets go of the camera, which may then leave the bounds for the finish.
    if (LevelBalloonLayer* pBalloon = GetLevelBalloonLayer()) {
      pBalloon->SetNoCameraHold(true);
      // Restores the rectangle that SetupLevel used, with 0 as the second argument where setup
      // passes 1. The balloon is released first, so that its window does not replace these bounds
      // again.
      if (GetCamera() != nullptr && GetPlainZones() != nullptr && GetPlainZones()->GetCount() > 0) {
        GetCamera()->SetBounds(GetPlainZones()->GetZone(0).rect, 0);
      }
    }
  } else if (pGirl->GetState() == kGirlStateGameOver) {
    RequestFlowChange(kFlowChangeReplace, true, kStateGameOverScreen);
  }
}

void VeloraEnvMain::TestTriggerZones(const VeloraEntity* pGirl) {
  const ZoneArray* pZones = GetExtendedZones();
  if (pGirl == nullptr || pZones == nullptr) return;
  // While markers are awaited the whole test is put off. No zone is retired meanwhile, so one the
  // girl stands in can still fire once the last marker is gone.
  if (m_waitForMarkers && FindEntityByType(kTypeMarker, m_objectList) != nullptr) return;
  for (std::uint32_t i = 0; i < pZones->GetCount(); ++i) {
    const ZoneRecord& zone = pZones->GetZone(i);
    // A p1 of 0 means the zone starts no scene. Otherwise its low byte is the scene index, so 261
    // (0x105) starts scene 5.
    if (!IsExtendedZoneLive(i) || zone.p1 == 0 || !zone.rect.ContainsPoint(pGirl->GetPosition())) continue;
    // Retired before the start, so a scene that ticks the level cannot trigger it twice.
    RetireExtendedZone(i);
    StartCutScene(static_cast<std::uint8_t>(zone.p1 & 0xFF));
  }
}

// In a room extended zone 0 is the way out, and the low byte of its p0 is the exit index. It is
// not retired here, so EndLevel may be called again while the girl stays inside. Its p1 should be
// 0: TestTriggerZones runs earlier in the tick and would retire the zone as a trigger, after which
// it no longer works as an exit.
void VeloraEnvMain::TestRoomExit(const VeloraEntity* pGirl) {
  const ZoneArray* pZones = GetExtendedZones();
  if (pGirl == nullptr || pZones == nullptr || pZones->GetCount() == 0 || !IsExtendedZoneLive(0)) return;
  const ZoneRecord& zone = pZones->GetZone(0);
  if (zone.rect.ContainsPoint(pGirl->GetPosition())) {
    if (LevelWorldLink* pWorld = GetLevelWorldLink()) pWorld->EndLevel(static_cast<std::uint8_t>(zone.p0 & 0xFF));
  }
}
