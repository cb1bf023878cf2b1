/*
 * Keeps boxes in three intrusive lists and runs the dialogue from the head of the queue, which is
 * the current line. ShowDialog shows or hides a box and then appends it to the queue; UpdateAll
 * updates the listed boxes and afterwards closes the current line if it is done and confirm is
 * pressed. CloseCurrent deletes the head, relying on the box's destructor to unlink it, and then
 * shows the next one. A box may also call CloseCurrent from its own update.
 */
#include "cutscenes/dialog/dialog_manager.h"

#include "cutscenes/dialog/dialog_input.h"

namespace Tlbx {

DialogManager::DialogManager(Qex::EnvMain* env, bool ownsDialogs, const char* fontName, std::uint8_t paletteRow,
                             std::uint8_t extra, std::uint32_t languageKey)
    : m_pEnv(env), m_ownsDialogs(ownsDialogs ? 1 : 0) {
  ClearLists();
  // A virtual call in a constructor reaches this class's own empty version, even when a derived
  // manager is being built. A derived class has to call its platform setup from its own
  // constructor.
  ReleasePlatform();
  SetBoxParams(fontName, paletteRow, extra, languageKey);
}

DialogManager::~DialogManager() {
  // The queue is only unlinked. Deletion goes by the shown and hidden lists, so a box that is both
  // queued and shown is deleted once.
  ReleaseQueue();
  ReleaseList(Dialog::kShownList);
  ReleaseList(Dialog::kHiddenList);
}

void DialogManager::SetBoxParams(const char* fontName, std::uint8_t paletteRow, std::uint8_t extra,
                                 std::uint32_t languageKey) {
  SetFontName(fontName);
  SetPaletteRow(paletteRow);
  SetExtra(extra);
  SetLanguageKey(languageKey);
}

void DialogManager::ClearLists() {
  for (ListEnds& ends : m_lists) ends = ListEnds();
}

bool DialogManager::IsInList(const Dialog* dialog, int list) const {
  if (dialog == nullptr || list < 0 || list >= Dialog::kListCount) return false;
  const DialogLink& link = dialog->GetLink(list);
  // The only box in a list has two null links, so the list ends are compared as well; by its links
  // alone it would seem to be in no list.
  return link.next != nullptr || link.previous != nullptr || m_lists[list].first == dialog ||
         m_lists[list].last == dialog;
}

bool DialogManager::AddToList(Dialog* dialog, int list) {
  // A box already in the list is refused, because linking it twice would overwrite its links and
  // cut off its neighbours.
  if (dialog == nullptr || list < 0 || list >= Dialog::kListCount || IsInList(dialog, list)) return false;
  ListEnds& ends = m_lists[list];
  DialogLink& link = dialog->GetLink(list);
  link.previous = ends.last;
  link.next = nullptr;
  if (ends.last) ends.last->GetLink(list).next = dialog;
  else ends.first = dialog;
  ends.last = dialog;
  return true;
}

bool DialogManager::RemoveFromList(Dialog* dialog, int list) {
  if (!IsInList(dialog, list)) return false;
  ListEnds& ends = m_lists[list];
  DialogLink& link = dialog->GetLink(list);
  if (link.previous) link.previous->GetLink(list).next = link.next;
  else ends.first = link.next;
  if (link.next) link.next->GetLink(list).previous = link.previous;
  else ends.last = link.previous;
  link = DialogLink();
  return true;
}

Dialog* DialogManager::GetListHead(int list) const {
  if (list < 0 || list >= Dialog::kListCount) return nullptr;
  return m_lists[list].first;
}

bool DialogManager::IsListEmpty(int list) const { return GetListHead(list) == nullptr; }

bool DialogManager::UpdateAll(bool alsoHidden) {
  // The next link is read first: a box may delete itself in its update.
  for (Dialog* box = GetListHead(Dialog::kShownList); box != nullptr;) {
    Dialog* next = box->GetLink(Dialog::kShownList).next;
    box->Update();
    box = next;
  }
  if (alsoHidden) {
    for (Dialog* box = GetListHead(Dialog::kHiddenList); box != nullptr;) {
      Dialog* next = box->GetLink(Dialog::kHiddenList).next;
      box->Update();
      box = next;
    }
  }
  AdvanceIfDone();
  return true;
}

void DialogManager::DrawAll(int offsetX, int offsetY) {
  for (Dialog* box = GetListHead(Dialog::kShownList); box != nullptr; box = box->GetLink(Dialog::kShownList).next)
    box->Draw(static_cast<std::uint32_t>(offsetX), static_cast<std::uint32_t>(offsetY));
}

bool DialogManager::IsIdle() const { return IsListEmpty(Dialog::kQueueList); }

void DialogManager::ShowOrHide(Dialog* dialog, bool show) {
  // A false result is taken to mean that the box has no manager: it gets this one and the call is
  // repeated, the second result being ignored.
  if (show ? dialog->Show() : dialog->Hide()) return;
  dialog->SetManager(this);
  if (show) dialog->Show();
  else dialog->Hide();
}

void DialogManager::ShowDialog(Dialog* dialog, bool immediately) {
  if (dialog == nullptr) return;
  // The queue is tested before the box joins it. Of three lines handed over in a row to an empty
  // queue, the first is shown and the other two stay hidden until CloseCurrent reaches them.
  ShowOrHide(dialog, IsListEmpty(Dialog::kQueueList) && immediately);
  AddToList(dialog, Dialog::kQueueList);
}

bool DialogManager::IsCurrentDone() const {
  // Without an action map nothing counts as confirmed, so lines then advance only when a box
  // closes itself.
  if (m_pActionMap == nullptr || !m_pActionMap->IsConfirmPressed()) return false;
  const Dialog* current = GetListHead(Dialog::kQueueList);
  return current != nullptr && current->IsDone();
}

bool DialogManager::AdvanceIfDone() { return IsCurrentDone() ? CloseCurrent() : false; }

bool DialogManager::CloseCurrent() {
  Dialog* current = GetListHead(Dialog::kQueueList);
  if (current == nullptr) return false;
  // Read before the delete, since the link lives inside the box.
  Dialog* next = current->GetLink(Dialog::kQueueList).next;
  delete current;
  // False here means that the line was closed but nothing follows it, the same answer as for an
  // empty queue.
  if (next == nullptr) return false;
  next->SetManager(this);
  next->Show();
  next->Update();
  next->SetFirstLine(0);
  return true;
}

void DialogManager::ReleaseQueue() {
  while (Dialog* box = GetListHead(Dialog::kQueueList)) RemoveFromList(box, Dialog::kQueueList);
}

void DialogManager::ReleaseList(int list) {
  // The head is fetched afresh on each pass, so no link is read from a box already deleted.
  while (Dialog* box = GetListHead(list)) {
    RemoveFromList(box, list);
    if (m_ownsDialogs) {
      // Already out of every list: its destructor has nothing left to unlink here.
      for (int other = 0; other < Dialog::kListCount; ++other) RemoveFromList(box, other);
      box->SetManager(nullptr);
      delete box;
    }
  }
}

}  // namespace Tlbx
