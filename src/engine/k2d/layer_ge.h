// The layer the game makes: a layer file drawn as a tile map that scrolls with
// the camera by its parallax.
#pragma once

#include <cstdint>

#include "engine/k2d/ge_anim_bank.h"
#include "engine/k2d/ge_layer.h"
#include "engine/k2d/layer.h"
#include "engine/sprite/counted_ref.h"

namespace K2d {

class Camera;

// The palette a layer holds for its life (its bank entry).
using LayerPalette = CountedPtr<GeAnimBank>;

class LayerGe : public Layer {
 public:
  LayerGe();
  // Loads the file; the palette is held for the layer's life; size is not used.
  LayerGe(const char* layerFileName, const LayerPalette& palette, std::uint32_t size);
  ~LayerGe() override;

  void Init(const char* layerFileName, const LayerPalette& palette, std::uint32_t size);

  void Draw() override;
  void GetLayerFileRef(FileRef& out) const override;
  const char* GetLayerFileName() const override;
  void MarkDirty() override;
  // Per axis: the camera position times the parallax (rounded 20.12), plus the offset.
  virtual void UpdateScroll(const Camera& camera);

  void SetDepthOverrideEnabled(std::uint8_t enabled) { m_depthOverride = enabled; }
  void SetDepthOverrideValue(std::int32_t value) { m_depthOverrideValue = value; }
  bool IsDepthOverrideEnabled() const { return m_depthOverride != 0; }
  std::int32_t GetDepthOverrideValue() const { return m_depthOverrideValue; }
  void SetAlpha(std::uint32_t alpha) { m_alpha = alpha; }
  void SetColour(std::uint32_t colour) { m_colour = colour; }
  std::uint32_t GetAlpha() const { return m_alpha; }
  std::uint32_t GetColour() const { return m_colour; }
  GeLayer& GetGeLayer() { return m_GeLayer; }
  const GeLayer& GetGeLayer() const { return m_GeLayer; }

  // Links of the environment's layer list.
  LayerGe* m_pNext = nullptr;
  LayerGe* m_pPrevious = nullptr;

 protected:
  GeLayer m_GeLayer;
  LayerPalette m_palette;
  std::uint32_t m_alpha = 31;
  std::uint8_t m_depthOverride = 0;
  std::int32_t m_depthOverrideValue = 0;
  std::uint32_t m_colour = 0xFFFFFF;
};

}  // namespace K2d
