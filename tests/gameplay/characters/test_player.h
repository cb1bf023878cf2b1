// The game's player team over plain girls that need no banks: the real VeloraPlayer
// (its cat calls, switching, cut-scene readiness, the view it installs) for the
// tests of what sits above the characters, the scenes and the worlds.
#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "runtime/gamesound/voice_lines.h"

namespace TeamTest {

// The sounds the team itself loads with the level (the cat's meows, the refusal) and
// the girls' game-over line: a data folder needs them before the team is made.
inline std::vector<int> PlayerSounds() {
  std::vector<int> sounds;
  for (int i = 0; i < VeloraPlayer::kMeowCount; ++i) sounds.push_back(VeloraPlayer::kFirstMeow + i);
  sounds.push_back(VeloraPlayer::kRefusalSound);
  sounds.push_back(SetVOSound(Girl::kGameOverVoice));
  return sounds;
}

class TestGirl : public Girl {
 public:
  using Girl::Girl;
  void MakeCat() { SetIsCat(); }
  // The request as a scene or the player leaves it, without the girl's guard.
  void Request(std::uint8_t state) { K2d::Entity::SetState(state, false); }
  void UseDefaultAnims() override {
    ++defaultAnims;
    Girl::UseDefaultAnims();
  }
  void UseAlternateAnims() override {
    ++alternateAnims;
    Girl::UseAlternateAnims();
  }
  int defaultAnims = 0;
  int alternateAnims = 0;
};

class TestPlayer : public VeloraPlayer {
 public:
  // Null before the team is made.
  TestGirl* Girl(int index) const { return static_cast<TestGirl*>(GetGirl(index)); }
  TestGirl* Cat() const { return static_cast<TestGirl*>(GetNibbet()); }
  // Banks preloaded: none of these girls has any.
  int preloads = 0;

  void Preload(FileRefList&) override { ++preloads; }

 protected:
  ::Girl* MakeCharacter(std::uint8_t slot, VeloraEnvMain* pEnv) override {
    auto* pGirl = new TestGirl(pEnv, GetActionMap());
    if (slot == kCatSlot) pGirl->MakeCat();
    return pGirl;
  }
};

}  // namespace TeamTest
