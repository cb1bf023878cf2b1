// Where a spawn controller keeps its points; the container owns them from Add on.
#pragma once

namespace K2d {
class SpawnPoint;
struct Rect;
}  // namespace K2d

namespace Qex {

class SpawnController;

class SpawnPointContainer {
 public:
  SpawnPointContainer() = default;
  SpawnPointContainer(const SpawnPointContainer&) = delete;
  SpawnPointContainer& operator=(const SpawnPointContainer&) = delete;

  virtual ~SpawnPointContainer() = default;
  // Takes ownership; a point the container cannot store is deleted at once.
  virtual void Add(K2d::SpawnPoint* pPoint) = 0;
  virtual void DeleteAll() = 0;
  // Hands every enabled point inside the rect (edges included) to the controller.
  virtual void ActivateInRect(const K2d::Rect& rect, SpawnController& controller) = 0;
};

// Deletes a point nothing will hold, saying where it was.
void DropUnstoredSpawnPoint(K2d::SpawnPoint* pPoint, const char* why);

}  // namespace Qex
