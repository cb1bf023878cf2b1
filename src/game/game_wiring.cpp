#include "game/game_wiring.h"

#include "game/game_state_factory.h"
#include "runtime/app/game_main.h"
#include "runtime/app/language.h"
#include "runtime/render/renderer.h"
#include "runtime/video/velora_video_player.h"
#include "runtime/video/video_texture_renderer.h"

namespace Game {

void WireGame(GamePlatform& platform) {
  // The engine's per-frame steps join here, e.g.
  //   platform.frameHooks.queueBegin = &SpDrawManager::BeginFrame;
  (void)platform;
  SetVideoLanguageQuery([] { return g_languageIndex; });
  // The video gives its texture up before every device reset.
  Renderer::SetDisplayModeChangeHook(&VideoTextureRenderer::OnDisplayModeChange);
}

int RunGame(GamePlatform platform) {
  WireGame(platform);
  return RunGameMain(platform, &MakeGameState);
}

}  // namespace Game
