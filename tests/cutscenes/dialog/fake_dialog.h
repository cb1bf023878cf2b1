// A box on a font of fixed advances (10 screen px a character, 20 high) for the
// layout, paging and queue tests where pixels do not matter, and scripted input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cutscenes/dialog/dialog.h"
#include "cutscenes/dialog/dialog_font.h"
#include "cutscenes/dialog/dialog_input.h"

namespace DialogTest {

class FixedFont : public Tlbx::DialogFont {
 public:
  float GetCharWidth(std::uint32_t) override { return 10.0f; }
  float GetHeight() override { return 20.0f; }
};

struct ScriptedInput : Tlbx::DialogInput {
  bool confirm = false;
  bool back = false;
  bool IsConfirmPressed() const override { return confirm; }
  bool IsBackReleased() const override { return back; }
};

class FakeDialog : public Tlbx::Dialog {
 public:
  explicit FakeDialog(std::vector<std::string>* log = nullptr, std::string name = "") : m_log(log), m_name(name) {}
  ~FakeDialog() override {
    if (m_log) m_log->push_back(m_name + " deleted");
  }
  bool Update() override {
    if (m_log) m_log->push_back(m_name + " updated");
    const bool result = Tlbx::Dialog::Update();
    if (m_deleteSelfOnUpdate) delete this;
    return result;
  }
  void SetFont(const char*, std::uint32_t) override {}
  void LoadFont(const char*) override {}
  Tlbx::DialogFont* GetFont(int) override { return &m_font; }
  Tlbx::DialogFont* GetDrawFont() override { return &m_font; }
  void AllocLineBuffers() override {}
  void DecodeVisibleLines(int textHeight, int x, int y, Tlbx::DialogFont*) override {
    m_textHeight = textHeight;
    m_x = x;
    m_y = y;
  }
  void DrawText() override {}
  bool IsDone() const override { return m_forceDone || Tlbx::Dialog::IsDone(); }

  // Rectangle 50 x 30 view px: 10 characters a line, 3 lines a page.
  void Lay(const char* text, int width = 50, int height = 30) { SetText(text, 0, 0, 0, 0, width, height, 0x50); }

  FixedFont m_font;
  std::vector<std::string>* m_log;
  std::string m_name;
  bool m_deleteSelfOnUpdate = false;
  bool m_forceDone = false;
  int m_textHeight = 0, m_x = 0, m_y = 0;
};

}  // namespace DialogTest
