// ToolBox emitters: a particle logic drawn from the frames of one animation
// file, which loads in the background; until then the emitter draws nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/sprite/counted_ref.h"
#include "engine/sprite/sp_anim_file.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/toolbox/tb_emitter_logic.h"
#include "runtime/base/vec2.h"

namespace ToolBox {

class Emitter {
 public:
  enum DrawFlag : std::uint32_t { kScaleParticles = 1, kRotateParticles = 2 };
  static constexpr std::size_t kFileNameSize = 32;

  Emitter() = default;
  virtual ~Emitter();
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  // Asks for the file the first time, then, once it has loaded, takes one
  // handle per frame (fatal naming the file unless it has 1 to 255 frames).
  // Retried at every draw until it succeeds.
  virtual void Init(const char* fileName, std::uint16_t maxParticles);
  // Only the pointer sparkle's emitter draws; see ReticleEmitter.
  virtual void Draw(const Mtx22& transform, const Vec2& offset) = 0;

  // The logic the particles live in.
  virtual EmitterLogic& Logic() = 0;

  void SetDrawFlags(std::uint32_t flags) { m_drawFlags = flags; }
  void SetTransformFlags(std::uint32_t flags) { SetDrawFlags(flags); }
  std::uint32_t GetDrawFlags() const { return m_drawFlags; }
  bool IsLoaded() const { return m_loaded != 0; }
  std::uint8_t GetFrameCount() const { return m_frameCount; }
  const char* GetFileName() const { return m_fileName; }

 protected:
  std::unique_ptr<CountedRef<SpAnimFrame>[]> m_frames;
  std::uint8_t m_frameCount = 0;
  std::uint32_t m_color = 0xffffff;
  std::uint32_t m_drawFlags = 0;
  CountedPtr<SpAnimFile> m_file;
  std::uint8_t m_loaded = 0;
  char m_fileName[kFileNameSize] = {};
  std::uint16_t m_maxParticles = 0;
};

// The pointer sparkle's emitter: particles drawn at once in slot order, each
// with its own colour and alpha.
class ReticleEmitter : public Emitter {
 public:
  ReticleEmitter(const char* fileName, std::uint16_t maxParticles) { Init(fileName, maxParticles); }

  void Draw(const Mtx22& transform, const Vec2& offset) override;
  EmitterLogic& Logic() override { return m_logic; }
  ReticleEmitterLogic& GetLogic() { return m_logic; }

 private:
  ReticleEmitterLogic m_logic;
};

// An emitter with an active/finished state; owns its emitter.
class EntityEmitter {
 public:
  EntityEmitter() = default;
  virtual ~EntityEmitter() = default;
  EntityEmitter(const EntityEmitter&) = delete;
  EntityEmitter& operator=(const EntityEmitter&) = delete;

  virtual void Update() = 0;
  // While active: the emitter's draw with the same arguments.
  virtual void Draw(const Mtx22& transform, const Vec2& offset);

  Emitter* GetEmitter() { return m_emitter.get(); }
  void SetActive(bool on) { m_active = on ? 1 : 0; }
  void SetAutoFinish(bool on) { m_autoFinish = on ? 1 : 0; }
  bool IsActive() const { return m_active != 0; }
  bool IsFinished() const { return m_finished != 0; }

 protected:
  std::unique_ptr<Emitter> m_emitter;
  std::uint8_t m_autoFinish = 1;
  std::uint8_t m_active = 1;
  std::uint8_t m_finished = 0;
  Vec2 m_origin{0.0f, 0.0f};
};

class ReticleEntityEmitter : public EntityEmitter {
 public:
  ReticleEntityEmitter(const char* fileName, std::uint16_t maxParticles);

  void Update() override;
  ReticleEmitter* GetReticleEmitter() { return m_reticle; }

 private:
  ReticleEmitter* m_reticle;  // owned through m_emitter
};

}  // namespace ToolBox
