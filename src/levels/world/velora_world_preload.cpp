// The world's two load phases: the initial preload behind the loading screen and
// the background load of a room or tunnel while the main scene plays.
#include "engine/formats/layer_file.h"
#include "engine/formats/scene_file.h"
#include "gameplay/hud/hud.h"
#include "gameplay/hud/hud_a_button.h"
#include "levels/factory/object_preload_table.h"
#include "levels/world/velora_world.h"
#include "levels/world/wii_menu_pause.h"
#include "gameplay/characters/velora_player.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/flow/game_flow.h"

namespace {

constexpr const char* kLoadingCatBank = "_0bbet_anm.anb";
constexpr K2d::AnimSpecPair kStill[] = {{1, 0}, {K2d::kAnimCmdEnd, 0}};
constexpr K2d::AnimSpec kLoadingCat = K2d::MakeAnimSpec(kLoadingCatBank, 0, kStill);
constexpr int kSubSceneFurtherLayers = 9;
// Both hooks are shared by all worlds in the process. While one is null, the state switch in stage
// 4 skips it and queues nothing in its place.
VeloraWorld::StatePreload s_trainingActorPreload = nullptr;
VeloraWorld::StatePreload s_balloonActorPreload = nullptr;

// Starts the load and lists its ref in one go, so that the set's AreAllLoaded also waits for this
// file.
void AddNamed(FileRefList& set, const char* name) { set.Add(FileManager::MakeRefAsync(name)); }

}  // namespace

void VeloraWorld::SetStateActorPreloads(StatePreload trainingActor, StatePreload balloonActor) {
  s_trainingActorPreload = trainingActor;
  s_balloonActorPreload = balloonActor;
}

// The layer must already be loaded, because the tileset's name is read out of its contents.
// Callers therefore test AreAllLoaded on a set before calling, and add the returned ref to a set
// so that the tileset can be waited for in turn.
FileRef VeloraWorld::RequestTileset(const FileRef& layer) {
  // The bounded reader checks the name's field before anything reads it.
  const LayerFile file = LayerFile::FromRef(layer);
  return FileManager::MakeRefAsync(file.GetTilesetName());
}

// Meant to be called repeatedly. Each stage tests whether its input is loaded and then sets the
// pointer or flag that keeps it from running again. The stages are separate ifs, so one call can
// pass through several when their files are already in. Here m_loadStep counts calls, whereas
// SubSceneLoadStep uses it as a stage number.
void VeloraWorld::PreloadStep() {
  // 1: the team, the sets, the loading cat, the pause page and the scene files.
  if (m_loadStep == 0) {
    if (!m_pTeam) m_pTeam = MakeTeam();
    m_pLoadingSet = FileRefList::Create(10);
    m_pObjectSet = FileRefList::Create(20);
    m_pSceneSet = FileRefList::Create(kSceneRefCount);
    AddNamed(*m_pLoadingSet, kLoadingCatBank);
    WiiMenuPause::Preload();
    Hud::Preload(*m_pObjectSet);
    HUDAButton::Preload(*m_pObjectSet);
    m_pSceneRefs = std::make_unique<FileRef[]>(kSceneRefCount);
    PreloadScenes(*m_pSceneSet, m_pSceneRefs.get());
    AddNamed(*m_pObjectSet, "types.tyb");
    AddNamed(*m_pObjectSet, "dialog_wordbubble_anm.anb");
    AddNamed(*m_pObjectSet, "dialogs.loctext");
  }

  // 2: the scenes name their layers; the first of the first scene holds the objects.
  if (m_pSceneSet != nullptr && m_pSceneSet->AreAllLoaded() && m_pLayerSet == nullptr) {
    // A non-null m_pLayerSet marks this stage as done, and stages 5 and 8 also test it before they
    // go on.
    m_pLayerSet = FileRefList::Create(kLayerRefCount);
    m_pFirstLayerSet = FileRefList::Create(3);
    m_pLayerRefs = std::make_unique<FileRef[]>(kLayerRefCount);
    m_pFirstLayerRef = std::make_unique<FileRef[]>(1);
    // n is the next free slot in m_pLayerRefs, counted across all scenes. If scene 0 fills entries
    // 0, 1 and 2 and scene 1 fills entry 0, the first goes to m_pFirstLayerRef, the other three
    // take slots 0 to 2, and an extra layer would take slot 3.
    int n = 0;
    for (int i = 0; i < kSceneRefCount; ++i) {
      if (m_pSceneRefs[i].IsNull()) continue;
      const SceneFile scene = SceneFile::FromRef(m_pSceneRefs[i]);
      const char* sceneName = m_pSceneRefs[i].GetFileName();
      if (i == 0) {
        // Stages 3 and 4 read m_pFirstLayerRef[0], which is filled from entry 0 alone; a later
        // entry does not stand in for it.
        Assert(!scene.IsEntryEmpty(0), "VeloraWorld: the first entry of scene %s names no layer file", sceneName);
      }
      for (int j = 0; j < SceneFile::kEntryCount; ++j) {
        if (scene.IsEntryEmpty(j)) continue;
        const FileRef layer = FileManager::MakeRefAsync(scene.GetLayerName(j));
        if (i == 0 && j == 0) {
          m_pFirstLayerRef[0] = layer;
          m_pFirstLayerSet->Add(layer);
          continue;
        }
        Assert(n < kLayerRefCount, "VeloraWorld: scene %s makes layer %d of a level beyond the first; at most %d",
               sceneName, n + 1, kLayerRefCount);
        m_pLayerRefs[n] = layer;
        m_pLayerSet->Add(layer);
        ++n;
      }
    }
    FileRef extra;
    PreloadExtraLayers(*m_pLayerSet, extra);
    if (!extra.IsNull()) {
      Assert(n < kLayerRefCount, "VeloraWorld: the extra layer %s makes layer %d of a level beyond the first; at most %d",
             extra.GetFileName(), n + 1, kLayerRefCount);
      // Stored behind the scenes' layers so that stage 5 requests its tileset too. n is not
      // advanced because nothing is stored after it.
      m_pLayerRefs[n] = extra;
    }
  }

  // 3: the first layer's tileset.
  if (m_pFirstLayerSet != nullptr && m_pFirstLayerSet->AreAllLoaded() && m_pPaletteSet == nullptr) {
    m_pPaletteSet = FileRefList::Create(3);
    // Stage 4 waits on this set, so the object scan starts only when both the first layer and its
    // tileset are in.
    m_pPaletteSet->Add(RequestTileset(m_pFirstLayerRef[0]));
  }

  // 4: the classes of the objects present, once per row.
  if (m_pFirstLayerSet != nullptr && m_pPaletteSet != nullptr && m_pFirstLayerSet->AreAllLoaded() &&
      m_pPaletteSet->AreAllLoaded() && !m_objectTypesScanned) {
    m_objectTypesScanned = 1;
    const LayerFile layer = LayerFile::FromRef(m_pFirstLayerRef[0]);
    PreloadObjectTypes(layer.GetObjectRecords(), layer.GetObjectCount(), *m_pObjectSet);
    AddNamed(*m_pObjectSet, "hud_bravery_points.anb");
    // Files that single states need on top of the scanned objects. In the family table 30, 37 and
    // 45 are the training rows, 42 is level12, 29 is boss_hulgar3 and 50 is level14.
    switch (GetCurrentStateNumber()) {
      case 30: case 37: case 45:
        if (s_trainingActorPreload != nullptr) s_trainingActorPreload(*m_pObjectSet);
        break;
      case 42:
        if (s_balloonActorPreload != nullptr) s_balloonActorPreload(*m_pObjectSet);
        break;
      case 29: AddNamed(*m_pObjectSet, "letter_anm.anb"); break;
      case 50: AddNamed(*m_pObjectSet, "dravien_anm.anb"); break;
      default: break;
    }
  }

  // 5: the further layers' tilesets, then the team's banks.
  if (m_pLayerSet != nullptr && m_pLayerSet->AreAllLoaded() && !m_teamQueued) {
    for (int k = 0; k < kLayerRefCount; ++k) {
      // Slots that no layer took are still null and have no tileset to ask for.
      if (!m_pLayerRefs[k].IsNull()) m_pObjectSet->Add(RequestTileset(m_pLayerRefs[k]));
    }
    m_pTeam->Preload(*m_pObjectSet);
    m_teamQueued = 1;
  }

  // 6: the loading screen's cat once its bank is in.
  if (m_loadStep > 1 && !m_loadingAnimCreated && m_pLoadingSet != nullptr && m_pLoadingSet->AreAllLoaded()) {
    // m_loadStep goes up at the end of each call, so the third call is the earliest that can get
    // here. Stage 8 waits for this flag, so the preload cannot finish before the cat exists.
    m_loadingAnimCreated = 1;
    m_pLoadingAnim = std::make_unique<K2d::AnimGe>();
    m_pLoadingAnim->ApplySequence(kLoadingCat);
    m_loadingFrameTick = 0;
    m_loadingSequenceIndex = 0;
    m_loadingAnimStep = m_loadStep;
  }

  // 7 would make the caption's font; the caption is not drawn, so neither is the font made.

  // 8: done once nothing is queued and the pause page's group is in.
  if (m_loadingAnimCreated && m_objectTypesScanned && m_pLayerSet != nullptr && !FileManager::HasQueuedLoads() &&
      !m_preloadComplete && WiiMenuPause::IsPreloaded()) {
    // The refs go, but the object, scene, layer and palette sets stay. Stages 2 and 3 take a null
    // m_pLayerSet or m_pPaletteSet as work to do, so clearing those here would send them back to
    // refs that are gone.
    delete m_pLoadingSet;
    m_pLoadingSet = nullptr;
    m_pLayerRefs.reset();
    m_pSceneRefs.reset();
    m_pFirstLayerRef.reset();
    m_preloadComplete = 1;
    m_framesSincePreload = 0;
  }
  ++m_loadStep;
}

// Needs m_loadStep at 1, m_pSceneRefs[0] filled and the scene's file in m_pSubSceneSet; at step 0
// no stage matches. Every stage adds its requests to that same set, so the next one waits until
// they are loaded as well.
void VeloraWorld::SubSceneLoadStep() {
  auto ready = [this](std::uint16_t step) {
    return m_pSubSceneSet != nullptr && m_pSubSceneSet->AreAllLoaded() && m_loadStep == step;
  };
  if (ready(1)) {
    m_pLayerRefs = std::make_unique<FileRef[]>(kLayerRefCount);
    m_pFirstLayerRef = std::make_unique<FileRef[]>(1);
    const SceneFile scene = SceneFile::FromRef(m_pSceneRefs[0]);
    const char* sceneName = m_pSceneRefs[0].GetFileName();
    int n = 0;
    bool first = true;
    for (int j = 0; j < SceneFile::kEntryCount; ++j) {
      if (scene.IsEntryEmpty(j)) continue;
      const FileRef layer = FileManager::MakeRefAsync(scene.GetLayerName(j));
      m_pSubSceneSet->Add(layer);
      // Unlike the initial preload, the first entry that is not empty counts as the first layer.
      // With entry 0 empty and entries 1 and 2 filled, entry 1 becomes the first layer, entry 2
      // goes to slot 0 and the count is 1.
      if (first) {
        m_pFirstLayerRef[0] = layer;
        first = false;
        continue;
      }
      Assert(n < kSubSceneFurtherLayers, "VeloraWorld: sub-scene %s names layer %d beyond its first; at most %d",
             sceneName, n + 1, kSubSceneFurtherLayers);
      m_pLayerRefs[n++] = layer;
    }
    Assert(!first, "VeloraWorld: sub-scene %s names no layer file", sceneName);
    // Fits the byte, since the assert above keeps n at 9 or less.
    m_subSceneLayerCount = static_cast<std::uint8_t>(n);
    ++m_loadStep;
  }
  if (ready(2)) {
    m_pSubSceneSet->Add(RequestTileset(m_pFirstLayerRef[0]));
    ++m_loadStep;
  }
  if (ready(3)) {
    const LayerFile layer = LayerFile::FromRef(m_pFirstLayerRef[0]);
    PreloadSubSceneObjectTypes(layer.GetObjectRecords(), layer.GetObjectCount(), *m_pSubSceneSet);
    ++m_loadStep;
  }
  if (ready(4)) {
    // The count bounds the loop, so the unused slots behind it need no null test.
    for (int k = 0; k < m_subSceneLayerCount; ++k) m_pSubSceneSet->Add(RequestTileset(m_pLayerRefs[k]));
    ++m_loadStep;
  }
  // Runs once the last tilesets are in. Only the refs are dropped; m_pSubSceneSet stays with the
  // files it lists.
  if (ready(5)) {
    m_pLayerRefs.reset();
    m_pSceneRefs.reset();
    m_pFirstLayerRef.reset();
    m_loadPhase = kLoadNone;
  }
}
