// Small levels for the entity bases: an environment over a generated collision map
// (one character per 8-pixel cell, see the collision tests' legend), entities with
// fixed boxes, and a player team of test entities.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/map_fixtures.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_enemy.h"
#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"

namespace GameplayTest {

// World pixels to 20.12.
constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// A level of `rows` (rows from the top) on a map of the given blocks; the map's bytes
// live as long as the environment.
struct Level {
  std::vector<std::uint8_t> layer;
  std::vector<std::uint8_t> typeset;
  VeloraEnvMain env;

  explicit Level(const std::vector<std::string>& rows = {}, std::uint16_t widthBlocks = 1,
                 std::uint16_t heightBlocks = 1) {
    Tools::LayerSource source;
    source.widthBlocks = widthBlocks;
    source.heightBlocks = heightBlocks;
    source.typesetName = "types.tyb";
    source.tilesetName = "tiles.tsb";
    const std::size_t columns = std::size_t{widthBlocks} * 16;
    const std::size_t cellRows = std::size_t{heightBlocks} * 16;
    std::vector<std::uint16_t> cells(columns * cellRows, 0);
    std::vector<std::uint8_t> types(columns * cellRows, 0);
    for (std::size_t r = 0; r < rows.size() && r < cellRows; ++r) {
      for (std::size_t c = 0; c < rows[r].size() && c < columns; ++c) {
        types[r * columns + c] = CollisionTest::CellType(rows[r][c]);
      }
    }
    Tools::SetLayerCells(source, cells, types);
    layer = Tools::WriteLayerFile(source);
    typeset = Tools::WriteTypeset(Tools::StandardTypes());
    auto map = std::make_unique<CollisionMap>();
    map->BuildFromBytes(layer.data(), layer.size(), "test.lyb", typeset.data(), typeset.size());
    env.SetCollisionMap(std::move(map));
  }
};

// Edges of one box around the position, in whole pixels (y down).
struct Edges {
  int left, top, right, bottom;
};

// A game entity whose three boxes are fixed; a box of zero edges is empty.
template <typename Base>
class BoxedEntity : public Base {
 public:
  template <typename... Args>
  explicit BoxedEntity(Args&&... args) : Base(std::forward<Args>(args)...) {}

  void GetCollisionBox(K2d::CollisionBox& out, int boxId) const override {
    out = K2d::CollisionBox();
    out.x = static_cast<std::int16_t>(this->GetX() / kFxOne);
    out.y = static_cast<std::int16_t>(this->GetY() / kFxOne);
    out.previousX = static_cast<std::int16_t>(this->GetPreviousPosition().x / kFxOne);
    out.previousY = static_cast<std::int16_t>(this->GetPreviousPosition().y / kFxOne);
    const Edges& e = boxes[boxId < 0 || boxId > 2 ? 0 : boxId];
    out.left = static_cast<std::int16_t>(e.left);
    out.top = static_cast<std::int16_t>(e.top);
    out.right = static_cast<std::int16_t>(e.right);
    out.bottom = static_cast<std::int16_t>(e.bottom);
  }
  // The body box in world 20.12, so a camera can see the entity.
  void GetBoundingRect(K2d::Rect& out) const override {
    const Edges& e = boxes[0];
    out = K2d::Rect(this->GetX() + Px(e.left), this->GetY() + Px(e.top), this->GetX() + Px(e.right),
                    this->GetY() + Px(e.bottom));
  }
  // Stands where it is: this frame's move starts here.
  void Place(int x, int y) { PlaceFrom(x, y, x, y); }
  void PlaceFrom(int previousX, int previousY, int x, int y) {
    this->SetPreviousPosition(Vec2Fx(Px(previousX), Px(previousY)));
    this->SetPosition(Vec2Fx(Px(x), Px(y)));
  }

  // A 8x16 body with its origin at the feet, by default for every box.
  std::array<Edges, 3> boxes{Edges{-4, -16, 4, 0}, Edges{-4, -16, 4, 0}, Edges{-4, -16, 4, 0}};
};

using TestEntity = BoxedEntity<VeloraEntity>;

// A team of test entities standing in for the girl and the cat.
class FakeTeam : public PlayerTeamLink {
 public:
  struct Damage {
    VeloraEntity* character;
    Fixed amount;
    std::uint32_t type;
  };
  FakeTeam() { SetPlayerTeamLink(this); }
  ~FakeTeam() override { SetPlayerTeamLink(nullptr); }

  VeloraEntity* GetCurrentGirl() override { return girl; }
  VeloraEntity* GetOutCat() override { return catOut ? cat : nullptr; }
  bool IsCombatEnabled(const VeloraEntity& character) override {
    return &character == girl ? girlCombat : catCombat;
  }
  void TakeDamage(VeloraEntity& character, Fixed amount, std::uint32_t type) override {
    damage.push_back({&character, amount, type});
  }
  void AddBraveryPoints(Fixed amount) override { gauge += amount; }
  void ShowBraveryPoints(VeloraEnvMain&, const Vec2Fx& position, std::uint8_t amount) override {
    shown.push_back({position, amount});
  }

  VeloraEntity* girl = nullptr;
  VeloraEntity* cat = nullptr;
  bool catOut = false;
  bool girlCombat = true;
  bool catCombat = true;
  std::vector<Damage> damage;
  Fixed gauge = 0;
  std::vector<std::pair<Vec2Fx, std::uint8_t>> shown;
};

}  // namespace GameplayTest
