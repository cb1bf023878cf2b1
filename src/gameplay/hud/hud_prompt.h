// What the two button prompts share: place, depth, flags and their blink.
#pragma once

#include "engine/k2d/anim_spec.h"

class VeloraEntity;
class VeloraEnvMain;

namespace HudPrompt {

// Half the view's width across, y in view pixels; joins the object list.
void Setup(VeloraEntity& prompt, VeloraEnvMain* pEnv, const K2d::AnimSpec& blink, int y);

}  // namespace HudPrompt
