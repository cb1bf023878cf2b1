#include "runtime/flow/game_state.h"

namespace Game {

State::~State() = default;

}  // namespace Game
