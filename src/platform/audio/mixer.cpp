/*
 * Mixes decoded voices into 16-bit stereo. Render cuts a request into chunks; for each one
 * RenderChunk takes m_lock, adds the playing sample voices and the stream voice into the float
 * buffer m_acc, then scales, clamps and converts. Sample calls change a voice's fields under the
 * same lock, so a change takes effect between chunks. A sample voice draws on its decoder through
 * Refill, which also moves on to the next loop pass. The stream voice gets its PCM through a ring
 * with one writer and one reader, kept in step by atomic counters.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/audio/audio_voice.h"
#include "platform/audio/tick_audio_output.h"
#include "runtime/base/assert.h"

namespace Platform {
namespace {

constexpr int kMsPerSecond = 1000;

// A damaged file can claim any length in its granule positions: the answer is
// capped rather than overflowing.
int FramesToMs(std::int64_t frames, int rate) {
  constexpr int kMaxMs = std::numeric_limits<int>::max();
  if (rate <= 0 || frames <= 0) return 0;
  // Dividing first keeps the product below from overflowing: past this test the sound is shorter
  // than 2147483 seconds. As an example, 96000 frames at 48000 Hz give 2000 ms.
  if (frames / rate >= kMaxMs / kMsPerSecond) return kMaxMs;
  return static_cast<int>(frames * kMsPerSecond / rate);
}

AudioVoice* Voice(SampleHandle handle) { return static_cast<AudioVoice*>(handle); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Balance pan: the centre keeps both sides at full level, an edge silences the other.
void PanGains(float volume, float pan, float* left, float* right) {
  // Volume 0.8 with pan 0.25 gives left 0.8 * min(1, 1.5) = 0.8 and right 0.8 * 0.5 = 0.4.
  volume = Clamp01(volume);
  pan = Clamp01(pan);
  *left = volume * std::min(1.0f, 2.0f * (1.0f - pan));
  *right = volume * std::min(1.0f, 2.0f * pan);
}

// Ends a pass: starts the next one while loops remain. False when the voice is done.
bool NextPass(AudioVoice& v) {
  // passesDone does not yet count the pass that is ending, hence the + 1. With loopCount 2 the
  // first end tests 1 < 2 and goes on, the second tests 2 < 2 and stops.
  const bool more = v.loopCount == 0 || v.passesDone + 1 < v.loopCount;
  // A pass that gave nothing would loop without end.
  if (!more || v.position == 0 || !v.stream->Rewind()) return false;
  ++v.passesDone;
  v.position = 0;
  v.pcmLength = v.pcmPos = 0;
  return true;
}

// Gets the next decoded block, crossing into the next pass when the decoder has no more; false
// means the voice has ended. The block stays in the decoder's memory and lasts only until the next
// Read, so callers use it up before they ask again.
bool Refill(AudioVoice& v) {
  for (;;) {
    const float* const* pcm = nullptr;
    int channels = 0;
    const int got = v.stream->Read(&pcm, Mixer::kChunkFrames, &channels);
    if (got > 0) {
      v.pcm = pcm;
      v.pcmChannels = channels;
      v.pcmLength = got;
      v.pcmPos = 0;
      return true;
    }
    if (!NextPass(v)) return false;
  }
}

// Takes a single source frame for the rate conversion, doubling mono to both sides. The frame may
// come from the next pass, so a loop is interpolated across its seam.
bool FetchFrame(AudioVoice& v, float* frame) {
  if (v.pcmPos >= v.pcmLength && !Refill(v)) return false;
  frame[0] = v.pcm[0][v.pcmPos];
  frame[1] = v.pcmChannels > 1 ? v.pcm[1][v.pcmPos] : frame[0];
  ++v.pcmPos;
  ++v.position;
  ++v.played;
  return true;
}

}  // namespace

// ---- StreamVoice ----

StreamVoice::StreamVoice(int rate, int channels, std::size_t capacityFrames)
    : m_rate(rate), m_channels(channels), m_capacity(capacityFrames), m_ring(capacityFrames * channels) {}

std::size_t StreamVoice::QueuedFrames() const {
  // The counters never wrap at the ring's size, so their difference is the fill level: 1000
  // written and 900 read leave 100 queued.
  return static_cast<std::size_t>(m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire));
}

std::size_t StreamVoice::FreeFrames() const { return m_capacity - QueuedFrames(); }

std::size_t StreamVoice::QueuePcm(const float* interleaved, std::size_t frames) {
  // Only the queueing thread moves m_write, so it can read its own counter relaxed. The acquire on
  // m_read makes sure the mixer is done with the slots about to be overwritten.
  const std::uint64_t write = m_write.load(std::memory_order_relaxed);
  const std::size_t room = m_capacity - static_cast<std::size_t>(write - m_read.load(std::memory_order_acquire));
  const std::size_t take = std::min(room, frames);
  for (std::size_t i = 0; i < take; ++i) {
    // The remainder picks the frame, the channel count turns it into a float index: with capacity
    // 4 in stereo, frame 6 goes to slot 2, index 4.
    const std::size_t slot = static_cast<std::size_t>((write + i) % m_capacity) * m_channels;
    std::memcpy(&m_ring[slot], interleaved + i * m_channels, sizeof(float) * m_channels);
  }
  // The release makes the copied samples visible before the new count; otherwise the mixer could
  // read slots that are not filled yet.
  m_write.store(write + take, std::memory_order_release);
  return take;
}

// ---- Mixer ----

Mixer::Mixer(int maxSamples)
    : m_voices(static_cast<std::size_t>(maxSamples) + 1),
      m_maxSamples(maxSamples),
      m_acc(static_cast<std::size_t>(kChunkFrames) * kOutputChannels) {}

Mixer::~Mixer() {
  // The output has to stop before the voices and the mix buffer go away, as its thread may be
  // inside Render.
  CloseDevice();
}

bool Mixer::OpenDevice(AudioOutputFactory factory) {
  // An existing device is kept until CloseDevice, so a repeated call ignores its factory and just
  // opens the same device again.
  if (!m_device) m_device = factory != nullptr ? factory(*this) : MakeTickAudioOutput(*this);
  return m_device->Open();
}

void Mixer::CloseDevice() {
  if (m_device) m_device->Close();
  m_device.reset();
}

bool Mixer::HasDevice() const { return m_device && m_device->IsReal(); }
bool Mixer::IsOutputRunning() const { return m_device && m_device->IsRunning(); }

void Mixer::ReleaseDevice() {
  if (m_device) m_device->SetPaused(true);
}

void Mixer::ReacquireDevice() {
  if (m_device) m_device->SetPaused(false);
}

void Mixer::TickOutput() {
  if (m_device) m_device->Tick();
}

void Mixer::SetMasterVolume(float level) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_master = Clamp01(level);
}

float Mixer::MasterVolume() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_master;
}

SampleHandle Mixer::AllocateSample() {
  std::lock_guard<std::mutex> lock(m_lock);
  // Handles point into m_voices, which is sized in the constructor and not resized, so they stay
  // valid as long as the mixer. The loop stops before the last entry, which belongs to
  // AllocateExtraSample.
  for (int i = 0; i < m_maxSamples; ++i) {
    AudioVoice& v = m_voices[static_cast<std::size_t>(i)];
    if (!v.allocated) {
      v.allocated = true;
      return &v;
    }
  }
  return nullptr;
}

SampleHandle Mixer::AllocateExtraSample() {
  std::lock_guard<std::mutex> lock(m_lock);
  AudioVoice& v = m_voices.back();
  if (v.allocated) return nullptr;
  v.allocated = true;
  return &v;
}

int Mixer::AllocatedSamples() const {
  std::lock_guard<std::mutex> lock(m_lock);
  int count = 0;
  for (int i = 0; i < m_maxSamples; ++i) count += m_voices[static_cast<std::size_t>(i)].allocated ? 1 : 0;
  return count;
}

void Mixer::ReleaseSample(SampleHandle handle) {
  AudioVoice* const sample = Voice(handle);
  if (sample == nullptr) return;
  std::unique_ptr<VorbisStream> old;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    Assert(sample->allocated, "Mixer: release of a free sample");
    old = sample->Reset();
  }
  // The decoder is freed outside the lock, so the mixer never waits on it.
}

bool Mixer::SetSampleData(SampleHandle handle, const std::uint8_t* data, std::size_t size) {
  AudioVoice* const sample = Voice(handle);
  std::unique_ptr<VorbisStream> stream = VorbisStream::Open(data, size);
  const int rate = stream ? stream->SampleRate() : 0;
  const int lengthMs = stream ? FramesToMs(stream->LengthFrames(), rate) : 0;
  const bool ok = stream != nullptr;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    Assert(sample != nullptr && sample->allocated, "Mixer: sample data for a free sample");
    // The swap leaves the previous decoder in the local, which is freed on return, after the lock
    // is gone. A failed open swaps in null, so the old sound is dropped too.
    std::swap(sample->stream, stream);
    sample->status = SampleStatus::kDone;
    sample->volume = 1.0f;
    sample->pan = 0.5f;
    sample->loopCount = 1;
    sample->rewindPending = false;
    sample->rate = rate;
    sample->lengthMs = lengthMs;
    sample->ResetPlayback();
  }
  return ok;
}

void Mixer::SetLoopCount(SampleHandle handle, int count) {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  // A negative count becomes 0 and so loops forever.
  sample->loopCount = count < 0 ? 0 : count;
}

void Mixer::StartSample(SampleHandle handle) {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  if (!sample->stream) return;
  // The rewind itself runs on the mixer's side, so a start costs the caller nothing.
  sample->rewindPending = sample->played > 0 || sample->position > 0;
  sample->ResetPlayback();
  sample->status = SampleStatus::kPlaying;
}

void Mixer::StopSample(SampleHandle handle) {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  // A finished sample stays done; marked as stopped, it would be set playing again by
  // ResumeSample.
  if (sample->status == SampleStatus::kPlaying) sample->status = SampleStatus::kStopped;
}

void Mixer::ResumeSample(SampleHandle handle) {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  if (sample->status == SampleStatus::kStopped) sample->status = SampleStatus::kPlaying;
}

void Mixer::SetVolumePan(SampleHandle handle, float volume, float pan) {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  sample->volume = volume;
  sample->pan = pan;
}

void Mixer::GetVolumePan(SampleHandle handle, float* volume, float* pan) const {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  if (volume != nullptr) *volume = sample->volume;
  if (pan != nullptr) *pan = sample->pan;
}

SampleStatus Mixer::Status(SampleHandle handle) const {
  return Voice(handle)->status.load(std::memory_order_acquire);
}

int Mixer::LengthMs(SampleHandle handle) const {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  return sample->lengthMs;
}

int Mixer::PositionMs(SampleHandle handle) const {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  // The position starts over at 0 with each loop pass, unlike PlayedFrames, which counts on.
  return FramesToMs(sample->position, sample->rate);
}

std::int64_t Mixer::PlayedFrames(SampleHandle handle) const {
  AudioVoice* const sample = Voice(handle);
  std::lock_guard<std::mutex> lock(m_lock);
  return sample->played;
}

StreamVoice* Mixer::CreateStreamVoice(int sampleRate, int channels, std::size_t capacityFrames) {
  Assert(sampleRate > 0 && (channels == 1 || channels == 2) && capacityFrames > 0,
         "Mixer: stream voice of %d Hz, %d channels", sampleRate, channels);
  // The constructor is private to StreamVoice and its friend Mixer, so make_unique can't reach it.
  // The ring is allocated before the lock is taken, to keep the mixer from waiting on it.
  std::unique_ptr<StreamVoice> voice(new StreamVoice(sampleRate, channels, capacityFrames));
  std::lock_guard<std::mutex> lock(m_lock);
  Assert(!m_stream, "Mixer: a stream voice exists already");
  m_stream = std::move(voice);
  return m_stream.get();
}

void Mixer::DestroyStreamVoice(StreamVoice* voice) {
  // Declared before the lock and so destroyed after it: the ring is freed once the mutex is
  // released.
  std::unique_ptr<StreamVoice> old;
  std::lock_guard<std::mutex> lock(m_lock);
  if (voice != nullptr && voice == m_stream.get()) old = std::move(m_stream);
}

// Adds a voice onto acc; the caller holds m_lock. When the sound ends within the chunk, the voice
// turns done and the remaining frames keep what the other voices put there.
void Mixer::MixVoice(AudioVoice& v, float* acc, int frames) {
  if (v.rewindPending) {
    v.rewindPending = false;
    if (!v.stream->Rewind()) {
      v.status = SampleStatus::kDone;
      return;
    }
  }
  float left = 0, right = 0;
  PanGains(v.volume, v.pan, &left, &right);

  if (v.rate == kOutputRate) {
    int done = 0;
    while (done < frames) {
      if (v.pcmPos >= v.pcmLength && !Refill(v)) {
        v.status = SampleStatus::kDone;
        return;
      }
      // Limited by both the block and the request: with 300 frames left of a block and 512 wanted,
      // 300 are added, then Refill runs and the loop goes on with 212.
      const int n = std::min(v.pcmLength - v.pcmPos, frames - done);
      const float* a = v.pcm[0] + v.pcmPos;
      const float* b = v.pcmChannels > 1 ? v.pcm[1] + v.pcmPos : a;
      float* out = acc + 2 * done;
      for (int i = 0; i < n; ++i) {
        out[2 * i] += a[i] * left;
        out[2 * i + 1] += b[i] * right;
      }
      v.pcmPos += n;
      v.position += n;
      v.played += n;
      done += n;
    }
    return;
  }

  // Linear interpolation between neighbouring source frames.
  const double step = static_cast<double>(v.rate) / kOutputRate;
  // Interpolation needs two frames in hand. A sound of a single frame uses it for both, and the
  // frames and phase are kept from chunk to chunk so that the borders don't click.
  if (!v.primed) {
    if (!FetchFrame(v, v.current)) {
      v.status = SampleStatus::kDone;
      return;
    }
    if (!FetchFrame(v, v.next)) std::memcpy(v.next, v.current, sizeof v.next);
    v.phase = 0.0;
    v.primed = true;
  }
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(v.phase);
    acc[2 * i] += (v.current[0] + (v.next[0] - v.current[0]) * t) * left;
    acc[2 * i + 1] += (v.current[1] + (v.next[1] - v.current[1]) * t) * right;
    v.phase += step;
    // Moves on by whole source frames. At 44100 Hz the step is 0.91875: the first output frame
    // fetches nothing, the second brings the phase to 1.8375, which fetches one frame and leaves
    // 0.8375. At 96000 Hz two are fetched each time.
    while (v.phase >= 1.0) {
      v.phase -= 1.0;
      std::memcpy(v.current, v.next, sizeof v.current);
      if (!FetchFrame(v, v.next)) {
        v.status = SampleStatus::kDone;
        return;
      }
    }
  }
}

void Mixer::MixStream(StreamVoice& s, float* acc, int frames) {
  if (s.m_paused.load(std::memory_order_relaxed)) return;
  const float volume = Clamp01(s.m_volume.load(std::memory_order_relaxed));
  const double step = static_cast<double>(s.m_rate) / kOutputRate;
  std::uint64_t read = s.m_read.load(std::memory_order_relaxed);
  // Pairs with the release in QueuePcm. Frames queued after this load wait for the next chunk.
  const std::uint64_t write = s.m_write.load(std::memory_order_acquire);
  for (int i = 0; i < frames; ++i) {
    // Interpolates from the last consumed frame towards the next queued one; an
    // empty queue is silence until the caller catches up.
    if (read >= write) break;
    const float* next = &s.m_ring[static_cast<std::size_t>(read % s.m_capacity) * s.m_channels];
    const float nl = next[0];
    const float nr = s.m_channels > 1 ? next[1] : nl;
    const float t = static_cast<float>(s.m_phase);
    acc[2 * i] += (s.m_prev[0] + (nl - s.m_prev[0]) * t) * volume;
    acc[2 * i + 1] += (s.m_prev[1] + (nr - s.m_prev[1]) * t) * volume;
    s.m_phase += step;
    while (s.m_phase >= 1.0 && read < write) {
      s.m_phase -= 1.0;
      const float* f = &s.m_ring[static_cast<std::size_t>(read % s.m_capacity) * s.m_channels];
      s.m_prev[0] = f[0];
      s.m_prev[1] = s.m_channels > 1 ? f[1] : f[0];
      ++read;
    }
  }
  // Stored only after the samples have been used: from here on QueuePcm may overwrite their slots.
  s.m_read.store(read, std::memory_order_release);
  s.m_played.store(read, std::memory_order_release);
}

void Mixer::RenderChunk(std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(m_lock);
  float* acc = m_acc.data();
  std::fill(acc, acc + 2 * frames, 0.0f);
  for (AudioVoice& v : m_voices) {
    if (v.allocated && v.status == SampleStatus::kPlaying && v.stream) MixVoice(v, acc, frames);
  }
  if (m_stream) MixStream(*m_stream, acc, frames);
  const float scale = m_master * 32767.0f;
  for (int i = 0; i < 2 * frames; ++i) {
    const float s = acc[i] * scale;
    // Voices add up past full scale: two at 0.8 give 1.6 * 32767, about 52427, which is cut to
    // 32767. Without the clamp the cast would be undefined for such values.
    out[i] = static_cast<std::int16_t>(s > 32767.0f ? 32767.0f : (s < -32768.0f ? -32768.0f : s));
  }
}

void Mixer::Render(std::int16_t* out, int frames) {
  while (frames > 0) {
    // m_acc holds just one chunk, so 1024 frames are done as 512 and 512. The lock is released in
    // between, which gives the game thread a chance to get in.
    const int n = std::min(frames, kChunkFrames);
    RenderChunk(out, n);
    out += 2 * n;
    frames -= n;
  }
}

std::unique_ptr<Sound::SampleMixer> MakeMixer(int maxSamples, bool openDevice) {
  auto mixer = std::make_unique<Mixer>(maxSamples);
  if (openDevice) mixer->OpenDevice();
  return mixer;
}

}  // namespace Platform
