// An animation bank from arbitrary bytes: the check refuses what the accessors
// could not read, every accessor of an accepted bank stays inside it, and its
// frames build and draw on the fake device through the real file manager.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/anim_file.h"
#include "engine/sprite/sp_anim_frame.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"

namespace {

// A bank refused by FindProblem must come with a named field, and an accepted one is used twice.
// WalkAccessors reads it in memory, checking records, shapes and pixel blocks against the buffer.
// BuildAndDraw writes the same bytes to the temporary folder, loads them by name, draws up to 64
// frames and checks that no frame or file object stays alive. Setup has to exist before that step,
// since it points the file manager at the folder and brings up the fake device.
constexpr std::uint32_t kMaxFramesBuilt = 64;
constexpr const char* kName = "fuzz.anb";

struct Setup {
  std::filesystem::path folder = TestSupport::MakeTempFolder("velora-fuzz-anb");
  Setup() {
    FileManager::SetDataFolder(folder.string());
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
  }
};

void CheckInside(const void* at, std::size_t length, const std::vector<std::uint8_t>& bytes) {
  const auto* p = static_cast<const std::uint8_t*>(at);
  // The length is compared with the size before the subtraction, which would otherwise wrap. For
  // 100 bytes and a length of 24, the last allowed start is offset 76.
  if (p < bytes.data() || length > bytes.size() || p > bytes.data() + bytes.size() - length) std::abort();
}

unsigned WalkAccessors(const std::vector<std::uint8_t>& bytes) {
  const void* data = bytes.data();
  unsigned sum = 0;
  const std::uint16_t count = AnimFile::GetFrameCount(data);
  for (std::uint32_t f = 0; f < count; ++f) {
    const AnimFrameRecord* r = AnimFile::GetFrameRecord(data, f);
    CheckInside(r, sizeof *r, bytes);
    for (int s = 0; s < AnimFile::kShapeCount; ++s) {
      const AnimShape* shape = AnimFile::GetFrameShape(data, f, s);
      CheckInside(shape, sizeof *shape, bytes);
      sum += shape->type + static_cast<unsigned>(static_cast<int>(shape->left));
    }
    for (int p = 0; p < r->pieceCount; ++p) {
      for (int c = 0; c < 4; ++c) sum += static_cast<unsigned>(AnimFile::GetCorner(data, *r, p, c).u);
    }
    const std::size_t pixels = std::size_t{r->width} * r->height;
    // A frame with zero width or height has no last pixel, and pixels - 1 would wrap.
    if (pixels > 0) {
      CheckInside(AnimFile::GetPixels(data, *r), pixels * 4, bytes);
      std::uint32_t last;
      std::memcpy(&last, reinterpret_cast<const std::uint8_t*>(AnimFile::GetPixels(data, *r)) + (pixels - 1) * 4, 4);
      sum += last;
    }
  }
  return sum;
}

void BuildAndDraw(const std::vector<std::uint8_t>& bytes, const Setup& setup) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // MakeRef asks for it. Truncation removes the tail of a longer earlier input.
  std::ofstream(setup.folder / kName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  {
    const FileRef file(FileManager::MakeRef(kName));
    const std::uint32_t count = AnimFile::GetFrameCount(file.GetData());
    constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};
    for (std::uint32_t f = 0; f < count && f < kMaxFramesBuilt; ++f) {
      const CountedRef<SpAnimFrame> frame = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::AcquireByRef(file, f));
      // The masked index changes every 16 frames: 0, 16, 32, then 48 from frame 48 on.
      frame->Draw(kIdentity, Vec2(0.0f, 0.0f), f & 48, 0.0f, 0xFFFFFF, 255, nullptr);
    }
    // Must precede the counts below, as a drawn frame still being held would count as live.
    SpAnim::ReleaseDrawnFrames();
    if (SpAnimFrame::LiveCount() != 0 || SpAnimFile::LiveCount() != 0) std::abort();
  }
  auto* device = TestSupport::NextFakeDevice();
  if (device) device->draws.clear();
  // The file reference ended with the block above. The next run reuses the same name for other
  // bytes.
  FileManager::Flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  // An exact-size copy, so any read past the end is caught.
  const std::vector<std::uint8_t> bytes(data, data + size);
  AnimFile::Problem problem;
  if (AnimFile::FindProblem(bytes.data(), bytes.size(), problem)) {
    if (problem.field[0] == '\0') std::abort();
    return 0;
  }
  AnimFile::Check(bytes.data(), bytes.size(), "fuzz.anb");
  const unsigned sum = WalkAccessors(bytes);
  BuildAndDraw(bytes, setup);
  return static_cast<int>(sum & 0);
}
