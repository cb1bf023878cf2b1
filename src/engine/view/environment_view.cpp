/*
 * Runs a small self-contained level so the engine's parts can be watched working together. Env
 * owns the map, the entities, the sparks and the spawn and cull controllers, and its overrides are
 * the steps of the environment's tick and draw. Object records of the playfield become
 * ObjectPoints, which put a Walker or a Coin into m_entities and learn of its death through
 * OnEntityKilled. Update reads the keys, sets the projection, ticks and then draws the
 * environment, and queues the caption last.
 */
#include "engine/view/environment_view.h"

#include <cstring>

#include "engine/collision/collision_map.h"
#include "engine/collision/map_collision.h"
#include "engine/collision/map_probe.h"
#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/cull_controller.h"
#include "engine/k2d/draw_entity_list.h"
#include "engine/k2d/emitter.h"
#include "engine/k2d/emitter_banks.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/env_main.h"
#include "engine/k2d/layer_ge.h"
#include "engine/k2d/rect.h"
#include "engine/k2d/sample_banks.h"
#include "engine/k2d/sample_objects.h"
#include "engine/k2d/spawn_controller.h"
#include "engine/k2d/spawn_point.h"
#include "engine/k2d/symmetric_shake.h"
#include "engine/formats/layer_file.h"
#include "engine/formats/sample_layers.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_tile_map.h"
#include "runtime/base/color.h"
#include "runtime/debug/debug_keys.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/fonts/data_files.h"
#include "runtime/render/renderer.h"

namespace EngineView {

namespace {

// The playfield is 256 x 32 cells of 8 world pixels.
constexpr int kPlayfieldWidth = 2048;
constexpr int kPlayfieldHeight = 256;
constexpr int kCameraTop = 16;
constexpr int kCameraSpeed = 2;
// In pixels per tick. Gravity adds one each tick, so a fall from rest moves 1, 2, 3 and so on up
// to 6 pixels, then holds that speed.
constexpr int kFallSpeedLimit = 6;
// Walkers drop in from above their point, so each is seen to fall and land.
constexpr int kDropHeight = 60;
// Below the map a walker has fallen out and is killed; its point spawns it again
// the next time the camera comes near.
constexpr int kFallenOutY = 400;
constexpr int kSpawnNodeSize = 256;
constexpr int kSpawnMargin = 96;
// 64 pixels wider than the spawn margin, so the edge where entities are removed lies outside the
// one where they appear. With equal margins an entity could be made and removed at the same edge.
constexpr int kCullMargin = 160;
constexpr float kFarPlane = 1000.0f;
constexpr int kFontHeight = 20;
constexpr int kCaptionMargin = 8;
constexpr std::uint32_t kCaptionColour = 0xFFFFFF;
constexpr std::uint16_t kMaxSparks = 32;
// Half of kMaxSparks, which leaves room for two bursts alive together.
constexpr std::uint16_t kSparksPerBurst = 16;
// Bits in the answer of CollideEntityBoxWithMap. Walker::Move tests each one separately, since a
// single move may both land and meet a wall.
constexpr std::uint8_t kMapHitLeft = 1;
constexpr std::uint8_t kMapHitRight = 2;
constexpr std::uint8_t kMapLanded = 8;

constexpr Fixed Px(int pixels) { return IntToFx(pixels); }

// A figure that walks, falls under gravity, lands on the map and turns at walls.
class Walker final : public K2d::EntityAnim {
 public:
  // Both positions are set to the same point, so the first tick does not start from a previous
  // position the walker never had.
  Walker(K2d::Env* pEnv, const CollisionMap& map, const Vec2Fx& position, int direction)
      : K2d::EntityAnim(pEnv), m_probe(map.MakeProbe(MapProbe::kSelectClassBits, 4)), m_direction(direction) {
    SetAnim(new K2d::AnimGe(), false);
    SetPosition(position);
    SetPreviousPosition(position);
  }
  void InitState() override { SetSequence(&EngineSamples::kWalk, false); }

  // Proposes a move of one pixel sideways plus the fall speed, lets the map test correct the box,
  // and takes the box's final place as the new position. Positions are floored to whole pixels on
  // the way in, so no fraction carries over between ticks.
  void Move() override {
    SetPreviousPosition(GetPosition());
    K2d::CollisionBox box;
    box.previousX = box.x = static_cast<std::int16_t>(FxToPixelFloor(GetX()));
    box.previousY = box.y = static_cast<std::int16_t>(FxToPixelFloor(GetY()));
    // The entity's position is the middle of its feet: the box reaches 8 pixels to each side and
    // 38 up.
    box.left = -8, box.right = 8, box.top = -38, box.bottom = 0;
    if (m_fallSpeed < kFallSpeedLimit) ++m_fallSpeed;
    box.x = static_cast<std::int16_t>(box.x + m_direction);
    box.y = static_cast<std::int16_t>(box.y + m_fallSpeed);
    const std::uint8_t hit = CollideEntityBoxWithMap(box, m_probe, 0, 2, 3);
    // Gravity makes this 1 again on the next tick, so a standing walker keeps pressing into the
    // ground and notices when it ends.
    if (hit & kMapLanded) m_fallSpeed = 0;
    if (hit & kMapHitLeft) m_direction = 1;
    if (hit & kMapHitRight) m_direction = -1;
    SetFlipX(m_direction < 0);
    SetPosition(Vec2Fx(Px(box.x), Px(box.y)));
    if (box.y > kFallenOutY) Kill();
  }

 private:
  MapProbe m_probe;
  int m_direction;
  int m_fallSpeed = 0;
};

class Coin final : public K2d::EntityAnim {
 public:
  explicit Coin(K2d::Env* pEnv) : K2d::EntityAnim(pEnv) { SetAnim(new K2d::AnimGe(), false); }
  void InitState() override { SetSequence(&EngineSamples::kSpin, false); }
};

// Depths by the point's place in the file, so neighbours overlap both ways; one
// coin in three lies behind the playfield.
constexpr std::uint32_t kWalkerDepths[] = {50, 40, 60};
// The playfield is drawn at depth 100, so 110 puts a coin behind it: record 5 gives 5 % 3 = 2 and
// takes that entry.
constexpr std::uint32_t kCoinDepths[] = {30, 20, 110};

// A playfield object record: its entity exists only while the camera is near, and
// comes back after it was killed or culled.
class ObjectPoint final : public K2d::SpawnPoint {
 public:
  // The base class keeps two plain integers, used here for the environment and the entity list.
  // Spawn casts them back, so their order and types must match there.
  ObjectPoint(K2d::Env* pEnv, K2d::EntityList* pList, const CollisionMap* pMap, std::uint8_t type,
              const Vec2Fx& position, std::uint16_t index)
      : K2d::SpawnPoint(reinterpret_cast<std::uintptr_t>(pEnv), reinterpret_cast<std::uintptr_t>(pList)),
        m_pMap(pMap), m_type(type) {
    SetPosition(position);
    SetIndex(index);
    SetEnabled(true);
  }
  void Spawn() override {
    // One entity per point: further calls do nothing until Activate has found the last one dead.
    if (m_spawned) return;
    auto* pEnv = reinterpret_cast<K2d::Env*>(m_firstParameter);
    K2d::EntityAnim* pEntity = nullptr;
    if (m_type == EngineSamples::kWalkerObject) {
      // Even records walk right and odd ones left.
      pEntity = new Walker(pEnv, *m_pMap, Vec2Fx(m_position.x, m_position.y - Px(kDropHeight)), GetIndex() % 2 == 0 ? 1 : -1);
      pEntity->SetDrawDepth(kWalkerDepths[GetIndex() % std::size(kWalkerDepths)]);
    } else {
      auto* pCoin = new Coin(pEnv);
      pCoin->SetPosition(m_position);
      pCoin->SetDrawDepth(kCoinDepths[GetIndex() % std::size(kCoinDepths)]);
      if (GetIndex() % 5 == 0) pCoin->SetScale(Vec2Fx(Px(2), Px(2)));
      pEntity = pCoin;
    }
    // Ties the entity to this point, so that its end is reported to OnEntityKilled.
    pEntity->SetSpawnPoint(this);
    reinterpret_cast<K2d::EntityList*>(m_secondParameter)->Add(pEntity);
    m_spawned = m_alive = true;
  }
  void Activate() override {
    K2d::SpawnPoint::Activate();
    // A death alone clears only m_alive, so Spawn stays blocked while the point remains active.
    // Copying the flag here allows a new entity on the next activation, or keeps the block if the
    // old one still lives.
    m_spawned = m_alive;
  }
  void OnEntityKilled() override { m_alive = false; }

 private:
  const CollisionMap* m_pMap;
  std::uint8_t m_type;
  bool m_spawned = false;
  bool m_alive = false;
};

}  // namespace

class EnvironmentView::Env final : public Qex::EnvMain {
 public:
  Env() {
    m_map.Build(EngineSamples::kPlayfieldLayer);

    auto* pBackground = new K2d::LayerGe(EngineSamples::kBackgroundLayer, K2d::LayerPalette(), 0);
    // The background moves half as far as the camera: 1 pixel for each 2 it scrolls.
    pBackground->SetParallax(Vec2Fx(kFxOne / 2, kFxOne / 2));
    pBackground->SetDepth(kBackgroundDepth);
    pBackground->SetFlag(SpTileMap::kRepeatX, true);
    GetLayerList().Append(pBackground);
    auto* pPlayfield = new K2d::LayerGe(EngineSamples::kPlayfieldLayer, K2d::LayerPalette(), 0);
    pPlayfield->SetDepth(kPlayfieldDepth);
    GetLayerList().Append(pPlayfield);

    auto* pCamera = new K2d::Camera();
    pCamera->SetPosition(Vec2Fx(0, Px(kCameraTop)));
    pCamera->SetBounds(K2d::Rect(0, 0, Px(kPlayfieldWidth), Px(kPlayfieldHeight)), 1);
    pCamera->GetVelocity() = Vec2Fx(Px(kCameraSpeed), 0);
    SetCamera(pCamera);

    m_spawning.CreateGrid(kSpawnNodeSize, K2d::Rect(0, 0, Px(kPlayfieldWidth), Px(kPlayfieldHeight)));
    m_spawning.AddCameraZone(pCamera, Vec2Fx(Px(kSpawnMargin), Px(kSpawnMargin)));
    m_culling.AddCameraZone(pCamera, Vec2Fx(Px(kCullMargin), Px(kCullMargin)));
    AddObjectPoints();

    m_sparks.Init(EmitterBanks::kSpark, kMaxSparks);
    K2d::EmitterLogic& logic = m_sparks.GetLogic();
    logic.SetEmissionMode(K2d::EmitterLogic::kParticleCount);
    // Nothing is emitted until Burst sets a count.
    logic.SetEmissionCount(0);
    logic.SetRate(Px(kSparksPerBurst));
    logic.SetLifeRange(30, 45);
    logic.SetDepthRange(kSparkDepth, kSparkDepth);
    // Negative y is up, so sparks leave upwards at 1 to 4 pixels per tick and the acceleration
    // below, a fifth of a pixel, bends them down again.
    logic.SetVelocityRange(Vec2Fx(-Px(2), -Px(4)), Vec2Fx(Px(2), -Px(1)));
    logic.SetAngleRange(0, 65535);
    logic.m_acceleration = Vec2Fx(0, kFxOne / 5);
    m_sparks.SetDrawOptions(K2d::Emitter::kApplyAngle);
  }
  // The body runs before the members are destroyed, so the entities go while the spawn points they
  // refer to still exist.
  ~Env() override { m_entities.DeleteAll(); }

  void UpdateSpawning() override { m_spawning.SpawnActive(); }
  void UpdateSpawnZones() override { m_spawning.UpdateZones(); }
  void UpdateCullZones() override { m_culling.UpdateZones(); }
  void CullEntities() override { m_culling.CullEntities(m_entities); }
  void UpdateEntities() override {
    m_entities.TickAll();
    m_sparks.GetLogic().Update();
  }
  void UpdateCamera() override {
    // Comes first, so the edge tests below read the position this update left.
    Qex::EnvMain::UpdateCamera();
    // Back and forth between the bounds.
    K2d::Camera& camera = *GetCamera();
    const Fixed x = camera.GetPosition().x;
    if (x <= 0) camera.GetVelocity().x = Px(kCameraSpeed);
    // The right edge of the view decides: a view 240 pixels wide turns back at x = 1808.
    if (x + K2d::GetViewWidth() >= Px(kPlayfieldWidth)) camera.GetVelocity().x = -Px(kCameraSpeed);
  }
  void DrawEntities() override {
    K2d::DrawEntityList(m_entities, *GetCamera());
    m_sparks.DrawMain(GetCamera()->GetPosition());
  }

  void Burst() {
    // From the middle of the view, a little above the ground.
    const Vec2Fx& camera = GetCamera()->GetPosition();
    m_sparks.GetLogic().m_position = Vec2Fx(camera.x + K2d::GetViewWidth() / 2, camera.y + Px(120));
    m_sparks.GetLogic().SetEmissionCount(kSparksPerBurst);
  }

 private:
  // One point per walker or coin record of the playfield; other types are not the view's.
  void AddObjectPoints() {
    // The file reference stays in scope for the whole loop, as the records are read in place.
    const FileRef file = FileManager::MakeRef(EngineSamples::kPlayfieldLayer);
    const LayerFile layer = LayerFile::FromRef(file);
    const std::uint8_t* records = layer.GetObjectRecords();
    for (std::uint16_t i = 0; i < layer.GetObjectCount(); ++i) {
      const std::uint8_t* record = records + std::size_t{i} * LayerFile::kObjectRecordSize;
      const std::uint8_t type = record[kRecordType];
      if (type != EngineSamples::kWalkerObject && type != EngineSamples::kCoinObject) continue;
      const Vec2Fx at(Px(Short(record + kRecordX)), Px(Short(record + kRecordY)));
      // The index is the record's place among all records, skipped types included, so adding a
      // record of another type shifts the direction, depth and size of those after it.
      m_spawning.AddSpawnPoint(new ObjectPoint(this, &m_entities, &m_map, type, at, i));
    }
  }
  // Reads a signed 16-bit value, low byte first: the bytes F8 FF give -8.
  static int Short(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

  // Byte offsets within one object record.
  static constexpr std::size_t kRecordType = 12;
  static constexpr std::size_t kRecordX = 14;
  static constexpr std::size_t kRecordY = 16;

  CollisionMap m_map;
  K2d::EntityList m_entities;
  K2d::Emitter m_sparks;
  Qex::SpawnController m_spawning;
  Qex::CullController m_culling;
};

EnvironmentView::EnvironmentView()
    : m_font(std::make_unique<CachedFont>(Fonts::kConsolas, kFontHeight)), m_env(std::make_unique<Env>()) {}

// Defined here because the unique_ptr members need the complete Env and CachedFont types, which
// the header only declares.
EnvironmentView::~EnvironmentView() = default;

Qex::EnvMain& EnvironmentView::GetEnv() { return *m_env; }

void EnvironmentView::StartShake() {
  auto* pShake = new Qex::SymmetricShake();
  pShake->StartVertical(Px(4), 2, 40);
  m_env->GetCamera()->SetShake(pShake, true);
}

void EnvironmentView::BurstSparks() { m_env->Burst(); }

void EnvironmentView::Update() {
  // Keys are handled before the tick, so a shake or burst is already set up when this frame's tick
  // runs.
  if (DebugKeys::Pressed(kKeyShake)) StartShake();
  if (DebugKeys::Pressed(kKeySparks)) BurstSparks();
  const float halfWidth = static_cast<float>(GetLogicalScreenWidth()) / 2.0f;
  const float halfHeight = static_cast<float>(GetLogicalScreenHeight()) / 2.0f;
  // Puts the origin at the centre of the screen with y pointing up, which is why the caption's
  // place is counted from -halfWidth and +halfHeight.
  Renderer::SetOrthoProjection(-halfWidth, halfHeight, halfWidth, -halfHeight, 0.0f, kFarPlane);
  Renderer::SetClearColor(Color::kBlack, 1.0f);
  m_env->Tick();
  m_env->Draw();
  ++m_ticks;
  // Without a draw queue the caption is left out, and the tick still counts.
  if (SpDrawManager* queue = SpDrawManager::GetIfExists()) {
    const Mtx22 identity{1.0f, 0.0f, 0.0f, 1.0f};
    const Vec2 at(-halfWidth + kCaptionMargin, halfHeight - kCaptionMargin - static_cast<float>(kFontHeight));
    queue->AddText(m_font.get(), identity, at, kCaption, static_cast<std::uint32_t>(std::strlen(kCaption)),
                   kCaptionColour);
  }
}

std::unique_ptr<DebugView> MakeEnvironmentView() { return std::make_unique<EnvironmentView>(); }

}  // namespace EngineView
