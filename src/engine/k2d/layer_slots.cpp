/*
 * Keeps layers in fixed numbered slots, any of which may be empty, and scrolls and draws them in
 * ascending order. Replacing or clearing a slot deletes its layer only on request; otherwise the
 * caller must take care of it.
 */
#include "engine/k2d/layer_slots.h"

#include <cstring>

#include "engine/k2d/layer_ge.h"
#include "runtime/base/assert.h"

void LayerSlots::SetLayer(K2d::Layer* pLayer, std::uint8_t index, bool deleteOld) {
  Assert(index < kSlotCount);
  // Putting the same layer in again must not free it.
  if (deleteOld && m_slots[index] != pLayer) delete m_slots[index];
  m_slots[index] = pLayer;
}

void LayerSlots::ClearSlot(std::uint8_t index, bool deleteLayer) {
  Assert(index < kSlotCount);
  if (deleteLayer) delete m_slots[index];
  // Nulling the slot lets ClearAll run twice, as when an owner clears before the destructor does.
  m_slots[index] = nullptr;
}

void LayerSlots::ClearAll(bool deleteLayers) {
  for (std::uint8_t i = 0; i < kSlotCount; ++i) ClearSlot(i, deleteLayers);
}

void LayerSlots::UpdateScrollAll(const K2d::Camera& camera) {
  // The cast gives null for an empty slot, so that needs no test.
  for (K2d::Layer* pLayer : m_slots) {
    // Only the tile layer kind scrolls with the camera; no other kind is made here.
    if (auto* pTileLayer = dynamic_cast<K2d::LayerGe*>(pLayer)) pTileLayer->UpdateScroll(camera);
  }
}

void LayerSlots::DrawVisibleFrom(bool fromFirst) {
  for (std::uint8_t i = fromFirst ? 0 : 1; i < kSlotCount; ++i) {
    if (m_slots[i] && m_slots[i]->IsVisible()) m_slots[i]->Draw();
  }
}

K2d::Layer* LayerSlots::FindByFileName(const char* name) const {
  for (K2d::Layer* pLayer : m_slots) {
    if (!pLayer) continue;
    const char* layerName = pLayer->GetLayerFileName();
    if (layerName && std::strcmp(layerName, name) == 0) return pLayer;
  }
  return nullptr;
}
