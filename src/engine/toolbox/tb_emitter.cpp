/*
 * Connects a particle logic to the animation frames that draw it. Init requests the file and
 * builds the pool at once, so particles can already live and move while the file loads; Draw
 * retries Init until the frame handles exist. The entity emitters add the active and finished
 * states around this, with Update advancing the logic and Draw only reading it.
 */
#include "engine/toolbox/tb_emitter.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"

namespace ToolBox {

// Releases the frame handles before the file they came from. Left to the members' reverse order of
// destruction, the file would go first.
Emitter::~Emitter() {
  m_frames.reset();
  m_file.Reset();
}

// Calls the virtual Logic(), so it must run from the derived class's constructor body or later.
// The pool is built only on the first call, and settings made while the file loads survive the
// retries.
void Emitter::Init(const char* fileName, std::uint16_t maxParticles) {
  if (!m_file) {
    const FileRef file = FileManager::MakeRefAsync(fileName);
    m_file = CountedPtr<SpAnimFile>::Adopt(SpAnimFile::Acquire(file));
    std::snprintf(m_fileName, sizeof m_fileName, "%s", fileName);
    m_maxParticles = maxParticles;
    Logic().BuildPool(maxParticles, 1);
  }
  if (!m_file->GetFile().IsLoaded()) return;
  const int count = m_file->GetFrameCount();
  // The count is kept in a byte, and with no handles every particle would
  // index an empty array.
  Assert(count >= 1 && count <= 255, "emitter file \"%s\" has %d frames (1 to 255)", m_fileName, count);
  m_loaded = 1;
  m_frameCount = static_cast<std::uint8_t>(count);
  m_frames = std::make_unique<CountedRef<SpAnimFrame>[]>(m_frameCount);
  for (int i = 0; i < m_frameCount; ++i)
    m_frames[i] = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::Acquire(m_file.Get(), static_cast<std::uint32_t>(i)));
  m_color = 0xffffff;
  Logic().SetFrameCount(m_frameCount);
}

void ReticleEmitter::Draw(const Mtx22& transform, const Vec2& offset) {
  if (!m_loaded) {
    Init(m_fileName, m_maxParticles);
    if (!m_loaded) return;
  }
  const Particle* particles = m_logic.GetParticles();
  for (int i = 0; i < m_logic.GetMaxParticles(); ++i) {
    const Particle& p = particles[i];
    if (p.life == 0 || p.scale.x == 0.0f || p.scale.y == 0.0f) continue;
    // Without draw flags a particle is drawn at its natural size and angle, though a zero scale
    // still hides it.
    Mtx22 m{1.0f, 0.0f, 0.0f, 1.0f};
    if (m_drawFlags & kScaleParticles) m = Mtx22{p.scale.x, 0.0f, 0.0f, p.scale.y};
    if (m_drawFlags & kRotateParticles) {
      const float a = static_cast<float>(p.rotation * std::numbers::pi / 180.0);
      const Mtx22 r{std::cos(a), std::sin(a), -std::sin(a), std::cos(a)};
      m = Mtx22::Multiply(r, m);
    }
    // The caller's matrix shapes the frame only; the position is just shifted by the offset.
    Vec2 position = p.position;
    position += offset;
    // Particles born while the file loaded may carry a frame of the one-frame pool.
    const int frame = p.frame < m_frameCount ? p.frame : m_frameCount - 1;
    m_frames[frame]->Draw(Mtx22::Multiply(transform, m), position, 0, static_cast<float>(p.depth), p.color, p.alpha,
                          nullptr);
  }
}

void EntityEmitter::Draw(const Mtx22& transform, const Vec2& offset) {
  if (m_active && m_emitter) m_emitter->Draw(transform, offset);
}

ReticleEntityEmitter::ReticleEntityEmitter(const char* fileName, std::uint16_t maxParticles) {
  auto reticle = std::make_unique<ReticleEmitter>(fileName, maxParticles);
  // Keeps the typed pointer before ownership moves to the base class, which saves a cast in
  // Update.
  m_reticle = reticle.get();
  m_emitter = std::move(reticle);
}

void ReticleEntityEmitter::Update() {
  if (!m_active || !m_emitter) return;
  ReticleEmitterLogic& logic = m_reticle->GetLogic();
  logic.Update();
  // Emission may end while particles are still alive, so finishing waits for the last one to be
  // freed.
  if (m_autoFinish && logic.IsEmissionOver() && logic.AllParticlesFree()) m_finished = 1;
}

}  // namespace ToolBox
