// The pool of mixer samples every playing sound takes a node from, and its
// once-a-frame work: fades, pauses, resumes, stops and recycling.
#pragma once

#include <cstdint>

#include "runtime/sound/sample_mixer.h"
#include "runtime/sound/sound_file.h"

namespace Sound {

enum NodeFlags : std::uint16_t {
  kNodeFlag_Pause = 1,
  kNodeFlag_Resume = 2,
  kNodeFlag_Stop = 4,  // stop and recycle
  kNodeFlag_FadeOut = 8,
  kNodeFlag_FadeIn = 16,
};

struct SoundPoolNode {
  std::uint32_t m_serial = 0;
  SampleHandle m_pSample = nullptr;
  std::uint32_t m_priority = 0;
  float m_volume = 1.0f;
  float m_pan = 0.5f;
  float m_fadeStep = 0.0f;
  std::uint16_t m_flags = 0;
  std::uint8_t m_playing = 0;
  SoundFileRef m_file;

  // A node taken for a new sound, or recycled, must not carry an old fade or pause.
  void ClearMarks() {
    m_flags = 0;
    m_fadeStep = 0.0f;
  }
};

// Handles the pool gives back to the mixer right after filling itself.
inline constexpr std::uint32_t g_numNodesToLeaveOpen = 0;

class SoundPool {
 public:
  static constexpr std::uint32_t kMaxNodes = 128;

  explicit SoundPool(SampleMixer& driver);
  ~SoundPool();
  SoundPool(const SoundPool&) = delete;
  SoundPool& operator=(const SoundPool&) = delete;

  // A finished node (the last one in index order), else the first node of the
  // lowest priority when that is below `priority` (its sound is stopped), else null.
  SoundPoolNode* FindFreeNode(std::uint32_t priority);

  // Mark every node that holds a file; frames 0 acts at once, otherwise the
  // volume fades over that many frames first.
  void StopAll(int frames);
  void PauseAll(int frames);
  void ResumeAll(int frames);
  void Update();

  std::uint32_t NodesCount() const { return m_nodesCount; }
  SoundPoolNode& Node(std::uint32_t index) { return m_nodes[index]; }
  SampleMixer& Driver() { return *m_driver; }

 private:
  void Recycle(SoundPoolNode& node);

  SoundPoolNode m_nodes[kMaxNodes];
  std::uint32_t m_nodesCount = 0;
  SampleMixer* m_driver;
};

}  // namespace Sound
