// What the level asks of its cut-scene manager: start a scene by index, step it
// once a frame, and the two bytes the rest of the level reads. The manager itself
// lives above the level core (it knows every scene), so the composition root
// installs the maker; a level built without one has no manager and starts nothing.
#pragma once

#include <cstdint>

class VeloraEnvMain;

class LevelCutSceneManager {
 public:
  virtual ~LevelCutSceneManager() = default;

  // Builds, hands over the level and begins the scene of that index (1 to 37).
  virtual void Start(std::uint8_t index) = 0;
  // Once a frame from the level's tick, after the trigger zones.
  virtual void Update() = 0;

  // A scene runs: from a start that built one until it finished normally.
  bool IsActive() const { return m_bActive != 0; }
  // While set, Start does nothing; the manager never writes it itself.
  bool IsRefusingStart() const { return m_bRefuseStart != 0; }
  void SetRefuseStart(bool refuse) { m_bRefuseStart = refuse ? 1 : 0; }

 protected:
  void SetActive(bool active) { m_bActive = active ? 1 : 0; }

 private:
  std::uint8_t m_bRefuseStart = 0;
  std::uint8_t m_bActive = 0;
};

// Makes the manager of a level being built; the level owns and deletes it.
using CutSceneManagerMaker = LevelCutSceneManager* (*)(VeloraEnvMain& env);
void SetCutSceneManagerMaker(CutSceneManagerMaker maker);
CutSceneManagerMaker GetCutSceneManagerMaker();
