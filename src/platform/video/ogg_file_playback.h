// The game's video playback over Ogg files: OggVideoPlayback reading the files as
// they play, its sound in the mixer's PCM voice.
#pragma once

#include <memory>

#include "runtime/video/video_playback.h"

namespace Platform {

class Mixer;

// Null mixer: the sound is decoded and dropped in step with elapsed time.
std::unique_ptr<VideoPlayback> MakeOggFilePlayback(Mixer* mixer);

}  // namespace Platform
