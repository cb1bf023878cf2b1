// What the level camera asks of the player team and the level it films. The team
// (and the level) provide it; tests provide their own.
#pragma once

namespace K2d {
class Entity;
}

class CameraTeamLink {
 public:
  virtual ~CameraTeamLink() = default;
  // Null while the team has no current girl.
  virtual K2d::Entity* GetCurrentGirl() = 0;
  // The cat, or null when the team has none.
  virtual K2d::Entity* GetCat() = 0;
  virtual bool IsCatOut() = 0;
  // The character the player steers: the cat while it is out, else the current girl.
  virtual K2d::Entity* GetActiveCharacter() = 0;
  virtual void SetInputLocked(K2d::Entity& character, bool locked) = 0;
  // The level shows a balloon layer: pans then leave the bounds.
  virtual bool HasBalloonLayer() = 0;
  virtual int GetCurrentStateNumber() = 0;
};
