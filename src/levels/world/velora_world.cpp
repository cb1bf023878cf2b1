/*
 * Drives one level frame by frame. During the initial load, Update only steps the loading and
 * draws its screen; StartLevel then builds the environment, HUD and team, and SelectScene fills
 * them. A scene change is a relay across frames: EndLevel sets m_sceneChangePending and starts the
 * fade, TearDownScene drops the environment once the fade is done, and BuildPendingScene makes the
 * next one when its files are in. LevelComplete turns m_nextState and the coins into saved
 * progress and a flow change.
 */
#include "levels/world/velora_world.h"

#include <cstdio>

#include "actors/attack_slot_limiter.h"
#include "engine/k2d/anim_spec.h"
#include "engine/k2d/camera.h"
#include "gameplay/hud/hud_a_button.h"
#include "gameplay/hud/lives_counter.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/velora_env_main.h"
#include "levels/world/wii_menu_pause.h"
#include "levels/world/world_family_table.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "runtime/base/assert.h"
#include "runtime/base/color.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "levels/world/world_sound.h"
#include "runtime/render/renderer.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/video/velora_video_player.h"

std::uint8_t g_storybookReplay = 0;

namespace {

// Set by StartLevel, not by the constructor, so it is still null while the first level's files
// load.
VeloraWorld* s_pCurrent = nullptr;

// The sites the world's checks report, as the game has always named them.
constexpr const char* kSource = ".\\src\\VeloraWorld";
constexpr int kLineLoadMainScene = 647;
constexpr int kLineLoadSubScene = 652;

constexpr int kFadeFrames = 30;
constexpr std::uint8_t kMusicFadeFrames = 30;
constexpr SoundId kSoundAllCoins = 1;
constexpr SoundId kSoundBossDefeated = 21;
constexpr SoundId kSoundCutscene2 = 89;
constexpr SoundId kSoundPauseToggle = 1343;
constexpr std::uint16_t kFreezeEverything = 0xFFFF;

constexpr std::uint32_t kStateTitle = 3;
constexpr std::uint32_t kStateStorybooks = 5;
constexpr std::uint32_t kStateCinema = VeloraVideoPlayer::kCinemaMenuState;
constexpr std::uint32_t kStateFinalBoss = 52;
constexpr std::uint32_t kStateSaveUnavailable = 59;
constexpr std::uint32_t kStateSaveError = 60;
constexpr unsigned kUnlockFinalDress = 29;

// The cat's walk: six images of 6 frames each (a pair's duration counts 0 to 5).
constexpr K2d::AnimSpecPair kLoadingWalk[] = {{5, 35}, {5, 36}, {5, 37}, {5, 38}, {5, 39}, {5, 40},
                                               {K2d::kAnimCmdRestart, 0}};
constexpr std::uint32_t kDrawFlagMirror = 16;
constexpr std::uint8_t kOpaque = 31;

constexpr std::uint8_t kGirlVanishing = 14;
constexpr std::uint8_t kGirlVanished = 15;

// These states make StartLevel create the HUD with its second argument 1 instead of 0.
bool IsBossBarState(std::uint32_t state) {
  switch (state) {
    case 27: case 28: case 29: case 36: case 44: case 52: return true;
    default: return false;
  }
}

// In these states UpdateGirlSwitch ignores the switch keys.
bool IsTrainingState(std::uint32_t state) { return state == 30 || state == 37 || state == 45; }

void StartScreenFade(std::uint32_t mode) {
  // Without a fade object nothing starts, and IsFadeDone then reports true, so a scene change
  // still goes through.
  if (g_pScreenFade != nullptr) g_pScreenFade->StartFade(kFadeFrames, mode);
}

// Clearing the pointer matters beyond safety from a double delete: Update and StartSubSceneLoad
// read a null m_pSubSceneSet as no sub-scene load.
template <typename T>
void DeleteList(T*& pList) {
  delete pList;
  pList = nullptr;
}

}  // namespace

VeloraWorld::VeloraWorld() { Renderer::SetClearColor(Color(0, 0, 0, 255), 1.0f); }

std::unique_ptr<VeloraPlayer> VeloraWorld::MakeTeam() { return std::make_unique<VeloraPlayer>(); }

VeloraWorld::~VeloraWorld() {
  // The team was created with a pointer to the environment, so it is taken apart while that still
  // exists. The team object itself goes only after the environment.
  if (m_pTeam) m_pTeam->DestroyTeam();
  m_pEnv.reset();
  m_pTeam.reset();
  // After the environment: its enemies free their identifiers as they go.
  m_pLimiter.reset();
  m_pActionMap.reset();
  m_pHud.reset();
  m_pPauseMenu.reset();
  // Another world may already have become current; its pointer and links must then stay.
  if (s_pCurrent == this) {
    s_pCurrent = nullptr;
    SetLevelWorldLink(nullptr);
    SetPickupWorldLink(nullptr);
  }
  DeleteList(m_pLoadingSet);
  DeleteList(m_pObjectSet);
  DeleteList(m_pSceneSet);
  DeleteList(m_pFirstLayerSet);
  DeleteList(m_pPaletteSet);
  DeleteList(m_pLayerSet);
  DeleteList(m_pSubSceneSet);
  m_pLayerRefs.reset();
  m_pSceneRefs.reset();
  m_pFirstLayerRef.reset();
  WorldSound().stopMusic(kMusicFadeFrames);
  WorldSound().stopAllEffects();
}

VeloraWorld* VeloraWorld::GetCurrent() { return s_pCurrent; }

bool VeloraWorld::IsFadeDone() const { return g_pScreenFade == nullptr || g_pScreenFade->IsDone(); }

void VeloraWorld::SetOrthoProjection() {
  const int width = GetLogicalScreenWidth();
  const int height = GetLogicalScreenHeight();
  // The origin lies in the middle of the screen with y pointing up: 640 by 480 gives -320, 240,
  // 320, -240. The shift rounds down, so an odd width of 641 gives -321 and 320.
  Renderer::SetOrthoProjection(static_cast<float>(-width >> 1), static_cast<float>(height >> 1),
                               static_cast<float>(width >> 1), static_cast<float>(-height >> 1), 0.0f, 1000.0f);
}

void VeloraWorld::Update() {
  if (m_loadPhase == kLoadInitial) {
    SetOrthoProjection();
    PreloadStep();
    DrawLoadingScreen();
    if (m_preloadComplete) {
      // The first frame after the preload builds the level with the loading phase still on. The
      // next frame drops the loading animation and ends the phase, so the level's first tick comes
      // one frame later still.
      if (m_framesSincePreload == 0) {
        StartLevel();
      } else {
        m_pLoadingAnim.reset();
        m_loadPhase = kLoadNone;
      }
      ++m_framesSincePreload;
    }
    return;
  }

  if (m_loadPhase == kLoadSubScene) SubSceneLoadStep();
  // The old environment must be gone first. A null set means there is nothing to wait for, as on
  // leaving a sub-scene; otherwise every file must be loaded and the load must have reached step
  // 5.
  if (m_sceneChangePending && !m_pEnv &&
      (m_pSubSceneSet == nullptr || (m_pSubSceneSet->AreAllLoaded() && m_loadStep == 5))) {
    BuildPendingScene();
  }
  UpdatePauseKey();
  if (!m_paused) UpdateGirlSwitch();
  // From the moment a change is pending the environment stands still; it is only drawn under the
  // fade, while sound effects are still updated.
  if (!m_paused && !m_sceneChangePending) {
    UpdateEnv();
  } else {
    WorldSound().updateEffects();
  }
  if (m_paused && m_pPauseMenu) m_pPauseMenu->Update(IsScriptRunning());
  SetOrthoProjection();
  // Teardown comes after the build check above, so the old scene goes in one frame and the new one
  // is built in a later one at the earliest.
  if (m_sceneChangePending && IsFadeDone()) {
    TearDownScene();
  } else {
    Draw();
  }
  UpdateJingle();
}

void VeloraWorld::UpdateEnv() {
  if (m_pEnv) m_pEnv->Tick();
}

void VeloraWorld::Draw() {
  // While paused, only the menu is drawn, without the level or the HUD behind it.
  if (m_paused) {
    if (m_pPauseMenu) m_pPauseMenu->Draw();
    SetOrthoProjection();
    return;
  }
  if (m_pEnv) m_pEnv->Draw();
  if (m_pHud) m_pHud->Draw();
}

// The pause key is ignored during cut scenes, suspension, link sequences, fades and flow changes,
// and while the girl is in either vanishing state. The same key opens the pause and asks the menu
// to close.
void VeloraWorld::UpdatePauseKey() {
  if (m_cutSceneRunning || m_suspended) return;
  if (m_pEnv && !m_pEnv->IsLinkSequenceIdle()) return;
  if (!m_pActionMap || !m_pActionMap->IsPausePressed()) return;
  const Girl* pGirl = m_pTeam ? m_pTeam->GetCurrentGirl() : nullptr;
  const std::uint8_t girlState = pGirl != nullptr ? pGirl->GetState() : 0;
  if (girlState == kGirlVanishing || girlState == kGirlVanished) return;
  if (!IsFadeDone() || IsFlowChangeInProgress()) return;
  if (!m_paused) {
    SetPaused(true);
  } else if (m_pPauseMenu && m_pPauseMenu->CanCloseWithPauseKey()) {
    // Only a request: m_paused stays set here, and the pause ends when SetPaused(false) is called.
    m_pPauseMenu->RequestClose();
  }
}

void VeloraWorld::UpdateGirlSwitch() {
  if (m_switchCooldown) {
    // The start sets the counter to 0, so 31 calls count it up to 31; the 32nd clears the cooldown
    // and may itself switch again. Paused frames do not count, as Update skips this method then.
    if (m_switchCooldownFrames <= kSwitchCooldownFrames) {
      ++m_switchCooldownFrames;
    } else {
      m_switchCooldown = 0;
    }
  }
  if (IsTrainingState(GetCurrentStateNumber()) || m_switchCooldown || !m_pTeam || !m_pActionMap) return;
  const Girl* pActive = m_pTeam->GetActiveCharacter();
  // No switch happens while the active character's input is locked or the cat is out.
  if ((pActive != nullptr && pActive->IsInputLocked()) || m_pTeam->IsNibbetOut()) return;
  // Switching reacts to the release of a key; if both are released in one frame, the next girl
  // wins.
  if (m_pActionMap->IsActionReleased(GameActionMap::kNextGirl)) {
    m_pTeam->SwitchToNextGirl();
  } else if (m_pActionMap->IsActionReleased(GameActionMap::kPreviousGirl)) {
    m_pTeam->SwitchToPreviousGirl();
  } else {
    return;
  }
  StartGirlSwitchCooldown();
}

// Update calls this on each frame until the new scene is built, so without an environment it does
// nothing. The girl leaves the environment and the team is destroyed before the environment is
// freed.
void VeloraWorld::TearDownScene() {
  if (!m_pEnv) return;
  if (m_pTeam) {
    if (m_pTeam->IsNibbetOut()) m_pTeam->CallNibbetIn();
    if (Girl* pGirl = m_pTeam->GetCurrentGirl()) pGirl->RemoveFromEnv();
    m_pTeam->DestroyTeam();
  }
  // Saved every time, 0 too: else the bits of an older scene reach the next one.
  m_savedLinkBits = m_pEnv->GetLinkBits();
  m_pEnv.reset();
}

void VeloraWorld::BuildPendingScene() {
  m_pEnv = std::make_unique<VeloraEnvMain>();
  if (m_pTeam) {
    // The team object outlives the scene, which lets the new scene ask it for the girl to start
    // with.
    m_pTeam->CreateTeam(m_pTeam->GetCurrentGirlIndex(), m_pEnv.get());
    m_pTeam->SetPreloadLists(m_pObjectSet);
  }
  m_pEnv->SetSoundEffectsPaused(m_paused != 0);
  // The bits carry over before the load hook runs, so the hook finds them in place.
  if (m_savedLinkBits != 0) m_pEnv->ToggleLinkBits(m_savedLinkBits);
  // The flag tells where the player comes from: clear means from the main scene into a sub-scene.
  // On the way back it stays set here; a subclass can drop it with ClearInSubScene.
  if (!m_inSubScene) {
    m_inSubScene = 1;
    LoadSubScene();
  } else {
    LoadMainScene();
  }
  // Reset only after the load hook, which can read the exit through GetExitIndexForScene.
  m_exitIndex = 0;
  StartScreenFade(kFadeFromBlack);
  m_sceneChangePending = 0;
}

void VeloraWorld::UpdateJingle() {
  // The pause menu's frames do not count: the jingle's end would start music under it.
  if (!m_jingleActive || m_paused) return;
  if (m_jingleFrames <= m_jingleLength) {
    ++m_jingleFrames;
    return;
  }
  // The boss jingle leads into another piece of music and leaves the freeze mask alone, since
  // OnBossDefeated froze nothing. After the coin jingle the level's own music returns and the
  // freeze ends.
  if (m_jingleSound == static_cast<std::uint32_t>(kSoundBossDefeated)) {
    WorldSound().playMusic(kSoundCutscene2, 0);
  } else {
    StartMusic();
    // Clears all sixteen bits, including any that something else set during the jingle.
    if (m_pEnv) m_pEnv->GetUpdateFreezeMask().ClearBits(kFreezeEverything);
  }
  m_jingleSound = 0;
  m_jingleFrames = 0;
  m_jingleLength = 0;
  m_jingleActive = 0;
}

void VeloraWorld::DrawLoadingScreen() {
  if (!m_pLoadingAnim) return;
  // Ticks 0 to 5 show one image; tick 6 moves on. The restart entry is tested at once, so its
  // argument is never drawn as a frame.
  if (m_loadingFrameTick > kLoadingWalk[m_loadingSequenceIndex].command) {
    ++m_loadingSequenceIndex;
    if (kLoadingWalk[m_loadingSequenceIndex].command == K2d::kAnimCmdRestart) m_loadingSequenceIndex = 0;
    m_loadingFrameTick = 0;
  }
  m_pLoadingAnim->SetFrame(kLoadingWalk[m_loadingSequenceIndex].argument);
  ++m_loadingFrameTick;
  const int t = m_loadStep - m_loadingAnimStep;
  const int w = K2d::GetViewWidth() / kFxOne;
  // The cat walks right along y 120, then back left, mirrored, along y 200. In a view 400 wide,
  // step 410 puts it at x 410, just outside; step 411 gives 800 + 10 - 411 = 399 on the lower row.
  // Later steps carry it on past the left edge.
  if (t <= w + 10) {
    m_loadingCatX = t;
    m_loadingCatY = 120;
    m_loadingCatMirrored = 0;
  } else {
    m_loadingCatX = 2 * w + 10 - t;
    m_loadingCatY = 200;
    m_loadingCatMirrored = 1;
  }
  m_pLoadingAnim->DrawAt(Vec2Fx(m_loadingCatX * kFxOne, m_loadingCatY * kFxOne), 0,
                         m_loadingCatMirrored ? kDrawFlagMirror : 0, 0, kOpaque);
}

void VeloraWorld::StartLevel() {
  // Published before anything is built, so code that asks for the current world during set-up
  // finds this one.
  s_pCurrent = this;
  SetLevelWorldLink(this);
  SetPickupWorldLink(this);
  m_savedLinkBits = 0;
  m_paused = 0;
  m_inSubScene = 0;
  m_sceneChangePending = 0;
  m_cutSceneRunning = 0;
  m_switchCooldown = 0;
  m_switchCooldownFrames = 0;
  m_jingleActive = 0;
  m_jingleFrames = 0;
  m_jingleLength = 0;
  m_jingleSound = 0;

  const std::uint32_t state = GetCurrentStateNumber();
  // Level 0 means the state keeps no coin record. Otherwise coins saved earlier count as collected
  // from the start.
  if (const std::uint8_t level = EepromData::GetCoinLevel(static_cast<int>(state)); level != 0) {
    // Outside data: the mask drops the bits that carry no coin.
    m_coins.SetCollectedMask(EepromData::GetLevelCoinMask(level));
  }
  // Registered after the saved mask is restored, so restoring a full set cannot start the jingle.
  m_coins.SetAllCoinsListener(this);

  // Before any of the level's objects draws an identifier from it.
  m_pLimiter = std::make_unique<AttackSlotLimiter>();
  m_pEnv = std::make_unique<VeloraEnvMain>();
  m_pEnv->SetSoundEffectsPaused(m_paused != 0);
  m_pActionMap = std::make_unique<GameActionMap>();
  m_pHud = std::make_unique<Hud>(m_pEnv.get(), IsBossBarState(state) ? 1 : 0);
  m_pHud->SetSources(this);
  m_pPauseMenu = std::make_unique<WiiMenuPause>(m_pActionMap.get());
  m_exitIndex = 0;
  m_nextState = 0;
  // A team made during loading is kept; MakeTeam is only the fallback.
  if (!m_pTeam) m_pTeam = MakeTeam();
  m_pTeam->SetActionMap(m_pActionMap.get());
  m_pTeam->CreateTeam(0, m_pEnv.get());
  m_pTeam->SetPreloadLists(m_pObjectSet);
  // Comes last because the family's scene step uses the environment and the HUD, and replaces the
  // m_nextState of 0 set above.
  SelectScene();
  StartScreenFade(kFadeFromBlack);
}

// A family whose levels return from sub-scenes must override this; the base version only reports a
// failed assertion.
void VeloraWorld::LoadMainScene() {
  Debug::AssertFail("false", kSource, kLineLoadMainScene, "No LoadMainScene() specified in subclass!");
}

void VeloraWorld::LoadSubScene() {
  Debug::AssertFail("false", kSource, kLineLoadSubScene, "No LoadSubScene() specified in subclass!");
}

// Must not return: StartSubSceneLoad goes on to format the name, which would be null.
void VeloraWorld::FailInvalidSceneIndex(std::uint16_t index) const {
  (void)index;
  Debug::AssertFail("false", kSource, kLineLoadSubScene, "No LoadSubScene() specified in subclass!");
}

const char* VeloraWorld::GetSubSceneName(std::uint16_t index) const {
  (void)index;
  return nullptr;
}

void VeloraWorld::AddSubSceneCoins(std::uint8_t room, std::uint32_t& gold, std::uint32_t& silver) const {
  (void)room;
  (void)gold;
  // Adds to the caller's running totals instead of setting them: by default a room counts one
  // silver coin and no gold.
  silver += 1;
}

void VeloraWorld::EndLevel(std::uint8_t exitIndex) {
  m_exitIndex = exitIndex;
  m_sceneChangePending = 1;
  // From the main scene a running sub-scene load is kept, since it holds the files for the scene
  // to come. From a sub-scene the set belongs to the scene being left, and its null pointer lets
  // Update build without waiting.
  if (m_inSubScene) {
    DeleteList(m_pSubSceneSet);
    if (m_loadPhase == kLoadSubScene) {
      // A load still running loses its reference arrays with its set.
      m_pLayerRefs.reset();
      m_pSceneRefs.reset();
      m_pFirstLayerRef.reset();
    }
    // Stops Update from stepping a load whose set has just been deleted.
    m_loadPhase = kLoadNone;
  }
  StartScreenFade(kFadeToBlack);
}

void VeloraWorld::StartSubSceneLoad(std::uint8_t index) {
  // A load in progress or already finished wins; a second request is dropped until EndLevel
  // deletes the set.
  if (m_pSubSceneSet != nullptr) return;
  const char* name = GetSubSceneName(index);
  if (name == nullptr) FailInvalidSceneIndex(index);
  char fileName[50];
  const int length = std::snprintf(fileName, sizeof fileName, "%s.scn", name);
  // The suffix and the end mark take 5 of the 50 bytes, so a name may have at most 45 characters.
  Assert(length > 0 && static_cast<std::size_t>(length) < sizeof fileName,
         "VeloraWorld::StartSubSceneLoad: the scene name \"%.40s...\" does not fit its %zu bytes", name,
         sizeof fileName);
  m_loadPhase = kLoadSubScene;
  // Update builds the sub-scene only once this counter reaches 5, so setting it back to 1 also
  // voids the value left by an earlier load.
  m_loadStep = 1;
  m_pSubSceneSet = FileRefList::Create(25);
  m_pSceneRefs = std::make_unique<FileRef[]>(1);
  m_pSceneRefs[0] = FileManager::MakeRefAsync(fileName);
  m_pSubSceneSet->Add(m_pSceneRefs[0]);
}

void VeloraWorld::SetPaused(bool paused) {
  m_paused = paused ? 1 : 0;
  if (m_pEnv) m_pEnv->SetSoundEffectsPaused(paused);
  if (paused) {
    WorldSound().pauseAllEffects();
    WorldSound().pauseMusic();
  } else {
    WorldSound().resumeAllEffects();
    WorldSound().resumeMusic();
  }
  // Played after the effects are paused, so that call does not catch the toggle sound itself.
  WorldSound().playEffectUnique(kSoundPauseToggle);
}

void VeloraWorld::OnAllCoinsCollected() {
  // One jingle at a time: an event during a running jingle is dropped, not queued.
  if (m_jingleActive) return;
  WorldSound().stopMusic(kMusicFadeFrames);
  // The level stands still for the jingle; UpdateJingle lifts the freeze when it ends.
  if (m_pEnv) m_pEnv->GetUpdateFreezeMask().SetBits(kFreezeEverything);
  m_jingleActive = 1;
  m_jingleLength = kJingleAllCoinsFrames;
  m_jingleSound = static_cast<std::uint32_t>(kSoundAllCoins);
  WorldSound().playMusic(kSoundAllCoins, 0);
}

// Unlike the coin jingle, this one leaves the environment running.
void VeloraWorld::OnBossDefeated() {
  if (m_jingleActive) return;
  WorldSound().stopMusic(kMusicFadeFrames);
  m_jingleActive = 1;
  m_jingleLength = kJingleBossFrames;
  m_jingleSound = static_cast<std::uint32_t>(kSoundBossDefeated);
  WorldSound().playMusic(kSoundBossDefeated, 0);
}

// Chooses where the flow goes and saves on the way. A cinema replay, a next state of 0 and an
// unavailable save each leave before any coin or progress is written.
void VeloraWorld::LevelComplete() {
  if (IsFlowChangeInProgress()) return;
  if (IsCinemaReplay()) {
    RequestFlowChange(kFlowReplace, true, kStateCinema);
    return;
  }
  if (m_nextState == 0) {
    RequestFlowChange(kFlowReplace, true, kStateTitle);
    return;
  }
  if (!EepromData::IsSaveAvailable()) {
    RequestFlowChange(kFlowReplace, true, kStateSaveUnavailable);
    return;
  }
  const std::uint32_t state = GetCurrentStateNumber();
  std::uint32_t destination = m_nextState;
  if (!g_storybookReplay) {
    if (state == kStateFinalBoss) {
      EepromData::SetFinalLevel(1);
      EepromData::SetUnlock(kUnlockFinalDress);
    }
  } else {
    // In a storybook replay, 27 leads to 28 and 28 to 29, so these three play in a row; other
    // states return to the storybooks.
    destination = state == 27 || state == 28 ? state + 1 : kStateStorybooks;
  }
  // Coins are banked in storybook replays too; progress and outfits are saved only in normal play.
  BankCoins();
  if (!g_storybookReplay) {
    if (const std::uint8_t progress = EepromData::GetProgressForState(static_cast<int>(state)); progress != 0) {
      EepromData::SetProgress(progress);
      EepromData::SetLevelComplete(progress);
    }
    if (m_pTeam) EepromData::SaveOutfits(m_pTeam->GetOutfits());
  } else {
    Lives::Set(3);
    EepromData::ClearSavedOutfits();
  }
  // Everything above is set before this one commit. If it fails, the flow is reset to the error
  // state instead of moving on.
  if (EepromData::Commit()) {
    RequestFlowChange(kFlowReplace, true, destination);
  } else {
    RequestFlowChange(kFlowReset, true, kStateSaveError);
  }
}

void VeloraWorld::BankCoins() {
  const std::uint8_t level = EepromData::GetCoinLevel(static_cast<int>(GetCurrentStateNumber()));
  if (level == 0) return;
  const std::uint32_t stored = EepromData::GetLevelCoinCount(level);
  const std::uint32_t score = GetCoinScore();
  // Only coins not banked before pay; a stored count above the score takes nothing.
  if (score > stored) EepromData::SetCurrency(EepromData::GetCurrency() + (score - stored));
  // The mask started from the saved one in StartLevel, so writing it back keeps the coins of
  // earlier visits.
  EepromData::SetLevelCoinMask(level, m_coins.GetCollectedMask());
  EepromData::SetLevelCoinCount(level, static_cast<std::uint8_t>(score > stored ? score : stored));
}

void VeloraWorld::Restart() {
  if (IsFlowChangeInProgress()) return;
  // Starts the same state again without banking coins or saving.
  RequestFlowChange(kFlowRestart, true, GetCurrentStateNumber());
}

// For the states listed here SelectPlainScene does not start the music.
bool VeloraWorld::IsFollowUpState(std::uint32_t state) {
  switch (state) {
    case 19: case 23: case 27: case 32: case 36: case 39: case 42: case 44: case 48: case 52: return false;
    default: return true;
  }
}

bool VeloraWorld::IsFollowUpState() const { return IsFollowUpState(GetCurrentStateNumber()); }

bool VeloraWorld::IsScriptRunning() const {
  return m_cutSceneRunning != 0 || (m_pEnv && (m_pEnv->IsCutSceneActive() || !m_pEnv->IsLinkSequenceIdle()));
}

bool VeloraWorld::IsCinemaReplay() { return g_cinemaReplay != 0; }

// Without a team the gauge reads 100 in fixed point.
Fixed VeloraWorld::GetBraveryGauge() const { return m_pTeam ? m_pTeam->GetBraveryGauge() : 100 * kFxOne; }

bool VeloraWorld::IsCatOut() const { return m_pTeam && m_pTeam->IsNibbetOut(); }

std::uint8_t VeloraWorld::GetCurrentGirlIndex() const { return m_pTeam ? m_pTeam->GetCurrentGirlIndex() : 0; }

const WorldFamilyRow* VeloraWorld::GetFamilyRow() const { return FindWorldFamilyRow(GetCurrentStateNumber()); }

// Family constructors call this, so the current state number must already be this level's when the
// world is constructed.
void VeloraWorld::PreloadFamilySounds() const {
  if (const WorldFamilyRow* row = GetFamilyRow())
    for (std::uint8_t i = 0; i < row->preloadCount; ++i) WorldSound().preloadSound(row->preloads[i]);
}

void VeloraWorld::PlayFamilyMusic() const {
  if (const WorldFamilyRow* row = GetFamilyRow()) WorldSound().playMusic(row->music, 0);
}

// Fills refs[0] and, if asked and named in the table, refs[1]; the third slot is never written. A
// state without a row requests nothing.
void VeloraWorld::RequestFamilyScenes(FileRefList& set, FileRef refs[kSceneRefCount], bool withSecond) const {
  const WorldFamilyRow* row = GetFamilyRow();
  if (row == nullptr) return;
  char fileName[64];
  std::snprintf(fileName, sizeof fileName, "%s.scn", row->scene);
  refs[0] = FileManager::MakeRefAsync(fileName);
  set.Add(refs[0]);
  if (withSecond && row->secondScene != nullptr) {
    std::snprintf(fileName, sizeof fileName, "%s.scn", row->secondScene);
    refs[1] = FileManager::MakeRefAsync(fileName);
    set.Add(refs[1]);
  }
}

void VeloraWorld::ShowFamilyBossBar() {
  const WorldFamilyRow* row = GetFamilyRow();
  // The HUD exists only from StartLevel on; before that the call does nothing.
  if (row != nullptr && row->bossPortrait != kNoBoss && m_pHud) m_pHud->ShowBossBar(row->bossPortrait, row->bossMaximum);
}

void VeloraWorld::SelectPlainScene() {
  const WorldFamilyRow* row = GetFamilyRow();
  // Without a row the environment stays empty and m_nextState keeps its 0, which LevelComplete
  // takes as the way to the title.
  if (row == nullptr) return;
  m_pEnv->AddScene(row->scene);
  m_nextState = row->nextState;
  ShowFamilyBossBar();
  m_pEnv->SetupLevel(0);
  m_pEnv->SetupRooms();
  if (IsFollowUpState()) StartMusic();
}
