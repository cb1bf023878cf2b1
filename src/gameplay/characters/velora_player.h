// The player team of a level: the four girls, the cat, which girl is current,
// whether the cat is out, the shared bravery gauge and the outfits. One instance,
// reachable through GetInstance while it lives: the objects, enemies, scenes, menus
// and worlds above the characters ask it; the code below them asks its view
// (PlayerTeamLink), which the team installs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gameplay/entities/player_team_link.h"
#include "runtime/base/fixed.h"
#include "runtime/base/vec2fx.h"

class FileRefList;
class GameActionMap;
class Girl;
class VeloraEnvMain;

class VeloraPlayer {
 public:
  static constexpr std::uint8_t kGirlCount = 4;
  // The cat's slot after the girls' in MakeCharacter.
  static constexpr std::uint8_t kCatSlot = kGirlCount;
  static constexpr Fixed kFullGauge = 100 * kFxOne;
  static constexpr std::uint16_t kRefusalSound = 1339;
  static constexpr std::uint16_t kFirstMeow = 84;
  static constexpr int kMeowCount = 4;
  // Girls 1 to 3 join once these levels are complete.
  static constexpr unsigned kJoinLevels[kGirlCount] = {0, 8, 13, 18};

  VeloraPlayer();
  virtual ~VeloraPlayer();
  VeloraPlayer(const VeloraPlayer&) = delete;
  VeloraPlayer& operator=(const VeloraPlayer&) = delete;

  // The team that lives now, or null.
  static VeloraPlayer* GetInstance();

  void Reset();
  // A team that exists is destroyed first.
  void CreateTeam(std::uint8_t startIndex, VeloraEnvMain* pEnv);
  // A second call does nothing.
  void DestroyTeam();
  void PlaceGirl(std::uint8_t index, Fixed x, Fixed y, bool faceLeft);
  void RemoveGirl(std::uint8_t index);

  bool SwitchGirl(std::uint8_t index, bool forced);
  bool SwitchToNextGirl();
  bool SwitchToPreviousGirl();
  // Never true for a slot without a girl.
  bool IsGirlAvailable(int index) const;

  // Null for an index of 4 or more and before the team is made.
  Girl* GetGirl(int index) const;
  Girl* GetCurrentGirl() const { return m_pGirls[m_currentGirl]; }
  std::uint8_t GetCurrentGirlIndex() const { return m_currentGirl; }
  // The cat while it is out, else the current girl.
  Girl* GetActiveCharacter() const;
  Girl* GetNibbet() const { return m_pCat; }
  bool IsNibbetOut() const { return m_pCat != nullptr && m_catOut != 0; }
  void CallNibbetOut();
  void CallNibbetOutAt(Fixed x, Fixed y, bool faceLeft);
  void CallNibbetIn();

  Fixed GetBraveryGauge() const { return m_gauge; }
  void SetBraveryGauge(Fixed value) { m_gauge = value; }
  void AddBraveryPoints(Fixed amount);
  void SubtractBraveryPoints(Fixed amount);

  // index -1 is the current girl.
  void SetGirlOutfit(std::uint8_t outfit, int index, bool deferred);
  void SetNibbetOutfit(std::uint8_t outfit, bool apply, bool deferred);
  std::uint8_t GetNibbetOutfit() const { return m_catOutfit; }
  const std::array<std::uint8_t, kGirlCount>& GetOutfits() const { return m_outfits; }

  void SetActionMap(GameActionMap* pMap) { m_pActionMap = pMap; }
  GameActionMap* GetActionMap() const { return m_pActionMap; }
  // Kept for characters made later, too.
  void SetPreloadLists(FileRefList* pList);
  // The banks of the saved outfits into the world's object set.
  virtual void Preload(FileRefList& list);

  // Called every frame while a cut-scene waits: locks the current girl and answers
  // whether she may start; hanging turns into letting go first.
  bool IsReadyForCutScene();
  void SetStartAtOnce(bool on) { m_readyOverride = on ? 1 : 0; }
  bool IsStartAtOnce() const { return m_readyOverride != 0; }

  PlayerTeamLink& GetTeamLink() { return m_teamLink; }

 protected:
  // The character of a slot, girls 0 to 3 then kCatSlot, on the team's action map:
  // the heroine, Oriska, Sabeth, Peliane and the cat.
  virtual Girl* MakeCharacter(std::uint8_t slot, VeloraEnvMain* pEnv);

 private:
  class TeamLink : public PlayerTeamLink {
   public:
    explicit TeamLink(VeloraPlayer& team) : m_team(team) {}
    VeloraEntity* GetCurrentGirl() override;
    VeloraEntity* GetOutCat() override;
    bool IsCombatEnabled(const VeloraEntity& character) override;
    void TakeDamage(VeloraEntity& character, Fixed amount, std::uint32_t objectType) override;
    void AddBraveryPoints(Fixed amount) override;
    void ShowBraveryPoints(VeloraEnvMain& env, const Vec2Fx& position, std::uint8_t amount) override;
    bool IsNibbetOut() override { return m_team.IsNibbetOut(); }
    void CallNibbetIn() override { m_team.CallNibbetIn(); }
    void CallNibbetOut() override { m_team.CallNibbetOut(); }
    Fixed GetBraveryGauge() const override { return m_team.GetBraveryGauge(); }
    void SetBraveryGauge(Fixed gauge) override { m_team.SetBraveryGauge(gauge); }
    void PlaceCurrentGirl(const Vec2Fx& position, bool faceLeft) override {
      m_team.PlaceGirl(m_team.GetCurrentGirlIndex(), position.x, position.y, faceLeft);
    }
    VeloraEntity* GetGirl(int index) override;
    void SetInputLocked(VeloraEntity& character, bool locked) override;
    void SetCombatEnabled(VeloraEntity& character, bool enabled) override;
    GameActionMap* GetActionMap() override;

   private:
    VeloraPlayer& m_team;
  };

  // The cat may come out here only while a scene holds the girl.
  static bool IsCatRestrictedState(std::uint32_t gameState);
  bool IsCatCallAllowed() const;
  // step 1 for the next girl, -1 for the previous one.
  bool SwitchAlong(int step);
  void ApplyOutfit(Girl& character, std::uint8_t outfit, bool deferred);
  void FollowCurrentGirl(bool snap) const;

  Girl* m_pGirls[kGirlCount] = {};
  Girl* m_pCat = nullptr;
  std::uint8_t m_catOut = 0;
  std::uint8_t m_readyOverride = 0;
  std::uint8_t m_catOutfit = 0;
  std::uint8_t m_currentGirl = 0;
  GameActionMap* m_pActionMap = nullptr;
  Fixed m_gauge = kFullGauge;
  std::array<std::uint8_t, kGirlCount> m_outfits{};
  FileRefList* m_pPreloadList = nullptr;
  TeamLink m_teamLink{*this};
};
