/*
 * Plays frame sequences on an owned anim and derives the draw transform, collision box and
 * bounding rect from the entity's state and current frame. Setting a sequence only rewinds the
 * playback state; advancing it then reads the spec's pairs until one holds a frame or ends the
 * sequence, and counts down that frame's ticks. Each tick advances before motion and the state
 * update, so both see the frame and event byte of the same tick. Drawing and the two boxes read
 * whatever frame the anim then holds, so an anim must be set before any sequence.
 */
#include "engine/k2d/entity_anim.h"

#include <cmath>

#include "engine/formats/anim_file.h"
#include "engine/k2d/anim_ge.h"
#include "runtime/base/assert.h"
#include "runtime/base/math.h"

namespace K2d {
namespace {

// The line the palette-row report has always named.
constexpr int kLinePaletteRow = 105;

Fixed RoundHalfAway(double value) {
  const double scaled = value * 4096.0;
  return static_cast<Fixed>(scaled > 0.0 ? scaled + 0.5 : scaled - 0.5);
}

double AngleRadians(Angle angle) { return angle / kAngleUnitsPerRadian; }

// Division truncates toward zero, not down: 1.5 pixels gives 1 and -1.5 gives -1.
std::int16_t ToBoxPixels(Fixed value) { return static_cast<std::int16_t>(value / kFxOne); }

std::int16_t Negated(int value) { return static_cast<std::int16_t>(-value); }

// Row scale and product as the transform has always rounded them: each product on its own.
MtxFx22 Multiply(const MtxFx22& r, const MtxFx22& s) {
  MtxFx22 out;
  out.m00 = Rect::Wrap(FxMul(r.m00, s.m00), FxMul(r.m01, s.m10));
  out.m01 = Rect::Wrap(FxMul(r.m00, s.m01), FxMul(r.m01, s.m11));
  out.m10 = Rect::Wrap(FxMul(r.m10, s.m00), FxMul(r.m11, s.m10));
  out.m11 = Rect::Wrap(FxMul(r.m10, s.m01), FxMul(r.m11, s.m11));
  return out;
}

}  // namespace

Fixed TransformCos(Angle angle) { return RoundHalfAway(std::cos(AngleRadians(angle))); }
Fixed TransformSin(Angle angle) { return RoundHalfAway(std::sin(AngleRadians(angle))); }

EntityAnim::EntityAnim(Env* pEnv) : Entity(pEnv) { m_kindBits |= kEntityKindAnim; }

EntityAnim::~EntityAnim() { delete m_pAnim; }

// The state change comes first, so a sequence set by InitState already shows its first frame in
// this tick. With animation switched off the frame timer and event byte stay as they were.
void EntityAnim::Tick() {
  ApplyStateChange();
  if (m_animate) AdvanceSequence(0);
  Move();
  UpdateState();
  CountFrameInState();
}

// Without deleteOld the previous anim is dropped but not freed, so the caller must still hold it.
// Playback state is kept: setting the same spec again on a new anim needs force, or ApplySequence
// is not called for it.
void EntityAnim::SetAnim(Anim* pAnim, bool deleteOld) {
  if (deleteOld && m_pAnim && m_pAnim != pAnim) delete m_pAnim;
  m_pAnim = pAnim;
}

bool EntityAnim::SetSequence(const AnimSpec* pSpec, bool force) {
  Assert(m_pAnim);
  if (!force && pSpec == m_pSequence) return false;
  Assert(pSpec);
  m_frameTimer = 0;
  // The next advance starts at index + 1 + skip, so -1 makes it read pair `skip`; the zero timer
  // above makes it read at once.
  m_commandIndex = -1;
  m_pSequence = pSpec;
  m_eventByte = 0;
  m_sequenceFinished = 0;
  m_palette = m_paletteSource == NO_PALETTE_OVERRIDE ? pSpec->palette : m_paletteSource;
  ApplySequence(*pSpec);
  return true;
}

bool EntityAnim::SetSequenceAndAdvance(const AnimSpec* pSpec, bool force, std::uint16_t skip) {
  if (!SetSequence(pSpec, force)) return false;
  AdvanceSequence(skip);
  return true;
}

// A pair's command is its duration in ticks. With 3, the frame is set and the timer drops to 2,
// then 1, then 0, and the fourth call reads the next pair. Durations 0 and 1 both last one call.
void EntityAnim::AdvanceSequence(std::uint16_t skip) {
  if (!m_pAnim || !m_pSequence) return;
  // Cleared on every call, so an event is visible for one advance only; if several event pairs
  // precede a frame, the last one wins.
  m_eventByte = 0;
  if (m_frameTimer == 0) {
    const AnimSpec& spec = *m_pSequence;
    int index = m_commandIndex + 1 + skip;
    const AnimSpecPair* pStop = nullptr;
    // Every read is bounded by the pair count: more reads than pairs without a
    // frame or an end means the commands loop among themselves.
    for (int reads = 0; !pStop; ++reads) {
      if (index < 0 || index >= spec.pairCount) {
        Debug::AssertFail("index < pairCount", __FILE__, __LINE__, "sequence of %.32s: pair %d is past its %d pairs",
                          spec.bankName, index, spec.pairCount);
      }
      if (reads >= spec.pairCount) {
        Debug::AssertFail("reads < pairCount", __FILE__, __LINE__,
                          "sequence of %.32s: commands loop without a frame at pair %d", spec.bankName, index);
      }
      const AnimSpecPair& pair = spec.pairs[index];
      switch (pair.command) {
        // Jumps, events and restarts take no time: the loop goes on until it has a frame or the
        // end.
        case kAnimCmdJump: index = pair.argument; break;
        case kAnimCmdEvent:
          m_eventByte = static_cast<std::uint8_t>(pair.argument & 0xFF);
          ++index;
          break;
        case kAnimCmdRestart: index = 0; break;
        case kAnimCmdEnd:
          m_sequenceFinished = 1;
          pStop = &pair;
          break;
        default:
          if (pair.command < 0) {
            Debug::AssertFail("command >= 0", __FILE__, __LINE__, "sequence of %.32s: pair %d has unknown command %d",
                              spec.bankName, index, pair.command);
          }
          pStop = &pair;
          break;
      }
    }
    m_commandIndex = static_cast<std::int16_t>(index);
    m_frameTimer = pStop->command;
    // The end pair sets no frame, so the anim keeps the one it last showed.
    if (m_frameTimer != kAnimCmdEnd) SetFrame(pStop->argument);
  }
  if (m_frameTimer > 0) --m_frameTimer;
}

// Clearing the sequence makes later advances return early. The anim object itself stays owned and
// is deleted as usual.
void EntityAnim::ReleaseAnimHandles() {
  m_pSequence = nullptr;
  if (m_pAnim) m_pAnim->ReleaseResources();
}

void EntityAnim::SetCurrentPaletteRow(std::uint8_t r) {
  if (!IsValidPaletteRow(r)) Debug::AssertFail("IsValidPaletteRow(r)", __FILE__, kLinePaletteRow);
  m_palette = r;
}

// The row being drawn does not change here; the source is read when SetSequence next accepts a
// spec.
void EntityAnim::SetPaletteRow(std::uint8_t r) {
  Assert(r == NO_PALETTE_OVERRIDE || IsValidPaletteRow(r));
  m_paletteSource = r;
}

void EntityAnim::Draw(const Vec2Fx& cameraPosition) {
  if (!m_pAnim) return;
  Vec2Fx p;
  Vec2Fx::Sub(GetPosition(), cameraPosition, p);
  MtxFx22 transform;
  GetTransform(transform);
  m_pAnim->Draw(transform, p, m_palette, GetDrawFlags() | m_extraDrawFlags, GetDrawDepth(), GetAlpha());
}

// Unlike the base version this neither checks the draw engine nor calls Draw; it hands the
// transform to a virtual hook that a derived class can fill.
void EntityAnim::DrawMain(const Vec2Fx& cameraPosition) {
  MtxFx22 transform;
  GetTransform(transform);
  DrawMainTransformed(cameraPosition, transform);
}

void EntityAnim::DrawSub(const Vec2Fx& cameraPosition) {
  MtxFx22 transform;
  GetTransform(transform);
  DrawSubTransformed(cameraPosition, transform);
}

// Only a dual-screen anim draws per screen, and this engine has none.
void EntityAnim::DrawMainTransformed(const Vec2Fx& cameraPosition, const MtxFx22& transform) {
  (void)cameraPosition;
  (void)transform;
}

void EntityAnim::DrawSubTransformed(const Vec2Fx& cameraPosition, const MtxFx22& transform) {
  (void)cameraPosition;
  (void)transform;
}

int EntityAnim::GetDrawEngine() const {
  return m_pAnim ? static_cast<int>(m_pAnim->GetDrawEngine()) : kDrawEngineNone;
}

std::uint16_t EntityAnim::GetNumFrames() const { return m_pAnim ? m_pAnim->GetNumFrames() : 0; }

void EntityAnim::SetFrame(std::uint16_t frame) {
  Assert(m_pAnim);
  m_pAnim->SetFrame(frame);
}

const AnimFrameRecord* EntityAnim::GetFrameData() const { return m_pAnim ? m_pAnim->GetFrameData() : nullptr; }

void EntityAnim::ApplySequence(const AnimSpec& spec) {
  Assert(m_pAnim);
  m_pAnim->ApplySequence(spec);
}

// Position, previous position and angle are filled in before any early return, so a frame without
// a rectangle still gives a placed box with its default edges.
void EntityAnim::GetCollisionBox(CollisionBox& out, int boxId) const {
  out = CollisionBox();
  out.x = ToBoxPixels(GetX());
  out.y = ToBoxPixels(GetY());
  out.previousX = ToBoxPixels(GetPreviousPosition().x);
  out.previousY = ToBoxPixels(GetPreviousPosition().y);
  out.angle = static_cast<std::int16_t>(GetRotation());
  if (!GetFrameData()) return;
  if (boxId < kCollisionBoxBody || boxId > kCollisionBoxHit) {
    DebugPrintfBreak("EntityAnim::GetCollisionBox was used with an invalid boxID.");
  }
  // Only the sprite-engine kind carries a bank; no other kind exists here.
  if (!m_pAnim->IsKind(Anim::kKindGe)) return;
  const GeAnimBankRef bank = static_cast<const AnimGe*>(m_pAnim)->GetBankRef();
  if (!bank) return;
  const AnimShape* pShape = AnimFile::GetFrameShape(bank->GetData(), m_pAnim->GetCurrentFrameNum(), boxId);
  if (!pShape || pShape->type != AnimFile::kShapeRectangle) return;
  // Shapes are y up; boxes y down. The bank check keeps the edges within 16 bits.
  const int l = static_cast<int>(pShape->left);
  const int t = static_cast<int>(pShape->top);
  const int r = static_cast<int>(pShape->right);
  const int b = static_cast<int>(pShape->bottom);
  // Mirroring negates the edges and swaps them to keep left below right: -4 to 10 becomes -10 to
  // 4.
  if (IsFlippedX()) {
    out.left = Negated(r);
    out.right = Negated(l);
  } else {
    out.left = static_cast<std::int16_t>(l);
    out.right = static_cast<std::int16_t>(r);
  }
  // Turning y down already negates the edges, so a vertical flip cancels that and only swaps them.
  // Top 20 and bottom -2 give -20 to 2 unflipped, and -2 to 20 flipped.
  if (IsFlippedY()) {
    out.top = static_cast<std::int16_t>(b);
    out.bottom = static_cast<std::int16_t>(t);
  } else {
    out.top = Negated(t);
    out.bottom = Negated(b);
  }
}

void EntityAnim::GetBoundingRect(Rect& out) const {
  int left = 0, right = 0, top = 0, bottom = 0;
  // Without an anim or a frame record the box is the position's own pixel.
  if (const AnimFrameRecord* pRecord = GetFrameData()) {
    left = pRecord->boxLeft;
    right = pRecord->boxRight;
    top = pRecord->boxTop;
    bottom = pRecord->boxBottom;
  }
  if (IsFlippedX()) {
    const int l = left;
    left = -right;
    right = -l;
  }
  if (IsFlippedY()) {
    const int t = top;
    top = -bottom;
    bottom = -t;
  }
  const Vec2Fx& p = GetPosition();
  // Record edges are inclusive pixels, so one pixel is added on the right and bottom: left -8 and
  // right 7 span 16 pixels. This is also what makes the all-zero box one pixel in size.
  out = Rect(Rect::Wrap(p.x, static_cast<std::int64_t>(left) * kFxOne),
             Rect::Wrap(p.y, static_cast<std::int64_t>(top) * kFxOne),
             Rect::Wrap(p.x, static_cast<std::int64_t>(right) * kFxOne + kFxOne),
             Rect::Wrap(p.y, static_cast<std::int64_t>(bottom) * kFxOne + kFxOne));
  // Scaling must precede rotation, because the scale applies along the entity's own unrotated
  // axes; both keep the position fixed.
  if (HasFlag(kEntityScaledBounds)) out.ScaleAbout(GetScale(), p);
  if (HasFlag(kEntityRotatedBounds)) out.RotateAbout(GetRotation(), p);
}

// The base matrix has its first row scaled by x and its second by y, and the rotation is then
// multiplied on the left. At a quarter turn the cosine is 0 and the sine 4096, so the rotation is
// {0, 4096, -4096, 0}.
void EntityAnim::GetTransform(MtxFx22& out) const {
  MtxFx22 s = m_baseMatrix;
  s.m00 = FxMul(s.m00, GetScale().x);
  s.m01 = FxMul(s.m01, GetScale().x);
  s.m10 = FxMul(s.m10, GetScale().y);
  s.m11 = FxMul(s.m11, GetScale().y);
  const Fixed c = TransformCos(GetRotation());
  const Fixed sn = TransformSin(GetRotation());
  const MtxFx22 r{c, sn, static_cast<Fixed>(0u - static_cast<std::uint32_t>(sn)), c};
  out = Multiply(r, s);
}

}  // namespace K2d
