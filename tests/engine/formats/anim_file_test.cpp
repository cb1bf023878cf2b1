/*
 * Checks the reader of animation banks against files made by the project's own writer. A good bank
 * must read back with its boxes, corners and shapes in the right units; then the same bank is
 * damaged in one place at a time, and FindProblem must name the frame and field. Check turns such
 * a finding into a fatal error. The damage cases rely on fixed byte offsets within a frame record,
 * so a change of the layout has to be followed here.
 */
#include "engine/formats/anim_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "support/death.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both frames carry shapes 0 and 2 and leave 1 unset, so the tests meet used and empty shapes
// alike. The rectangles are given with y down.
Tools::Bank TwoFrameBank() {
  Tools::FigureBank spec;
  spec.name = "hero.anb";
  spec.figure = Tools::Figure::kPerson;
  spec.width = 8;
  spec.height = 16;
  spec.frames = 2;
  spec.shapes[0] = Tools::BankRect{-4, -16, 4, 0};
  spec.shapes[2] = Tools::BankRect{-3, -14, 3, -1};
  return Tools::DrawFigureBank(spec);
}

// Copies bytes because an offset need not be aligned for T. There is no bounds check: at +
// sizeof(T) must lie within the buffer.
template <typename T>
void Poke(Bytes& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}
template <typename T>
T Peek(const Bytes& bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}
// Frame records follow the header back to back, so this is the byte offset of the frame's record
// from the start of the file.
std::size_t Record(int frame) { return AnimFile::kHeaderSize + AnimFile::kFrameRecordSize * frame; }

TEST(AnimFile, WrittenBankReadsBackInItsUnits) {
  const Bytes bytes = Tools::WriteAnimBank(TwoFrameBank());
  AnimFile::Problem problem;
  ASSERT_FALSE(AnimFile::FindProblem(bytes.data(), bytes.size(), problem)) << AnimFile::Describe(problem, "hero.anb");
  ASSERT_EQ(AnimFile::GetFrameCount(bytes.data()), 2);

  const AnimFrameRecord& r = *AnimFile::GetFrameRecord(bytes.data(), 1);
  EXPECT_EQ(r.boxLeft, -4);
  EXPECT_EQ(r.boxRight, 4);
  EXPECT_EQ(r.boxTop, -16);
  EXPECT_EQ(r.boxBottom, 0);
  // One texel per screen pixel: the image is twice the box.
  EXPECT_EQ(r.width, 16);
  EXPECT_EQ(r.height, 32);
  ASSERT_EQ(r.pieceCount, 1);
  const AnimCorner c0 = AnimFile::GetCorner(bytes.data(), r, 0, 0);
  const AnimCorner c2 = AnimFile::GetCorner(bytes.data(), r, 0, 2);
  // The box runs from -4 to 4 and from -16 to 0 with y down. Corners are in screen pixels, two to
  // a world pixel, with y up, so x becomes -8 to 8 and the top becomes 32.
  EXPECT_EQ(c0.x, -8.0f);  // screen pixels, y up
  EXPECT_EQ(c0.y, 32.0f);
  EXPECT_EQ(c2.x, 8.0f);
  EXPECT_EQ(c2.y, 0.0f);
  EXPECT_EQ(c0.u, 0.0f);
  EXPECT_EQ(c2.v, 1.0f);

  const AnimShape* body = AnimFile::GetFrameShape0(bytes.data(), 1);
  EXPECT_EQ(body->type, AnimFile::kShapeRectangle);
  // Shapes keep world pixels and only flip y: the top of -16 reads back as 16, and the -14 of
  // shape 2 as 14.
  EXPECT_EQ(body->left, -4.0f);  // world pixels, y up
  EXPECT_EQ(body->top, 16.0f);
  EXPECT_EQ(body->bottom, 0.0f);
  EXPECT_EQ(AnimFile::GetFrameShape2(bytes.data(), 0)->top, 14.0f);
  // Unused shapes of every frame share one empty shape.
  EXPECT_EQ(AnimFile::GetFrameShape1(bytes.data(), 0), AnimFile::GetFrameShape1(bytes.data(), 1));
  EXPECT_EQ(AnimFile::GetFrameShape1(bytes.data(), 0)->type, AnimFile::kShapeNone);
}

TEST(AnimFile, EmptyBankIsGood) {
  const Bytes bytes = Tools::WriteAnimBank(Tools::Bank{});
  AnimFile::Problem problem;
  // A bank without frames is well formed, so callers have to allow for a count of 0.
  EXPECT_FALSE(AnimFile::FindProblem(bytes.data(), bytes.size(), problem));
  EXPECT_EQ(AnimFile::GetFrameCount(bytes.data()), 0);
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> damage;
  // The frame the problem must name, or -1 when it lies in the header or the frame count.
  int frame;
  const char* field;  // the start of the text
};

// The offsets used within a record are 0 for the corner block, 8 and 10 for width and height, 20
// for the piece count and 24, 28 and 32 for shapes 0 to 2. Block offsets count from the start of
// the file, so Peek fetches one and the damage is done inside the block. A corner takes 16 bytes
// with u at 8. The corner offset 4294967280 is 16 below 2^32, so adding one corner in 32 bits
// would wrap to 0 and seem to fit.
const Damage kDamages[] = {
    {"HeaderCut", [](Bytes& b) { b.resize(7); }, -1, "header (8 bytes) past the end of the file"},
    {"RecordsPastEnd", [](Bytes& b) { Poke<std::uint16_t>(b, 2, 60000); }, -1,
     "frame count 60000: frame records past the end of the file"},
    {"NegativePieces", [](Bytes& b) { Poke<std::int16_t>(b, Record(1) + 20, -1); }, 1, "piece count -1 is negative"},
    {"CornersPastEnd", [](Bytes& b) { Poke<std::int16_t>(b, Record(0) + 20, 30000); }, 0,
     "corner block (30000 pieces at "},
    {"CornerOffsetPastEnd", [](Bytes& b) { Poke<std::uint32_t>(b, Record(1), 0xFFFFFFF0u); }, 1,
     "corner block (1 pieces at 4294967280) past the end"},
    // 65535 x 65535 x 4 would wrap in 32 bits.
    {"PixelsPastEnd",
     [](Bytes& b) {
       Poke<std::uint16_t>(b, Record(1) + 8, 65535);
       Poke<std::uint16_t>(b, Record(1) + 10, 65535);
     },
     1, "pixel block (65535x65535 at "},
    {"ShapePastEnd", [](Bytes& b) { Poke<std::uint32_t>(b, Record(0) + 28, static_cast<std::uint32_t>(b.size() - 19)); },
     0, "shape 1 offset "},
    {"ShapeMisaligned", [](Bytes& b) { Poke<std::uint32_t>(b, Record(0) + 24, 82); }, 0,
     "shape 0 offset 82 not a multiple of 4"},
    {"ShapeType", [](Bytes& b) { Poke<std::uint32_t>(b, Peek<std::uint32_t>(b, Record(1) + 24), 7); }, 1,
     "shape 0 type 7 (0 none, 1 rectangle)"},
    {"ShapeEdgeNaN",
     [](Bytes& b) { Poke<float>(b, Peek<std::uint32_t>(b, Record(0) + 32) + 16, std::nanf("")); }, 0,
     "shape 2 bottom not a 16-bit pixel value"},
    {"ShapeEdgeWide", [](Bytes& b) { Poke<float>(b, Peek<std::uint32_t>(b, Record(0) + 24) + 4, 70000.0f); }, 0,
     "shape 0 left not a 16-bit pixel value"},
    {"CornerInfinite",
     [](Bytes& b) {
       // Corner 3 starts 3 * 16 = 48 bytes into the block, and x is its first value.
       Poke<float>(b, Peek<std::uint32_t>(b, Record(1)) + 16 * 3, std::numeric_limits<float>::infinity());
     },
     1, "piece 0 corner 3 x not a finite number"},
    {"CornerUOutside", [](Bytes& b) { Poke<float>(b, Peek<std::uint32_t>(b, Record(0)) + 16 + 8, 1.5f); }, 0,
     "piece 0 corner 1 u outside 0..1"},
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

class DamagedBank : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBank, NamesFrameAndField) {
  Bytes bytes = Tools::WriteAnimBank(TwoFrameBank());
  GetParam().damage(bytes);
  AnimFile::Problem problem;
  ASSERT_TRUE(AnimFile::FindProblem(bytes.data(), bytes.size(), problem));
  // Searching backwards from position 0 can only match at the very start, so the rfind below is a
  // prefix test.
  EXPECT_EQ(problem.frame, GetParam().frame);
  // The field's words; offsets that depend on the layout are left out of some.
  EXPECT_EQ(std::string(problem.field).rfind(GetParam().field, 0), 0u) << problem.field;
}

INSTANTIATE_TEST_SUITE_P(AnimFile, DamagedBank, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimFileDeathTest, BadBankIsFatalNamingFileFrameAndField) {
  Bytes bytes = Tools::WriteAnimBank(TwoFrameBank());
  Poke<std::int16_t>(bytes, Record(1) + 20, -3);
  // The source line number is matched as digits only, so edits to the reader do not break the
  // test.
  EXPECT_DEATH(AnimFile::Check(bytes.data(), bytes.size(), "hero.anb"),
               TestSupport::Literal("Assert( bank well formed )\n./src/engine/formats/anim_file line ") +
                   "[0-9]+ \n" + TestSupport::Literal("hero.anb frame 1: piece count -3 is negative"));
}

TEST(AnimFile, GoodBankPassesTheFatalCheck) {
  const Bytes bytes = Tools::WriteAnimBank(TwoFrameBank());
  // Returning at all is the pass: a problem here would end the test program.
  AnimFile::Check(bytes.data(), bytes.size(), "hero.anb");
}

}  // namespace
