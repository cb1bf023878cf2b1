#include "game/game_wiring.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/e2d/tick_timer.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "cutscenes/balloon/balloon_layer.h"
#include "cutscenes/level_dialog/game_dialog_manager.h"
#include "cutscenes/actors/actor_edrik.h"
#include "cutscenes/actors/actor_odalie.h"
#include "cutscenes/manager/cut_scene_manager.h"
#include "cutscenes/view/dialogue_view.h"
#include "engine/view/engine_views.h"
#include "game/game_state_factory.h"
#include "levels/factory/entity_factory.h"
#include "gameplay/level/entity_factory_slot.h"
#include "gameplay/level/level_cut_scene_manager.h"
#include "gameplay/level/level_balloon_layer.h"
#include "gameplay/level/level_dialog_manager.h"
#include "levels/world/velora_world.h"
#include "platform/audio/mixer.h"
#include "platform/video/ogg_file_playback.h"
#include "runtime/app/game_main.h"
#include "runtime/app/language.h"
#include "runtime/base/game_clock.h"
#include "runtime/debug/debug_screen.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sound.h"
#include "runtime/video/velora_video_player.h"
#include "runtime/video/video_texture_renderer.h"

namespace Game {

namespace {

// The one queue, made the first time a state is about to update and kept for the
// life of the process.
SpDrawManager& DrawQueue() {
  static SpDrawManager* s_queue = new SpDrawManager;
  return *s_queue;
}

// Whatever clock the bundle hands RunGameMain, read when asked.
class BundleClock final : public MonotonicClock {
 public:
  std::int64_t NowNanos() override { return ClockNanos(); }
};

// The debug screen's views: the engine's, then the dialogue's.
const std::vector<DebugViewEntry>& DebugViews() {
  static const std::vector<DebugViewEntry> s_views = [] {
    const auto engine = EngineView::Views();
    std::vector<DebugViewEntry> views(engine.begin(), engine.end());
    views.push_back({CutsceneView::kDialogueViewName, &CutsceneView::MakeDialogueView});
    return views;
  }();
  return s_views;
}

}  // namespace

void WireGame(GamePlatform& platform) {
  platform.frameHooks.queueBegin = [] { DrawQueue().BeginFrame(); };
  platform.frameHooks.queueEnd = [] { DrawQueue().EndFrame(); };
  platform.frameHooks.releaseDrawnFrames = &SpAnim::ReleaseDrawnFrames;
  platform.frameHooks.releaseQueue = [] {
    DrawQueue().Clear();
    SpAnim::ReleaseDrawnFrames();
  };
  // Stopwatches read the bundle's clock, so a headless run steps them by frames.
  static BundleClock s_bundleClock;
  TickTimer::SetClock(&s_bundleClock);
  SetVideoLanguageQuery([] { return g_languageIndex; });
  // Videos play Ogg files, their sound through the game's mixer.
  // A silent mixer has no voice for the video's sound: it is then decoded and dropped.
  VideoTextureRenderer::SetPlaybackMaker(
      [] { return Platform::MakeOggFilePlayback(dynamic_cast<Platform::Mixer*>(Sound::getMixer())); });
  // The video gives its texture up before every device reset.
  Renderer::SetDisplayModeChangeHook(&VideoTextureRenderer::OnDisplayModeChange);
  // Level spawn points make their entities through the factory above the level core.
  SetEntityFactory(&CreateEntityForType);
  // Every level gets the game's dialogue manager.
  SetDialogManagerMaker(&GameDialogManager::Make);
  // And its cut-scene manager.
  SetCutSceneManagerMaker(&CutSceneManager::Make);
  // The training rooms bring their mentor, the balloon level its prince.
  VeloraWorld::SetStateActorPreloads(&ActorOdalie::Preload, &ActorEdrik::Preload);
  // A balloon record makes the rooftop level's balloon.
  SetBalloonLayerMaker(&BalloonLayer::Make);
  DebugScreen::SetViews(DebugViews().data(), DebugViews().size());
  // Unattended runs may start in the engine's first view (VELORA_ENGINE_VIEW=1).
  if (const char* view = std::getenv("VELORA_ENGINE_VIEW"); view != nullptr && std::strcmp(view, "1") == 0)
    OpenDebugViewOnNextScreen(0);
}

int RunGame(GamePlatform platform) {
  WireGame(platform);
  return RunGameMain(platform, &MakeGameState);
}

}  // namespace Game
