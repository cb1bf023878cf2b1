/*
 * Setting a flag through either setter takes it out of the other three conditions, so the last
 * call wins; the cell test answers 0 when there is no layer.
 */
#include "engine/collision/map_probe.h"

#include "engine/collision/cell_test.h"

void MapProbe::RequireAnyFlags(std::uint32_t flags) {
  anyOfFlags |= flags;
  allOfFlags &= ~flags;
  noneOfFlags &= ~flags;
  notAllOfFlags &= ~flags;
}

void MapProbe::ExcludeFlags(std::uint32_t flags) {
  noneOfFlags |= flags;
  anyOfFlags &= ~flags;
  allOfFlags &= ~flags;
  notAllOfFlags &= ~flags;
}

std::uint32_t MapProbe::TestCell(std::uint16_t x, std::uint16_t y, std::uint32_t direction, const MapProbe& probe) {
  if (probe.layer == nullptr || direction > Direction::kDown) return 0;
  return CellTest::Depth(*probe.layer, x, y, direction, probe);
}
