// The dialogue's confirm and back read from the game's action map. The map has no
// base class of its own (a fixed table), so this small forwarder sits above both.
#pragma once

#include "cutscenes/dialog/dialog_input.h"

class GameActionMap;

class GameDialogInput final : public Tlbx::DialogInput {
 public:
  explicit GameDialogInput(const GameActionMap* pMap = nullptr) : m_pMap(pMap) {}
  void SetMap(const GameActionMap* pMap) { m_pMap = pMap; }
  const GameActionMap* GetMap() const { return m_pMap; }

  // Without a map nothing is pressed.
  bool IsConfirmPressed() const override;
  bool IsBackReleased() const override;

 private:
  const GameActionMap* m_pMap;
};
