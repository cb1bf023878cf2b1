/*
 * Shares out a fixed set of mixer samples and does their delayed work. The constructor fills the
 * nodes, FindFreeNode lends one to a starting sound, and the all-sounds calls, like the handles,
 * only set marks and a fade step. Update, run once a frame, turns these marks into mixer calls and
 * recycles nodes whose sound has ended. Without it no mark takes effect.
 */
#include "runtime/sound/sound_pool.h"

#include "runtime/base/assert.h"

namespace Sound {

SoundPool::SoundPool(SampleMixer& driver) : m_driver(&driver) {
  m_nodes[0].m_pSample = driver.AllocateSample();
  // One sample is the least the pool can work with; after that, running out of samples just makes
  // the pool smaller.
  Assert(m_nodes[0].m_pSample);
  m_nodesCount = 1;
  while (m_nodesCount < kMaxNodes) {
    SampleHandle sample = driver.AllocateSample();
    if (sample == nullptr) break;
    m_nodes[m_nodesCount++].m_pSample = sample;
  }
  Assert(g_numNodesToLeaveOpen < m_nodesCount);
  for (std::uint32_t i = 0; i < g_numNodesToLeaveOpen; ++i) {
    // Given back from the end, so indexes 0 to m_nodesCount - 1 stay filled.
    --m_nodesCount;
    driver.ReleaseSample(m_nodes[m_nodesCount].m_pSample);
    m_nodes[m_nodesCount].m_pSample = nullptr;
  }
  Assert(m_nodesCount);
}

SoundPool::~SoundPool() {
  for (std::uint32_t i = 0; i < m_nodesCount; ++i) {
    // The sample goes first: the mixer must be done with the bytes before the file is let go.
    m_driver->ReleaseSample(m_nodes[i].m_pSample);
    m_nodes[i].m_pSample = nullptr;
    m_nodes[i].m_file.reset();
  }
}

// With three nodes playing at priorities 5, 3 and 3, a request of 4 stops and takes node 1, while
// a request of 3 gets null: equal priority does not displace.
SoundPoolNode* SoundPool::FindFreeNode(std::uint32_t priority) {
  SoundPoolNode* done = nullptr;
  SoundPoolNode* lowest = nullptr;
  for (std::uint32_t i = 0; i < m_nodesCount; ++i) {
    SoundPoolNode& node = m_nodes[i];
    if (m_driver->Status(node.m_pSample) == SampleStatus::kDone) done = &node;
    if (lowest == nullptr || node.m_priority < lowest->m_priority) lowest = &node;
  }
  if (done != nullptr) return done;
  if (lowest != nullptr && lowest->m_priority < priority) {
    m_driver->StopSample(lowest->m_pSample);
    // The node still carries the old file and serial; the caller overwrites them, and from then on
    // the old handle reads it as taken over.
    return lowest;
  }
  return nullptr;
}

namespace {

// With 0 frames no fade mark is set, and the caller's own mark stands alone.
void MarkFade(SoundPoolNode& node, int frames, std::uint16_t fadeFlag) {
  if (frames > 0) {
    node.m_fadeStep = node.m_volume / static_cast<float>(frames);
    node.m_flags |= fadeFlag;
  }
}

}  // namespace

void SoundPool::StopAll(int frames) {
  for (std::uint32_t i = 0; i < m_nodesCount; ++i) {
    SoundPoolNode& node = m_nodes[i];
    if (!node.m_file) continue;
    // A stop or pause wins over a fade-in still running, which would otherwise
    // raise the volume again after the fade-out.
    node.m_flags &= static_cast<std::uint16_t>(~kNodeFlag_FadeIn);
    // Both marks may be set together because Update tests the fade-out before the stop.
    MarkFade(node, frames, kNodeFlag_FadeOut);
    node.m_flags |= kNodeFlag_Stop;
  }
}

void SoundPool::PauseAll(int frames) {
  for (std::uint32_t i = 0; i < m_nodesCount; ++i) {
    SoundPoolNode& node = m_nodes[i];
    if (!node.m_file) continue;
    node.m_flags &= static_cast<std::uint16_t>(~kNodeFlag_FadeIn);
    MarkFade(node, frames, kNodeFlag_FadeOut);
    node.m_flags |= kNodeFlag_Pause;
  }
}

void SoundPool::ResumeAll(int frames) {
  for (std::uint32_t i = 0; i < m_nodesCount; ++i) {
    SoundPoolNode& node = m_nodes[i];
    if (!node.m_file) continue;
    MarkFade(node, frames, kNodeFlag_FadeIn);
    node.m_flags |= kNodeFlag_Resume;
  }
}

void SoundPool::Recycle(SoundPoolNode& node) {
  // Released before the new one is asked for: the pool may hold every sample the mixer can give.
  m_driver->ReleaseSample(node.m_pSample);
  node.m_pSample = m_driver->AllocateSample();
  Assert(node.m_pSample);
  node.m_file.reset();
  node.m_playing = 0;
  node.ClearMarks();
}

// Handles one mark per node and frame, in the order of the tests. A stop over 4 frames from volume
// 1.0 goes 0.75, 0.5, 0.25, 0; the fifth call clears the fade mark and the sixth stops and
// recycles.
void SoundPool::Update() {
  for (std::uint32_t i = 0; i < m_nodesCount; ++i) {
    SoundPoolNode& node = m_nodes[i];
    if (node.m_flags & kNodeFlag_Resume) {
      node.m_flags &= static_cast<std::uint16_t>(~kNodeFlag_Resume);
      m_driver->ResumeSample(node.m_pSample);
    } else if (node.m_flags & kNodeFlag_FadeOut) {
      float v = 0, pan = 0;
      m_driver->GetVolumePan(node.m_pSample, &v, &pan);
      // The exact comparison relies on the clamp to 0 below; the fade-in relies in the same way on
      // its clamp to m_volume.
      if (v == 0.0f) {
        node.m_flags &= static_cast<std::uint16_t>(~kNodeFlag_FadeOut);
      } else {
        // A step of 0 (a node at volume 0) would never arrive; it ends at once.
        v = node.m_fadeStep > 0.0f ? v - node.m_fadeStep : 0.0f;
        if (v < 0.0f) v = 0.0f;
        m_driver->SetVolumePan(node.m_pSample, v, pan);
      }
    } else if (node.m_flags & kNodeFlag_FadeIn) {
      float v = 0, pan = 0;
      m_driver->GetVolumePan(node.m_pSample, &v, &pan);
      if (v == node.m_volume) {
        node.m_flags &= static_cast<std::uint16_t>(~kNodeFlag_FadeIn);
      } else {
        v = node.m_fadeStep > 0.0f ? v + node.m_fadeStep : node.m_volume;
        if (v > node.m_volume) v = node.m_volume;
        m_driver->SetVolumePan(node.m_pSample, v, pan);
      }
    } else if (node.m_flags & kNodeFlag_Pause) {
      node.m_flags &= static_cast<std::uint16_t>(~kNodeFlag_Pause);
      // Unlike a stop, a pause keeps the file and the sample on the node for ResumeSample.
      m_driver->StopSample(node.m_pSample);
    } else if (node.m_flags & kNodeFlag_Stop) {
      node.m_flags &= static_cast<std::uint16_t>(~kNodeFlag_Stop);
      m_driver->StopSample(node.m_pSample);
      Recycle(node);
    }
    // Catches sounds that ended by themselves. After a stop, Recycle has cleared m_playing, so the
    // node is not recycled twice.
    if (node.m_playing && m_driver->Status(node.m_pSample) == SampleStatus::kDone) Recycle(node);
  }
}

}  // namespace Sound
