// Writes animation banks (.anb) and draws the sample banks' placeholder frames.
// Units as the game reads them: the frame box and the shapes in world pixels,
// piece corners in logical-screen pixels (twice the world pixels), u and v 0..1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tools {

// World pixels from the frame origin, y down (the writer flips it for the file).
struct BankRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const BankRect&) const = default;
};

struct BankCorner {
  float x, y, u, v;  // screen pixels from the origin, y up; texture coordinates
};

struct BankFrame {
  BankRect box;
  // Body, attack and hit shapes; an unused one points at the bank's one empty shape.
  std::array<std::optional<BankRect>, 3> shapes;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // A8R8G8B8, row after row
  std::vector<std::array<BankCorner, 4>> pieces;
};

struct Bank {
  std::vector<BankFrame> frames;
};

// One piece over the whole image, its corners on the box doubled.
std::array<BankCorner, 4> WholeImagePiece(const BankRect& box);

std::vector<std::uint8_t> WriteAnimBank(const Bank& bank);

enum class Figure { kPerson, kCoin, kBall, kBlock, kSpark, kStar };
std::optional<Figure> ParseFigure(const std::string& word);
const char* FigureName(Figure figure);

// A bank of placeholder frames: each the figure in its colour with the bank's
// name and the frame number, one texel per screen pixel.
struct FigureBank {
  std::string name;  // shown on every frame
  Figure figure = Figure::kBlock;
  std::uint32_t colour = 0x3070E0;  // 0xRRGGBB
  int width = 16, height = 16;      // world pixels
  bool originAtFeet = true;         // else at the centre
  bool originAtTop = false;         // hangs from its origin (a rope); wins over originAtFeet
  int frames = 1;
  std::array<std::optional<BankRect>, 3> shapes;
  // Frames of the attack shape, inclusive; all frames by default.
  int attackFirst = 0, attackLast = -1;
  // When set, one per frame: the text a frame shows in place of the name and number
  // (digits and icons of the HUD that must read as what they are).
  std::vector<std::string> labels;
  // Only the figure: no name and no number (full-screen fills, tiny particles).
  bool plain = false;
};

BankRect FigureBox(const FigureBank& spec);
Bank DrawFigureBank(const FigureBank& spec);

}  // namespace Tools
