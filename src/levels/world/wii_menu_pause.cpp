/*
 * Shows a still panel while the level is paused and gives the level back on closing. Update turns
 * a confirm press into a close request, then clears it and unpauses the current world in the same
 * call. The panel's bank sits in one static group that all pages share; Preload requests it and
 * the world's preload waits for it through IsPreloaded.
 */
#include "levels/world/wii_menu_pause.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/anim_spec.h"
#include "engine/k2d/camera.h"
#include "gameplay/input/game_action_map.h"
#include "levels/world/velora_world.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kStill[] = {{1, 0}, {K2d::kAnimCmdEnd, 0}};
constexpr K2d::AnimSpec kPanel = K2d::MakeAnimSpec(WiiMenuPause::kBank, 0, kStill);
constexpr std::uint8_t kOpaque = 31;

// Created once per program run, as the front end's menu keeps its group.
FileRefList* s_pGroup = nullptr;

}  // namespace

WiiMenuPause::WiiMenuPause(const GameActionMap* pActionMap) : m_pActionMap(pActionMap) {}

WiiMenuPause::~WiiMenuPause() = default;

void WiiMenuPause::Preload() {
  if (s_pGroup != nullptr) return;
  s_pGroup = FileRefList::Create(1);
  s_pGroup->Add(FileManager::MakeRefAsync(kBank));
}

bool WiiMenuPause::IsPreloaded() { return s_pGroup != nullptr && s_pGroup->AreAllLoaded(); }

void WiiMenuPause::ReleasePreloadForTest() {
  delete s_pGroup;
  s_pGroup = nullptr;
}

void WiiMenuPause::Update(bool scriptRunning) {
  (void)scriptRunning;
  if (m_pActionMap != nullptr && m_pActionMap->IsConfirmPressed()) RequestClose();
  // A request made through RequestClose between frames is carried out here too, even with a null
  // action map.
  if (!m_closeRequested) return;
  m_closeRequested = 0;
  if (VeloraWorld* pWorld = VeloraWorld::GetCurrent()) pWorld->SetPaused(false);
}

void WiiMenuPause::Draw() {
  // Built on the first draw and reused afterwards.
  if (!m_pPanel) {
    m_pPanel = std::make_unique<K2d::AnimGe>();
    m_pPanel->ApplySequence(kPanel);
    m_pPanel->SetFrame(0);
  }
  // Screen-fixed, in view pixels from the top-left corner.
  const Fixed centreX = K2d::GetViewWidth() / 2;
  m_pPanel->DrawAt(Vec2Fx(centreX, 120 * kFxOne), 0, 0, 0, kOpaque);
}
