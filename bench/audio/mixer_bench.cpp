// Mixing cost against real time, and what starting a long music file costs the game
// thread. "RealTime/Baseline" is one second of audio, so each RealTime ratio is the
// share of one core that the case takes; "Start/Baseline" is one millisecond.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/vorbis_stream.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_handle.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace {

using Platform::Mixer;

constexpr int kSecond = Mixer::kOutputRate;

const std::vector<std::uint8_t>& Tone(float seconds, int rate = kSecond, int channels = 1) {
  static std::vector<std::uint8_t> s_effect, s_converted, s_music;
  std::vector<std::uint8_t>& bytes = seconds > 60 ? s_music : (rate != kSecond ? s_converted : s_effect);
  if (bytes.empty()) bytes = Tools::EncodeOggVorbis(Tools::MakeTone(330.0f, seconds, rate, channels));
  return bytes;
}

const std::vector<std::uint8_t>& Music() { return Tone(180.0f, kSecond, 2); }

void BM_RealSecond(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0);
  state.SetItemsProcessed(state.iterations());
}

// Each iteration mixes one second of output with `voices` endless voices.
void MixSeconds(benchmark::State& state, int voices, const std::vector<std::uint8_t>& bytes) {
  Mixer mixer;
  for (int i = 0; i < voices; ++i) {
    Platform::SampleHandle s = mixer.AllocateSample();
    mixer.SetSampleData(s, bytes.data(), bytes.size());
    mixer.SetLoopCount(s, 0);
    mixer.SetVolumePan(s, 1.0f / voices, 0.5f);
    mixer.StartSample(s);
  }
  std::vector<std::int16_t> out(2 * Mixer::kChunkFrames);
  for (auto _ : state) {
    for (int done = 0; done < kSecond; done += Mixer::kChunkFrames) {
      mixer.Render(out.data(), Mixer::kChunkFrames);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// The decoder alone over one second, to show how much of a voice is the mixer's own work.
void BM_DecodeOnly(benchmark::State& state) {
  const auto& bytes = Tone(5.0f);
  auto stream = Platform::VorbisStream::Open(bytes.data(), bytes.size());
  for (auto _ : state) {
    int frames = 0;
    while (frames < kSecond) {
      const float* const* pcm = nullptr;
      int channels = 0;
      const int got = stream->Read(&pcm, Mixer::kChunkFrames, &channels);
      if (got == 0) {
        stream->Rewind();
        continue;
      }
      benchmark::DoNotOptimize(pcm[0][0]);
      frames += got;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_OneVoice(benchmark::State& state) { MixSeconds(state, 1, Tone(5.0f)); }
void BM_Voices32(benchmark::State& state) { MixSeconds(state, 32, Tone(5.0f)); }
void BM_Voices32Converted(benchmark::State& state) { MixSeconds(state, 32, Tone(5.0f, 22050)); }
void BM_Music(benchmark::State& state) { MixSeconds(state, 1, Music()); }

void BM_OneMillisecond(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(0.001);
  state.SetItemsProcessed(state.iterations());
}

// What the game thread pays to set a three-minute file on a sample and start it.
void BM_StartMusicSample(benchmark::State& state) {
  const auto& bytes = Music();
  Mixer mixer;
  Platform::SampleHandle s = mixer.AllocateSample();
  for (auto _ : state) {
    mixer.SetSampleData(s, bytes.data(), bytes.size());
    mixer.StartSample(s);
  }
  state.SetItemsProcessed(state.iterations());
}

// The same through a handle and the pool, with the frame's update that recycles it.
void BM_PlayMusicHandle(benchmark::State& state) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(Music());
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeMixer;
  params.openDevice = false;
  params.settingsPath = "/nonexistent/vantorpc.ini";
  Sound::Init(params);
  Sound::Handle music(Sound::MemorySoundFile::Make("level1_farm.ogg", bytes));
  for (auto _ : state) {
    music.Play(0xFFFFFF, Sound::kPlayFlag_Reverb);
    music.SetLoopCount(0);
    music.Stop(0);
    Sound::Update();
  }
  state.SetItemsProcessed(state.iterations());
  Sound::Shutdown();
}

BENCHMARK(BM_RealSecond)->Name("RealTime/Baseline")->UseManualTime()->Iterations(1);
BENCHMARK(BM_DecodeOnly)->Name("RealTime/DecodeOnly")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneVoice)->Name("RealTime/OneVoice")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices32)->Name("RealTime/Voices32")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices32Converted)->Name("RealTime/Voices32At22050Hz")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Music)->Name("RealTime/StereoMusic")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMillisecond)->Name("Start/Baseline")->UseManualTime()->Iterations(1);
BENCHMARK(BM_StartMusicSample)->Name("Start/MusicSample")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayMusicHandle)->Name("Start/MusicHandle")->Unit(benchmark::kMicrosecond);

}  // namespace
