// A screen shake: the camera asks it once per tick for an offset.
#pragma once

#include "runtime/base/vec2fx.h"

namespace K2d {

class Shake {
 public:
  Shake() = default;
  Shake(const Shake&) = delete;
  Shake& operator=(const Shake&) = delete;

  virtual ~Shake() = default;
  virtual void Reset() = 0;
  virtual void Update() = 0;
  virtual Vec2Fx& GetOffset(Vec2Fx& out) const = 0;
};

}  // namespace K2d
