/*
 * Runs a speech bubble through the states init, opening, text, closing and done. The constructor
 * builds the frame at the centre preset, the Create functions lay the text out in the rectangle
 * read from it, and AnchorToSpeaker may then shift frame and text together. UpdateState decides
 * when to leave a state, and EnterState sets up the sequence, reveal and voice of the new one.
 * During text, a reveal speed of 0 means that the reader is turning pages by hand. Once done,
 * Update has the manager close the bubble if it is the current line.
 */
#include "cutscenes/dialog/word_bubble_dialog.h"

#include "cutscenes/dialog/dialog_anim.h"
#include "cutscenes/dialog/dialog_manager.h"
#include "cutscenes/dialog/word_bubble_banks.h"
#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/collision_box.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/env_main.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/sound_table.h"
#include "runtime/gamesound/voice_lines.h"

namespace {

constexpr Fixed kSideOffset = 147 * kFxOne + kFxHalf;  // 147.5

K2d::CollisionBox BoxOf(const K2d::EntityAnim* entity) {
  K2d::CollisionBox box;
  entity->GetCollisionBox(box, K2d::kCollisionBoxBody);
  return box;
}

}  // namespace

Vec2Fx WordBubbleDialog::CentrePreset() {
  return Vec2Fx(IntToFx((K2d::GetViewWidth() >> kFxShift) / 2), IntToFx(kPresetY));
}
// In a view 400 wide the presets sit at x 147.5, 200 and 252.5, so both sides are 52.5 from the
// centre.
Vec2Fx WordBubbleDialog::LeftPreset() { return Vec2Fx(kSideOffset, IntToFx(kPresetY)); }
Vec2Fx WordBubbleDialog::RightPreset() { return Vec2Fx(K2d::GetViewWidth() - kSideOffset, IntToFx(kPresetY)); }

WordBubbleDialog::WordBubbleDialog(Qex::EnvMain* env) : m_pEnv(env) {
  auto* frame = new Tlbx::DialogAnim(env);
  SetAnim(frame);
  auto* box = new K2d::EntityAnim(env);
  auto* tail = new K2d::EntityAnim(env);
  box->SetAnim(new K2d::AnimGe(), true);
  tail->SetAnim(new K2d::AnimGe(), true);
  frame->SetBox(box, true);
  frame->SetTail(tail, true);
  // Set already here so that the bank's frame count can be checked and frame 0 can supply the text
  // rectangle.
  box->SetSequence(&WordBubble::kOpening, false);
  const std::uint16_t frames = box->GetNumFrames();
  if (frames < WordBubble::kMinFrames) {
    DebugPrintfBreak("WordBubbleDialog: \"%s\" has %u frames; the bubble needs %d (opening 0-3, open 4, tail 5)",
                     WordBubble::kBank, static_cast<unsigned>(frames), WordBubble::kMinFrames);
  }
  box->SetFrame(0);
  box->SetVisible(false);
  box->SetDrawDepth(kBoxDepth);
  tail->SetDrawDepth(kTailDepth);
  box->SetPosition(CentrePreset());
  tail->SetPosition(Vec2Fx(CentrePreset().x, IntToFx(kTailY)));
  tail->SetVisible(false);
  box->SetCullable(false);
  tail->SetCullable(false);
}

WordBubbleDialog::~WordBubbleDialog() {
  // Stops the voice so that it does not play on after the bubble. A serial of 0 means that there
  // is nothing to stop.
  if (m_voiceSerial != 0) GameSound::StopEffect(m_voiceSerial, 1);
  m_voiceSerial = 0;
  m_voiceFile = FileRef();
}

K2d::EntityAnim* WordBubbleDialog::GetBox() const { return GetAnim() ? GetAnim()->GetBox() : nullptr; }
K2d::EntityAnim* WordBubbleDialog::GetTail() const { return GetAnim() ? GetAnim()->GetTail() : nullptr; }

void WordBubbleDialog::HideTail() {
  if (K2d::EntityAnim* tail = GetTail()) tail->SetVisible(false);
}

void WordBubbleDialog::GetTextRect(int& x0, int& y0, int& x1, int& y1) const {
  // The result depends on the box's current frame and position, so the Create functions read it
  // while the box rests on frame 0 at the centre.
  const K2d::CollisionBox box = BoxOf(GetBox());
  x0 = box.GetLeft();
  y0 = box.GetTop();
  x1 = box.GetRight();
  y1 = box.GetBottom();
}

// Runs after the text is set, because that step loads the font and stores the rectangle measured
// here. Without a font the check is skipped.
void WordBubbleDialog::CheckTextArea() {
  Tlbx::DialogFont* font = GetDrawFont();
  if (font != nullptr && GetLinesPerPage(font) == 0) {
    DebugPrintfBreak("WordBubbleDialog: the text area of \"%s\" (frame 0, box 0) is %d px high, lower than one line",
                     WordBubble::kBank, GetY1() - GetY0());
  }
}

WordBubbleDialog* WordBubbleDialog::CreateFromBank(Qex::EnvMain* env, const char* textKey, const char* bankName,
                                                   std::uint32_t languageKey) {
  auto* bubble = new WordBubbleDialog(env);
  int x0, y0, x1, y1;
  bubble->GetTextRect(x0, y0, x1, y1);
  bubble->SetTextFromBankAndFont(textKey, bankName, Tlbx::kSharedFontName, languageKey, 0, 0, x0, y0, x1, y1,
                                 Tlbx::kAlignLeft);
  bubble->CheckTextArea();
  return bubble;
}

WordBubbleDialog* WordBubbleDialog::CreateFromText(Qex::EnvMain* env, const char* text) {
  auto* bubble = new WordBubbleDialog(env);
  int x0, y0, x1, y1;
  bubble->GetTextRect(x0, y0, x1, y1);
  bubble->SetTextAndFont(text, Tlbx::kSharedFontName, 0, 0, x0, y0, x1, y1, Tlbx::kAlignLeft);
  bubble->CheckTextArea();
  return bubble;
}

// Expects the box at the centre preset. The text shift is added to m_position, so anchoring again
// on the same side would move the text while the box stayed put.
void WordBubbleDialog::AnchorToSpeaker(const Vec2Fx& speaker) {
  K2d::EntityAnim* box = GetBox();
  K2d::EntityAnim* tail = GetTail();
  tail->SetVisible(true);
  Fixed tailX = speaker.x;
  // Turns the world position into a view position: with the camera at x 300, a speaker at 450 puts
  // the tail at 150.
  if (tail->GetEnv() != nullptr && m_pEnv != nullptr && m_pEnv->GetCamera() != nullptr)
    tailX -= m_pEnv->GetCamera()->GetPosition().x;
  tail->SetPosition(Vec2Fx(tailX, tail->GetY()));

  const K2d::CollisionBox tailBox = BoxOf(tail);
  K2d::CollisionBox boxBox = BoxOf(box);
  const Fixed centreX = CentrePreset().x;
  // A tail reaching past the box sends the box to that side's preset. The text was laid out for
  // the centre, so it needs the same shift, 52.5 in a view 400 wide.
  if (tailBox.GetRight() > boxBox.GetRight()) {
    box->SetPosition(RightPreset());
    m_position.x += RightPreset().x - centreX;
  }
  if (tailBox.GetLeft() < boxBox.GetLeft()) {
    box->SetPosition(LeftPreset());
    m_position.x += LeftPreset().x - centreX;
  }
  // Measured again because the box may have moved. A tail still outside is pulled in by the
  // overhang: right edges of 410 and 390 move it 20 to the left.
  boxBox = BoxOf(box);
  if (tailBox.GetRight() > boxBox.GetRight()) {
    tailX -= IntToFx(tailBox.GetRight() - boxBox.GetRight());
  } else if (tailBox.GetLeft() < boxBox.GetLeft()) {
    tailX += IntToFx(boxBox.GetLeft() - tailBox.GetLeft());
  }
  tail->SetPosition(Vec2Fx(tailX, tail->GetY()));
  // Decided after the pull-in, so the flip matches where the tail really ends up.
  tail->SetFlipX(tailX > box->GetX());
}

void WordBubbleDialog::SetVoice(std::int32_t englishVoice) {
  // The given id goes through SetVOSound and its result is stored, whereas SetVoiceIndex stores
  // its index unchanged.
  m_voice = static_cast<std::int32_t>(SetVOSound(static_cast<SoundId>(englishVoice)));
}

void WordBubbleDialog::SetVoiceIndex(std::int32_t soundIndex) {
  if (soundIndex < 0 || soundIndex >= static_cast<std::int32_t>(NUM_SOUND_EFFECTS)) {
    Debug::AssertFail("soundIndex < NUM_SOUND_EFFECTS", __FILE__, __LINE__,
                      "SetVOSound(): Sound index out of bounds.  Got %d/%d.", soundIndex,
                      static_cast<int>(NUM_SOUND_EFFECTS));
  }
  m_voice = soundIndex;
}

// Replaces the base's flag, which is set as soon as the last page is revealed. The manager thus
// cannot close the bubble before its closing sequence has ended.
bool WordBubbleDialog::IsDone() const { return m_state.GetState() == kDone; }

// A null reference counts as ready, so a voice with no file to wait for is not held back.
bool WordBubbleDialog::IsVoiceFileReady() const { return m_voiceFile.IsNull() || m_voiceFile.IsLoaded(); }

bool WordBubbleDialog::IsVoiceFinished() const {
  // A voice that has not been started counts as finished too.
  return m_voiceSerial == 0 || !GameSound::IsEffectPlaying(m_voiceSerial);
}

void WordBubbleDialog::StartVoiceIfReady() {
  if (m_voiceStarted || m_voice == kNoVoice || !IsVoiceFileReady()) return;
  // Set before the result is known, so the voice is tried once per opening, whatever serial comes
  // back.
  m_voiceStarted = 1;
  m_voiceSerial = GameSound::PlayEffectUniqueEx(static_cast<SoundId>(m_voice), 0, 127, 127, 64, 0);
}

void WordBubbleDialog::TimeRevealToVoice() {
  const Fixed length = m_voiceSerial != 0 ? GameSound::GetEffectLength(m_voiceSerial) : 0;
  // Without a usable length the default speed set on entering the text state stays.
  if (length <= 0) return;
  // Spreads the characters over the voice: 120 characters and a length of 4.0 (16384) give 122880,
  // or 30 characters a second, and a sixtieth of that is 2048, half a character per update. The
  // product needs 64 bits, as 128 characters already exceed a signed 32-bit value.
  const std::int64_t perSecond =
      static_cast<std::int64_t>(m_charactersWrapped) * kFxOne * kFxOne / static_cast<std::int64_t>(length);
  m_voiceSpeed = static_cast<Fixed>(static_cast<std::uint32_t>(perSecond) / 60u);
  m_revealSpeed = m_voiceSpeed;
}

bool WordBubbleDialog::Update() {
  Tlbx::DialogTex::Update();
  if (m_state.GetState() == kDone) {
    Tlbx::DialogManager* manager = GetManager();
    // Only the queue's current line closes itself; the manager deletes it.
    if (manager != nullptr && manager->GetListHead(kQueueList) == this) manager->CloseCurrent();
  }
  // CloseCurrent may have deleted this box, so no member may be touched from here on.
  return true;
}

void WordBubbleDialog::EnterState() {
  K2d::EntityAnim* box = GetBox();
  K2d::EntityAnim* tail = GetTail();
  switch (m_state.GetState()) {
    case kInit:
      m_revealCounter = 0;
      m_revealSpeed = 0;
      break;
    case kOpening:
      box->SetSequence(&WordBubble::kOpening, true);
      box->SetVisible(true);
      m_voiceStarted = 0;
      // Loading starts while the box opens, giving the file time to arrive before the text. The
      // voice must therefore be set before this state is entered.
      if (m_voice != kNoVoice) m_voiceFile = FileManager::MakeRefAsync(GameSound::GetSoundName(static_cast<SoundId>(m_voice)));
      break;
    case kText:
      m_skipped = 0;
      tail->SetSequence(&WordBubble::kTail, false);
      box->SetSequence(&WordBubble::kOpen, false);
      m_revealCounter = 0;
      // Set before the voice is tried, so a silent bubble or a voice still loading reveals at this
      // speed. TimeRevealToVoice replaces it only if the voice starts right here.
      m_voiceSpeed = m_revealSpeed = kDefaultVoiceSpeed;
      // Marks the voice as dealt with, so one set later during the text is not started.
      if (m_voice == kNoVoice) m_voiceStarted = 1;
      StartVoiceIfReady();
      TimeRevealToVoice();
      break;
    case kClosing:
      if (m_voiceSerial != 0) GameSound::StopEffect(m_voiceSerial, 1);
      // Cleared so that the destructor does not stop the same voice again.
      m_voiceSerial = 0;
      tail->ReleaseAnimHandles();
      box->SetSequence(&WordBubble::kClosing, true);
      // With the counter at 0 DrawText draws no characters, so the text is gone while the box
      // closes.
      m_revealCounter = 0;
      m_revealSpeed = 0;
      break;
    default: break;
  }
}

void WordBubbleDialog::UpdateState() {
  K2d::EntityAnim* box = GetBox();
  switch (m_state.GetState()) {
    case kInit: m_state.SetState(kOpening); break;
    case kOpening:
      if (box->IsSequenceFinished()) m_state.SetState(kText);
      break;
    case kText: {
      const bool confirm = IsConfirmPressed();
      // Tried on each update, for a file that was still loading when the text began.
      StartVoiceIfReady();
      if (IsLastPage() && IsPageRevealed()) {
        // A reader who has not skipped sees the bubble close by itself once the voice ends, or
        // right after the last character if there is none. After a skip it waits for confirm.
        if ((!m_skipped && IsVoiceFinished()) || confirm) m_state.SetState(kClosing);
      } else if (!IsPageRevealed() && m_revealCounter != 0 && confirm) {
        // Confirm during the reveal completes the page instead of turning it. The speed of 0 then
        // makes CanAdvance wait for another confirm. A page whose counter is still 0 does not
        // react.
        m_revealCounter = WholePageCounter();
        m_revealSpeed = 0;
        m_skipped = 1;
      }
      break;
    }
    case kClosing:
      // The event comes before the closing sequence's last frame, so the box is hidden first and
      // the state changes when that frame has run out.
      if (box->GetSequenceEvent() != 0) box->SetVisible(false);
      if (box->IsSequenceFinished()) m_state.SetState(kDone);
      break;
    default: break;
  }
}

bool WordBubbleDialog::CanAdvance() {
  if (m_state.GetState() != kText || IsLastPage()) return false;
  // At speed 0 only confirm turns the page; otherwise a fully revealed page turns by itself. The
  // last page is excluded above, since UpdateState handles its closing.
  if (m_revealSpeed == 0 && IsConfirmPressed()) {
    m_skipped = 1;
    return true;
  }
  return m_revealSpeed != 0 && IsPageRevealed();
}

void WordBubbleDialog::NextPage() {
  Tlbx::DialogTex::NextPage();
  // Set after the base call so that these values stand. The new page reveals from its first
  // character at the voice's speed even after a skip, but m_skipped stays set, so the last page
  // still waits for confirm.
  m_revealCounter = 0;
  m_revealSpeed = m_voiceSpeed;
}

// Limits the base's answer to the text state, so pages cannot turn while the box opens or closes.
bool WordBubbleDialog::CanGoBack() { return m_state.GetState() == kText && Tlbx::DialogTex::CanGoBack(); }

void WordBubbleDialog::PreviousPage() {
  Tlbx::DialogTex::PreviousPage();
  // Speed 0 keeps the earlier page up until confirm, and m_skipped stops the last page from
  // closing by itself later.
  m_revealSpeed = 0;
  m_skipped = 1;
}
