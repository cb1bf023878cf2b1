/*
 * Moves a number towards a target in equal steps per frame and shows it as the alpha of a black
 * overlay. SetTarget turns a duration into a step, and Update applies it until the target is
 * reached, keeping a float beside the whole value so that fractions are not lost. Without an
 * overlay the value still fades but nothing is drawn.
 */
#include "gameplay/effects/value_fader.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/anim_spec.h"
#include "engine/k2d/camera.h"
#include "gameplay/effects/effect_banks.h"

namespace {

// The f32 sum of sixty steps of 31/60 lands a hair under 31: within this it has arrived.
constexpr float kArrivalSlack = 1.0f / 1024.0f;

constexpr K2d::AnimSpecPair kBlackPairs[] = {{6, 0}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kBlackSpec = K2d::MakeAnimSpec(EffectBanks::kBlackScreen, 0, kBlackPairs);

}  // namespace

ValueFader::~ValueFader() = default;

void ValueFader::CreateOverlay(K2d::Env* pEnv) {
  m_pOverlay = std::make_unique<K2d::EntityAnim>(pEnv);
  const int centreX = K2d::IsWideScreen() ? 213 : 160;
  m_pOverlay->SetPosition(Vec2Fx(centreX * kFxOne, 120 * kFxOne));
  m_pOverlay->SetDrawDepth(m_depth);
  m_pOverlay->SetAnim(new K2d::AnimGe(), false);
  m_pOverlay->SetSequenceAndAdvance(&kBlackSpec, false, 0);
  m_pOverlay->SetAlpha(0);
  m_pOverlay->SetScale(Vec2Fx(10 * kFxOne, 10 * kFxOne));
  m_exact = 0.0f;
}

void ValueFader::SetTarget(std::uint16_t target, Fixed duration) {
  // Fractions are cut off: 1.5 seconds fades like 1.
  const std::int32_t wholeSeconds = duration / kFxOne;
  // Under one whole second there is no frame count to divide by: such a fade
  // lands at once, as an immediate one does.
  if (duration <= 0 || wholeSeconds == 0) {
    m_value = target;
    m_exact = static_cast<float>(target);
    m_target = target;
    m_step = 0.0f;
    return;
  }
  // From 0 to 31 in one second gives 31 / 60, about 0.517 per frame.
  m_step = static_cast<float>(static_cast<int>(target) - static_cast<int>(m_value)) /
           static_cast<float>(static_cast<double>(wholeSeconds) * 60.0);
  m_target = target;
}

void ValueFader::Update() {
  if (m_step != 0.0f) {
    const float v = m_exact + m_step;
    const float target = static_cast<float>(m_target);
    // The sign of the step decides which side counts as arrived; without the slack a rise to 31
    // would show 30 on frame 60 and need one more.
    if ((m_step < 0.0f && v <= target + kArrivalSlack) || (m_step > 0.0f && v >= target - kArrivalSlack)) {
      m_value = m_target;
      m_exact = target;
      m_step = 0.0f;
    } else {
      m_value = static_cast<std::uint16_t>(static_cast<int>(v));
      m_exact = v;
    }
  }
  if (m_pOverlay) {
    m_pOverlay->SetAlpha(static_cast<std::uint8_t>(m_value & 0xff));
    m_pOverlay->Tick();
  }
}

void ValueFader::Draw() {
  if (m_value == 0 || !m_pOverlay) return;
  // A camera at the origin keeps the overlay fixed to the screen.
  m_pOverlay->Draw(Vec2Fx());
}
