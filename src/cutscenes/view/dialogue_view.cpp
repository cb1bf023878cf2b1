/*
 * Runs a small self-contained environment in which two standing figures speak through a dialogue
 * manager. The constructor builds the font, the key source and the environment, then connects the
 * keys to the manager. Each Update queues the lines if needed, sets the projection, ticks and
 * draws the environment, and last writes a caption from the state the tick left behind. The
 * manager lives inside the environment and uses the key source by pointer, so the order in which
 * these objects are destroyed matters.
 */
#include "cutscenes/view/dialogue_view.h"

#include <cstdio>
#include <cstring>

#include "cutscenes/dialog/dialog_input.h"
#include "cutscenes/dialog/velora_dialog_manager.h"
#include "cutscenes/dialog/word_bubble_dialog.h"
#include "engine/formats/sample_layers.h"
#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/env_main.h"
#include "engine/k2d/layer_ge.h"
#include "engine/k2d/sample_banks.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/color.h"
#include "runtime/base/lookup2.h"
#include "runtime/debug/debug_keys.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/fonts/data_files.h"
#include "runtime/render/renderer.h"
#include "runtime/gamesound/sound_table.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/text/data_files.h"

namespace CutsceneView {

namespace {

constexpr int kKeyEnter = 0x1C;
constexpr int kKeyBackspace = 0x0E;
constexpr int kFontHeight = 16;
constexpr float kFarPlane = 1000.0f;
constexpr float kCaptionLeft = 40.0f;  // right of the playfield's wall
constexpr float kCaptionY = 40.0f;
constexpr std::uint32_t kCaptionColour = 0xFFFFFF;
constexpr std::uint32_t kFigureDepth = 100;
constexpr int kFeetY = 208;
constexpr int kCameraTop = 16;

Fixed Px(int pixels) { return IntToFx(pixels); }

// The language the start-up chose, told by its voice block.
std::uint32_t ChosenLanguageKey() {
  // The first language whose voice block starts where the current one does is chosen, so of two
  // languages sharing a start the lower index wins. Without a match the key of language 0 is used.
  for (int i = 0; i < kLanguageCount; ++i) {
    if (GameSound::kVoiceBlockStart[i] == g_voiceBlockStart) return LanguageKey(i);
  }
  return LanguageKey(0);
}

// A figure that stands still, playing the walker's sequence in place.
class Figure final : public K2d::EntityAnim {
 public:
  Figure(K2d::Env* env, int x, bool facingLeft) : K2d::EntityAnim(env) {
    SetAnim(new K2d::AnimGe(), true);
    SetSequence(&EngineSamples::kWalk, false);
    SetPosition(Vec2Fx(Px(x), Px(kFeetY)));
    SetDrawDepth(kFigureDepth);
    SetFlipX(facingLeft);
  }
};

}  // namespace

class DialogueView::Keys final : public Tlbx::DialogInput {
 public:
  bool IsConfirmPressed() const override { return DebugKeys::Pressed(DebugKeys::kSpace); }
  bool IsBackReleased() const override {
    const Input::Keyboard* keyboard = Input::GetKeyboard();
    // With no keyboard present the key counts as not released, so the view still runs without one.
    return keyboard != nullptr && keyboard->IsKeyReleased(kKeyBackspace);
  }
};

class DialogueView::Env final : public Qex::EnvMain {
 public:
  // The language key is read once, here: a later change of voice block does not reach this
  // manager, only a newly built view.
  Env() : m_manager(this, ChosenLanguageKey()) {
    auto* playfield = new K2d::LayerGe(EngineSamples::kPlayfieldLayer, K2d::LayerPalette(), 0);
    GetLayerList().Append(playfield);
    auto* camera = new K2d::Camera();
    camera->SetPosition(Vec2Fx(0, Px(kCameraTop)));
    SetCamera(camera);
    // The view width is fixed point, so it is shifted down to whole pixels before it is divided. A
    // width of 240 puts the figures at 60 and 180, the right one mirrored so that they face each
    // other.
    const int viewWidth = K2d::GetViewWidth() >> kFxShift;
    m_left = std::make_unique<Figure>(this, viewWidth / 4, false);
    m_right = std::make_unique<Figure>(this, viewWidth - viewWidth / 4, true);
  }
  ~Env() override = default;

  void UpdateEntities() override {
    m_left->Tick();
    m_right->Tick();
    m_manager.UpdateAll(false);
  }
  void DrawEntities() override {
    // The figures are drawn against the camera's position, while the manager is given a zero
    // offset.
    const Vec2Fx& camera = GetCamera()->GetPosition();
    m_left->Draw(camera);
    m_right->Draw(camera);
    m_manager.DrawAll(0, 0);
  }

  VeloraDialogManager& Manager() { return m_manager; }
  const K2d::EntityAnim& Left() const { return *m_left; }
  const K2d::EntityAnim& Right() const { return *m_right; }

 private:
  // The manager goes first: its bubbles' entities belong to this environment.
  std::unique_ptr<K2d::EntityAnim> m_left;
  std::unique_ptr<K2d::EntityAnim> m_right;
  // Members are destroyed in reverse order of declaration, so standing last makes the manager go
  // before the figures and before the base environment. Keep it last.
  VeloraDialogManager m_manager;
};

// The header declares the keys before the environment, so they are built first and destroyed last.
// The manager receives a raw pointer to them and must not outlive them.
DialogueView::DialogueView()
    : m_font(std::make_unique<CachedFont>(Fonts::kConsolas, kFontHeight)),
      m_keys(std::make_unique<Keys>()),
      m_env(std::make_unique<Env>()) {
  m_env->Manager().SetActionMap(m_keys.get());
}

// Defined here because the header only forward-declares CachedFont, Keys and Env, and unique_ptr
// needs the complete types to delete them.
DialogueView::~DialogueView() = default;

VeloraDialogManager& DialogueView::GetManager() { return m_env->Manager(); }

// The left figure speaks the first and third lines, the right one the second. Each line takes the
// position its figure has at the time of the call.
void DialogueView::Speak() {
  VeloraDialogManager& manager = m_env->Manager();
  manager.ShowLine(kLineKeys[0], Text::kDialogsTable, m_env->Left().GetPosition())->SetVoice(kLeftVoice);
  manager.ShowLine(kLineKeys[1], Text::kDialogsTable, m_env->Right().GetPosition())->SetVoice(kRightVoice);
  manager.ShowLine(kLineKeys[2], Text::kDialogsTable, m_env->Left().GetPosition())->SetVoiceIndex(kCatVoice);
}

void DialogueView::Update() {
  // The first Update speaks without a key press. Enter calls Speak again whatever the queue still
  // holds, so pressing it early adds three more lines.
  if (!m_spoken || DebugKeys::Pressed(kKeyEnter)) {
    m_spoken = true;
    Speak();
  }
  const float halfWidth = static_cast<float>(GetLogicalScreenWidth()) / 2.0f;
  const float halfHeight = static_cast<float>(GetLogicalScreenHeight()) / 2.0f;
  // The origin lies at the screen's centre with y pointing up: a 1280 x 720 screen spans -640 to
  // 640 across and 360 down to -360.
  Renderer::SetOrthoProjection(-halfWidth, halfHeight, halfWidth, -halfHeight, 0.0f, kFarPlane);
  Renderer::SetClearColor(Color::kBlack, 1.0f);
  m_env->Tick();
  m_env->Draw();

  const VeloraDialogManager& manager = m_env->Manager();
  int queued = 0;
  for (const Tlbx::Dialog* box = manager.GetListHead(Tlbx::Dialog::kQueueList); box != nullptr;
       box = box->GetLink(Tlbx::Dialog::kQueueList).next)
    ++queued;
  // The caption describes the bubble at the head of the queue. The cast relies on the boxes in
  // this queue being WordBubbleDialog objects.
  const auto* current = static_cast<const WordBubbleDialog*>(manager.GetListHead(Tlbx::Dialog::kQueueList));
  if (current != nullptr) {
    // The const_cast is needed because GetRevealRef is not const; the value is only read here, and
    // the shift drops its fraction.
    std::snprintf(m_caption, sizeof m_caption, "queue %d  state %d  counter %d  serial %u", queued,
                  static_cast<int>(current->GetStateLogic().GetState()),
                  static_cast<int>(const_cast<WordBubbleDialog*>(current)->GetRevealRef() >> kFxShift),
                  current->GetVoiceSerial());
  } else {
    std::snprintf(m_caption, sizeof m_caption, "queue 0  idle  (Enter speaks again)");
  }
  // Without a draw manager the text is not drawn this frame, but m_caption is already filled and
  // GetCaption returns it.
  if (SpDrawManager* queue = SpDrawManager::GetIfExists()) {
    const Mtx22 identity{1.0f, 0.0f, 0.0f, 1.0f};
    // Between the bubble and the ground, where nothing else is drawn.
    const Vec2 at(-halfWidth + kCaptionLeft, kCaptionY);
    queue->AddText(m_font.get(), identity, at, m_caption, static_cast<std::uint32_t>(std::strlen(m_caption)),
                   kCaptionColour);
  }
}

std::unique_ptr<DebugView> MakeDialogueView() { return std::make_unique<DialogueView>(); }

}  // namespace CutsceneView
