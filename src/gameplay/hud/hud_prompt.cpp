/*
 * Gives a prompt its fixed place and its animation, and switches off the tests meant for objects
 * that live in the level.
 */
#include "gameplay/hud/hud_prompt.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/velora_env_main.h"

namespace HudPrompt {

void Setup(VeloraEntity& prompt, VeloraEnvMain* pEnv, const K2d::AnimSpec& blink, int y) {
  // Without an environment the prompt is still set up but joins no list.
  if (pEnv) pEnv->GetObjectList().Add(&prompt);
  const int halfWidth = (K2d::GetViewWidth() / kFxOne) >> 1;
  prompt.SetPosition(Vec2Fx(halfWidth * kFxOne, y * kFxOne));
  prompt.SetDrawDepth(8);
  prompt.SetMapCollisionEnabled(false);
  prompt.SetCullable(false);
  prompt.SetOnScreenTest(false);
  prompt.SetAnim(new K2d::AnimGe(), true);
  prompt.SetSequence(&blink, true);
}

}  // namespace HudPrompt
