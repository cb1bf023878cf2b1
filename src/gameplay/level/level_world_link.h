// What the level environment asks of the world that hosts it. The world installs
// itself; without one there is no heart flag and no room has coin bases.
#pragma once

#include <cstdint>

class LevelWorldLink {
 public:
  virtual ~LevelWorldLink() = default;
  // While set, heart records get no spawn point.
  virtual bool IsHeartFlagSet() const = 0;
  // The numbers a room's first gold and silver coins take; false when the world has no such room.
  virtual bool GetRoomCoinBases(std::uint8_t room, std::uint16_t& gold, std::uint16_t& silver) const = 0;
};

void SetLevelWorldLink(LevelWorldLink* pLink);
LevelWorldLink* GetLevelWorldLink();
