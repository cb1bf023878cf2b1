/*
 * Holds one frame's draws in a fixed array, threads them into a list sorted by depth and plays
 * that list from head to tail. An add checks its preconditions, fills the slot at m_drawItemsCount
 * with its own fields, and leaves the shared fields, the linking and the counting to AddDraw. Adds
 * belong between BeginFrame, which empties the queue, and EndFrame, which draws it. Drawing does
 * not empty it, so items and their frame references last until the next BeginFrame, a Clear or the
 * destructor.
 */
#include "engine/sprite/sp_draw_manager.h"

#include "runtime/base/assert.h"
#include "runtime/base/color.h"
#include "runtime/fonts/cached_font.h"

namespace {

// The lines the queue's checks have always reported.
constexpr int kLineSingletonMade = 19;
constexpr int kLineSingletonGone = 28;
constexpr int kLineSingletonMissing = 35;
constexpr int kLineAnimFrameFull = 29;
constexpr int kLineTileMapFull = 41;
constexpr int kLineAddNotDrawing = 79;
constexpr int kLineAddFull = 80;
constexpr int kLineBeginOpen = 111;
constexpr int kLineEndClosed = 118;

constexpr const char* kFullMessage = "DrawManager: AddDraw unsuccessful, maximum draw items has been exceeded";
constexpr const char* kNotDrawingMessage = "DrawManager: AddDraw unsuccessful, called before BeginFrame.";

// Null until SpTileMap::Init installs its function. It belongs to the file and not to the
// instance, so it survives the queue being destroyed and made again.
SpDrawManager::TileMapDraw s_tileMapDraw = nullptr;

}  // namespace

SpDrawManager* SpDrawManager::s_singleton = nullptr;

void SpDrawManager::SetTileMapDraw(TileMapDraw draw) { s_tileMapDraw = draw; }

SpDrawManager::SpDrawManager() {
  if (s_singleton != nullptr) Debug::AssertFail("s_singleton == 0", __FILE__, kLineSingletonMade);
  s_singleton = this;
}

SpDrawManager::~SpDrawManager() {
  Clear();
  if (s_singleton == nullptr) Debug::AssertFail("s_singleton != 0", __FILE__, kLineSingletonGone);
  s_singleton = nullptr;
}

SpDrawManager& SpDrawManager::GetSingleton() {
  if (s_singleton == nullptr) Debug::AssertFail("s_singleton != 0", __FILE__, kLineSingletonMissing);
  return *s_singleton;
}

SpDrawManager* SpDrawManager::GetIfExists() { return s_singleton; }

void SpDrawManager::BeginFrame() {
  if (m_drawing) Debug::AssertFail("m_drawing == false", __FILE__, kLineBeginOpen);
  Clear();
  m_drawing = true;
}

void SpDrawManager::EndFrame() {
  if (!m_drawing) Debug::AssertFail("m_drawing", __FILE__, kLineEndClosed);
  Draw();
  m_drawing = false;
}

void SpDrawManager::CheckAdd(int capacityLine) {
  if (capacityLine != 0 && m_drawItemsCount >= kDrawItemsMax) {
    Debug::AssertFail("m_drawItemsCount < kDrawItemsMax", __FILE__, capacityLine, "%s", kFullMessage);
  }
  if (!m_drawing) Debug::AssertFail("m_drawing", __FILE__, kLineAddNotDrawing, "%s", kNotDrawingMessage);
  if (m_drawItemsCount >= kDrawItemsMax) {
    Debug::AssertFail("m_drawItemsCount < kDrawItemsMax", __FILE__, kLineAddFull, "%s", kFullMessage);
  }
}

// Gives the free slot without claiming it. An add and the AddDraw it calls get the same slot,
// because the count rises only at the end of AddDraw.
SpDrawItem& SpDrawManager::NextItem() { return m_items[m_drawItemsCount]; }

void SpDrawManager::AddAnimFrame(const CountedRef<SpAnimFrame>& frame, const Mtx22& transform, const Vec2& position,
                                 std::uint32_t flags, float depth, std::uint32_t colour, std::uint32_t alpha,
                                 std::uint8_t /*extra*/) {
  CheckAdd(kLineAnimFrameFull);
  SpDrawItem& item = NextItem();
  item.drawType = kDrawAnimFrame;
  item.frame = frame;
  item.flags = flags;
  AddDraw(transform, position, depth, colour, alpha);
}

void SpDrawManager::AddTileMap(SpTileMap* map, const Mtx22& transform, const Vec2& position, std::uint32_t flags,
                               float depth, std::uint32_t colour, std::uint32_t alpha, std::uint8_t /*extra*/) {
  CheckAdd(kLineTileMapFull);
  SpDrawItem& item = NextItem();
  item.drawType = kDrawTileMap;
  item.tileMap = map;
  item.flags = flags;
  AddDraw(transform, position, depth, colour, alpha);
}

void SpDrawManager::AddText(CachedFont* font, const Mtx22& transform, const Vec2& position, const char* text,
                            std::uint32_t length, std::uint32_t colour) {
  CheckAdd(0);
  SpDrawItem& item = NextItem();
  item.drawType = kDrawText;
  item.font = font;
  item.text8 = text;
  item.text32 = nullptr;
  item.length = length;
  item.flags = 0;
  AddDraw(transform, position, 0.0f, colour, 255);
}

void SpDrawManager::AddTextUtf32(CachedFont* font, const Mtx22& transform, const Vec2& position,
                                 const std::uint32_t* text, std::uint32_t length, std::uint32_t colour) {
  CheckAdd(0);
  SpDrawItem& item = NextItem();
  item.drawType = kDrawText;
  item.font = font;
  // Slots are reused and Clear leaves the text pointers alone, so a text add sets one and nulls
  // the other. Draw tests text8 first, and a stale one would win over text32.
  item.text8 = nullptr;
  item.text32 = text;
  item.length = length;
  item.flags = 0;
  AddDraw(transform, position, 0.0f, colour, 255);
}

void SpDrawManager::AddDraw(const Mtx22& transform, const Vec2& position, float depth, std::uint32_t colour,
                            std::uint32_t alpha) {
  SpDrawItem& item = NextItem();
  item.transform = transform;
  item.position = position;
  item.depth = depth;
  // The shift drops anything above the 24 colour bits and the mask keeps the low byte of alpha:
  // 0x112233 with 0x80 becomes 0x11223380, and an alpha of 256 would be stored as 0.
  item.colourWord = colour << 8 | (alpha & 0xFF);

  // Everything before the last item added failed the walk's test for its depth, so
  // for an equal depth the walk would stop at that item again.
  SpDrawItem* at = m_pHead;
  if (m_pLastAdded != nullptr && m_pLastAdded->depth == depth) at = m_pLastAdded;
  else
    while (at != nullptr && !(at->depth >= depth)) at = at->next;
  // Here at is the first item whose depth is not smaller, or null when the new item belongs at the
  // tail. With depths 1 and 3 queued, a new 3 goes between them and a 4 goes last.
  if (at != nullptr) {
    item.next = at;
    item.prev = at->prev;
    if (at->prev) at->prev->next = &item;
    else m_pHead = &item;
    at->prev = &item;
  } else {
    item.next = nullptr;
    item.prev = m_pTail;
    if (m_pTail) m_pTail->next = &item;
    else m_pHead = &item;
    m_pTail = &item;
  }
  m_pLastAdded = &item;
  ++m_drawItemsCount;
}

void SpDrawManager::Draw() {
  for (SpDrawItem* item = m_pHead; item != nullptr; item = item->next) {
    switch (item->drawType) {
      case kDrawAnimFrame:
        item->frame->Draw(item->transform, item->position, item->flags, item->depth, item->colourWord >> 8,
                          item->colourWord & 0xFF, nullptr);
        break;
      case kDrawTileMap:
        Assert(s_tileMapDraw != nullptr, "DrawManager: no tile-map draw installed");
        s_tileMapDraw(*item->tileMap, item->transform, item->position, item->flags, item->depth,
                      item->colourWord >> 8, item->colourWord & 0xFF);
        break;
      case kDrawText: {
        // Red, green and blue lie from the top byte down, so 0xFF8040FF gives 0xFF, 0x80 and 0x40.
        const Color colour(static_cast<std::uint8_t>(item->colourWord >> 24),
                           static_cast<std::uint8_t>(item->colourWord >> 16),
                           static_cast<std::uint8_t>(item->colourWord >> 8), 255);
        if (item->text8) item->font->DrawTransformed(item->transform, item->position, item->text8, item->length, colour);
        else if (item->text32)
          item->font->DrawTransformed32(item->transform, item->position, item->text32, item->length, colour);
        break;
      }
      default: DebugPrintfBreak("DrawManager::Draw operating on invalid draw type\n");
    }
  }
}

void SpDrawManager::RemoveTileMap(const SpTileMap* map) {
  // The last added item may be one that is unlinked here, and AddDraw must not link to it. Without
  // the shortcut the next add walks from the head.
  m_pLastAdded = nullptr;
  for (SpDrawItem* item = m_pHead; item != nullptr;) {
    // Saved first because unlinking nulls the item's own links. The walk goes on after a match, so
    // a map queued twice is taken out twice.
    SpDrawItem* next = item->next;
    if (item->drawType == kDrawTileMap && item->tileMap == map) {
      if (item->prev) item->prev->next = item->next;
      else m_pHead = item->next;
      if (item->next) item->next->prev = item->prev;
      else m_pTail = item->prev;
      item->next = item->prev = nullptr;
      item->tileMap = nullptr;
    }
    item = next;
  }
}

void SpDrawManager::RemoveTileMapIfQueued(const SpTileMap* map) {
  if (s_singleton != nullptr) s_singleton->RemoveTileMap(map);
}

void SpDrawManager::Clear() {
  // Goes by slots and not by the list, since items unlinked by RemoveTileMap still count as used.
  for (int i = 0; i < m_drawItemsCount; ++i) {
    SpDrawItem& item = m_items[i];
    switch (item.drawType) {
      case kDrawAnimFrame: item.frame.Reset(); break;
      case kDrawTileMap: item.tileMap = nullptr; break;
      case kDrawText: item.font = nullptr; break;
      default: DebugPrintfBreak("DrawManager::Clear operating on invalid draw type\n");
    }
  }
  m_drawItemsCount = 0;
  for (SpDrawItem* item = m_pHead; item != nullptr;) {
    SpDrawItem* next = item->next;
    item->next = item->prev = nullptr;
    item = next;
  }
  m_pHead = m_pTail = m_pLastAdded = nullptr;
}
