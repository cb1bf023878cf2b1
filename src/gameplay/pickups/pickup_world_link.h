// What the pickups ask of the current world: its coin manager and its heart flag.
// The world installs itself when its level starts; until then coins are all
// available and nothing is recorded.
#pragma once

class CoinManager;

class PickupWorldLink {
 public:
  virtual ~PickupWorldLink() = default;
  virtual CoinManager* GetCoinManager() = 0;
  virtual void SetHeartCollected() = 0;
};

PickupWorldLink* GetPickupWorldLink();
void SetPickupWorldLink(PickupWorldLink* pLink);
