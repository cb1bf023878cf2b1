#include "engine/e2d/entity_anim.h"

#include <cmath>

#include "runtime/base/assert.h"

namespace E2d {

EntityAnim::~EntityAnim() {
  // The frame first: it may hold the file's last other reference.
  m_frame.Reset();
  m_refAnim.Reset();
}

void EntityAnim::Tick() {
  ApplyStateChange();
  if (m_animate) AdvanceSequence();
  UpdateState();
  ++m_framesInState;
  m_timer.Update();
}

void EntityAnim::AdvanceSequence() {
  m_event = 0;
  if (!m_sequence) return;
  const AnimSpec& spec = *m_sequence;
  if (m_running) {
    const AnimCommand& current = spec.commands[m_commandIndex];
    if (current.time == kCommandEnd) return;
    if (!m_timer.HasElapsed(current.time, TickTimer::kSecondsToo)) return;
  }
  // Every entry is visited at most once per walk; more means the list only jumps.
  std::int32_t index = m_commandIndex + 1;
  for (std::uint32_t steps = 0;; ++steps) {
    Assert(steps <= spec.commandCount, "sequence of \"%s\" never reaches a time or an end entry", spec.fileName);
    Assert(index >= 0 && static_cast<std::uint32_t>(index) < spec.commandCount,
           "sequence of \"%s\" goes to entry %d of %u", spec.fileName, index, spec.commandCount);
    const AnimCommand& command = spec.commands[index];
    if (command.time >= 0.0f || command.time == kCommandEnd) break;
    if (command.time == kCommandRestart) {
      index = 0;
    } else if (command.time == kCommandJump) {
      index = static_cast<std::int32_t>(command.argument);
    } else if (command.time == kCommandEvent) {
      m_event = static_cast<std::uint8_t>(command.argument);
      ++index;
    } else {
      Assert(false, "sequence of \"%s\": entry %d has the unknown code %g", spec.fileName, index,
             static_cast<double>(command.time));
    }
  }
  m_commandIndex = static_cast<std::int16_t>(index);
  m_running = 1;
  m_timer.Start();
  const AnimCommand& shown = spec.commands[index];
  if (shown.time >= 0.0f) SetFrame(static_cast<std::uint16_t>(shown.argument));
}

bool EntityAnim::SetSequence(const AnimSpec* spec, bool force) {
  if (!force && spec == m_sequence) return false;
  m_running = 0;
  m_commandIndex = -1;
  m_sequence = spec;
  m_event = 0;
  // No sequence: nothing to bind, the file and frame held stay.
  if (spec) SetAnim(spec->fileName);
  return true;
}

bool EntityAnim::SetSequenceAndAdvance(const AnimSpec* spec, bool force) {
  if (!SetSequence(spec, force)) return false;
  AdvanceSequence();
  return true;
}

void EntityAnim::SetAnim(const char* fileName) { SpAnimFile::AcquireByName(m_refAnim, fileName); }

std::uint16_t EntityAnim::GetNumFrames() const { return m_refAnim ? m_refAnim->GetFrameCount() : 0; }

void EntityAnim::SetFrame(std::uint16_t f) {
  Assert(f < GetNumFrames(), "%d !< %d", f, GetNumFrames());
  m_currentFrame = f;
  m_frame = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::Acquire(m_refAnim.Get(), f));
}

const AnimFrameRecord* EntityAnim::GetCurrentFrame() const {
  if (m_frame) return m_frame->GetFrameRecord();
  if (!m_refAnim) return nullptr;
  if (GetCurrentFrameNum() >= m_refAnim->GetFrameCount())
    Debug::AssertFail("GetCurrentFrameNum() < m_refAnim->GetNumFrames()", __FILE__, __LINE__);
  const auto frame = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::Acquire(m_refAnim.Get(), m_currentFrame));
  // The record lives in the file's data, which m_refAnim keeps.
  return frame->GetFrameRecord();
}

Mtx22 EntityAnim::GetTransform() const {
  const float c = std::cos(m_angle);
  const float s = std::sin(m_angle);
  Mtx22 m{m_scale.x * c, m_scale.x * s, -m_scale.y * s, m_scale.y * c};
  // Only the diagonal: with a rotation the off-diagonal terms are not mirrored.
  if (m_flags & kMirrorY) m.m11 = -m.m11;
  if (m_flags & kMirrorX) m.m00 = -m.m00;
  return m;
}

void EntityAnim::Draw(const Vec2& offset) {
  Vec2 position = m_position;
  position -= offset;
  if ((m_flags & kHidden) || !m_frame) return;
  const Mtx22 transform = GetTransform();
  // No ToolBox draw queue exists: menu sprites are drawn at once, behind
  // everything the sprite queue draws at the end of the frame.
  m_frame->Draw(transform, position, m_drawFlags, m_depth, m_color, m_alpha, nullptr);
}

}  // namespace E2d
