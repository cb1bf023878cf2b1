/*
 * Draws simple animated figures and packs frames into a binary animation bank. DrawFigureBank
 * paints each frame on a canvas of small codes, first the figure with its edge and then the text,
 * and afterwards turns the codes into colours. WriteAnimBank takes such a bank and lays out a
 * header, a table of fixed-size records and the data those records point to. Boxes use y down in
 * memory; shapes and piece corners are turned to y up for the file.
 */
#include "tools/writers/anim_bank_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/writers/bitmap_font.h"

namespace Tools {

namespace {

constexpr std::size_t kHeaderSize = 8;
// Two data offsets, seven 16-bit fields with two bytes of padding, and three shape offsets: 8 + 16
// + 12. It has to stay a multiple of four, since records are reserved and copied in 32-bit steps.
constexpr std::size_t kRecordSize = 36;
constexpr std::size_t kShapeSize = 20;
constexpr std::size_t kPieceSize = 64;
constexpr std::uint32_t kShapeRectangle = 1;
constexpr double kPi = 3.14159265358979323846;

// Appends values in the machine's own byte order and without padding. PutU32 overwrites bytes that
// already exist, so the place has to be reserved first; Take moves the buffer out, so it comes
// last.
class Bytes {
 public:
  std::size_t Size() const { return m_bytes.size(); }
  void U16(std::uint16_t v) { Raw(&v, 2); }
  void I16(std::int16_t v) { Raw(&v, 2); }
  void U32(std::uint32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void PutU32(std::size_t at, std::uint32_t v) { std::memcpy(m_bytes.data() + at, &v, 4); }
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

 private:
  void Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
  }
  std::vector<std::uint8_t> m_bytes;
};

void WriteShape(Bytes& out, std::uint32_t type, const BankRect& r) {
  out.U32(type);
  // The file's shapes have y up.
  out.F32(static_cast<float>(r.left));
  out.F32(static_cast<float>(-r.top));
  out.F32(static_cast<float>(r.right));
  out.F32(static_cast<float>(-r.bottom));
}

// An 8-bit picture plane turned into coloured texels at the end.
struct Canvas {
  int width, height;
  std::vector<std::uint8_t> plane;  // 0 clear, 1 figure, 2 outline, 3 frame number, 4 name
  Canvas(int w, int h) : width(w), height(h), plane(std::size_t(w) * h, 0) {}
  void Set(int x, int y, std::uint8_t v) {
    if (x >= 0 && y >= 0 && x < width && y < height) plane[std::size_t(y) * width + x] = v;
  }
  std::uint8_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? plane[std::size_t(y) * width + x] : 0;
  }
  void Rect(int x0, int y0, int x1, int y1, std::uint8_t v) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, v);
  }
  void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t v) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Set(x, y, v);
      }
    }
  }
  // A star of `points` tips: the radius falls linearly from each tip to the
  // notch between two tips.
  void Star(double cx, double cy, double outer, double inner, int points, double turn, std::uint8_t v) {
    if (outer <= 0 || points < 2) return;
    const double sector = 2.0 * 3.14159265358979323846 / points;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        double a = std::atan2(dy, dx) - turn;
        // fmod keeps the sign of a, so negative angles need one sector added to land in 0..sector.
        // With five tips a sector is 72 degrees: at 0 t is 1 and the radius is outer, at 36 t is 0
        // and it is inner.
        a = std::fmod(a, sector);
        if (a < 0) a += sector;
        const double t = std::abs(a / sector * 2.0 - 1.0);  // 1 at a tip, 0 at a notch
        if (std::sqrt(dx * dx + dy * dy) <= inner + (outer - inner) * t) Set(x, y, v);
      }
    }
  }
  // A dark edge round every figure texel, so the shape reads on any background.
  void Outline() {
    std::vector<std::uint8_t> copy = plane;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (At(x, y) != 1) continue;
        if (At(x - 1, y) == 0 || At(x + 1, y) == 0 || At(x, y - 1) == 0 || At(x, y + 1) == 0 || x == 0 ||
            y == 0 || x == width - 1 || y == height - 1)
          copy[std::size_t(y) * width + x] = 2;
      }
    }
    plane = std::move(copy);
  }
};

std::uint32_t Argb(std::uint32_t rgb, std::uint8_t alpha = 255) { return std::uint32_t{alpha} << 24 | (rgb & 0xFFFFFF); }

std::uint32_t Darker(std::uint32_t rgb, int percent) {
  // Scales each channel by itself, dropping fractions: 0x804020 at 35 percent gives 0x2C160B.
  // percent must stay at or below 100, or a channel could spill into the next.
  auto ch = [&](int shift) { return ((rgb >> shift) & 0xFF) * percent / 100 << shift; };
  return ch(16) | ch(8) | ch(0);
}

void DrawPerson(Canvas& c, int frame, int frames) {
  const int w = c.width, h = c.height;
  // One whole swing over the frames, so the last leads back into the first: with 4 frames and a
  // width of 40, swing is 0, 8, 0, -8.
  const double phase = 2.0 * kPi * frame / std::max(1, frames);
  const int headR = std::max(2, w / 5);
  c.Ellipse(w / 2.0, headR + 1.0, headR, headR, 1);
  const int bodyTop = 2 * headR + 1, bodyBottom = h * 3 / 5;
  c.Rect(w / 2 - w / 6, bodyTop, w / 2 + w / 6 + 1, bodyBottom, 1);
  // Arms and legs swing with the frame.
  const int swing = static_cast<int>(std::lround(std::sin(phase) * w / 5.0));
  const int legW = std::max(2, w / 8);
  for (int y = bodyBottom; y < h; ++y) {
    // Grows from 0 at the hip towards 1 at the foot, which slants the legs. The second leg takes
    // the opposite offset, and the arms below start from -swing so that each moves against the leg
    // on its side.
    const double t = double(y - bodyBottom) / std::max(1, h - bodyBottom);
    const int off = static_cast<int>(std::lround(swing * t));
    c.Rect(w / 2 - legW - 1 + off, y, w / 2 - 1 + off, y + 1, 1);
    c.Rect(w / 2 + 1 - off, y, w / 2 + 1 + legW - off, y + 1, 1);
  }
  for (int y = bodyTop + 1; y < bodyBottom; ++y) {
    const double t = double(y - bodyTop) / std::max(1, bodyBottom - bodyTop);
    const int off = static_cast<int>(std::lround(-swing * t));
    c.Set(w / 2 - w / 6 - 2 + off, y, 1);
    c.Set(w / 2 - w / 6 - 1 + off, y, 1);
    c.Set(w / 2 + w / 6 + 1 - off, y, 1);
    c.Set(w / 2 + w / 6 + 2 - off, y, 1);
  }
}

void DrawFigure(Canvas& c, Figure figure, int frame, int frames) {
  switch (figure) {
    case Figure::kPerson: DrawPerson(c, frame, frames); break;
    case Figure::kCoin: {
      // A spinning disc: its width follows the turn.
      const double turn = std::abs(std::cos(kPi * frame / std::max(1, frames)));
      // Half a turn covers the cycle, as both faces look alike: 4 frames give 1, 0.71, 0, 0.71 of
      // the width. The floor of 1.5 keeps the edge-on coin visible.
      c.Ellipse(c.width / 2.0, c.height / 2.0, std::max(1.5, c.width / 2.0 * turn), c.height / 2.0, 1);
      break;
    }
    case Figure::kBall: c.Ellipse(c.width / 2.0, c.height / 2.0, c.width / 2.0, c.height / 2.0, 1); break;
    case Figure::kBlock: c.Rect(0, 0, c.width, c.height, 1); break;
    case Figure::kSpark: {
      // Four thin rays that turn and shrink over the frames, as a spark fades.
      const double size = c.width / 2.0 * (1.0 - 0.5 * frame / std::max(1, frames));
      c.Star(c.width / 2.0, c.height / 2.0, size, size / 4.0, 4, kPi / 4.0 * frame / std::max(1, frames), 1);
      break;
    }
    case Figure::kStar: {
      // Five tips that twinkle: the notches deepen and fill again.
      const double twinkle = 0.35 + 0.15 * std::cos(2.0 * kPi * frame / std::max(1, frames));
      // The notch radius moves between 0.5 and 0.2 of the tip radius. A turn of -kPi / 2 points
      // one tip up, since y runs down.
      c.Star(c.width / 2.0, c.height / 2.0, c.width / 2.0, c.width / 2.0 * twinkle, 5, -kPi / 2.0, 1);
      break;
    }
  }
  c.Outline();
}

}  // namespace

std::array<BankCorner, 4> WholeImagePiece(const BankRect& box) {
  // Twice the box, which matches the picture DrawFigureBank makes at twice the figure's size: a
  // box 16 wide gives corners 32 apart for 32 texels. The corners go round from the top left.
  const float l = 2.0f * box.left, r = 2.0f * box.right;
  const float t = -2.0f * box.top, b = -2.0f * box.bottom;  // y up
  return {{{l, t, 0.0f, 0.0f}, {r, t, 1.0f, 0.0f}, {r, b, 1.0f, 1.0f}, {l, b, 0.0f, 1.0f}}};
}

std::vector<std::uint8_t> WriteAnimBank(const Bank& bank) {
  Bytes out;
  out.U16(0);
  // The count field has 16 bits, so a bank must stay within 65535 frames.
  out.U16(static_cast<std::uint16_t>(bank.frames.size()));
  out.U32(0);
  const std::size_t records = out.Size();
  // Reserves the zeroed records so that data can follow and offsets, counted from the start of the
  // file, can be filled in later. With 2 frames the records take bytes 8 to 79, the empty shape
  // starts at 80 and the first frame's data at 100.
  for (std::size_t i = 0; i < bank.frames.size() * kRecordSize; i += 4) out.U32(0);

  const std::uint32_t emptyShape = static_cast<std::uint32_t>(out.Size());
  WriteShape(out, 0, BankRect{});

  for (std::size_t f = 0; f < bank.frames.size(); ++f) {
    const BankFrame& frame = bank.frames[f];
    std::uint32_t shapes[3];
    for (int s = 0; s < 3; ++s) {
      // An absent shape still gets a valid offset, to the one empty shape the frames share.
      shapes[s] = emptyShape;
      if (frame.shapes[s]) {
        shapes[s] = static_cast<std::uint32_t>(out.Size());
        WriteShape(out, kShapeRectangle, *frame.shapes[s]);
      }
    }
    const std::uint32_t corners = static_cast<std::uint32_t>(out.Size());
    for (const auto& piece : frame.pieces) {
      for (const BankCorner& c : piece) {
        out.F32(c.x);
        out.F32(c.y);
        out.F32(c.u);
        out.F32(c.v);
      }
    }
    const std::uint32_t pixels = static_cast<std::uint32_t>(out.Size());
    // The record stores no pixel count, so width * height has to match the number of pixels here.
    for (std::uint32_t p : frame.pixels) out.U32(p);

    const std::size_t at = records + f * kRecordSize;
    std::vector<std::uint8_t> record(kRecordSize, 0);
    auto w32 = [&](std::size_t o, std::uint32_t v) { std::memcpy(record.data() + o, &v, 4); };
    auto w16 = [&](std::size_t o, std::uint16_t v) { std::memcpy(record.data() + o, &v, 2); };
    w32(0, corners);
    w32(4, pixels);
    w16(8, static_cast<std::uint16_t>(frame.width));
    w16(10, static_cast<std::uint16_t>(frame.height));
    w16(12, static_cast<std::uint16_t>(frame.box.left));
    w16(14, static_cast<std::uint16_t>(frame.box.right));
    w16(16, static_cast<std::uint16_t>(frame.box.top));
    w16(18, static_cast<std::uint16_t>(frame.box.bottom));
    w16(20, static_cast<std::uint16_t>(frame.pieces.size()));
    w32(24, shapes[0]);
    w32(28, shapes[1]);
    w32(32, shapes[2]);
    for (std::size_t o = 0; o < kRecordSize; o += 4) {
      std::uint32_t v;
      std::memcpy(&v, record.data() + o, 4);
      out.PutU32(at + o, v);
    }
  }
  return out.Take();
}

std::optional<Figure> ParseFigure(const std::string& word) {
  // Compares with FigureName, so the spellings stand in one place; a new figure needs a place in
  // this list and a case there.
  for (Figure f : {Figure::kPerson, Figure::kCoin, Figure::kBall, Figure::kBlock, Figure::kSpark, Figure::kStar}) {
    if (word == FigureName(f)) return f;
  }
  return std::nullopt;
}

const char* FigureName(Figure figure) {
  switch (figure) {
    case Figure::kPerson: return "person";
    case Figure::kCoin: return "coin";
    case Figure::kBall: return "ball";
    case Figure::kBlock: return "block";
    case Figure::kSpark: return "spark";
    case Figure::kStar: return "star";
  }
  return "block";
}

BankRect FigureBox(const FigureBank& spec) {
  BankRect box;
  // The odd pixel goes to the right: width 17 gives -8..9. Vertically, originAtTop wins when both
  // flags are set.
  box.left = -(spec.width / 2);
  box.right = spec.width - spec.width / 2;
  if (spec.originAtTop) {
    box.top = 0;
    box.bottom = spec.height;
  } else if (spec.originAtFeet) {
    box.top = -spec.height;
    box.bottom = 0;
  } else {
    box.top = -(spec.height / 2);
    box.bottom = spec.height - spec.height / 2;
  }
  return box;
}

Bank DrawFigureBank(const FigureBank& spec) {
  Bank bank;
  const BankRect box = FigureBox(spec);
  constexpr std::uint32_t kNumber = 0xFFFFFF;
  constexpr std::uint32_t kName = 0xFFF060;
  const std::uint32_t edge = Darker(spec.colour, 35);
  std::string label = spec.name;
  if (const std::size_t dot = label.rfind('.'); dot != std::string::npos) label.resize(dot);
  for (int f = 0; f < spec.frames; ++f) {
    BankFrame frame;
    frame.box = box;
    frame.width = 2 * spec.width;
    frame.height = 2 * spec.height;
    Canvas canvas(frame.width, frame.height);
    DrawFigure(canvas, spec.figure, f, spec.frames);
    // The name along the top and the frame number below it, in the figure's own pixels.
    if (!spec.plain) {
      // A label takes the place of both name and number. With 2 labels and 4 frames, frames 2 and
      // 3 fall back to the name and their number.
      const bool labelled = f < static_cast<int>(spec.labels.size());
      if (!labelled) {
        const int nameX = std::max(0, (frame.width - TextWidth(label, 1)) / 2);
        DrawText8(canvas.plane.data(), canvas.width, canvas.width, canvas.height, nameX, 1, 1, label, 4);
      }
      const std::string number = labelled ? spec.labels[f] : std::to_string(f);
      const int scale = frame.width >= 24 && frame.height >= 32 ? 2 : 1;
      DrawText8(canvas.plane.data(), canvas.width, canvas.width, canvas.height,
                (frame.width - TextWidth(number, scale)) / 2, (frame.height - kGlyphHeight * scale) / 2 + 4, scale,
                number, 3);
    }
    frame.pixels.resize(canvas.plane.size());
    for (std::size_t i = 0; i < canvas.plane.size(); ++i) {
      switch (canvas.plane[i]) {
        case 0: frame.pixels[i] = 0; break;
        case 1: frame.pixels[i] = Argb(spec.colour); break;
        case 2: frame.pixels[i] = Argb(edge); break;
        case 3: frame.pixels[i] = Argb(kNumber); break;
        default: frame.pixels[i] = Argb(kName); break;
      }
    }
    frame.pieces.push_back(WholeImagePiece(box));
    for (int s = 0; s < 3; ++s) {
      // Shape 1 is left out outside attackFirst..attackLast, both ends included; a negative
      // attackLast turns this limit off. With 2..3 of 5 frames, frames 0, 1 and 4 have none.
      const bool attackOff = s == 1 && spec.attackLast >= 0 && (f < spec.attackFirst || f > spec.attackLast);
      if (!attackOff) frame.shapes[s] = spec.shapes[s];
    }
    bank.frames.push_back(std::move(frame));
  }
  return bank;
}

}  // namespace Tools
