/*
 * Plays effects through a fixed array of slots and music through one separate handle, while the
 * sound pool does the playing. A play call claims a slot, starts a handle in it and answers a
 * serial; later calls look the slot up by that serial, and once the slot is freed the serial
 * matches nothing. UpdateEffects has to run regularly, because finished effects keep their slots
 * until it collects them. Init must come before PreloadSound, which needs the list created there.
 */
#include "runtime/gamesound/game_sound.h"

#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/sound/file_ref_sound.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_handle.h"

namespace GameSound {

namespace {

constexpr float kFullVolume = 1.0f;
constexpr float kCentrePan = 0.5f;
constexpr float kByteScale = 127.0f;
// A restarted unique effect has always been scaled by 128.
constexpr float kRestartByteScale = 128.0f;

EffectSlot s_slots[kEffectSlotCount];
std::uint32_t s_serialCounter = 0;
Sound::Handle* s_pMusic = nullptr;
FileRefList* s_pPreloadList = nullptr;
std::uint8_t s_effectsPaused = 0;
// Reloaded by each UpdateEffects during a pause and counted down by the ones after it; above 0, a
// sound that is not playing keeps its slot.
std::int32_t s_graceCountdown = 0;

void FreeSlot(EffectSlot& slot) {
  delete slot.handle;
  slot.handle = nullptr;
  slot.serial = 0;
  slot.sound = 0;
}

// 0 stands for "nothing started", so it is never handed out.
std::uint32_t NextEffectSerial() {
  if (++s_serialCounter == 0) ++s_serialCounter;
  return s_serialCounter;
}

// A signed priority byte reaches the pool widened with its sign.
std::uint32_t PoolPriority(std::int8_t priority) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(priority));
}

// The slot must be free, since its handle is overwritten without a delete. The serial is left to
// the caller. Volume 127 becomes 1.0 and pan 64 about 0.504.
void StartInSlot(EffectSlot& slot, SoundId sound, std::int8_t priority, std::int8_t volume, std::int8_t pan) {
  slot.handle = MakeSoundHandle(sound);
  slot.sound = sound;
  slot.priority = priority;
  // A start that finds no node is not looked at: UpdateEffects frees the slot.
  slot.handle->Play(PoolPriority(priority), Sound::kPlayFlag_Reverb);
  slot.volume = volume;
  slot.handle->SetVolume(static_cast<float>(volume) / kByteScale);
  slot.handle->SetPan(static_cast<float>(pan) / kByteScale);
}

EffectSlot* FindSlot(std::uint32_t serial) {
  for (EffectSlot& slot : s_slots) {
    // The handle test comes first because free slots all carry serial 0 and would otherwise match
    // a lookup of 0.
    if (slot.handle != nullptr && slot.serial == serial) return &slot;
  }
  return nullptr;
}

void NewPreloadList() { s_pPreloadList = FileRefList::Create(kPreloadCapacity); }

}  // namespace

void Init() {
  for (EffectSlot& slot : s_slots) {
    FreeSlot(slot);
    slot.priority = 0;
  }
  Sound::SetMasterVolume(kFullVolume);
  delete s_pPreloadList;
  NewPreloadList();
  s_effectsPaused = 0;
}

void Shutdown() {
  for (EffectSlot& slot : s_slots) FreeSlot(slot);
  delete s_pMusic;
  s_pMusic = nullptr;
  delete s_pPreloadList;
  s_pPreloadList = nullptr;
  s_effectsPaused = 0;
  s_graceCountdown = 0;
  s_serialCounter = 0;
}

void LoadSoundArchive(std::uint32_t, const char*) {}
void PostInit() {}

void ResetPreloadList() {
  delete s_pPreloadList;
  NewPreloadList();
}

void PreloadSound(SoundId sound) {
  Assert(s_pPreloadList != nullptr, "GameSound::PreloadSound before GameSound::Init");
  s_pPreloadList->Add(FileManager::MakeRefAsync(GetSoundName(sound)));
}

Sound::Handle* MakeSoundHandle(SoundId sound) {
  return new Sound::Handle(Sound::MakeSoundFile(FileManager::MakeRef(GetSoundName(sound))));
}

std::uint32_t PlayEffect(SoundId sound, std::int8_t priority, std::int8_t volume, std::int8_t pan, std::uint32_t,
                         Fixed loops) {
  // Drawn before a slot is found, so a call that fails with all slots taken still uses up a
  // number.
  const std::uint32_t serial = NextEffectSerial();
  for (EffectSlot& slot : s_slots) {
    if (slot.handle != nullptr) continue;
    StartInSlot(slot, sound, priority, volume, pan);
    // Whole plays only: 8192 gives 2, while 2048 truncates to 0, which repeats until stopped. A
    // negative count is raised to 0 as well.
    const int count = loops / kFxOne;
    slot.handle->SetLoopCount(count >= 0 ? count : 0);
    slot.serial = serial;
    return serial;
  }
  return 0;
}

std::uint32_t PlayEffectUnique(SoundId sound, std::int8_t priority, std::int8_t volume, std::int8_t pan,
                               std::uint32_t) {
  const std::uint32_t serial = NextEffectSerial();
  EffectSlot* pFree = nullptr;
  for (EffectSlot& slot : s_slots) {
    if (slot.handle == nullptr) {
      // The search goes on past a free slot because the same sound may sit in a later one. With
      // several free, the last is used.
      pFree = &slot;
      continue;
    }
    if (slot.sound != sound) continue;
    // Restart in place: callers holding the old serial address the new sound.
    Sound::Handle* restarted = MakeSoundHandle(sound);
    // The new handle is played before the old one is stopped, as its answer decides whether the
    // old one may be given up at all.
    if (restarted->Play(PoolPriority(priority), Sound::kPlayFlag_Reverb) == Sound::kPlay_AlreadyStartedThisFrame) {
      // Started already this frame: a restart could not start again, and
      // stopping the first would leave nothing playing.
      delete restarted;
      return slot.serial;
    }
    slot.handle->Stop(0);
    delete slot.handle;
    slot.handle = restarted;
    slot.priority = priority;
    slot.volume = volume;
    restarted->SetVolume(static_cast<float>(volume) / kRestartByteScale);
    restarted->SetPan(static_cast<float>(pan) / kRestartByteScale);
    return slot.serial;
  }
  if (pFree == nullptr) return 0;
  StartInSlot(*pFree, sound, priority, volume, pan);
  pFree->serial = serial;
  return serial;
}

std::uint32_t PlayEffectLooping(SoundId sound, Fixed start, Fixed end, std::int8_t priority, std::int8_t volume,
                                std::int8_t pan, std::uint8_t) {
  // The span becomes the loop count: start 4096 and end 12288 give 8192, two plays. Equal ends
  // give 0, which loops until stopped.
  return PlayEffect(sound, priority, volume, pan, 0, end - start);
}

std::uint32_t PlayEffectUniqueEx(SoundId sound, std::uint32_t, std::int8_t priority, std::int8_t volume,
                                 std::int8_t pan, std::uint8_t) {
  return PlayEffectUnique(sound, priority, volume, pan, 0);
}

void StopEffect(std::uint32_t serial, std::uint8_t fadeFrames) {
  for (EffectSlot& slot : s_slots) {
    if (slot.handle != nullptr && slot.serial == serial) slot.handle->Stop(fadeFrames);
  }
}

bool IsEffectPlaying(std::uint32_t serial) {
  const EffectSlot* slot = FindSlot(serial);
  return slot != nullptr && slot->handle->IsPlaying();
}

Fixed GetEffectLength(std::uint32_t serial) {
  const EffectSlot* slot = FindSlot(serial);
  if (slot == nullptr) return 0;
  const double seconds = slot->handle->GetLengthMs() / 1000.0;
  const double scaled = seconds * kFxOne;
  // Adding or subtracting a half before the truncating cast rounds to nearest: 1 ms scales to
  // 4.096 and gives 4, 1500 ms gives 6144.
  return static_cast<Fixed>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

void StopAllEffects() {
  Sound::StopAll(0);
  for (EffectSlot& slot : s_slots) {
    if (slot.handle == nullptr) continue;
    slot.handle->Stop(0);
    // Freed here instead of in UpdateEffects, so the old serials stop matching at once.
    FreeSlot(slot);
  }
}

void PauseAllEffects() {
  for (EffectSlot& slot : s_slots) {
    if (slot.handle != nullptr) slot.handle->Pause(0);
  }
  s_effectsPaused = 1;
}

void ResumeAllEffects() {
  for (EffectSlot& slot : s_slots) {
    if (slot.handle != nullptr) slot.handle->Resume(0);
  }
  s_effectsPaused = 0;
}

// With a countdown of 10 at the end of a pause, the first update lowers it to 9 before testing, so
// a silent slot survives nine updates and goes in the tenth. A handle that reports done is freed
// even during the pause.
void UpdateEffects() {
  if (s_effectsPaused != 0) {
    s_graceCountdown = kPauseGraceFrames;
  } else if (s_graceCountdown > 0) {
    --s_graceCountdown;
  }
  for (EffectSlot& slot : s_slots) {
    if (slot.handle == nullptr) continue;
    // A sound taken over by another counts as done; one that never got a node
    // is not playing and goes once the grace is over.
    if (!slot.handle->IsDone() && (slot.handle->IsPlaying() || s_graceCountdown > 0)) continue;
    slot.handle->Stop(0);
    FreeSlot(slot);
  }
}

void PlayMusic(SoundId sound, int fadeInFrames) {
  if (s_pMusic != nullptr) {
    // Cut, not faded: the pool stops it in its next update.
    s_pMusic->Stop(0);
    delete s_pMusic;
  }
  s_pMusic = MakeSoundHandle(sound);
  // Takes a node from any lower-priority effect when none is free.
  s_pMusic->Play(kMusicPriority, Sound::kPlayFlag_Reverb);
  s_pMusic->SetLoopCount(0);
  s_pMusic->SetVolume(kFullVolume);
  // Comes after the full volume is set, so the fade is the last call to act on the new handle.
  if (fadeInFrames > 0) s_pMusic->FadeIn(fadeInFrames);
}

void StopMusic(std::uint8_t fadeFrames) {
  if (s_pMusic == nullptr) return;
  s_pMusic->Stop(fadeFrames);
  // With the handle gone, PauseMusic and ResumeMusic do nothing until the next PlayMusic, even
  // while a fade is still sounding.
  delete s_pMusic;
  s_pMusic = nullptr;
}

void PauseMusic() {
  if (s_pMusic == nullptr) return;
  s_pMusic->SetVolumePan(0.0f, kCentrePan);
  s_pMusic->Pause(0);
}

void ResumeMusic() {
  if (s_pMusic == nullptr) return;
  // Sets fixed values, full volume and centre pan, and not what the music had before the pause.
  s_pMusic->SetVolumePan(kFullVolume, kCentrePan);
  s_pMusic->Resume(0);
}

const EffectSlot& GetSlot(int index) {
  Assert(index >= 0 && index < kEffectSlotCount, "effect slot %d of %d", index, kEffectSlotCount);
  return s_slots[index];
}
const Sound::Handle* GetMusic() { return s_pMusic; }
const FileRefList* GetPreloadList() { return s_pPreloadList; }
bool AreEffectsPaused() { return s_effectsPaused != 0; }
std::int32_t GetGraceCountdown() { return s_graceCountdown; }
std::uint32_t GetSerialCounter() { return s_serialCounter; }
// The next effect gets value + 1; 0xFFFFFFFF wraps past 0 and gives 1.
void SetSerialCounter(std::uint32_t value) { s_serialCounter = value; }

}  // namespace GameSound
