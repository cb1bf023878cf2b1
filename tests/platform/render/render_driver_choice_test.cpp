#include <gtest/gtest.h>

#include <string>

#include "platform/render/render_driver_choice.h"

namespace {

using Platform::RenderDriver;

struct ChoiceCase {
  const char* name;
  const char* setting;     // null: not set
  const char* glRenderer;  // what the probe answers; "" when no GL context can be made
  RenderDriver driver;
  bool probes;
  const char* lineHolds;  // a part of the one debug line
};

class DriverChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DriverChoice, PicksByMachineUnlessTheSettingNamesADriver) {
  const ChoiceCase& c = GetParam();
  int probes = 0;
  const Platform::RenderDriverChoice choice = Platform::ChooseRenderDriver(c.setting, [&] {
    ++probes;
    return std::string(c.glRenderer);
  });
  EXPECT_EQ(choice.driver, c.driver);
  EXPECT_EQ(probes, c.probes ? 1 : 0);
  EXPECT_NE(choice.debugLine.find(c.lineHolds), std::string::npos) << choice.debugLine;
  EXPECT_EQ(choice.debugLine.rfind("Renderer: ", 0), 0u) << choice.debugLine;
  EXPECT_EQ(choice.debugLine.find('\n'), std::string::npos) << "one line";
}

constexpr const char* kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kIntel = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";

INSTANTIATE_TEST_SUITE_P(
    Machines, DriverChoice,
    ::testing::Values(
        ChoiceCase{"Llvmpipe", nullptr, kLlvmpipe, RenderDriver::kSoftware, true, "llvmpipe"},
        ChoiceCase{"Softpipe", nullptr, "softpipe", RenderDriver::kSoftware, true, "softpipe"},
        ChoiceCase{"OldMesaSwrast", nullptr, "Software Rasterizer", RenderDriver::kSoftware, true, "Software"},
        ChoiceCase{"ZinkOnLavapipe", "", "zink (llvmpipe (LLVM 15.0.6, 256 bits))", RenderDriver::kSoftware, true,
                   "zink"},
        ChoiceCase{"IntelGpu", nullptr, kIntel, RenderDriver::kOpenGL, true, "Intel"},
        ChoiceCase{"AmdGpu", "auto", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", RenderDriver::kOpenGL, true,
                   "Radeon"},
        ChoiceCase{"NvidiaGpu", nullptr, "NVIDIA GeForce GTX 1060/PCIe/SSE2", RenderDriver::kOpenGL, true, "NVIDIA"},
        ChoiceCase{"NoGlAtAll", nullptr, "", RenderDriver::kSoftware, true, "no GL renderer"},
        ChoiceCase{"SettingSoftwareOnGpu", "software", kIntel, RenderDriver::kSoftware, false, "VELORA_RENDER_DRIVER"},
        ChoiceCase{"SettingOpenglOnLlvmpipe", "opengl", kLlvmpipe, RenderDriver::kOpenGL, false, "asks"},
        ChoiceCase{"SettingInCapitals", "OpenGL", kLlvmpipe, RenderDriver::kOpenGL, false, "OpenGL"},
        ChoiceCase{"Opengles2RefusedOnLlvmpipe", "opengles2", kLlvmpipe, RenderDriver::kSoftware, true,
                   "VELORA_RENDER_DRIVER=opengles2 is not"},
        ChoiceCase{"Opengles2RefusedOnGpu", "opengles2", kIntel, RenderDriver::kOpenGL, true, "opengles2"},
        ChoiceCase{"UnknownNameRefused", "vulkan", kIntel, RenderDriver::kOpenGL, true, "vulkan is not"},
        ChoiceCase{"LineBreaksInOutsideTextStayOnOneLine", "x\ny", "llvmpipe\n", RenderDriver::kSoftware, true,
                   "x?y is not"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriverChoice, NamesAreSdlDrivers) {
  EXPECT_STREQ(Platform::RenderDriverName(RenderDriver::kOpenGL), "opengl");
  EXPECT_STREQ(Platform::RenderDriverName(RenderDriver::kSoftware), "software");
}

}  // namespace
