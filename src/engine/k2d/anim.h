// The base of every animation instance an entity owns: one frame of something
// at a time, drawn by the entity's draw pass.
#pragma once

#include <cstdint>

#include "engine/formats/anim_file.h"
#include "engine/k2d/anim_spec.h"
#include "runtime/base/vec2fx.h"

namespace K2d {

class Anim {
 public:
  // One bit per concrete kind, set by the constructors.
  static constexpr std::uint32_t kKindObj = 0x01;
  static constexpr std::uint32_t kKindGe = 0x02;
  static constexpr std::uint32_t kKindDual = 0x04;
  static constexpr std::uint32_t kKindHybrid = 0x08;
  static constexpr std::uint32_t kKindDualLyr = 0x10;
  static constexpr std::uint32_t kKindGeLyr = 0x20;

  enum DrawEngine : std::uint32_t { kEngineMain = 0, kEngineSub = 1, kEngineBoth = 2 };

  Anim() = default;
  Anim(const Anim&) = delete;
  Anim& operator=(const Anim&) = delete;
  virtual ~Anim() = default;

  // position: 20.12 world position relative to the camera; depth: the small engine
  // depth (larger is further back); alpha 0..31.
  virtual void Draw(const MtxFx22& transform, const Vec2Fx& position, std::uint8_t palette, std::uint32_t flags,
                    std::uint32_t depth, std::uint8_t alpha) = 0;
  virtual std::uint32_t GetDrawEngine() const = 0;
  virtual void ApplySequence(const AnimSpec& spec) = 0;
  virtual std::uint16_t GetNumFrames() const = 0;
  virtual void ReleaseResources() = 0;
  virtual void SetFrame(std::uint16_t frame) = 0;
  // The current frame's record, or null.
  virtual const AnimFrameRecord* GetFrameData() const = 0;

  std::uint32_t GetKindBits() const { return m_kindBits; }
  bool IsKind(std::uint32_t kind) const { return (m_kindBits & kind) != 0; }
  std::uint16_t GetCurrentFrameNum() const { return m_iCurrentFrameNum; }

 protected:
  std::uint32_t m_kindBits = 0;
  std::uint16_t m_iCurrentFrameNum = 0;
};

}  // namespace K2d
