// Inside of the mixer: one sample voice. Fields are guarded by the mixer's lock;
// the status is also read without it, as the pool asks for it every frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/vorbis_stream.h"

namespace Platform {

struct AudioVoice : Sound::SampleVoice {
  bool allocated = false;
  std::atomic<SampleStatus> status{SampleStatus::kDone};
  float volume = 1.0f;
  float pan = 0.5f;
  int loopCount = 1;  // 0 forever
  int passesDone = 0;
  bool rewindPending = false;

  std::unique_ptr<VorbisStream> stream;
  int rate = 0;
  int lengthMs = 0;
  std::int64_t position = 0;  // frames into the current pass
  std::int64_t played = 0;    // frames since the start, over every pass

  // The block the decoder handed out last.
  const float* const* pcm = nullptr;
  int pcmChannels = 0;
  int pcmLength = 0;
  int pcmPos = 0;

  // Rate conversion for streams that are not at the output rate.
  bool primed = false;
  double phase = 0.0;
  float current[2] = {0, 0};
  float next[2] = {0, 0};

  // Back to a free voice; the decoder is handed out so it can be freed outside the lock.
  std::unique_ptr<VorbisStream> Reset() {
    std::unique_ptr<VorbisStream> old = std::move(stream);
    allocated = false;
    status = SampleStatus::kDone;
    volume = 1.0f;
    pan = 0.5f;
    loopCount = 1;
    rewindPending = false;
    rate = 0;
    lengthMs = 0;
    ResetPlayback();
    return old;
  }

  void ResetPlayback() {
    position = 0;
    played = 0;
    passesDone = 0;
    pcm = nullptr;
    pcmLength = pcmPos = 0;
    primed = false;
    phase = 0.0;
  }
};

}  // namespace Platform
