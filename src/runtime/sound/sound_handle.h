// A handle on one sound: starts its file on a pool node and controls that node for
// as long as the node still plays this handle's sound (same file and serial).
#pragma once

#include <cstdint>

#include "runtime/base/intrusive_list.h"
#include "runtime/base/vec2.h"
#include "runtime/sound/sound_file.h"
#include "runtime/sound/sound_pool.h"

namespace Sound {

enum PlayAnswer : int {
  kPlay_NoFreeNode = 0,
  kPlay_Started = 1,
  kPlay_AlreadyStartedThisFrame = 2,
};

// What the node operations answer.
enum CheckAnswer : int {
  kCheck_NeverStarted = -2,
  kCheck_TakenOver = 0,
  kCheck_Done = 1,
};

// Play flags.
inline constexpr std::uint32_t kPlayFlag_Reverb = 1;

class Handle {
 public:
  explicit Handle(SoundFileRef file);
  // Copies node, serial, priority and file; the copy is in no list.
  Handle(const Handle& other);
  Handle& operator=(const Handle&) = delete;
  // Does not touch the node: a sound told to stop or fade goes on doing so.
  virtual ~Handle();

  int Play(std::uint32_t priority, std::uint32_t flags);

  int SetLoopCount(int count);  // 0 forever, 1 once
  int Stop(int frames);
  int Pause(int frames);
  int Resume(int fade);
  int FadeIn(int frames);
  int SetVolume(float volume);
  int SetPan(float pan);
  int SetVolumePan(float volume, float pan);

  bool IsPlaying() const;
  bool IsDone() const;
  int GetLengthMs() const;
  // "" for a handle without a file.
  const char* GetFileName() const;

  const SoundFileRef& GetFile() const { return m_file; }
  std::uint32_t GetSerial() const { return m_serial; }
  std::uint32_t GetPriority() const { return m_priority; }
  SoundPoolNode* GetNode() const { return m_pNode; }

  // The link of the sound layer's started-this-frame list.
  ListLink<Handle> m_startedLink;

 private:
  int Check() const;
  int MarkFadeOut(int frames, std::uint16_t flag);

  SoundPoolNode* m_pNode = nullptr;
  std::uint32_t m_serial = 0;
  std::uint32_t m_priority = 0;
  SoundFileRef m_file;
  Vec3 m_position{};
};

}  // namespace Sound
