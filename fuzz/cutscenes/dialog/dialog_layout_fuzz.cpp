// Arbitrary UTF-8 laid out in a box of arbitrary size and alignment with the real
// dialogue font, then paged forwards and back, revealed and drawn into the queue:
// no read past a line or the line table, and every page stays inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "cutscenes/dialog/dialog_input.h"
#include "cutscenes/dialog/dialog_manager.h"
#include "cutscenes/dialog/dialog_tex.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/render/renderer.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"

namespace {

// One Setup, shared by all runs, brings up files, a fake device, fonts, the draw queue and a
// dialogue manager. The first eight input bytes give the box corners, alignment, reveal speed, a
// button script and a frame count; the rest is the text. Each frame sets the two buttons, which
// the manager reaches through a pointer to Input, then updates the box, sometimes turns a page,
// and draws between BeginFrame and EndFrame. Check runs once after creation and again in each
// frame before drawing.
struct Input : Tlbx::DialogInput {
  bool confirm = false, back = false;
  bool IsConfirmPressed() const override { return confirm; }
  bool IsBackReleased() const override { return back; }
};

struct Setup {
  std::filesystem::path folder = TestSupport::MakeTempFolder("velora-fuzz-dialog");
  std::unique_ptr<SpDrawManager> queue;
  std::unique_ptr<Tlbx::DialogTex> keeper;  // holds the shared font between runs
  Input input;
  Tlbx::DialogManager manager{nullptr, false, Tlbx::kSharedFontName, 0, 0, 0};
  Setup() {
    std::filesystem::copy_file(std::filesystem::path(VELORA_FUZZ_DATA_DIR) / "consolas.ttf", folder / "consolas.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    FileManager::SetDataFolder(folder.string());
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    FontManager::Init();
    queue = std::make_unique<SpDrawManager>();
    keeper.reset(Tlbx::DialogTex::CreateFromText("", Tlbx::kSharedFontName, 0, 0, 0, 1, 1, 0));
    manager.SetActionMap(&input);
  }
};

void Check(const Tlbx::DialogTex& box) {
  if (box.GetLineCount() > Tlbx::Dialog::kMaxLines) std::abort();
  if (box.GetVisibleEnd() > box.GetLineCount()) std::abort();
  // A box with no lines is exempt, since no index can be below a count of zero.
  if (box.GetLineCount() > 0 && (box.GetFirstLine() < 0 ||
                                 static_cast<std::uint32_t>(box.GetFirstLine()) >= box.GetLineCount()))
    std::abort();
  std::uint32_t sum = 0;
  for (std::uint32_t i = static_cast<std::uint32_t>(box.GetFirstLine()); i < box.GetVisibleEnd(); ++i) {
    if (box.GetLineBuffer(i).size() > box.GetLine(i).count) std::abort();
    sum += box.GetLine(i).count;
  }
  // The page total must equal the summed counts of the lines from the first up to, not including,
  // the visible end.
  if (box.GetCharactersOnPage() != sum) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Allocated once and never deleted, so the font, queue and manager are not torn down at process
  // exit.
  static Setup* s_setup = new Setup();
  if (size < 8) return 0;
  // Bytes are read as signed, so 0xFF gives -4 here, and a negative data[2] puts x1 left of x0.
  const int x0 = static_cast<std::int8_t>(data[0]) * 4;
  const int y0 = static_cast<std::int8_t>(data[1]) * 2;
  const int x1 = x0 + static_cast<std::int8_t>(data[2]) * 4;
  const int y1 = y0 + static_cast<std::int8_t>(data[3]);
  const std::uint8_t alignment = data[4];
  const Fixed speed = static_cast<Fixed>(data[5]) * 97;
  const std::uint8_t script = data[6];
  const int frames = data[7] % 64;
  std::vector<char> text(data + 8, data + size);
  text.push_back(0);

  std::unique_ptr<Tlbx::DialogTex> box(
      Tlbx::DialogTex::CreateFromText(text.data(), Tlbx::kSharedFontName, 0, x0, y0, x1, y1, alignment));
  box->SetManager(&s_setup->manager);
  box->GetRevealSpeedRef() = speed;
  if (script & 0x80) box->GetRevealRef() = 0xFFFF000;
  Check(*box);
  for (int f = 0; f < frames; ++f) {
    // Confirm reads script bits 0 to 5 in turn and back reads bits 1 to 6. With script 0x10, back
    // is set on frame 0 and confirm on frame 4.
    s_setup->input.confirm = (script >> (f % 6)) & 1;
    s_setup->input.back = (script >> ((f + 3) % 6)) & 2;
    box->Update();
    // Forward on frames 3, 10, 17 and back on 5, 16, 27; on frame 38 both happen in one pass.
    if (f % 7 == 3) box->NextPage();
    if (f % 11 == 5) box->PreviousPage();
    Check(*box);
    s_setup->queue->BeginFrame();
    box->Draw(0, 0);
    s_setup->queue->EndFrame();
  }
  box->SetManager(nullptr);
  return 0;
}
