// Who hears where the heroine's knocked-away sword came to rest: the prince actor
// (object type 45), which sets off the scene that sends it back. It lives above
// the level core, so the sword finds it by type and asks for this interface.
#pragma once

#include "runtime/base/fixed.h"

class SwordDropListener {
 public:
  static constexpr std::uint32_t kListenerType = 45;

  virtual ~SwordDropListener() = default;
  virtual void NotifySwordDropped(Fixed x, Fixed y) = 0;
};
