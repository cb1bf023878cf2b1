// The points of a frame where code above the runtime (the engine's sprite queue and
// animations) takes part. The composition root installs them; empty members are skipped.
#pragma once

namespace Game {

struct FrameHooks {
  // In the flow, just before the current state updates: drops the last frame's queued draws.
  void (*queueBegin)() = nullptr;
  // In the flow, just after the current state updated: draws the queue in depth order.
  void (*queueEnd)() = nullptr;
  // In the main loop after the throttle: drops the holds the frame's drawn sprite frames took.
  void (*releaseDrawnFrames)() = nullptr;
  // At shut-down, before the renderer and the file manager go: drops the draws the
  // last frame left queued, so no sprite frame outlives what it was loaded from.
  void (*releaseQueue)() = nullptr;
};

void SetFrameHooks(const FrameHooks& hooks);
const FrameHooks& GetFrameHooks();

}  // namespace Game
