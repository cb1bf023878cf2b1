// The ten numbered layer slots of a main-screen environment; each non-null slot
// owns its layer.
#pragma once

#include <cstdint>

namespace K2d {
class Camera;
class Layer;
}  // namespace K2d

class LayerSlots {
 public:
  static constexpr std::uint8_t kSlotCount = 10;

  LayerSlots() = default;
  LayerSlots(const LayerSlots&) = delete;
  LayerSlots& operator=(const LayerSlots&) = delete;
  ~LayerSlots() { ClearAll(true); }

  // An index of 10 or more is fatal: there are only ten slots to write.
  void SetLayer(K2d::Layer* pLayer, std::uint8_t index, bool deleteOld);
  void ClearSlot(std::uint8_t index, bool deleteLayer);
  void ClearAll(bool deleteLayers);
  // Slot 0 first; a layer that is not visible still scrolls.
  void UpdateScrollAll(const K2d::Camera& camera);
  // Slots 0..9, or 1..9 when fromFirst is false; visible layers only.
  void DrawVisibleFrom(bool fromFirst);
  K2d::Layer* FindByFileName(const char* name) const;
  // Null for an index of 10 or more.
  K2d::Layer* GetAt(std::uint8_t index) const { return index < kSlotCount ? m_slots[index] : nullptr; }

 private:
  K2d::Layer* m_slots[kSlotCount] = {};
};
