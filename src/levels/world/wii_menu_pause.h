// The in-level pause page until the front end's menu lands: a plain "paused" panel
// over a black screen that closes on the confirm key and hands the level back.
#pragma once

#include <cstdint>
#include <memory>

namespace K2d {
class AnimGe;
}
class GameActionMap;

class WiiMenuPause {
 public:
  static constexpr const char* kBank = "menu_pause_anm.anb";

  // Reads the world's action map; null reads nothing.
  explicit WiiMenuPause(const GameActionMap* pActionMap);
  ~WiiMenuPause();
  WiiMenuPause(const WiiMenuPause&) = delete;
  WiiMenuPause& operator=(const WiiMenuPause&) = delete;

  // The page's own files, requested once per program run.
  static void Preload();
  static bool IsPreloaded();
  // Drops the group (tests run many worlds in one process).
  static void ReleasePreloadForTest();

  // One frame of the open page; the confirm key closes it unless a script runs.
  void Update(bool scriptRunning);
  void Draw();
  bool CanCloseWithPauseKey() const { return false; }
  void RequestClose() { m_closeRequested = 1; }

 private:
  const GameActionMap* m_pActionMap;
  std::unique_ptr<K2d::AnimGe> m_pPanel;
  std::uint8_t m_closeRequested = 0;
};
