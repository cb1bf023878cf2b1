// A view the debug screen opens inside itself, not a game state: the engine's
// pieces at work, for a developer to watch and a test to draw. The screen takes its
// views from a table installed from outside, so this library links none of them.
#pragma once

#include <cstdint>
#include <memory>

class DebugView {
 public:
  virtual ~DebugView() = default;
  // One frame: the view's tick and its drawing, projection and clear colour included.
  virtual void Update() = 0;
};

struct DebugViewEntry {
  const char* name;
  std::unique_ptr<DebugView> (*make)();
};
