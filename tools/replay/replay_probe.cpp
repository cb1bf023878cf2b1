/*
 * Copies the running game's values into a plain snapshot, from which the checksum and the trace
 * line are then made. Only Take touches the game; the other two read the snapshot alone, so the
 * runner can still hash and print its last one after the game's main function has returned.
 * Positions stay in fixed point until they are printed, which keeps floating point out of the
 * checksum.
 */
#include "tools/replay/replay_probe.h"

#include <cstdio>

#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/hud/lives_counter.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/entity.h"
#include "engine/k2d/entity_list.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/pickups/coin_manager.h"
#include "runtime/base/lookup2.h"
#include "levels/world/velora_world.h"
#include "runtime/flow/game_flow.h"

namespace {

// The argument's type picks the overload and so the number of bytes: widening a snapshot field
// from 32 to 64 bits changes the checksum even when its value is the same.
class Words {
 public:
  // Shifting takes the lowest byte first whatever the machine's own order: 0x11223344 is stored as
  // 44 33 22 11.
  void Add(std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  void Add(std::int32_t word) { Add(static_cast<std::uint32_t>(word)); }
  // Low half first, so the eight bytes are little-endian as a whole.
  void Add(std::uint64_t word) {
    Add(static_cast<std::uint32_t>(word));
    Add(static_cast<std::uint32_t>(word >> 32));
  }
  void Add(const Vec2Fx& v) {
    Add(v.x);
    Add(v.y);
  }
  std::uint32_t Hash() const { return Math::lookup2(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size())); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// World pixels with three decimals: exact enough to tell two runs apart by eye.
std::string Pixels(const Vec2Fx& v) {
  char text[64];
  // 4096 units make one pixel: 6144 prints as 1.500.
  std::snprintf(text, sizeof text, "%.3f,%.3f", v.x / 4096.0, v.y / 4096.0);
  return text;
}

}  // namespace

ReplayProbe::Snapshot ReplayProbe::Take() {
  Snapshot snapshot;
  snapshot.stateNumber = GetCurrentStateNumber();
  snapshot.lives = Lives::Get();
  if (VeloraPlayer* player = VeloraPlayer::GetInstance()) {
    snapshot.gauge = player->GetBraveryGauge();
    if (Girl* girl = player->GetCurrentGirl()) {
      snapshot.hasGirl = true;
      snapshot.girlPosition = girl->GetPosition();
      snapshot.girlVelocity = girl->GetVelocity();
      snapshot.girlState = girl->GetState();
    }
    // Read outside the girl check, so a player without a current girl still reports its index.
    snapshot.girlIndex = player->GetCurrentGirlIndex();
  }
  if (LevelWorldLink* world = GetLevelWorldLink()) {
    if (const CoinManager* coins = world->GetCoinManager()) {
      snapshot.coinMask = coins->GetCollectedMask();
      snapshot.coinScore = coins->GetScore();
    }
  }
  if (VeloraWorld* world = VeloraWorld::GetCurrent()) {
    if (VeloraEnvMain* env = world->GetEnv()) {
      snapshot.linkBits = env->GetLinkBits();
      snapshot.envFrames = env->GetFrameCounter();
      if (const K2d::Camera* camera = env->GetCamera()) {
        snapshot.hasCamera = true;
        snapshot.camera = camera->GetPosition();
      }
      // The order of the lists, and of the walk within each, is the order of the records and
      // therefore part of the checksum. Swapping two lists that hold different entities would
      // change it with the game unchanged.
      K2d::EntityList* lists[] = {&env->GetCharacterList(), &env->GetProjectileList(), &env->GetEnemyList(),
                                  &env->GetSolidList(),     &env->GetPlatformList(),   &env->GetObjectList()};
      for (K2d::EntityList* list : lists) {
        K2d::EntityList::Walker walk(*list);
        while (K2d::Entity* entity = walk.Next()) snapshot.entities.push_back({entity->GetId(), entity->GetPosition()});
      }
    }
  }
  return snapshot;
}

// Adding, dropping or moving a field here makes stored checksums stale. hasGirl, hasCamera and the
// camera position are left out, so a run that differs only in its camera shows it in the trace
// line but keeps the same checksum.
std::uint32_t ReplayProbe::Checksum(const Snapshot& s) {
  Words words;
  words.Add(s.stateNumber);
  words.Add(s.girlIndex);
  words.Add(s.girlPosition);
  words.Add(s.girlVelocity);
  words.Add(s.girlState);
  words.Add(s.gauge);
  words.Add(s.lives);
  words.Add(s.coinMask);
  words.Add(s.coinScore);
  words.Add(s.linkBits);
  words.Add(s.envFrames);
  words.Add(static_cast<std::uint32_t>(s.entities.size()));
  for (const EntityRecord& entity : s.entities) {
    words.Add(entity.type);
    words.Add(entity.position);
  }
  return words.Hash();
}

std::string ReplayProbe::TraceLine(std::uint32_t frame, const Snapshot& s) {
  char girl[96] = "girl -";
  if (s.hasGirl)
    std::snprintf(girl, sizeof girl, "girl %u at %s state %u", s.girlIndex, Pixels(s.girlPosition).c_str(),
                  s.girlState);
  char text[320];
  // The strings from Pixels are temporaries that live until this call ends, so their c_str
  // pointers hold just long enough.
  std::snprintf(text, sizeof text, "frame %u state %u %s gauge %.3f lives %u coins %u camera %s entities %zu", frame,
                s.stateNumber, girl, s.gauge / 4096.0, s.lives, s.coinScore, s.hasCamera ? Pixels(s.camera).c_str() : "-",
                s.entities.size());
  // Copied out before the same buffer is reused for the pointer's part.
  std::string line = text;
  if (s.hasPointer) {
    std::snprintf(text, sizeof text, " pointer %g,%g", static_cast<double>(s.pointer.x), static_cast<double>(s.pointer.y));
    line += text;
  }
  return line;
}
