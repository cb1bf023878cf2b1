// The speech bubble of every spoken line: an animated bubble at the top of the
// view whose tail points at the speaker, its text revealed in step with the line's
// voice, closed when the voice ends or on the player's confirm.
#pragma once

#include <cstdint>

#include "cutscenes/dialog/dialog_tex.h"
#include "runtime/base/fixed.h"
#include "runtime/base/vec2fx.h"
#include "runtime/files/file_ref.h"

namespace K2d {
class EntityAnim;
}
namespace Qex {
class EnvMain;
}

class WordBubbleDialog : public Tlbx::DialogTex {
 public:
  enum State : std::int32_t { kInit = 1, kOpening = 2, kText = 3, kClosing = 4, kDone = 5 };
  // 682 / 4096 characters a frame: about ten a second.
  static constexpr Fixed kDefaultVoiceSpeed = 682;
  static constexpr std::int32_t kPresetY = 35;
  static constexpr std::int32_t kTailY = 34;
  static constexpr std::uint32_t kBoxDepth = 4;
  static constexpr std::uint32_t kTailDepth = 3;
  static constexpr std::int32_t kNoVoice = -1;

  // The bank must have its six frames (fatal naming it otherwise).
  explicit WordBubbleDialog(Qex::EnvMain* env);
  // Stops the voice and lets its file go.
  ~WordBubbleDialog() override;

  static WordBubbleDialog* CreateFromBank(Qex::EnvMain* env, const char* textKey, const char* bankName,
                                          std::uint32_t languageKey);
  static WordBubbleDialog* CreateFromText(Qex::EnvMain* env, const char* text);

  // Places box and tail for a speaker standing at a world position.
  void AnchorToSpeaker(const Vec2Fx& speaker);
  // The English voice line; the chosen language's line plays.
  void SetVoice(std::int32_t englishVoice);
  // A sound-table entry as it stands.
  void SetVoiceIndex(std::int32_t soundIndex);

  bool Update() override;
  void EnterState() override;
  void UpdateState() override;
  bool CanAdvance() override;
  void NextPage() override;
  bool CanGoBack() override;
  void PreviousPage() override;
  bool IsDone() const override;

  K2d::EntityAnim* GetBox() const;
  K2d::EntityAnim* GetTail() const;
  Qex::EnvMain* GetEnv() const { return m_pEnv; }
  void HideTail();
  // The box's collision box 0, in view pixels.
  void GetTextRect(int& x0, int& y0, int& x1, int& y1) const;

  std::int32_t GetVoice() const { return m_voice; }
  std::uint32_t GetVoiceSerial() const { return m_voiceSerial; }
  Fixed GetVoiceSpeed() const { return m_voiceSpeed; }
  bool IsSkipped() const { return m_skipped != 0; }
  bool IsVoiceStarted() const { return m_voiceStarted != 0; }
  bool IsVoiceFinished() const;
  const FileRef& GetVoiceFile() const { return m_voiceFile; }

  // The box's three places, 35 view pixels from the top, for the view width now.
  static Vec2Fx CentrePreset();
  static Vec2Fx LeftPreset();
  static Vec2Fx RightPreset();

 private:
  bool IsVoiceFileReady() const;
  void StartVoiceIfReady();
  void TimeRevealToVoice();
  // A text area in which not one line fits would turn pages for ever.
  void CheckTextArea();

  Qex::EnvMain* m_pEnv;
  std::int32_t m_voice = kNoVoice;
  std::uint32_t m_voiceSerial = 0;
  Fixed m_voiceSpeed = kDefaultVoiceSpeed;
  std::uint8_t m_skipped = 0;
  std::uint8_t m_voiceStarted = 0;
  FileRef m_voiceFile;
};
