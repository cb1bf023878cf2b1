/*
 * Keeps one maker pointer, null until installed, that AddBalloonLayer reads per balloon record.
 */
#include "gameplay/level/level_balloon_layer.h"

namespace {
BalloonLayerMaker s_maker = nullptr;
}  // namespace

void SetBalloonLayerMaker(BalloonLayerMaker maker) { s_maker = maker; }
BalloonLayerMaker GetBalloonLayerMaker() { return s_maker; }
