#include "engine/view/engine_views.h"

#include "engine/view/environment_view.h"
#include "runtime/debug/debug_screen.h"

namespace EngineView {

namespace {

// One line per view, in the order the screen lists them.
constexpr DebugViewEntry kViews[] = {
    {"Environment", &MakeEnvironmentView},
};

}  // namespace

std::span<const DebugViewEntry> Views() { return kViews; }

void InstallViews() { DebugScreen::SetViews(kViews, std::size(kViews)); }

}  // namespace EngineView
