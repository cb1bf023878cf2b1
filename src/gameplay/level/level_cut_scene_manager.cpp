/*
 * Keeps one maker pointer that a level reads in its constructor, so install it first.
 */
#include "gameplay/level/level_cut_scene_manager.h"

namespace {
CutSceneManagerMaker s_maker = nullptr;
}  // namespace

void SetCutSceneManagerMaker(CutSceneManagerMaker maker) { s_maker = maker; }
CutSceneManagerMaker GetCutSceneManagerMaker() { return s_maker; }
