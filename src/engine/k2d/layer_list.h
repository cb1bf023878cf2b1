// The environment's list of tile layers, linked through the links each layer
// carries; the list owns its layers.
#pragma once

#include <cstdint>

namespace K2d {
class Camera;
class LayerGe;
}  // namespace K2d

class LayerList {
 public:
  LayerList() = default;
  LayerList(const LayerList&) = delete;
  LayerList& operator=(const LayerList&) = delete;
  ~LayerList() { Clear(true); }

  void Append(K2d::LayerGe* pLayer);
  void Remove(K2d::LayerGe* pLayer, bool deleteLayer);
  void Clear(bool deleteLayers);
  // Every layer, head to tail, visible or not.
  void UpdateScrollAll(const K2d::Camera& camera);
  void DrawVisible();
  void DrawVisibleReverse();
  K2d::LayerGe* FindByFileName(const char* name) const;
  // Counted from the head; null past the tail.
  K2d::LayerGe* GetAt(std::uint8_t index) const;

  K2d::LayerGe* GetHead() const { return m_pHead; }
  K2d::LayerGe* GetTail() const { return m_pTail; }
  bool IsEmpty() const { return m_pHead == nullptr; }

 private:
  K2d::LayerGe* m_pHead = nullptr;
  K2d::LayerGe* m_pTail = nullptr;
};
