// The environment of one playable level: the engine's main environment plus the
// game's entity lists and the level's collision map.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/collision_map.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/env_main.h"
#include "engine/k2d/rect.h"
#include "engine/k2d/cull_controller.h"
#include "engine/k2d/spawn_controller.h"
#include "engine/k2d/zone_array.h"
#include "gameplay/level/level_balloon_layer.h"
#include "gameplay/level/level_cut_scene_manager.h"
#include "gameplay/level/level_dialog_manager.h"
#include "gameplay/level/scene_object.h"
#include "gameplay/level/update_freeze_mask.h"
#include "gameplay/effects/effect_list.h"
#include "gameplay/effects/value_fader.h"
#include "runtime/base/vec2fx.h"

class EntityCamera;
class VeloraEntity;

class VeloraEnvMain : public Qex::EnvMain {
 public:
  // Solid kinds: pushes out on every side, or a one-way platform that only lands.
  static constexpr std::uint8_t kSolidAllSides = 1;
  static constexpr std::uint8_t kSolidOneWay = 2;

  // Layer kinds by a scene entry's name.
  static constexpr int kLayerPlayfield = 0;
  static constexpr int kLayerBackground = 1;
  static constexpr int kLayerFarBackground = 2;
  static constexpr int kLayerNearBackground = 3;
  static constexpr int kLayerForeground = 4;
  static constexpr int kLayerEffect = 5;
  static constexpr int kLayerTop = 6;
  // Repeats the tile map of the background kinds.
  static constexpr std::uint32_t kLayerFlagRepeat = 0x40;

  VeloraEnvMain();
  // The entities go before the map they probe and before the engine's parts.
  ~VeloraEnvMain() override;

  K2d::EntityList& GetCharacterList() { return m_characterList; }
  K2d::EntityList& GetProjectileList() { return m_projectileList; }
  K2d::EntityList& GetEnemyList() { return m_enemyList; }
  K2d::EntityList& GetSolidList() { return m_solidList; }
  K2d::EntityList& GetPlatformList() { return m_platformList; }
  K2d::EntityList& GetObjectList() { return m_objectList; }

  void AddSolid(VeloraEntity* pEntity, std::uint8_t solidKind);
  void AddPlatform(VeloraEntity* pEntity, std::uint8_t solidKind);
  // Out of whichever list holds it; its solid kind is cleared.
  void RemoveSolid(VeloraEntity* pEntity);

  // Kind 0 to 6 of a layer file name; a name of no kind is fatal.
  static int GetLayerKind(const char* fileName);
  // The name up to its first '.', then "_pal.scn", cut to fit out.
  static void MakePaletteName(const char* name, char* out, std::size_t outSize);

  // Reads "<sceneName>.scn" and appends its layers; a missing file, a layer of no kind
  // or a scene without a playfield is fatal.
  void AddScene(const char* sceneName);
  // After AddScene: zones, the level camera and its bounds, the fader's overlay,
  // spawning and culling, the scene's objects, the team's girl at the player start
  // with the camera on her. roomIndex is 0 for a level's main scene.
  void SetupLevel(std::uint8_t roomIndex);
  // The level camera SetupLevel made, or null (before it, or another camera was set).
  EntityCamera* GetEntityCamera() const;

  std::uint8_t GetLayersAdded() const { return m_layersAdded; }
  std::uint8_t GetPlayfieldCount() const { return m_playfieldCount; }
  std::uint8_t GetBackgroundCount() const { return m_backgroundCount; }
  std::uint8_t GetForegroundCount() const { return m_foregroundCount; }
  std::uint8_t GetEffectLayerCount() const { return m_effectLayerCount; }
  std::uint8_t GetTopLayerCount() const { return m_topLayerCount; }
  std::uint8_t GetPlayfieldLayerIndex() const { return m_playfieldLayerIndex; }
  // One per playfield, after SetupLevel; null before.
  const ZoneArray* GetPlainZones(std::size_t playfield = 0) const;
  const ZoneArray* GetExtendedZones(std::size_t playfield = 0) const;
  // An extended zone collapsed for this visit (or triggered) never matches again,
  // not even a character at (0, 0).
  bool IsExtendedZoneLive(std::uint32_t index) const;
  void RetireExtendedZone(std::uint32_t index);

  UpdateFreezeMask& GetUpdateFreezeMask() { return m_freezeMask; }

  // Pauses or resumes every sound effect when the value changes.
  void SetSoundEffectsPaused(bool paused);
  bool AreSoundEffectsPaused() const { return m_soundEffectsPaused != 0; }
  // Closing cut-scenes stop the level-exit test (and the game-over check).
  void SetExitCheckDisabled(bool disabled) { m_exitCheckDisabled = disabled ? 1 : 0; }
  bool IsExitCheckDisabled() const { return m_exitCheckDisabled != 0; }
  // Training rooms: trigger zones wait while a marker exists.
  void SetSceneZonesWaitForMarkers(bool wait) { m_waitForMarkers = wait ? 1 : 0; }
  bool DoSceneZonesWaitForMarkers() const { return m_waitForMarkers != 0; }
  // The extra layer named "balloon.lyb", or null.
  K2d::LayerGe* GetBalloonLayer() const;
  // The same as the balloon it is, or null.
  LevelBalloonLayer* GetLevelBalloonLayer() const;
  // A balloon record: the installed maker's layer at depth -62 with its rider, at
  // (x, y) in 20.12; without a maker nothing but a debug line.
  void AddBalloonLayer(Fixed x, Fixed y);
  Qex::CullController& GetNearCullController() { return m_nearCull; }
  Qex::CullController& GetFarCullController() { return m_farCull; }

  // One frame: sounds, the engine's tick, the exit check, trigger zones, the room exit
  // and the level's frame counter.
  void Tick() override;
  // Ticks outside link sequences; moving platforms derive their place from it.
  std::uint32_t GetLevelFrameCounter() const { return m_levelFrames; }
  // A trigger zone's cut-scene: the manager's Start, nothing without a manager.
  virtual void StartCutScene(std::uint8_t index);

  // Made at construction by the installed makers; null when none is installed.
  LevelCutSceneManager* GetCutSceneManager() const { return m_pCutScenes.get(); }
  // A scene runs (the manager's active byte); false without a manager.
  bool IsCutSceneActive() const { return m_pCutScenes != nullptr && m_pCutScenes->IsActive(); }
  LevelDialogManager* GetDialogManager() const { return m_pDialogs.get(); }
  // Every line has closed; true without a manager.
  bool IsDialogIdle() const { return m_pDialogs == nullptr || m_pDialogs->IsIdle(); }

  void UpdateSpawning() override;
  void UpdateEntities() override;
  void UpdateSpawnZones() override;
  void UpdateCullZones() override;
  void CullEntities() override;
  void DrawEntities() override;

  // Spawn points of every object type but moving platforms, and of those.
  Qex::SpawnController& GetMainSpawnController() { return m_mainSpawn; }
  Qex::SpawnController& GetPlatformSpawnController() { return m_platformSpawn; }

  // The girl starts at the door record whose byte 1 is doorIndex instead of the start record.
  void SetDoorStart(std::uint8_t doorIndex, bool on) {
    m_doorIndex = doorIndex;
    m_doorStartOn = on ? 1 : 0;
  }
  bool IsDoorStartOn() const { return m_doorStartOn != 0; }
  std::uint8_t GetDoorIndex() const { return m_doorIndex; }
  // Zero until a record sets it.
  const Vec2Fx& GetPlayerStart() const { return m_playerStart; }
  const K2d::Rect& GetExitRect() const { return m_exitRect; }
  // A level without an exit record has no exit, not one at (0, 0).
  bool HasExitRect() const { return m_hasExitRect != 0; }

  bool IsLinkSequenceIdle() const { return m_linkSequenceRunning == 0; }
  // A switch's link: the first drawbridge record (types 12 to 17) whose byte 2 is the
  // id. Immediate toggles its bit (id mod 32) at once; otherwise the camera pans to
  // the drawbridge and the sequence toggles it on arrival. No such record: nothing.
  void TriggerLink(std::uint8_t linkId, bool immediate);
  // Each frame of a running sequence, in place of the level's frame counter.
  void StepLinkSequence();
  void ToggleLinkBits(std::uint32_t mask) { m_linkBits ^= mask; }
  std::uint32_t GetLinkBits() const { return m_linkBits; }
  std::uint8_t GetPendingLinkId() const { return m_pendingLinkId; }
  std::uint32_t GetLinkSequenceFrames() const { return m_linkSequenceFrames; }
  // Frames a sequence holds the camera on the drawbridge after arriving.
  static constexpr std::uint32_t kLinkSequenceFrames = 120;

  // The first entity of the list with that type id, or null.
  static K2d::Entity* FindEntityByType(std::uint32_t type, K2d::EntityList& list);

  // The exit record's rectangle also marks where the chase dog stops; cleared, it is
  // no exit and no marker any more (not one at the origin).
  K2d::Rect GetMarkerRect() const { return m_exitRect; }
  void ClearMarkerRect() {
    m_exitRect = K2d::Rect();
    m_hasExitRect = 0;
  }

  // The records of the first layer: environment settings and spawn points by type;
  // in a room (index non-zero) coins are numbered from the room's bases.
  void CreateSpawnPoints(std::uint8_t roomIndex);
  // The first layer's records as CreateSpawnPoints read them (links, the balloon's path).
  const std::vector<SceneObject>& GetSceneRecords() const { return m_sceneRecords; }
  // The same over count 18-byte records, kept for the links.
  void CreateSpawnPointsFromRecords(const std::uint8_t* pRecords, std::size_t count, std::uint8_t roomIndex);

  // The room table from the first layer's doors, numbered after the scene's own
  // coins; a door without a room or with one the world does not know is fatal.
  void SetupRooms();
  void SetupRoomsFromRecords(const std::uint8_t* pRecords, std::size_t count);
  // Rooms are keyed by the lookup2 hash of their scene name.
  static std::uint32_t RoomKey(const char* roomName);
  static void CountCoinsInLayer(const std::uint8_t* pRecords, std::size_t count, std::uint32_t& gold,
                                std::uint32_t& silver);

  // Null until the level's playfield has been read.
  CollisionMap* GetCollisionMap() const { return m_pCollisionMap.get(); }
  void SetCollisionMap(std::unique_ptr<CollisionMap> pMap) {
    m_pCollisionMap = std::move(pMap);
    m_effects.SetCollisionMap(m_pCollisionMap.get());
  }

  // The level's effects and its overlay fader. The entity-update step calls
  // UpdateEffects after the entity lists (effects, fader, dialogue), the draw step
  // DrawEffects after the entities (effects, dialogue, then the overlay).
  EffectList& GetEffectList() { return m_effects; }
  ValueFader& GetValueFader() { return m_fader; }
  void UpdateEffects();
  void DrawEffects();

 private:
  K2d::EntityList m_characterList;
  K2d::EntityList m_projectileList;
  K2d::EntityList m_enemyList;
  K2d::EntityList m_solidList;
  K2d::EntityList m_platformList;
  K2d::EntityList m_objectList;
  std::unique_ptr<CollisionMap> m_pCollisionMap;
  // After the map: the effects stop (and the chips let go of its probe) before it goes.
  EffectList m_effects;
  ValueFader m_fader;
  UpdateFreezeMask m_freezeMask{this};
  std::uint8_t m_layersAdded = 0;
  std::uint8_t m_playfieldCount = 0;
  std::uint8_t m_backgroundCount = 0;
  std::uint8_t m_foregroundCount = 0;
  std::uint8_t m_effectLayerCount = 0;
  std::uint8_t m_topLayerCount = 0;
  std::uint8_t m_playfieldLayerIndex = 0;
  std::unique_ptr<ZoneArray[]> m_pPlainZones;
  std::unique_ptr<ZoneArray[]> m_pExtendedZones;
  std::vector<std::uint8_t> m_retiredExtendedZones;
  void CheckExit(const VeloraEntity* pGirl);
  void TestTriggerZones(const VeloraEntity* pGirl);
  void TestRoomExit(const VeloraEntity* pGirl);
  K2d::Rect m_exitRect;
  Vec2Fx m_playerStart;
  std::uint8_t m_doorIndex = 0;
  std::uint8_t m_doorStartOn = 0;
  std::uint8_t m_hasExitRect = 0;
  std::uint8_t m_soundEffectsPaused = 0;
  std::uint8_t m_exitCheckDisabled = 0;
  std::uint8_t m_waitForMarkers = 0;
  std::uint32_t m_levelFrames = 0;
  std::uint32_t m_linkBits = 0;
  std::uint8_t m_pendingLinkId = 0;
  std::uint32_t m_linkSequenceFrames = 0;
  // The first layer's records, which the links search for their drawbridge.
  std::vector<SceneObject> m_sceneRecords;
  // A level that shows a balloon layer pans past its bounds; layers only come, so
  // each new one asks again.
  void UpdateCameraPans();
  void SetActiveCharacterCombat(bool enabled);
  // Points outlive the entities: the lists are emptied in the destructor's body.
  Qex::SpawnController m_mainSpawn;
  Qex::SpawnController m_platformSpawn;
  Qex::CullController m_nearCull;
  Qex::CullController m_farCull;
  // Deleted first in the destructor's body: a scene or a line may still point at entities.
  std::unique_ptr<LevelCutSceneManager> m_pCutScenes;
  std::unique_ptr<LevelDialogManager> m_pDialogs;

 protected:
  std::uint8_t m_linkSequenceRunning = 0;
};
