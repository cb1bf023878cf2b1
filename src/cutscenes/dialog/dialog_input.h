// The two actions a dialog box reads each frame. The level's action map
// implements it; tests script it.
#pragma once

namespace Tlbx {

class DialogInput {
 public:
  virtual ~DialogInput() = default;
  virtual bool IsConfirmPressed() const = 0;
  virtual bool IsBackReleased() const = 0;
};

}  // namespace Tlbx
