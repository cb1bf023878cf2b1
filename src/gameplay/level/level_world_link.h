// What the level environment asks of the world that hosts it. The world installs
// itself; without one there is no heart flag, no room and no coin manager.
#pragma once

#include <cstdint>

class CoinManager;
class Hud;

class LevelWorldLink {
 public:
  virtual ~LevelWorldLink() = default;
  // While set, heart records get no spawn point.
  virtual bool IsHeartFlagSet() const = 0;
  // The scene name of a room (unique per room), or null when the world has no such room.
  virtual const char* GetRoomName(std::uint8_t room) const = 0;
  // Adds the room's own coins to the two counts.
  virtual void AddRoomCoinCount(std::uint8_t room, std::uint32_t& gold, std::uint32_t& silver) const = 0;
  // The world's coin set with its room table, or null.
  virtual CoinManager* GetCoinManager() const = 0;
  // While the world shows a room scene.
  virtual bool IsInRoom() const { return false; }
  // The girl reached the level's exit; may be called every frame.
  virtual void LevelComplete() {}
  // Leaves the current scene through an exit.
  virtual void EndLevel(std::uint8_t exitIndex) { (void)exitIndex; }
  // The world's HUD, or null; cut-scenes hide it.
  virtual Hud* GetHud() const { return nullptr; }
  // While set, the world's update neither opens nor closes the pause menu.
  virtual void SetCutSceneRunning(bool running) { (void)running; }
  // Starts the current stage again (the girls fell behind the balloon).
  virtual void Restart() {}
};

void SetLevelWorldLink(LevelWorldLink* pLink);
LevelWorldLink* GetLevelWorldLink();
