// The debug screen's "Dialogue" view: two figures on the engine's playfield speak
// the view's three lines through the game's dialogue manager, voiced and revealed
// in the settings' language. Enter speaks them again, Space confirms, Backspace
// goes back a page; the caption shows the queue and the current bubble.
#pragma once

#include <memory>

#include "runtime/debug/debug_view.h"

class CachedFont;
class VeloraDialogManager;

namespace CutsceneView {

inline constexpr const char* kDialogueViewName = "Dialogue";
// The three rows of the dialogue table the view speaks, and their voices.
inline constexpr const char* kLineKeys[] = {"DialogueView_1", "DialogueView_2", "DialogueView_3"};
inline constexpr int kLeftVoice = 1925;
inline constexpr int kRightVoice = 1930;
inline constexpr int kCatVoice = 85;  // "cute_meow_1v2.ogg", as it stands in every language

class DialogueView final : public DebugView {
 public:
  DialogueView();
  ~DialogueView() override;

  void Update() override;

  // The three lines, queued in one frame.
  void Speak();
  VeloraDialogManager& GetManager();
  const char* GetCaption() const { return m_caption; }

 private:
  class Env;
  class Keys;

  std::unique_ptr<CachedFont> m_font;
  std::unique_ptr<Keys> m_keys;
  std::unique_ptr<Env> m_env;
  bool m_spoken = false;
  char m_caption[128] = {};
};

std::unique_ptr<DebugView> MakeDialogueView();

}  // namespace CutsceneView
