/*
 * Starts a sound on a pool node and steers it while that node is still the handle's own. Play
 * stamps the node with a fresh serial and the file, and the operations on a node go through Check
 * first, which compares both. Volume and pan reach the mixer at once, while stop, pause, resume
 * and fade steps are marks that SoundPool::Update carries out frame by frame.
 */
#include "runtime/sound/sound_handle.h"

#include "runtime/base/assert.h"
#include "runtime/sound/sound.h"

namespace Sound {

Handle::Handle(SoundFileRef file) : m_file(std::move(file)) {}

Handle::Handle(const Handle& other)
    : m_pNode(other.m_pNode),
      m_serial(other.m_serial),
      m_priority(other.m_priority),
      m_file(other.m_file),
      m_position(other.m_position) {}

Handle::~Handle() {
  m_pNode = nullptr;
  m_serial = 0;
  m_priority = 0;
}

// The serial tells apart two starts of the same file on one node. A recycled node has lost its
// file, so a sound that has ended also answers kCheck_TakenOver.
int Handle::Check() const {
  if (!m_file || m_pNode == nullptr) return kCheck_NeverStarted;
  if (!m_pNode->m_file || m_pNode->m_file->Identity() != m_file->Identity() || m_pNode->m_serial != m_serial) return kCheck_TakenOver;
  return kCheck_Done;
}

int Handle::Play(std::uint32_t priority, std::uint32_t flags) {
  SoundPool* pool = Sound::getPool();
  Assert(Sound::getPool());
  m_priority = priority;
  m_serial = NextSerial();
  // Without a file there is nothing to start; the handle simply gets no node.
  if (!m_file) {
    m_pNode = nullptr;
    return kPlay_NoFreeNode;
  }
  // Asked before FindFreeNode, which may stop a lower-priority sound: a repeat must not cost
  // another sound its node.
  if (MarkStartedThisFrame(*this)) return kPlay_AlreadyStartedThisFrame;

  SoundPoolNode* node = pool->FindFreeNode(priority);
  m_pNode = node;
  if (node == nullptr) return kPlay_NoFreeNode;

  node->m_priority = priority;
  m_serial = NextSerial();
  node->m_serial = m_serial;
  // The node's own reference keeps the bytes alive after the handle is gone.
  node->m_file = m_file;
  node->ClearMarks();

  SampleMixer& mixer = pool->Driver();
  const bool decodable = mixer.SetSampleData(node->m_pSample, m_file->Data(), m_file->Size());
  Assert(decodable, "%s: not an Ogg Vorbis sound", m_file->Name());
  node->m_volume = 1.0f;
  node->m_pan = 0.5f;
  // The mixer has no reverb; the levels are only kept.
  (void)flags;
  // SoundPool::Update recycles a finished sample only on a node with this set.
  node->m_playing = 1;
  mixer.StartSample(node->m_pSample);
  return kPlay_Started;
}

int Handle::SetLoopCount(int count) {
  const int check = Check();
  if (check != kCheck_Done) return check;
  getPool()->Driver().SetLoopCount(m_pNode->m_pSample, count);
  return kCheck_Done;
}

int Handle::MarkFadeOut(int frames, std::uint16_t flag) {
  const int check = Check();
  if (check != kCheck_Done) return check;
  // As for the all-sounds marks: an older fade-in must not undo this one.
  m_pNode->m_flags &= static_cast<std::uint16_t>(~kNodeFlag_FadeIn);
  if (frames > 0) {
    // The step comes from the node's set volume: 1.0 over 4 frames falls by 0.25 a frame.
    m_pNode->m_fadeStep = m_pNode->m_volume / static_cast<float>(frames);
    m_pNode->m_flags |= kNodeFlag_FadeOut;
  }
  m_pNode->m_flags |= flag;
  return kCheck_Done;
}

int Handle::Stop(int frames) { return MarkFadeOut(frames, kNodeFlag_Stop); }
int Handle::Pause(int frames) { return MarkFadeOut(frames, kNodeFlag_Pause); }

// Here fade is a switch, not a frame count: the volume climbs by the step last left on the node,
// or reaches m_volume in one frame when that step is 0.
int Handle::Resume(int fade) {
  const int check = Check();
  if (check != kCheck_Done) return check;
  if (fade != 0) m_pNode->m_flags |= kNodeFlag_FadeIn;
  m_pNode->m_flags |= kNodeFlag_Resume;
  return kCheck_Done;
}

// The mixer volume drops to 0 now, with its pan kept, while m_volume stays as the level to climb
// to. With 0 frames nothing changes and the answer is still kCheck_Done.
int Handle::FadeIn(int frames) {
  const int check = Check();
  if (check != kCheck_Done || frames == 0) return check;
  SampleMixer& mixer = getPool()->Driver();
  float pan = 0;
  mixer.GetVolumePan(m_pNode->m_pSample, nullptr, &pan);
  mixer.SetVolumePan(m_pNode->m_pSample, 0.0f, pan);
  m_pNode->m_fadeStep = m_pNode->m_volume / static_cast<float>(frames);
  m_pNode->m_flags |= kNodeFlag_FadeIn;
  return kCheck_Done;
}

int Handle::SetVolume(float volume) {
  const int check = Check();
  if (check != kCheck_Done) return check;
  m_pNode->m_volume = volume;
  getPool()->Driver().SetVolumePan(m_pNode->m_pSample, volume, m_pNode->m_pan);
  return kCheck_Done;
}

int Handle::SetPan(float pan) {
  const int check = Check();
  if (check != kCheck_Done) return check;
  m_pNode->m_pan = pan;
  getPool()->Driver().SetVolumePan(m_pNode->m_pSample, m_pNode->m_volume, pan);
  return kCheck_Done;
}

int Handle::SetVolumePan(float volume, float pan) {
  const int check = Check();
  if (check != kCheck_Done) return check;
  m_pNode->m_volume = volume;
  m_pNode->m_pan = pan;
  getPool()->Driver().SetVolumePan(m_pNode->m_pSample, volume, pan);
  return kCheck_Done;
}

bool Handle::IsPlaying() const {
  if (Check() != kCheck_Done) return false;
  return getPool()->Driver().Status(m_pNode->m_pSample) == SampleStatus::kPlaying;
}

// A finished node gets recycled and then reads as taken over, so that counts as done; a handle
// without a node does not.
bool Handle::IsDone() const {
  const int check = Check();
  if (check == kCheck_NeverStarted) return false;
  if (check == kCheck_TakenOver) return true;
  return getPool()->Driver().Status(m_pNode->m_pSample) == SampleStatus::kDone;
}

int Handle::GetLengthMs() const {
  if (Check() != kCheck_Done) return 0;
  return getPool()->Driver().LengthMs(m_pNode->m_pSample);
}

const char* Handle::GetFileName() const { return m_file ? m_file->Name() : ""; }

}  // namespace Sound
