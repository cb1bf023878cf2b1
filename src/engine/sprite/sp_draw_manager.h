// The one draw queue of the sprite layer. Between BeginFrame and EndFrame every
// engine draw (sprite frames, tile maps, some text) is queued with a float depth,
// kept sorted on insertion; EndFrame draws from the smallest depth up, so the
// smallest depth lies furthest back. Items of equal depth: the later added is
// drawn first. 300 items a frame, built once; an overflow is fatal, never dropped.
// Strings, fonts and tile maps are not copied: they must live until EndFrame.
#pragma once

#include <cstdint>

#include "engine/sprite/counted_ref.h"
#include "engine/sprite/sp_anim_frame.h"
#include "runtime/base/vec2.h"

class CachedFont;
class SpTileMap;

struct SpDrawItem {
  std::uint8_t drawType = 0;
  CountedRef<SpAnimFrame> frame;
  SpTileMap* tileMap = nullptr;
  CachedFont* font = nullptr;
  Mtx22 transform{1.0f, 0.0f, 0.0f, 1.0f};
  Vec2 position{0.0f, 0.0f};
  float depth = 0.0f;
  std::uint32_t flags = 0;
  std::uint32_t colourWord = 0;  // 0xRRGGBB << 8 | alpha
  const char* text8 = nullptr;
  const std::uint32_t* text32 = nullptr;
  std::uint32_t length = 0;
  SpDrawItem* next = nullptr;
  SpDrawItem* prev = nullptr;
};

class SpDrawManager {
 public:
  static constexpr int kDrawItemsMax = 300;
  enum DrawType : std::uint8_t { kDrawAnimFrame = 0, kDrawTileMap = 1, kDrawText = 2 };

  // The tile maps' library installs how a queued map is placed and drawn, so the
  // queue needs nothing of it.
  using TileMapDraw = void (*)(SpTileMap& map, const Mtx22& transform, const Vec2& position, std::uint32_t flags,
                               float depth, std::uint32_t colour, std::uint32_t alpha);
  static void SetTileMapDraw(TileMapDraw draw);

  // Registers the one instance (fatal when one exists).
  SpDrawManager();
  ~SpDrawManager();
  SpDrawManager(const SpDrawManager&) = delete;
  SpDrawManager& operator=(const SpDrawManager&) = delete;

  static SpDrawManager& GetSingleton();
  // The instance or null, for the composition root that makes it once.
  static SpDrawManager* GetIfExists();

  void BeginFrame();
  void EndFrame();

  // transform and position as SpAnimFrame::Draw takes them; colour 0xRRGGBB, alpha 0..255.
  void AddAnimFrame(const CountedRef<SpAnimFrame>& frame, const Mtx22& transform, const Vec2& position,
                    std::uint32_t flags, float depth, std::uint32_t colour, std::uint32_t alpha, std::uint8_t extra);
  // flags: the layer's mode bits (0x40 repeat across, 0x80 repeat up and down).
  void AddTileMap(SpTileMap* map, const Mtx22& transform, const Vec2& position, std::uint32_t flags, float depth,
                  std::uint32_t colour, std::uint32_t alpha, std::uint8_t extra);
  // Depth 0, always opaque.
  void AddText(CachedFont* font, const Mtx22& transform, const Vec2& position, const char* text,
               std::uint32_t length, std::uint32_t colour);
  void AddTextUtf32(CachedFont* font, const Mtx22& transform, const Vec2& position, const std::uint32_t* text,
                    std::uint32_t length, std::uint32_t colour);

  // Takes every queued item of a map out of the list, so a map deleted while
  // queued is never placed; its slots stay used until the next frame.
  void RemoveTileMap(const SpTileMap* map);
  // The same on the queue when it exists.
  static void RemoveTileMapIfQueued(const SpTileMap* map);

  // Drops the items' references; the store stays.
  void Clear();

  bool IsDrawing() const { return m_drawing; }
  int GetCount() const { return m_drawItemsCount; }
  // The depth-sorted list, drawn first to last.
  const SpDrawItem* GetHead() const { return m_pHead; }

 private:
  // The common checks of every add, before anything is written; capacityLine is
  // the add's own capacity check (0: none).
  void CheckAdd(int capacityLine);
  SpDrawItem& NextItem();
  void AddDraw(const Mtx22& transform, const Vec2& position, float depth, std::uint32_t colour,
               std::uint32_t alpha);
  void Draw();

  static SpDrawManager* s_singleton;

  SpDrawItem* m_pHead = nullptr;
  SpDrawItem* m_pTail = nullptr;
  // The item added last: the next one of the same depth goes straight before it.
  SpDrawItem* m_pLastAdded = nullptr;
  SpDrawItem m_items[kDrawItemsMax];
  std::int16_t m_drawItemsCount = 0;
  bool m_drawing = false;
};
