/*
 * Builds a drawable frame from a bank and draws it at once with a world matrix and an effect. The
 * constructor settles the texture and bakes matching u and v into the vertex buffer, so later
 * draws only set state and submit. Each draw that gets past the alpha test ends in Hold, which
 * puts the frame on a file-wide list with one extra reference. ReleaseDrawnFrames empties that
 * list and must run after present, or drawn frames would stay alive.
 */
#include "engine/sprite/sp_anim_frame.h"

#include "engine/sprite/sp_effect.h"
#include "runtime/base/assert.h"
#include "runtime/base/lookup2.h"
#include "runtime/render/renderer.h"
#include "runtime/render/texture_buffer.h"
#include "runtime/render/vertex_buffer.h"

namespace {

constexpr std::uint32_t kVerticesPerPiece = 6;
constexpr std::uint32_t kFilterLinear = 1;
constexpr std::uint32_t kAddressClamp = 3;
// Two triangles per piece: corners 0, 1, 2 and 0, 2, 3.
constexpr int kPieceCorners[kVerticesPerPiece] = {0, 1, 2, 0, 2, 3};

// An intrusive list: the links live in the frames themselves, so holding one allocates nothing.
struct DrawnList {
  SpAnimFrame* head = nullptr;
  SpAnimFrame* tail = nullptr;
  std::uint32_t count = 0;
};
DrawnList s_drawn;

// Neighbouring addresses and indices can add up to the same sum; Acquire's match on both file and
// index tells them apart.
std::uint32_t FrameHash(const SpAnimFile* file, std::uint32_t index) {
  return Math::Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(file)) + index);
}

}  // namespace

SpAnimFrame::SpAnimFrame(SpAnimFile* file, std::uint32_t frameIndex) : m_file(file), m_frameIndex(frameIndex) {
  const void* data = file->GetData();
  const std::uint16_t frameCount = AnimFile::GetFrameCount(data);
  if (frameIndex >= frameCount) {
    Debug::AssertFail("frameIndex < anim.frameCount", __FILE__, __LINE__, "%s: frame %u of %u",
                      file->GetFileName(), frameIndex, frameCount);
  }
  m_pFrameRecord = AnimFile::GetFrameRecord(data, frameIndex);
  const AnimFrameRecord& record = *m_pFrameRecord;

  // In the bank's atlas u and v move to the frame's place there.
  std::uint16_t atX = 0, atY = 0;
  float uScale = 1.0f, vScale = 1.0f, uOffset = 0.0f, vOffset = 0.0f;
  // Final for this entry, because the coordinates below are baked in. A frame made without a
  // device keeps its own texture even if the bank gets an atlas later.
  if (!m_pixelCopy && file->GetAtlasOrigin(frameIndex, atX, atY)) {
    m_atlas = file->GetAtlas();
    const float atlasWidth = static_cast<float>(m_atlas->GetWidth());
    const float atlasHeight = static_cast<float>(m_atlas->GetHeight());
    // A 30-wide frame at x 1 in a 64-wide atlas maps u 0 to 1/64 and u 1 to 31/64.
    uScale = static_cast<float>(record.width) / atlasWidth;
    vScale = static_cast<float>(record.height) / atlasHeight;
    uOffset = static_cast<float>(atX) / atlasWidth;
    vOffset = static_cast<float>(atY) / atlasHeight;
  } else {
    CreateTexture();
  }

  const std::uint32_t pieces = static_cast<std::uint32_t>(record.pieceCount);
  m_vertices = std::make_unique<VertexBuffer>(VertexBuffer::kPosTex, pieces * kVerticesPerPiece);
  auto* out = m_vertices->Vertices<Platform::VertexPT>();
  for (std::uint32_t p = 0; p < pieces; ++p) {
    for (std::uint32_t v = 0; v < kVerticesPerPiece; ++v) {
      const AnimCorner c = AnimFile::GetCorner(data, record, static_cast<int>(p), kPieceCorners[v]);
      out[p * kVerticesPerPiece + v] = {c.x, c.y, 0.0f, uOffset + c.u * uScale, vOffset + c.v * vScale};
    }
  }
  m_vertices->Commit();
}

SpAnimFrame::~SpAnimFrame() = default;

void SpAnimFrame::CreateTexture() {
  const AnimFrameRecord& record = *m_pFrameRecord;
  if (record.width == 0 || record.height == 0) return;  // nothing to sample
  const std::uint32_t* pixels =
      m_pixelCopy ? m_pixelCopy.get() : AnimFile::GetPixels(m_file->GetData(), record);
  m_texture = std::make_unique<TextureBuffer>(pixels, record.width, record.height);
  m_texture->SetFilter(kFilterLinear, kFilterLinear);
  m_texture->SetAddressMode(kAddressClamp, kAddressClamp);
  // Without a device a missing texture is expected, so only a failure with one present is
  // reported.
  if (m_texture->GetTexture() == nullptr && Renderer::GetDevice() != nullptr) {
    DebugPrintf("SpAnimFrame: no %ux%u texture for frame %u of %s; it draws untextured.\n", record.width,
                record.height, m_frameIndex, m_file->GetFileName());
  }
}

SpAnimFrame::Cache& SpAnimFrame::GetCache() {
  static Cache s_cache;
  return s_cache;
}

SpAnimFrame* SpAnimFrame::Acquire(SpAnimFile* file, std::uint32_t frameIndex) {
  return GetCache().Acquire(
      FrameHash(file, frameIndex),
      [file, frameIndex](const SpAnimFrame& frame) { return frame.m_file.Get() == file && frame.m_frameIndex == frameIndex; },
      [file, frameIndex] { return new SpAnimFrame(file, frameIndex); });
}

SpAnimFrame* SpAnimFrame::AcquireByRef(const FileRef& file, std::uint32_t frameIndex) {
  // Keeps the file entry alive through the call; a newly built frame takes its own reference, and
  // this one is dropped on return.
  const CountedPtr<SpAnimFile> entry = CountedPtr<SpAnimFile>::Adopt(SpAnimFile::Acquire(file));
  return Acquire(entry.Get(), frameIndex);
}

void SpAnimFrame::Draw(const Mtx22& transform, const Vec2& position, std::uint32_t flags, float /*depth*/,
                       std::uint32_t colour, std::uint32_t alpha, Sp::Effect* effect) {
  // An invisible frame is neither drawn nor held, even when an effect is given.
  if (alpha == 0) return;
  Mtx22 m = transform;
  // Mirroring changes the matrix before the position is put in, so the frame flips about its own
  // origin and stays in place.
  if (flags & kFlagMirrorX) {
    m.m00 = -m.m00;
    m.m01 = -m.m01;
  }
  if (flags & kFlagMirrorY) {
    m.m10 = -m.m10;
    m.m11 = -m.m11;
  }
  Mtx43 world = Mtx43::FromMtx22(m);
  world.m[9] = position.x;
  world.m[10] = position.y;
  world.m[11] = 0.0f;
  Renderer::SetWorldTransform(world);
  Renderer::LoadMatrixStub(world);

  if (effect) {
    effect->m_world = world;
    effect->Apply();
  } else {
    // One object serves every draw without an effect, so colour, alpha and world are all set each
    // time; otherwise the last frame's values would carry over.
    static Sp::EffectDefault s_effect;
    s_effect.m_colour = colour;
    s_effect.m_alpha = static_cast<std::uint8_t>(alpha);
    s_effect.m_world = world;
    s_effect.Apply();
  }
  DrawVertices();
  Hold();
}

void SpAnimFrame::DrawVertices() {
  if (m_pFrameRecord->pieceCount == 0) return;
  Assert(IsLoaded());
  // Both are missing only when the frame has a zero side. CreateTexture then returns at once and
  // the pieces draw with no texture bound.
  if (!m_atlas && !m_texture) CreateTexture();
  if (const TextureBuffer* texture = GetTexture()) texture->Bind(0);
  else Renderer::SetTexture(0, nullptr);
  Renderer::DrawVertexBuffer(*m_vertices, Renderer::PrimitiveType::kTriangleList);
}

void SpAnimFrame::Hold() {
  // A frame alone in the list has two null links, so the ends must be compared as well.
  const bool listed = m_pDrawnNext || m_pDrawnPrev || s_drawn.head == this || s_drawn.tail == this;
  if (!listed) {
    m_pDrawnPrev = s_drawn.tail;
    if (s_drawn.tail) s_drawn.tail->m_pDrawnNext = this;
    else s_drawn.head = this;
    s_drawn.tail = this;
  }
  // One reference however often it is drawn: three draws before a release leave the hold count at
  // 1.
  if (m_holdCount == 0) {
    AddRef();
    m_holdCount = 1;
    ++s_drawn.count;
  }
}

void ReleaseDrawnFramesImpl() {
  SpAnimFrame* frame = s_drawn.head;
  while (frame) {
    // Saved first, since Release may delete the frame.
    SpAnimFrame* next = frame->m_pDrawnNext;
    // Links and hold count are cleared while the frame surely exists, so one that survives can be
    // listed afresh by its next draw.
    if (--frame->m_holdCount == 0) {
      frame->m_pDrawnNext = frame->m_pDrawnPrev = nullptr;
      --s_drawn.count;
    }
    frame->Release();
    frame = next;
  }
  s_drawn.head = s_drawn.tail = nullptr;
}

std::uint32_t SpAnimFrame::DrawnCount() { return s_drawn.count; }

namespace SpAnim {
// The class befriends only the global function, so this one goes through it to reach the private
// links.
void ReleaseDrawnFrames() { ReleaseDrawnFramesImpl(); }
}  // namespace SpAnim
