// Where the mixer's output goes: a sound card (the SDL device) or nothing. The mixer
// owns one; the game thread opens, pauses and closes it.
#pragma once

#include <memory>

namespace Platform {

class Mixer;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // True with a real device; otherwise the output still consumes the mix, so
  // sounds run their course.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsReal() const = 0;
  virtual bool IsRunning() const = 0;
  virtual void SetPaused(bool paused) = 0;
  // Once a game tick on the game thread; outputs with a clock of their own ignore it.
  virtual void Tick() {}
};

using AudioOutputFactory = std::unique_ptr<AudioOutput> (*)(Mixer& mixer);

}  // namespace Platform
