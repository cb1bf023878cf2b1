// The debug screen's "Engine" views; the composition root installs the table.
#pragma once

#include <cstddef>
#include <span>

#include "runtime/debug/debug_view.h"

namespace EngineView {

std::span<const DebugViewEntry> Views();

// Installs the table on the debug screen.
void InstallViews();

}  // namespace EngineView
