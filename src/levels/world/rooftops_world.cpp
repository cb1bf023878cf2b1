/*
 * Runs its levels on the shared table-driven steps and, in one state only, also requests the
 * balloon layer's file asynchronously.
 */
#include "levels/world/rooftops_world.h"

#include "gameplay/level/level_balloon_layer.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/flow/game_flow.h"

namespace {
constexpr std::uint32_t kBalloonLevel = 42;
}  // namespace

RooftopsWorld::RooftopsWorld() { PreloadFamilySounds(); }

RooftopsWorld::~RooftopsWorld() = default;

void RooftopsWorld::StartMusic() { PlayFamilyMusic(); }

void RooftopsWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

void RooftopsWorld::SelectScene() { SelectPlainScene(); }

void RooftopsWorld::PreloadExtraLayers(FileRefList& set, FileRef& slot) {
  // In the other states the slot stays as the caller passed it and nothing joins the set.
  if (GetCurrentStateNumber() != kBalloonLevel) return;
  slot = FileManager::MakeRefAsync(LevelBalloonLayer::kFileName);
  set.Add(slot);
}
