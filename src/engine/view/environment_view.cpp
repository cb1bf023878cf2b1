#include "engine/view/environment_view.h"

#include <cstring>

#include "engine/collision/collision_map.h"
#include "engine/collision/map_collision.h"
#include "engine/collision/map_probe.h"
#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/draw_entity_list.h"
#include "engine/k2d/emitter.h"
#include "engine/k2d/emitter_banks.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/env_main.h"
#include "engine/k2d/layer_ge.h"
#include "engine/k2d/rect.h"
#include "engine/k2d/sample_banks.h"
#include "engine/k2d/symmetric_shake.h"
#include "engine/formats/sample_layers.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_tile_map.h"
#include "runtime/base/color.h"
#include "runtime/debug/debug_keys.h"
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
constexpr int kFallSpeedLimit = 6;
// Below the map a walker has fallen out; it drops in again where it started.
constexpr int kFallenOutY = 400;
constexpr float kFarPlane = 1000.0f;
constexpr int kFontHeight = 20;
constexpr int kCaptionMargin = 8;
constexpr std::uint32_t kCaptionColour = 0xFFFFFF;
constexpr std::uint16_t kMaxSparks = 32;
constexpr std::uint16_t kSparksPerBurst = 16;
constexpr std::uint8_t kMapHitLeft = 1;
constexpr std::uint8_t kMapHitRight = 2;
constexpr std::uint8_t kMapLanded = 8;

constexpr Fixed Px(int pixels) { return IntToFx(pixels); }

// A figure that walks, falls under gravity, lands on the map and turns at walls.
class Walker final : public K2d::EntityAnim {
 public:
  Walker(K2d::Env* pEnv, const CollisionMap& map, int x, int y, int direction)
      : K2d::EntityAnim(pEnv), m_probe(map.MakeProbe(MapProbe::kSelectClassBits, 4)), m_startX(x), m_startY(y),
        m_direction(direction) {
    SetAnim(new K2d::AnimGe(), false);
    DropIn();
  }
  void InitState() override { SetSequence(&EngineSamples::kWalk, false); }

  void Move() override {
    SetPreviousPosition(GetPosition());
    K2d::CollisionBox box;
    box.previousX = box.x = static_cast<std::int16_t>(FxToPixelFloor(GetX()));
    box.previousY = box.y = static_cast<std::int16_t>(FxToPixelFloor(GetY()));
    box.left = -8, box.right = 8, box.top = -38, box.bottom = 0;
    if (m_fallSpeed < kFallSpeedLimit) ++m_fallSpeed;
    box.x = static_cast<std::int16_t>(box.x + m_direction);
    box.y = static_cast<std::int16_t>(box.y + m_fallSpeed);
    const std::uint8_t hit = CollideEntityBoxWithMap(box, m_probe, 0, 2, 3);
    if (hit & kMapLanded) m_fallSpeed = 0;
    if (hit & kMapHitLeft) m_direction = 1;
    if (hit & kMapHitRight) m_direction = -1;
    SetFlipX(m_direction < 0);
    if (box.y > kFallenOutY) {
      DropIn();
      return;
    }
    SetPosition(Vec2Fx(Px(box.x), Px(box.y)));
  }

 private:
  void DropIn() {
    SetPosition(Vec2Fx(Px(m_startX), Px(m_startY)));
    SetPreviousPosition(GetPosition());
    m_fallSpeed = 0;
  }

  MapProbe m_probe;
  int m_startX, m_startY;
  int m_direction;
  int m_fallSpeed = 0;
};

class Coin final : public K2d::EntityAnim {
 public:
  explicit Coin(K2d::Env* pEnv) : K2d::EntityAnim(pEnv) { SetAnim(new K2d::AnimGe(), false); }
  void InitState() override { SetSequence(&EngineSamples::kSpin, false); }
};

struct WalkerPlace {
  int x, y, direction;
  std::uint32_t depth;
};
struct CoinPlace {
  int x, y;
  std::uint32_t depth;
  int scale;  // in whole steps
};

// On the ground, dropping onto the one-way platform, walking into the pit.
constexpr WalkerPlace kWalkers[] = {{100, 150, 1, 50}, {360, 20, -1, 40}, {440, 150, 1, 60}};
// Over the platform, one in front of the walkers, one behind the playfield.
constexpr CoinPlace kCoins[] = {{330, 110, 30, 1}, {390, 110, 20, 2}, {250, 180, 110, 1}};

}  // namespace

class EnvironmentView::Env final : public Qex::EnvMain {
 public:
  Env() {
    m_map.Build(EngineSamples::kPlayfieldLayer);

    auto* pBackground = new K2d::LayerGe(EngineSamples::kBackgroundLayer, K2d::LayerPalette(), 0);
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

    for (const WalkerPlace& w : kWalkers) {
      auto* pWalker = new Walker(this, m_map, w.x, w.y, w.direction);
      pWalker->SetDrawDepth(w.depth);
      m_entities.Add(pWalker);
    }
    for (const CoinPlace& c : kCoins) {
      auto* pCoin = new Coin(this);
      pCoin->SetPosition(Vec2Fx(Px(c.x), Px(c.y)));
      pCoin->SetDrawDepth(c.depth);
      pCoin->SetScale(Vec2Fx(Px(c.scale), Px(c.scale)));
      m_entities.Add(pCoin);
    }

    m_sparks.Init(EmitterBanks::kSpark, kMaxSparks);
    K2d::EmitterLogic& logic = m_sparks.GetLogic();
    logic.SetEmissionMode(K2d::EmitterLogic::kParticleCount);
    logic.SetEmissionCount(0);
    logic.SetRate(Px(kSparksPerBurst));
    logic.SetLifeRange(30, 45);
    logic.SetDepthRange(kSparkDepth, kSparkDepth);
    logic.SetVelocityRange(Vec2Fx(-Px(2), -Px(4)), Vec2Fx(Px(2), -Px(1)));
    logic.SetAngleRange(0, 65535);
    logic.m_acceleration = Vec2Fx(0, kFxOne / 5);
    m_sparks.SetDrawOptions(K2d::Emitter::kApplyAngle);
  }
  ~Env() override { m_entities.DeleteAll(); }

  void UpdateEntities() override {
    m_entities.TickAll();
    m_sparks.GetLogic().Update();
  }
  void UpdateCamera() override {
    Qex::EnvMain::UpdateCamera();
    // Back and forth between the bounds.
    K2d::Camera& camera = *GetCamera();
    const Fixed x = camera.GetPosition().x;
    if (x <= 0) camera.GetVelocity().x = Px(kCameraSpeed);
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
  CollisionMap m_map;
  K2d::EntityList m_entities;
  K2d::Emitter m_sparks;
};

EnvironmentView::EnvironmentView()
    : m_font(std::make_unique<CachedFont>(Fonts::kConsolas, kFontHeight)), m_env(std::make_unique<Env>()) {}

EnvironmentView::~EnvironmentView() = default;

Qex::EnvMain& EnvironmentView::GetEnv() { return *m_env; }

void EnvironmentView::StartShake() {
  auto* pShake = new Qex::SymmetricShake();
  pShake->StartVertical(Px(4), 2, 40);
  m_env->GetCamera()->SetShake(pShake, true);
}

void EnvironmentView::BurstSparks() { m_env->Burst(); }

void EnvironmentView::Update() {
  if (DebugKeys::Pressed(kKeyShake)) StartShake();
  if (DebugKeys::Pressed(kKeySparks)) BurstSparks();
  const float halfWidth = static_cast<float>(GetLogicalScreenWidth()) / 2.0f;
  const float halfHeight = static_cast<float>(GetLogicalScreenHeight()) / 2.0f;
  Renderer::SetOrthoProjection(-halfWidth, halfHeight, halfWidth, -halfHeight, 0.0f, kFarPlane);
  Renderer::SetClearColor(Color::kBlack, 1.0f);
  m_env->Tick();
  m_env->Draw();
  ++m_ticks;
  if (SpDrawManager* queue = SpDrawManager::GetIfExists()) {
    const Mtx22 identity{1.0f, 0.0f, 0.0f, 1.0f};
    const Vec2 at(-halfWidth + kCaptionMargin, halfHeight - kCaptionMargin - static_cast<float>(kFontHeight));
    queue->AddText(m_font.get(), identity, at, kCaption, static_cast<std::uint32_t>(std::strlen(kCaption)),
                   kCaptionColour);
  }
}

std::unique_ptr<DebugView> MakeEnvironmentView() { return std::make_unique<EnvironmentView>(); }

}  // namespace EngineView
