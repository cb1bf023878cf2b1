/*
 * Checks animation frames from loading to drawing, against a fake device that records each draw
 * with its states. Frames are shared by file and index, and those of one bank share a file entry
 * and, where they fit, one atlas texture. Draw builds a world matrix, applies an effect and
 * submits the frame's triangles. It also puts a hold on the frame, which keeps it alive until
 * ReleaseDrawnFrames is called. The tests therefore follow three counts: references, holds and
 * live objects.
 */
#include "engine/sprite/sp_anim_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/bank_fixture.h"
#include "engine/sprite/sp_effect.h"
#include "runtime/render/texture_buffer.h"
#include "runtime/render/vertex_buffer.h"
#include "support/death.h"

namespace {

constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};

class SpAnimFrameTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank("test.anb", EngineTest::SmallBank(3));
    m_file = FileManager::MakeRef("test.anb");
  }
  void TearDown() override {
    // The file reference is dropped before the base fixture is taken down.
    m_file = FileRef();
    BankFixture::TearDown();
  }

  CountedRef<SpAnimFrame> Frame(std::uint32_t index) {
    // AcquireByRef hands over a reference that the caller owns. Adopt takes it without counting
    // again, so two calls for one frame give a count of 2.
    return CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::AcquireByRef(m_file, index));
  }

  // Where the device puts a frame-local point: the world matrix of the last draw.
  Vec2 Placed(float px, float py) const {
    // Points are row vectors here, so the translation sits in elements 12 and 13. At least one
    // draw must have been recorded, or back() has nothing to return.
    const float* w = m_device->draws.back().states.world;
    return Vec2(px * w[0] + py * w[4] + w[12], px * w[1] + py * w[5] + w[13]);
  }

  FileRef m_file;
};

TEST_F(SpAnimFrameTest, SameFrameIsSharedAndFreedWithItsLastHolder) {
  {
    CountedRef<SpAnimFrame> a = Frame(1);
    CountedRef<SpAnimFrame> b = Frame(1);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_EQ(SpAnimFrame::LiveCount(), 1u);
    EXPECT_EQ(SpAnimFile::LiveCount(), 1u);
    CountedRef<SpAnimFrame> other = Frame(2);
    EXPECT_NE(other.Get(), a.Get());
    // A second frame adds no file entry. When the block ends, both counts must reach 0, which
    // shows that the frames also let go of their file.
    EXPECT_EQ(SpAnimFile::LiveCount(), 1u);  // one entry per file
  }
  EXPECT_EQ(SpAnimFrame::LiveCount(), 0u);
  EXPECT_EQ(SpAnimFile::LiveCount(), 0u);
}

TEST_F(SpAnimFrameTest, BuildsTwoTrianglesPerPieceAndAClampedLinearTexture) {
  CountedRef<SpAnimFrame> frame = Frame(0);
  const VertexBuffer& vb = *frame->GetVertices();
  ASSERT_EQ(vb.GetVertexCount(), 6u);
  EXPECT_EQ(vb.GetVertexType(), VertexBuffer::kPosTex);
  const auto* v = static_cast<const Platform::VertexPT*>(vb.GetVertexArray());
  const AnimFrameRecord& r = *frame->GetFrameRecord();
  std::uint16_t atX = 0, atY = 0;
  ASSERT_TRUE(frame->GetFile()->GetAtlasOrigin(0, atX, atY));
  // Each piece has four corners but is stored as six vertices: two triangles that share the
  // diagonal from corner 0 to corner 2.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const AnimCorner c = AnimFile::GetCorner(frame->GetFile()->GetData(), r, 0, order[i]);
    EXPECT_EQ(v[i].x, c.x);
    EXPECT_EQ(v[i].y, c.y);
    EXPECT_EQ(v[i].z, 0.0f);
    // Moved to the frame's place in its bank's atlas.
    EXPECT_EQ(v[i].u, (static_cast<float>(atX) + c.u * static_cast<float>(r.width)) / 64.0f);
    EXPECT_EQ(v[i].v, (static_cast<float>(atY) + c.v * static_cast<float>(r.height)) / 64.0f);
  }
  const Platform::SamplerState s = frame->GetTexture()->Sampler();
  EXPECT_EQ(s.minFilter, Platform::TextureFilter::kLinear);
  EXPECT_EQ(s.magFilter, Platform::TextureFilter::kLinear);
  EXPECT_EQ(s.mipFilter, Platform::TextureFilter::kNone);
  EXPECT_EQ(s.addressU, Platform::TextureAddress::kClamp);
  EXPECT_EQ(s.addressV, Platform::TextureAddress::kClamp);
  // Three 16x32 frames with their rings side by side.
  EXPECT_EQ(frame->GetTexture()->GetWidth(), 64);
  // With a ring of one texel on each side a 16x32 frame takes 18x34, so three side by side need
  // 54x34, which fits into 64x64.
  EXPECT_EQ(frame->GetTexture()->GetHeight(), 64);
}

// The atlas texel at (x, y), as the fake device holds it.
std::uint32_t AtlasTexel(const TextureBuffer& atlas, int x, int y) {
  const auto* texture = static_cast<const TestSupport::FakeTexture*>(atlas.GetTexture());
  std::uint32_t texel = 0;
  // Rows are found by the pitch, which is in bytes and may be larger than the width times four.
  // The copy avoids reading the bytes through a pointer of another type.
  std::memcpy(&texel, texture->Bytes().data() + std::size_t(y) * texture->Pitch() + std::size_t(x) * 4, 4);
  return texel;
}

TEST_F(SpAnimFrameTest, FramesOfOneBankShareOneAtlasRingedByTheirEdges) {
  CountedRef<SpAnimFrame> first = Frame(0), last = Frame(2);
  ASSERT_NE(first->GetTexture(), nullptr);
  EXPECT_EQ(first->GetTexture(), last->GetTexture());
  first->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  last->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  ASSERT_EQ(m_device->draws.size(), 2u);
  EXPECT_EQ(m_device->draws[0].texture, m_device->draws[1].texture);

  const AnimFrameRecord& r = *last->GetFrameRecord();
  const std::uint32_t* pixels = AnimFile::GetPixels(last->GetFile()->GetData(), r);
  std::uint16_t x = 0, y = 0;
  // The origin is the frame's own first texel, not the corner of its ring, so the probes at -1
  // land on the ring.
  ASSERT_TRUE(last->GetFile()->GetAtlasOrigin(2, x, y));
  const TextureBuffer& atlas = *last->GetTexture();
  const int w = r.width, h = r.height;
  // Corners, a side and the inside, against the frame's own texels.
  struct Probe {
    int ax, ay, fx, fy;
  };
  // A ring texel must repeat the nearest texel of the frame: (-1, -1) repeats (0, 0) and (w, h)
  // repeats (w - 1, h - 1). Linear filtering at the border would otherwise blend in texels from
  // outside the frame. The last probe checks that the inside is copied unchanged.
  for (const Probe p : {Probe{-1, -1, 0, 0}, Probe{w, -1, w - 1, 0}, Probe{-1, h, 0, h - 1}, Probe{w, h, w - 1, h - 1},
                        Probe{-1, h / 2, 0, h / 2}, Probe{w / 2, h, w / 2, h - 1}, Probe{3, 5, 3, 5}})
    EXPECT_EQ(AtlasTexel(atlas, x + p.ax, y + p.ay), pixels[p.fy * w + p.fx]) << p.ax << "," << p.ay;
}

// What cannot go into the atlas keeps a texture of its own, sampled as before.
struct OwnTextureCase {
  const char* name;
  int width;
  bool inAtlas;
};

class SpAnimAtlasPlaces : public SpAnimFrameTest, public ::testing::WithParamInterface<OwnTextureCase> {};

TEST_P(SpAnimAtlasPlaces, OnlyFramesThatFit) {
  const OwnTextureCase& c = GetParam();
  Tools::Bank bank = EngineTest::SmallBank(2);
  Tools::BankFrame& odd = bank.frames[1];
  odd.width = c.width;
  // The pixel list has to match the new width times the height, so it is filled again after the
  // width changes.
  odd.pixels.assign(static_cast<std::size_t>(odd.width) * odd.height, 0xFF102030u);
  WriteBank("odd.anb", bank);
  const FileRef file = FileManager::MakeRef("odd.anb");
  CountedRef<SpAnimFrame> plain = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::AcquireByRef(file, 0));
  CountedRef<SpAnimFrame> frame = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::AcquireByRef(file, 1));
  ASSERT_NE(frame->GetTexture(), nullptr);
  // A frame as wide as the largest atlas leaves no room for its ring and gets its own texture.
  // Frame 0 must still be in an atlas, so one odd frame doesn't cost the others theirs.
  EXPECT_EQ(frame->GetTexture() == plain->GetTexture(), c.inAtlas);
  EXPECT_NE(plain->GetFile()->GetAtlas(), nullptr) << "the frames that fit still share one";
  if (!c.inAtlas) {
    EXPECT_EQ(frame->GetTexture()->GetWidth(), c.width);
    const auto* v = static_cast<const Platform::VertexPT*>(frame->GetVertices()->GetVertexArray());
    // In a texture of its own the frame starts at the left edge, so u isn't shifted by an atlas
    // origin.
    EXPECT_EQ(v[0].u, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SpAnimAtlasPlaces,
    ::testing::Values(OwnTextureCase{"Ordinary", 16, true},
                      OwnTextureCase{"WiderThanTheLargestAtlas", SpAnimFile::kMaxAtlasSide, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpAnimFrameTest, AtScaleOneAFrameCoversTwiceItsBox) {
  CountedRef<SpAnimFrame> frame = Frame(0);
  frame->Draw(kIdentity, Vec2(100.0f, 50.0f), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  ASSERT_EQ(m_device->draws.size(), 1u);
  const auto* v = static_cast<const Platform::VertexPT*>(frame->GetVertices()->GetVertexArray());
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < 6; ++i) {
    const Vec2 p = Placed(v[i].x, v[i].y);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const AnimFrameRecord& r = *frame->GetFrameRecord();
  // The factor of 2 is already in the vertices. The matrix adds no scale here, as the mirror test
  // shows, where a local x of 3 moves by just 3 from the position.
  EXPECT_EQ(maxX - minX, 2.0f * (r.boxRight - r.boxLeft));
  EXPECT_EQ(maxY - minY, 2.0f * (r.boxBottom - r.boxTop));
  // Feet at the position, y up.
  EXPECT_EQ(minY, 50.0f);
  EXPECT_EQ(minX, 100.0f + 2.0f * r.boxLeft);
}

struct Mirror {
  const char* name;
  std::uint32_t flags;
  float sx, sy;
};
class SpAnimFrameMirror : public SpAnimFrameTest, public ::testing::WithParamInterface<Mirror> {};

TEST_P(SpAnimFrameMirror, FlipBitsNegateRowsOfTheTransform) {
  CountedRef<SpAnimFrame> frame = Frame(0);
  // Bit 0x1 is set in every case and must not change the transform.
  frame->Draw(kIdentity, Vec2(10.0f, 20.0f), GetParam().flags | 0x1, 0.0f, 0xFFFFFF, 255, nullptr);
  const Vec2 p = Placed(3.0f, 5.0f);
  // The flip acts on the local point and not on the position: with X set, (3, 5) drawn at (10, 20)
  // lands at (-3 + 10, 5 + 20) = (7, 25).
  EXPECT_EQ(p.x, GetParam().sx * 3.0f + 10.0f);
  EXPECT_EQ(p.y, GetParam().sy * 5.0f + 20.0f);
}

INSTANTIATE_TEST_SUITE_P(SpAnimFrame, SpAnimFrameMirror,
                         ::testing::Values(Mirror{"None", 0, 1, 1}, Mirror{"X", 16, -1, 1}, Mirror{"Y", 32, 1, -1},
                                           Mirror{"Both", 48, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpAnimFrameTest, DefaultEffectSetsTheSpriteStates) {
  CountedRef<SpAnimFrame> frame = Frame(0);
  frame->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0x808080, 128, nullptr);
  const Platform::RenderStates& st = m_device->draws.back().states;
  for (int i = 0; i < 4; ++i) {
    // Colour and alpha arrive as 0 to 255, so 128 / 255 is about 0.502. The vertices hold only
    // position and texture coordinates, so the tint has to come through the material and lighting.
    EXPECT_NEAR(st.material.diffuse[i], 0.502f, 0.001f);
    EXPECT_NEAR(st.material.ambient[i], 0.502f, 0.001f);
    EXPECT_NEAR(st.material.specular[i], 0.502f, 0.001f);
    EXPECT_NEAR(st.material.emissive[i], 0.502f, 0.001f);
  }
  EXPECT_EQ(st.material.power, 0.0f);
  EXPECT_TRUE(st.lighting);
  EXPECT_EQ(st.color[0].op, Platform::TextureOp::kModulate);
  EXPECT_EQ(st.color[0].arg1, Platform::TextureArg::kTexture);
  EXPECT_EQ(st.color[0].arg2, Platform::TextureArg::kDiffuse);
  EXPECT_EQ(st.alpha[0].op, Platform::TextureOp::kModulate);
  EXPECT_EQ(st.alpha[0].arg2, Platform::TextureArg::kDiffuse);
  EXPECT_EQ(st.color[1].op, Platform::TextureOp::kDisable);
  EXPECT_EQ(st.alpha[1].op, Platform::TextureOp::kDisable);
  EXPECT_EQ(st.color[2].op, Platform::TextureOp::kDisable);
  EXPECT_EQ(st.alpha[2].op, Platform::TextureOp::kDisable);
  EXPECT_EQ(m_device->textures[1], nullptr);
  EXPECT_EQ(st.colorWriteMask, 0x7);
  EXPECT_FALSE(st.depthEnable);
  EXPECT_FALSE(st.depthWrite);
  EXPECT_EQ(st.depthFunc, Platform::CompareFunc::kLessEqual);
  // With a reference of 0 this test drops only fully transparent pixels; the partly transparent
  // ones go on to blending.
  EXPECT_EQ(st.alphaFunc, Platform::CompareFunc::kGreater);
  EXPECT_EQ(st.alphaRef, 0);
  EXPECT_TRUE(st.alphaBlend);
  EXPECT_EQ(st.srcBlend, Platform::BlendFactor::kSrcAlpha);
  EXPECT_EQ(st.destBlend, Platform::BlendFactor::kInvSrcAlpha);
  EXPECT_TRUE(st.cullNone);
  EXPECT_EQ(m_device->draws.back().texture, frame->GetTexture()->GetTexture());
  EXPECT_EQ(m_device->draws.back().primitives, 2u);
}

struct CountingEffect : Sp::Effect {
  void Apply() override {
    ++applied;
    // The world matrix has to be set before Apply is called. Here it has three values per row, so
    // the translation is at 9 and 10 rather than at 12 and 13 as on the device.
    translation = Vec2(m_world.m[9], m_world.m[10]);
  }
  int applied = 0;
  Vec2 translation{0, 0};
};

TEST_F(SpAnimFrameTest, GivenEffectGetsTheWorldMatrixInsteadOfTheDefault) {
  CountedRef<SpAnimFrame> frame = Frame(0);
  CountingEffect effect;
  frame->Draw(kIdentity, Vec2(7.0f, 9.0f), 0, 0.0f, 0xFFFFFF, 255, &effect);
  EXPECT_EQ(effect.applied, 1);
  EXPECT_EQ(effect.translation.x, 7.0f);
  EXPECT_EQ(effect.translation.y, 9.0f);
  EXPECT_FALSE(m_device->draws.back().states.alphaBlend);  // the default effect did not run
}

TEST_F(SpAnimFrameTest, ZeroAlphaDrawsNothingAndHoldsNothing) {
  CountedRef<SpAnimFrame> frame = Frame(0);
  frame->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 0, nullptr);
  EXPECT_TRUE(m_device->draws.empty());
  // A frame that is skipped for zero alpha takes no hold, as nothing was submitted that could
  // still need it.
  EXPECT_EQ(frame->GetHoldCount(), 0u);
  EXPECT_EQ(SpAnimFrame::DrawnCount(), 0u);
}

TEST_F(SpAnimFrameTest, FrameDrawnThriceIsHeldOnceAndReleasedOnce) {
  CountedRef<SpAnimFrame> frame = Frame(0);
  for (int i = 0; i < 3; ++i) frame->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  EXPECT_EQ(m_device->draws.size(), 3u);
  EXPECT_EQ(frame->GetHoldCount(), 1u);
  // One reference is the test's own and one belongs to the hold. The second and third draw find
  // the frame already held and add nothing.
  EXPECT_EQ(frame->GetRefCount(), 2u);
  SpAnim::ReleaseDrawnFrames();
  EXPECT_EQ(frame->GetHoldCount(), 0u);
  EXPECT_EQ(frame->GetRefCount(), 1u);
  EXPECT_EQ(SpAnimFrame::DrawnCount(), 0u);
  // Held again the next frame.
  frame->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  EXPECT_EQ(frame->GetHoldCount(), 1u);
}

TEST_F(SpAnimFrameTest, FrameLetGoAfterItsDrawLivesUntilTheRelease) {
  SpAnimFrame* raw = nullptr;
  {
    CountedRef<SpAnimFrame> frame = Frame(2);
    raw = frame.Get();
    frame->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  }
  EXPECT_EQ(SpAnimFrame::LiveCount(), 1u);
  // The raw pointer is valid only because the hold still owns a reference. After the release the
  // frame is gone, so raw must not be used again.
  EXPECT_EQ(raw->GetRefCount(), 1u);
  SpAnim::ReleaseDrawnFrames();
  EXPECT_EQ(SpAnimFrame::LiveCount(), 0u);
  EXPECT_EQ(SpAnimFile::LiveCount(), 0u);
}

TEST_F(SpAnimFrameTest, FrameWithoutPiecesDrawsNothingButIsHeld) {
  Tools::Bank bank = EngineTest::SmallBank(1);
  bank.frames[0].pieces.clear();
  WriteBank("empty.anb", bank);
  CountedRef<SpAnimFrame> frame =
      CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::AcquireByRef(FileManager::MakeRef("empty.anb"), 0));
  frame->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  EXPECT_TRUE(m_device->draws.empty());
  // Unlike zero alpha, an empty frame takes its hold even though no draw reaches the device.
  EXPECT_EQ(frame->GetHoldCount(), 1u);
}

TEST_F(SpAnimFrameTest, TextureTheDeviceCannotMakeIsReportedOnceAndDrawsUntextured) {
  // The failure is switched on before the frame is acquired, because textures are made while the
  // frame is built and not when it is drawn.
  m_device->failTextures = true;
  testing::internal::CaptureStderr();
  CountedRef<SpAnimFrame> frame = Frame(1);
  const std::string printed = testing::internal::GetCapturedStderr();
  // The comparison is exact, so it also proves that nothing else was printed, such as a second
  // message for the atlas.
  EXPECT_EQ(printed, "SpAnimFrame: no 16x32 texture for frame 1 of test.anb; it draws untextured.\n");
  frame->Draw(kIdentity, Vec2(0, 0), 0, 0.0f, 0xFFFFFF, 255, nullptr);
  ASSERT_EQ(m_device->draws.size(), 1u);
  EXPECT_EQ(m_device->draws.back().texture, nullptr);
}

TEST_F(SpAnimFrameTest, FileEntryByNameIsLoadedAtOnceAndShared) {
  WriteBank("later.anb", EngineTest::SmallBank(2));
  testing::internal::CaptureStderr();
  CountedPtr<SpAnimFile> byName;
  SpAnimFile::AcquireByName(byName, "later.anb");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Forced wait state loading later.anb"), std::string::npos) << printed;
  EXPECT_EQ(byName->GetFrameCount(), 2);
  EXPECT_EQ(byName->GetRefCount(), 1u);
  CountedPtr<SpAnimFile> shared;
  // Looking up the same file by reference must find the entry made by name, so the count rises to
  // 2 and no second entry appears.
  SpAnimFile::AcquireShared(shared, byName->GetFile());
  EXPECT_EQ(shared.Get(), byName.Get());
  EXPECT_EQ(byName->GetRefCount(), 2u);
  EXPECT_EQ(SpAnimFile::LiveCount(), 1u);
}

using SpAnimFrameDeathTest = SpAnimFrameTest;

TEST_F(SpAnimFrameDeathTest, FrameIndexPastTheCountIsFatal) {
  EXPECT_DEATH(Frame(3), TestSupport::Literal("Assert( frameIndex < anim.frameCount )") + ".*" +
                             TestSupport::Literal("test.anb: frame 3 of 3"));
}

TEST_F(SpAnimFrameDeathTest, BadBankIsFatalWhenItsFirstFrameIsBuilt) {
  const auto bytes = Tools::WriteAnimBank(EngineTest::SmallBank(2));
  std::string damaged(bytes.begin(), bytes.end());
  damaged.resize(damaged.size() - 4);  // the last frame's pixels run past the end
  Write("cut.anb", damaged);
  // Frame 0 is requested but frame 1 is reported, so the whole bank is checked before any of its
  // frames is built.
  EXPECT_DEATH(SpAnimFrame::AcquireByRef(FileManager::MakeRef("cut.anb"), 0),
               TestSupport::Literal("cut.anb frame 1: pixel block (16x32 at "));
}

}  // namespace
