/*
 * Sets itself up through HudPrompt::Setup and counts its living instances, raised in the
 * constructor and lowered in the destructor, so that other code can ask whether a prompt exists.
 */
#include "gameplay/hud/hud_a_button.h"

#include "gameplay/hud/hud_banks.h"
#include "gameplay/hud/hud_prompt.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kBlinkPairs[] = {{30, 0}, {10, 1}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kBlink = K2d::MakeAnimSpec(HudBanks::kCtrlButton, 12, kBlinkPairs);
int s_instances = 0;

}  // namespace

HUDAButton::HUDAButton(VeloraEnvMain* pEnv) : VeloraEntity(pEnv, nullptr) {
  ++s_instances;
  HudPrompt::Setup(*this, pEnv, kBlink, kY);
}

HUDAButton::~HUDAButton() { --s_instances; }

void HUDAButton::Draw(const Vec2Fx& cameraPosition) {
  (void)cameraPosition;
  // The position is already in view pixels, so a default camera leaves it unshifted.
  VeloraEntity::Draw(Vec2Fx());
}

int HUDAButton::GetInstanceCount() { return s_instances; }

void HUDAButton::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(HudBanks::kCtrlButton)); }
