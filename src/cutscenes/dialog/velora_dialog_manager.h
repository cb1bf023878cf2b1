// The level's dialogue manager: the toolkit's manager set up for the game, plus
// the operation every scene speaks a voiced line with.
#pragma once

#include <cstdint>

#include "cutscenes/dialog/dialog_manager.h"
#include "runtime/base/vec2fx.h"

class WordBubbleDialog;

class VeloraDialogManager : public Tlbx::DialogManager {
 public:
  // The font name is stored for plain boxes, which the game never makes: nothing loads it.
  static constexpr const char* kPlainBoxFont = "debug.dsfont";

  // languageKey: the hashed name of the language chosen at start-up.
  VeloraDialogManager(Qex::EnvMain* env, std::uint32_t languageKey);
  ~VeloraDialogManager() override = default;

  // A bubble for the key's line, its tail over the speaker (a world position copied
  // now), shown at once or queued behind the lines before it. The caller may give
  // it its voice in the same frame; the manager deletes it when it has closed.
  WordBubbleDialog* ShowLine(const char* textKey, const char* tableName, const Vec2Fx& speaker);
};
