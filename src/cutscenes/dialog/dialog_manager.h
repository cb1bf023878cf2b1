// Holds the dialog boxes of a level, updates and draws the shown ones and runs the
// dialogue queue: lines handed over one after another are shown one at a time, in
// order, each replacing the one before when it closes. The lists are intrusive:
// every box carries one pair of links per list.
#pragma once

#include <cstdint>

#include "cutscenes/dialog/dialog.h"

namespace Qex {
class EnvMain;
}

namespace Tlbx {

class DialogInput;

class DialogManager {
 public:
  DialogManager(Qex::EnvMain* env, bool ownsDialogs, const char* fontName, std::uint8_t paletteRow,
                std::uint8_t extra, std::uint32_t languageKey);
  // Queued boxes are unlinked; shown and hidden ones deleted when the manager owns them.
  virtual ~DialogManager();
  DialogManager(const DialogManager&) = delete;
  DialogManager& operator=(const DialogManager&) = delete;

  virtual bool UpdateAll(bool alsoHidden);
  virtual void DrawAll(int offsetX, int offsetY);
  virtual void SetupPlatform() {}
  virtual void ReleasePlatform() {}
  // The queue is empty.
  virtual bool IsIdle() const;
  virtual void ShowDialog(Dialog* dialog, bool immediately);
  virtual bool AdvanceIfDone();
  virtual bool IsCurrentDone() const;
  // Deletes the current line; true when a queued one took its place.
  virtual bool CloseCurrent();

  bool AddToList(Dialog* dialog, int list);
  bool RemoveFromList(Dialog* dialog, int list);
  bool IsInList(const Dialog* dialog, int list) const;
  Dialog* GetListHead(int list) const;
  // Any list number but the three counts as empty.
  bool IsListEmpty(int list) const;
  void ClearLists();

  void SetBoxParams(const char* fontName, std::uint8_t paletteRow, std::uint8_t extra, std::uint32_t languageKey);
  void SetFontName(const char* fontName) { m_fontName = fontName; }
  void SetPaletteRow(std::uint8_t row) { m_paletteRow = row; }
  void SetExtra(std::uint8_t extra) { m_extra = extra; }
  void SetLanguageKey(std::uint32_t key) { m_languageKey = key; }
  const char* GetFontName() const { return m_fontName; }
  std::uint8_t GetPaletteRow() const { return m_paletteRow; }
  std::uint8_t GetExtra() const { return m_extra; }
  std::uint32_t GetLanguageKey() const { return m_languageKey; }
  bool OwnsDialogs() const { return m_ownsDialogs != 0; }

  // The level hands over the current character's action map, or null.
  void SetActionMap(const DialogInput* map) { m_pActionMap = map; }
  const DialogInput* GetActionMap() const { return m_pActionMap; }
  Qex::EnvMain* GetEnv() const { return m_pEnv; }

 private:
  struct ListEnds {
    Dialog* first = nullptr;
    Dialog* last = nullptr;
  };

  // Shows (or hides) the box, adopting it first when it has no manager yet.
  void ShowOrHide(Dialog* dialog, bool show);
  void ReleaseQueue();
  void ReleaseList(int list);

  Qex::EnvMain* m_pEnv;
  std::uint8_t m_paletteRow = 0;
  const char* m_fontName = nullptr;
  std::uint8_t m_extra = 0;
  std::uint32_t m_languageKey = 0;
  std::uint8_t m_ownsDialogs;
  const DialogInput* m_pActionMap = nullptr;
  ListEnds m_lists[Dialog::kListCount];
};

}  // namespace Tlbx
