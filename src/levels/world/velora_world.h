// The game state that hosts one playable level: loads its files behind the loading
// screen, builds the environment with the team, the HUD and the pause page, ticks and
// draws them, switches between the main scene and its rooms or tunnels through a fade,
// plays the two jingles and ends the level by banking coins and saving the progress.
// Abstract: each level family names its scenes, music and next states.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/k2d/anim_ge.h"
#include "gameplay/hud/hud.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/pickups/coin_manager.h"
#include "gameplay/pickups/pickup_world_link.h"
#include "runtime/files/file_ref.h"
#include "runtime/flow/game_state.h"

class AttackSlotLimiter;
class FileRefList;
class GameActionMap;
class VeloraEnvMain;
class VeloraPlayer;
class WiiMenuPause;
struct WorldFamilyRow;

// Set by the storybook screen for a chapter replay; the mode select clears it.
extern std::uint8_t g_storybookReplay;

class VeloraWorld : public Game::State,
                    public LevelWorldLink,
                    public PickupWorldLink,
                    public HudSources,
                    public AllCoinsListener {
 public:
  static constexpr std::uint8_t kLoadNone = 0;
  static constexpr std::uint8_t kLoadInitial = 1;
  static constexpr std::uint8_t kLoadSubScene = 2;
  static constexpr std::uint32_t kJingleAllCoinsFrames = 180;
  static constexpr std::uint32_t kJingleBossFrames = 280;
  static constexpr int kSceneRefCount = 3;
  static constexpr int kLayerRefCount = 10;
  // The second girl switch waits this long after the first.
  static constexpr std::uint32_t kSwitchCooldownFrames = 30;

  VeloraWorld();
  ~VeloraWorld() override;

  // Null outside a level.
  static VeloraWorld* GetCurrent();
  // The scene actors some states preload whatever their objects (the training states
  // Odalie, the balloon level Edrik), installed from above the worlds.
  using StatePreload = void (*)(FileRefList& set);
  static void SetStateActorPreloads(StatePreload trainingActor, StatePreload balloonActor);

  void Update() override;
  void Suspend() override { m_suspended = 1; }
  void Resume() override { m_suspended = 0; }
  virtual void UpdateEnv();
  virtual void Draw();
  virtual void LoadMainScene();
  virtual void LoadSubScene();
  virtual const char* GetSubSceneName(std::uint16_t index) const;
  // An index that names no sub-scene: the family's own fatal text.
  [[noreturn]] virtual void FailInvalidSceneIndex(std::uint16_t index) const;
  virtual void AddSubSceneCoins(std::uint8_t room, std::uint32_t& gold, std::uint32_t& silver) const;
  void LevelComplete() override;
  virtual void Restart();
  virtual void StartMusic() {}
  virtual void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) = 0;
  virtual void SelectScene() = 0;
  virtual void PreloadExtraLayers(FileRefList& set, FileRef& slot) {
    (void)set;
    (void)slot;
  }
  // The player team, made in the first load step: the game's girls and cat.
  virtual std::unique_ptr<VeloraPlayer> MakeTeam();

  void StartLevel();
  void EndLevel(std::uint8_t exitIndex) override;
  void StartSubSceneLoad(std::uint8_t index);
  void SetPaused(bool paused);
  void OnAllCoinsCollected() override;
  void OnBossDefeated();
  void BankCoins();
  std::uint32_t GetCoinScore() const override { return m_coins.GetScore(); }

  static bool IsFollowUpState(std::uint32_t state);
  bool IsFollowUpState() const;
  bool IsScriptRunning() const;
  bool IsSuspended() const { return m_suspended != 0; }
  bool IsInSubScene() const { return m_inSubScene != 0; }
  bool IsPaused() const { return m_paused != 0; }
  static bool IsCinemaReplay();
  bool IsJinglePlaying() const { return m_jingleActive != 0; }
  void SetCutSceneRunning(bool running) override { m_cutSceneRunning = running ? 1 : 0; }
  void SetHeartCollected() override { m_heartCollected = 1; }
  void StartGirlSwitchCooldown() {
    m_switchCooldownFrames = 0;
    m_switchCooldown = 1;
  }

  Hud* GetHud() const override { return m_pHud.get(); }
  CoinManager* GetCoinManager() override { return &m_coins; }
  CoinManager* GetCoinManager() const override { return const_cast<CoinManager*>(&m_coins); }
  VeloraEnvMain* GetEnv() const { return m_pEnv.get(); }
  VeloraPlayer* GetTeam() const { return m_pTeam.get(); }
  GameActionMap* GetActionMap() const { return m_pActionMap.get(); }
  WiiMenuPause* GetPauseMenu() const { return m_pPauseMenu.get(); }

  // LevelWorldLink
  bool IsHeartFlagSet() const override { return m_heartCollected != 0; }
  const char* GetRoomName(std::uint8_t room) const override { return GetSubSceneName(room); }
  void AddRoomCoinCount(std::uint8_t room, std::uint32_t& gold, std::uint32_t& silver) const override {
    AddSubSceneCoins(room, gold, silver);
  }
  bool IsInRoom() const override { return IsInSubScene(); }

  // HudSources
  Fixed GetBraveryGauge() const override;
  bool IsCatOut() const override;
  std::uint8_t GetCurrentGirlIndex() const override;

  // Load and scene state, for the tests and the replay tool.
  std::uint8_t GetLoadPhase() const { return m_loadPhase; }
  bool IsPreloadComplete() const { return m_preloadComplete != 0; }
  std::uint16_t GetLoadStep() const { return m_loadStep; }
  bool IsSceneChangePending() const { return m_sceneChangePending != 0; }
  std::uint8_t GetExitIndex() const { return m_exitIndex; }
  std::uint32_t GetNextState() const { return m_nextState; }
  std::uint32_t GetSavedLinkBits() const { return m_savedLinkBits; }
  std::uint32_t GetJingleFrames() const { return m_jingleFrames; }
  std::uint32_t GetJingleSound() const { return m_jingleSound; }
  const FileRefList* GetObjectSet() const { return m_pObjectSet; }
  const FileRefList* GetSubSceneSet() const { return m_pSubSceneSet; }
  const FileRefList* GetLayerSet() const { return m_pLayerSet; }
  const K2d::AnimGe* GetLoadingAnim() const { return m_pLoadingAnim.get(); }
  // Where the loading screen's cat was drawn last, in view pixels, and whether mirrored.
  int GetLoadingCatX() const { return m_loadingCatX; }
  int GetLoadingCatY() const { return m_loadingCatY; }
  bool IsLoadingCatMirrored() const { return m_loadingCatMirrored != 0; }

 protected:
  // The family table's row of the current state (null for none) and the plain steps
  // the families share.
  const WorldFamilyRow* GetFamilyRow() const;
  void PreloadFamilySounds() const;
  void PlayFamilyMusic() const;
  // The state's scene into refs[0]; withSecond: its second scene into refs[1].
  void RequestFamilyScenes(FileRefList& set, FileRef refs[kSceneRefCount], bool withSecond) const;
  void ShowFamilyBossBar();
  // Scene, next state, boss bar, set-up at the start, rooms, music unless a scene opens the level.
  void SelectPlainScene();
  void SetNextState(std::uint32_t state) { m_nextState = state; }
  void ClearInSubScene() { m_inSubScene = 0; }
  std::uint8_t GetExitIndexForScene() const { return m_exitIndex; }
  // One step of each load phase.
  void PreloadStep();
  void SubSceneLoadStep();

 private:
  void DrawLoadingScreen();
  void UpdatePauseKey();
  void UpdateGirlSwitch();
  void TearDownScene();
  void BuildPendingScene();
  void UpdateJingle();
  static void SetOrthoProjection();
  bool IsFadeDone() const;
  // The tileset name at byte 86 of a loaded layer file, through the bounded reader.
  static FileRef RequestTileset(const FileRef& layer);

  std::unique_ptr<VeloraEnvMain> m_pEnv;
  std::unique_ptr<VeloraPlayer> m_pTeam;
  std::unique_ptr<AttackSlotLimiter> m_pLimiter;
  std::unique_ptr<GameActionMap> m_pActionMap;
  std::unique_ptr<Hud> m_pHud;
  std::unique_ptr<WiiMenuPause> m_pPauseMenu;
  CoinManager m_coins;
  std::uint8_t m_exitIndex = 0;
  std::uint32_t m_nextState = 0;
  std::uint32_t m_savedLinkBits = 0;
  std::uint8_t m_suspended = 0;
  std::uint8_t m_paused = 0;
  std::uint8_t m_inSubScene = 0;
  std::uint8_t m_sceneChangePending = 0;
  std::uint8_t m_cutSceneRunning = 0;
  std::uint8_t m_switchCooldown = 0;
  std::uint32_t m_switchCooldownFrames = 0;
  std::uint8_t m_jingleActive = 0;
  std::uint32_t m_jingleFrames = 0;
  std::uint32_t m_jingleLength = 0;
  std::uint32_t m_jingleSound = 0;
  std::uint8_t m_heartCollected = 0;
  std::uint8_t m_loadPhase = kLoadInitial;
  std::uint8_t m_preloadComplete = 0;
  std::uint16_t m_loadStep = 0;
  std::uint8_t m_objectTypesScanned = 0;
  std::uint8_t m_teamQueued = 0;
  std::uint8_t m_loadingAnimCreated = 0;
  FileRefList* m_pLoadingSet = nullptr;
  FileRefList* m_pSceneSet = nullptr;
  FileRefList* m_pFirstLayerSet = nullptr;
  FileRefList* m_pPaletteSet = nullptr;
  FileRefList* m_pLayerSet = nullptr;
  FileRefList* m_pSubSceneSet = nullptr;
  FileRefList* m_pObjectSet = nullptr;
  std::unique_ptr<FileRef[]> m_pSceneRefs;
  std::unique_ptr<FileRef[]> m_pLayerRefs;
  std::unique_ptr<FileRef[]> m_pFirstLayerRef;
  std::unique_ptr<K2d::AnimGe> m_pLoadingAnim;
  std::uint8_t m_loadingFrameTick = 0;
  std::uint8_t m_loadingSequenceIndex = 0;
  std::uint16_t m_loadingAnimStep = 0;
  std::uint8_t m_framesSincePreload = 0;
  // A sub-scene's layers after its first, counted at its load's first step.
  std::uint8_t m_subSceneLayerCount = 0;
  int m_loadingCatX = 0;
  int m_loadingCatY = 0;
  std::uint8_t m_loadingCatMirrored = 0;
};
