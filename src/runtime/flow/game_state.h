// The base of every game state: the debug screens, the menu system, the video
// states and the worlds. The game flow owns the one current state, builds it at the
// top of a frame and deletes it through the virtual destructor.
#pragma once

namespace Game {

class State {
 public:
  State() = default;
  virtual ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Once per frame between the draw queue's begin and end: advance and queue draws.
  virtual void Update() = 0;
  // Kept empty by every state.
  virtual void Hook2() {}
  virtual void Hook3() {}
  virtual void Hook4() {}
  virtual void Hook5() {}
  // The menu system and the worlds use these; the flow itself never calls them.
  virtual void Suspend() {}
  virtual void Resume() {}
};

}  // namespace Game
