// What one video frame costs the game thread: decoding, conversion to 32-bit
// pixels and the texture upload, at the sample videos' size and at 854x480.
// DecodeConvert converts after decoding, DecodeStripes while decoding, and
// DecodeConvertUpload is the game's path: while decoding, into a streaming texture.
// "Frame/Baseline" is one 60 Hz frame, so each ratio is the share of a frame the
// case takes (the goal for decode, convert and upload at 854x480 is under 0.12).
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sdl_graphics_device.h"
#include "platform/video/ogg_video_playback.h"
#include "runtime/video/texture_picture_target.h"
#include "tools/writers/ogg_theora_writer.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFps = 25;

const std::vector<std::uint8_t>& Clip(int width, int height) {
  static std::deque<std::pair<int, std::vector<std::uint8_t>>> cache;  // entries never move
  for (auto& [w, bytes] : cache) {
    if (w == width) return bytes;
  }
  Tools::VideoClip clip;
  clip.label = "Benchmark";
  clip.width = width;
  clip.height = height;
  clip.fpsNumerator = kFps;
  clip.seconds = 2.0f;
  clip.quality = 32;  // nearer to a shipped video than the sample set's
  clip.withAudio = false;
  cache.emplace_back(width, Tools::EncodeOggTheora(clip));
  return cache.back().second;
}

std::unique_ptr<Platform::OggVideoPlayback> Open(const std::vector<std::uint8_t>& bytes) {
  auto playback = std::make_unique<Platform::OggVideoPlayback>();
  std::vector<std::unique_ptr<Platform::ByteSource>> sources;
  sources.push_back(Platform::OpenMemorySource(bytes.data(), bytes.size()));
  playback->Open(std::move(sources), {}, nullptr);
  return playback;
}

void BM_Frame(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kFrameSeconds);
  state.SetItemsProcessed(state.iterations());
}

enum class Work { kDecode, kDecodeConvert, kDecodeStripes, kDecodeConvertUpload };

// Conversion while decoding, into plain memory.
class BufferTarget final : public Platform::PictureTarget {
 public:
  BufferTarget(std::uint32_t* pixels, int pitch) : m_pixels(pixels), m_pitch(pitch) {}
  void* Lock(int& pitch) override {
    pitch = m_pitch;
    return m_pixels;
  }
  void Unlock() override {}

 private:
  std::uint32_t* m_pixels;
  int m_pitch;
};

// Each iteration decodes the next frame; the clip starts over when it ends.
void RunFrames(benchmark::State& state, int width, int height, Work work) {
  const std::vector<std::uint8_t>& bytes = Clip(width, height);
  std::unique_ptr<Platform::OggVideoPlayback> playback = Open(bytes);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  std::string error;
  std::unique_ptr<Platform::GraphicsDevice> device;
  std::unique_ptr<Platform::Texture> texture;
  if (work == Work::kDecodeConvertUpload) {
    device = Platform::CreateHeadlessGraphicsDevice(854, 480, error);
    if (device) texture = device->CreateStreamingTexture(width, height);
    if (!texture) {
      state.SkipWithError(("no headless texture: " + error).c_str());
      return;
    }
  }
  BufferTarget buffer(pixels.data(), width * 4);
  TexturePictureTarget textureTarget(texture.get());
  Platform::PictureTarget* target = nullptr;
  if (work == Work::kDecodeStripes) target = &buffer;
  if (work == Work::kDecodeConvertUpload) target = &textureTarget;
  for (auto _ : state) {
    if (playback->IsFinished()) {
      state.PauseTiming();
      playback = Open(bytes);
      state.ResumeTiming();
    }
    playback->Update(1.0 / kFps, target, true);
    if (work == Work::kDecodeConvert) playback->ConvertPicture(pixels.data(), width * 4, true);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Decode640x360(benchmark::State& state) { RunFrames(state, 640, 360, Work::kDecode); }
void BM_DecodeConvert640x360(benchmark::State& state) { RunFrames(state, 640, 360, Work::kDecodeConvert); }
void BM_Decode854x480(benchmark::State& state) { RunFrames(state, 854, 480, Work::kDecode); }
void BM_DecodeConvert854x480(benchmark::State& state) { RunFrames(state, 854, 480, Work::kDecodeConvert); }
void BM_DecodeStripes854x480(benchmark::State& state) { RunFrames(state, 854, 480, Work::kDecodeStripes); }
void BM_DecodeConvertUpload854x480(benchmark::State& state) {
  RunFrames(state, 854, 480, Work::kDecodeConvertUpload);
}

// The conversion alone, of one decoded picture again and again.
void BM_Convert854x480(benchmark::State& state) {
  std::unique_ptr<Platform::OggVideoPlayback> playback = Open(Clip(854, 480));
  playback->Update(0.0);
  std::vector<std::uint32_t> pixels(854u * 480u);
  for (auto _ : state) {
    playback->ConvertPicture(pixels.data(), 854 * 4, true);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// Only the lock and upload of a texture on the headless device, the picture as it
// is: the streaming texture the video uses, and a plain one that keeps a copy.
void RunUpload(benchmark::State& state, bool streaming) {
  std::string error;
  std::unique_ptr<Platform::GraphicsDevice> device = Platform::CreateHeadlessGraphicsDevice(854, 480, error);
  std::unique_ptr<Platform::Texture> texture;
  if (device) texture = streaming ? device->CreateStreamingTexture(854, 480) : device->CreateTexture(854, 480);
  if (!texture) {
    state.SkipWithError(("no headless texture: " + error).c_str());
    return;
  }
  for (auto _ : state) {
    int pitch = 0;
    benchmark::DoNotOptimize(texture->Lock(pitch));
    texture->Unlock();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Upload854x480(benchmark::State& state) { RunUpload(state, true); }
void BM_UploadCopy854x480(benchmark::State& state) { RunUpload(state, false); }

BENCHMARK(BM_Frame)->Name("Frame/Baseline")->UseManualTime();
BENCHMARK(BM_Decode640x360)->Name("Frame/Decode640x360")->UseRealTime();
BENCHMARK(BM_DecodeConvert640x360)->Name("Frame/DecodeConvert640x360")->UseRealTime();
BENCHMARK(BM_Decode854x480)->Name("Frame/Decode854x480")->UseRealTime();
BENCHMARK(BM_DecodeConvert854x480)->Name("Frame/DecodeConvert854x480")->UseRealTime();
BENCHMARK(BM_DecodeStripes854x480)->Name("Frame/DecodeStripes854x480")->UseRealTime();
BENCHMARK(BM_DecodeConvertUpload854x480)->Name("Frame/DecodeConvertUpload854x480")->UseRealTime();
BENCHMARK(BM_Convert854x480)->Name("Frame/Convert854x480")->UseRealTime();
BENCHMARK(BM_Upload854x480)->Name("Frame/Upload854x480")->UseRealTime();
BENCHMARK(BM_UploadCopy854x480)->Name("Frame/UploadCopy854x480")->UseRealTime();

}  // namespace
