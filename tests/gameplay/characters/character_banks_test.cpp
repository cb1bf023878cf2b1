// The sample banks of the player team hold what each character's sequence table
// plays: the frame count of its layout, the body and hurt boxes on every frame and
// the attack box on the attack frames only.
#include "gameplay/characters/character_banks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/formats/anim_file.h"

namespace {

struct BankCase {
  std::string name;
  CharacterFrames::BankLayout layout;
};

// Pairs each bank name with the layout from the same sequence table, so a bank is checked against
// the table that plays it.
std::vector<BankCase> Cases() {
  std::vector<BankCase> cases;
  // Shared by all names; each case copies the text into its string before the next call overwrites
  // it.
  char name[K2d::kAnimBankNameSize];
  // Both characters run on the Tamsel outfit count.
  for (int i = 0; i < TamselSequences::kOutfitCount; ++i) {
    FormatOutfitBankName(name, TamselSequences::kOutfitBankFormat, i);
    cases.push_back({name, TamselSequences::kLayout});
    FormatOutfitBankName(name, PelianeSequences::kOutfitBankFormat, i);
    cases.push_back({name, PelianeSequences::kLayout});
  }
  for (int i = 0; i < OriskaSequences::kOutfitCount; ++i) {
    FormatOutfitBankName(name, OriskaSequences::kOutfitBankFormat, i);
    cases.push_back({name, OriskaSequences::kLayout});
    FormatOutfitBankName(name, OriskaSequences::kRopeBankFormat, i);
    cases.push_back({name, OriskaSequences::kRopeLayout});
  }
  for (int i = 0; i < SabethSequences::kOutfitCount; ++i) {
    FormatOutfitBankName(name, SabethSequences::kOutfitBankFormat, i);
    cases.push_back({name, SabethSequences::kLayout});
  }
  for (int i = 0; i < NibbetSequences::kBankCount; ++i) {
    FormatOutfitBankName(name, NibbetSequences::kOutfitBankFormat, i);
    cases.push_back({name, NibbetSequences::kLayout});
  }
  return cases;
}

// Null counts as no rectangle, so a frame without the shape simply yields false.
bool IsRectangle(const AnimShape* pShape) { return pShape && pShape->type == AnimFile::kShapeRectangle; }

class CharacterBank : public testing::TestWithParam<BankCase> {};

TEST_P(CharacterBank, HoldsTheFramesAndBoxesItsTablePlays) {
  const BankCase& c = GetParam();
  std::ifstream file(std::string(VELORA_TEST_DATA_DIR) + "/" + c.name, std::ios::binary);
  ASSERT_TRUE(file) << c.name << " is not in the sample data set";
  // The extra parentheses keep this from parsing as a function declaration.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  AnimFile::Problem problem;
  // Has to pass before the calls below read frames out of the raw bytes.
  ASSERT_FALSE(AnimFile::FindProblem(bytes.data(), bytes.size(), problem)) << AnimFile::Describe(problem, c.name.c_str());
  // Stops the test on a mismatch, because the loop indexes frames by the layout's count.
  ASSERT_EQ(AnimFile::GetFrameCount(bytes.data()), c.layout.frameCount);
  for (std::uint32_t frame = 0; frame < c.layout.frameCount; ++frame) {
    EXPECT_TRUE(IsRectangle(AnimFile::GetFrameShape0(bytes.data(), frame))) << "frame " << frame;
    EXPECT_TRUE(IsRectangle(AnimFile::GetFrameShape2(bytes.data(), frame))) << "frame " << frame;
    // Both ends are included: with 3 and 5, frames 3, 4 and 5 need the box and the others must
    // lack it.
    const bool attack = frame >= c.layout.attackFirst && frame <= c.layout.attackLast;
    EXPECT_EQ(IsRectangle(AnimFile::GetFrameShape1(bytes.data(), frame)), attack) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleData, CharacterBank, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BankCase>& info) {
                           std::string name;
                           // Test names allow only letters, digits and underscores, so a dot
                           // becomes an underscore. The cast matters because isalnum is undefined
                           // for negative values.
                           for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
