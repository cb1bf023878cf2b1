/*
 * Works as the other button prompt does, with its own bank and height; its instance count is local
 * to these functions, so the two prompts are counted apart.
 */
#include "gameplay/hud/hud_lr_button.h"

#include "gameplay/hud/hud_banks.h"
#include "gameplay/hud/hud_prompt.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kBlinkPairs[] = {{30, 0}, {10, 1}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kBlink = K2d::MakeAnimSpec(HudBanks::kLrButton, 12, kBlinkPairs);
int s_instances = 0;

}  // namespace

HUDLRButton::HUDLRButton(VeloraEnvMain* pEnv) : VeloraEntity(pEnv, nullptr) {
  ++s_instances;
  HudPrompt::Setup(*this, pEnv, kBlink, kY);
}

HUDLRButton::~HUDLRButton() { --s_instances; }

void HUDLRButton::Draw(const Vec2Fx& cameraPosition) {
  (void)cameraPosition;
  // Passing the real camera would make the prompt scroll with the level.
  VeloraEntity::Draw(Vec2Fx());
}

int HUDLRButton::GetInstanceCount() { return s_instances; }

void HUDLRButton::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(HudBanks::kLrButton)); }
