/*
 * Decides which team a world gets: the installed maker's, or an EmptyTeam whose actions do nothing
 * and whose answers describe a team with nobody in it.
 */
#include "levels/world/world_team.h"

namespace {

// A team without characters: the level plays with no girl and no cat.
class EmptyTeam final : public WorldTeam {
 public:
  void CreateTeam(std::uint8_t girlIndex, VeloraEnvMain* pEnv) override {
    (void)pEnv;
    // Kept so that GetCurrentGirlIndex returns the index asked for, even though HasCurrentGirl
    // stays false.
    m_girl = girlIndex;
  }
  void DestroyTeam() override {}
  void SetActionMap(GameActionMap* pActionMap) override { (void)pActionMap; }
  void SetPreloadList(FileRefList* pList) override { (void)pList; }
  void PreloadTeam(FileRefList& list) override { (void)list; }
  std::uint8_t GetCurrentGirlIndex() const override { return m_girl; }
  bool HasCurrentGirl() const override { return false; }
  std::uint8_t GetCurrentGirlState() const override { return 0; }
  void RemoveCurrentGirlFromEnv() override {}
  bool IsActiveCharacterInputLocked() const override { return false; }
  bool IsCatOut() const override { return false; }
  void CallCatIn() override {}
  void SwitchToNextGirl() override {}
  void SwitchToPreviousGirl() override {}
  // The top of the gauge's range.
  Fixed GetBraveryGauge() const override { return 100 * kFxOne; }
  std::array<std::uint8_t, kGirlCount> GetOutfits() const override { return {}; }

 private:
  std::uint8_t m_girl = 0;
};

WorldTeamMaker s_maker = nullptr;

}  // namespace

void SetWorldTeamMaker(WorldTeamMaker maker) { s_maker = maker; }

// The fallback is a new heap object on each call, which the caller has to delete. A maker's result
// is passed on as it is.
WorldTeam* MakeWorldTeam() { return s_maker != nullptr ? s_maker() : new EmptyTeam; }
