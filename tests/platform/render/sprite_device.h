// The software renderer headless, set up as the game draws its sprites: textured,
// modulated by the vertex colour, alpha-blended, no lighting or culling, clamped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/sdl_graphics_device.h"

namespace RenderTest {

inline std::unique_ptr<Platform::GraphicsDevice> MakeSpriteDevice(int side) {
  using namespace Platform;
  std::string error;
  auto device = CreateHeadlessGraphicsDevice(side, side, error);
  EXPECT_NE(device, nullptr) << error;
  if (!device) return nullptr;
  RenderStates& st = device->States();
  st.lighting = false;
  st.cullNone = true;
  st.alphaBlend = true;
  st.srcBlend = BlendFactor::kSrcAlpha;
  st.destBlend = BlendFactor::kInvSrcAlpha;
  st.color[0] = {TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
  st.alpha[0] = {TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
  st.sampler[0].addressU = st.sampler[0].addressV = TextureAddress::kClamp;
  return device;
}

}  // namespace RenderTest
