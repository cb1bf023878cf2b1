/*
 * Checks the size test and the record access of TypesetFile. The first word n is the highest type
 * number, so a file must hold n + 1 records of 72 bytes from offset 4. Check returns false with a
 * text, while Validate ends the process. GetRecord and GetMaxType take just the data pointer and
 * no size, so a buffer has to pass one of the two first.
 */
#include "engine/formats/typeset_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/death.h"
#include "tools/writers/typeset_writer.h"

namespace {

std::vector<std::uint8_t> WithCount(std::uint32_t n, std::size_t size) {
  std::vector<std::uint8_t> bytes(size, 0);
  // Low byte first, and just as many count bytes as the size leaves room for, so sizes 0 to 3 give
  // a cut count.
  for (int i = 0; i < 4 && i < static_cast<int>(size); ++i) bytes[i] = static_cast<std::uint8_t>(n >> (8 * i));
  return bytes;
}

struct SizeCase {
  const char* name;
  std::uint32_t n;
  std::size_t size;
  bool valid;
};

class TypesetSize : public testing::TestWithParam<SizeCase> {};

TEST_P(TypesetSize, AcceptsOnlyRecordsInsideTheFile) {
  const SizeCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = WithCount(c.n, c.size);
  const char* problem = "";
  EXPECT_EQ(TypesetFile::Check(bytes.data(), bytes.size(), &problem), c.valid) << problem;
}

// n = 0 still needs one record, hence 76 as the smallest valid size. 0xFFFFFFFF + 1 is 0 in 32
// bits, and 0x80000000 * 72 also wraps to 0, so a size worked out in 32 bits would let both huge
// counts through.
INSTANTIATE_TEST_SUITE_P(Cases, TypesetSize,
                         testing::Values(SizeCase{"Empty", 0, 0, false}, SizeCase{"ShortCount", 0, 3, false},
                                         SizeCase{"CountOnly", 0, 4, false},
                                         SizeCase{"OneRecordShortByOne", 0, 75, false},
                                         SizeCase{"OneRecord", 0, 76, true},
                                         SizeCase{"TwoRecordsExactly", 1, 148, true},
                                         SizeCase{"TrailingBytesAllowed", 1, 160, true},
                                         SizeCase{"TenRecordsShort", 9, 4 + 72 * 9, false},
                                         SizeCase{"CountThatWouldWrapToZero", 0xFFFFFFFFu, 76, false},
                                         SizeCase{"HugeCount", 0x7FFFFFFFu, 4096, false}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(TypesetFile, BadFileIsFatalNamingFileAndField) {
  const std::vector<std::uint8_t> bytes = WithCount(0xFFFFFFFFu, 76);
  EXPECT_DEATH(TypesetFile::Validate(bytes.data(), bytes.size(), "types.tyb"),
               TestSupport::Literal("TypesetFile: \"types.tyb\" is not a valid typeset: records (n + 1 of 72 bytes "
                                    "from offset 4) past the end of the file"));
  // Same buffer, but the reader is told of 2 bytes, too few for the count.
  EXPECT_DEATH(TypesetFile::Validate(bytes.data(), 2, "short.tyb"),
               TestSupport::Literal("\"short.tyb\" is not a valid typeset: type count n (offset 0) past the end"));
}

TEST(TypesetFile, RecordsReadInPlaceAndNoneAboveN) {
  std::vector<Tools::CellTypeSource> types(3);
  // Four different bytes, so a wrong byte order would show.
  types[2].id = 0x01020304;
  // Class 2 in the low bits, 0x100 for solid on side 2, and game flags 2 from bit 10 up.
  types[2].flags = 2 | 0x100 | (2u << 10);
  types[2].profiles[3][15] = 9;
  types[2].profiles[0][0] = 4;
  const std::vector<std::uint8_t> bytes = Tools::WriteTypeset(types);
  ASSERT_EQ(bytes.size(), 4u + 3 * 72);
  TypesetFile::Validate(bytes.data(), bytes.size(), "test.tyb");
  EXPECT_EQ(TypesetFile::GetMaxType(bytes.data()), 2u);
  const CellTypeRecord record = TypesetFile::GetRecord(bytes.data(), 2);
  ASSERT_FALSE(record.IsNull());
  EXPECT_EQ(record.GetId(), 0x01020304u);
  EXPECT_EQ(record.GetClass(), 2u);
  EXPECT_EQ(record.GetGameFlags(), 2u);
  EXPECT_TRUE(record.IsSolidOn(2));
  EXPECT_FALSE(record.IsSolidOn(0));
  EXPECT_FALSE(record.IsFullCell());
  EXPECT_EQ(record.GetProfile(3, 15), 9);
  EXPECT_EQ(record.GetProfile(0, 0), 4);
  // 3 is n + 1, the first number without a record; the answer is a null record, not a read past
  // the end.
  EXPECT_TRUE(TypesetFile::GetRecord(bytes.data(), 3).IsNull());
  EXPECT_TRUE(TypesetFile::GetRecord(bytes.data(), 255).IsNull());
}

TEST(StandardTypes, GroundPlatformSlopesAndHazard) {
  const std::vector<std::uint8_t> bytes = Tools::WriteTypeset(Tools::StandardTypes());
  TypesetFile::Validate(bytes.data(), bytes.size(), "types.tyb");
  ASSERT_EQ(TypesetFile::GetMaxType(bytes.data()), 9u);
  const auto record = [&](std::uint32_t t) { return TypesetFile::GetRecord(bytes.data(), t); };
  EXPECT_EQ(record(0).GetFlags(), 0u);
  EXPECT_TRUE(record(1).IsFullCell());
  for (std::uint32_t side = 0; side < 4; ++side) EXPECT_TRUE(record(1).IsSolidOn(side));
  EXPECT_EQ(record(1).GetProfile(2, 7), 0);  // a full cell's depth comes from a zero profile
  EXPECT_EQ(record(2).GetGameFlags(), 2u);
  EXPECT_TRUE(record(2).IsSolidOn(2));
  EXPECT_FALSE(record(2).IsSolidOn(3));
  for (std::uint32_t t = 1; t <= 8; ++t) EXPECT_EQ(record(t).GetClass(), 2u) << t;
  // The steep slope up: the surface meets the bottom row at the left, the top at the right.
  EXPECT_EQ(record(3).GetProfile(2, 0), 15);
  // Rows count from the top, so 15 is the bottom row and 0 the top.
  EXPECT_EQ(record(3).GetProfile(2, 15), 0);
  EXPECT_EQ(record(4).GetProfile(2, 0), 0);
  // The gentle slope's halves join: lower up-half ends where the upper starts, one row apart.
  EXPECT_EQ(record(5).GetProfile(2, 15), 8);
  EXPECT_EQ(record(6).GetProfile(2, 0), 7);
  // Type 9 is the hazard: no side is solid, and the class test above stops at 8.
  for (std::uint32_t side = 0; side < 4; ++side) EXPECT_FALSE(record(9).IsSolidOn(side));
  for (std::uint32_t t = 0; t <= 9; ++t) EXPECT_EQ(record(t).GetId(), t);
}

}  // namespace
