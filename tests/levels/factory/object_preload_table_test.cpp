// The object preload table: each row once per scan, the prompt once, types past the
// table skipped, and a sub-scene that preloads spiders only.
#include "levels/factory/object_preload_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gameplay/hud/hud_lr_button.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/files/files_fixture.h"
#include "tools/writers/layer_writer.h"

namespace {

// One list for the whole process, because the preload functions are plain function pointers with
// no fixture to write to. It has to be cleared before each scan whose calls are compared.
std::vector<std::string>& Calls() {
  static std::vector<std::string> s_calls;
  return s_calls;
}

// Each type number makes a separate function, so the recorded text tells which row ran. The file
// list is left untouched, so whatever a scan adds to it does not come from here.
template <int Type>
void Count(FileRefList&) {
  Calls().push_back(std::to_string(Type));
}

class PreloadTable : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Write("hud_lrbutton_anm.anb", "bank");
    Calls().clear();
    SetObjectPreload(2, &Count<2>);
    SetObjectPreload(50, &Count<50>);
    SetObjectPreload(53, &Count<53>);
    SetObjectPreload(61, &Count<61>);
    SetObjectPreload(70, &Count<70>);
    m_set = FileRefList::Create(20);
  }
  void TearDown() override {
    // Deleted before the base fixture is torn down, the reverse of SetUp, which creates it last.
    delete m_set;
    SetObjectPreload(0, nullptr);
    Drain();
    DataFolderTest::TearDown();
  }
  // Packs one record per entry, with the type set and the other fields left at their defaults.
  static std::vector<std::uint8_t> Records(const std::vector<int>& types) {
    std::vector<std::uint8_t> bytes;
    for (int type : types) {
      Tools::ObjectRecord o;
      o.type = static_cast<std::uint8_t>(type);
      const auto packed = Tools::PackObjectRecord(o);
      bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    return bytes;
  }
  int Scan(const std::vector<int>& types) {
    const auto bytes = Records(types);
    // The count is in records, not bytes.
    return PreloadObjectTypes(bytes.data(), types.size(), *m_set);
  }
  FileRefList* m_set = nullptr;
};

struct ScanCase {
  const char* name;
  std::vector<int> types;
  std::vector<std::string> calls;
  // Expected number of used entries in the file set after the scan.
  std::uint32_t promptBanks;
};

class PreloadScan : public PreloadTable, public testing::WithParamInterface<ScanCase> {};

TEST_P(PreloadScan, RunsEachRowOnceInFileOrder) {
  const ScanCase& c = GetParam();
  Scan(c.types);
  EXPECT_EQ(Calls(), c.calls);
  EXPECT_EQ(m_set->UsedCount(), c.promptBanks);
}

// Types 2 and 3 share a row, so {2, 3, 2, 3} records a single "2". In {50, 53, 50} both rows run
// but the set gains one entry. The order expected is that of first appearance.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreloadScan,
    testing::Values(ScanCase{"BarrelsOfBothTypesOnce", {2, 3, 2, 3}, {"2"}, 0},
                    ScanCase{"CandelabraAndCrankBringThePromptOnce", {50, 53, 50}, {"50", "53"}, 1},
                    ScanCase{"TypesWithoutPreloadRunNothing", {0, 1, 4, 60, 43}, {}, 0},
                    ScanCase{"TypesPastTheTableAreSkipped", {77, 200, 255, 61}, {"61"}, 0},
                    ScanCase{"FileOrder", {61, 2, 70}, {"61", "2", "70"}, 0}),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST_F(PreloadTable, SubSceneRunsOnlyTheSpiders) {
  const auto bytes = Records({61, 2, 70, 70});
  // Two records of type 70 still give one call, and the result is true because a matching type was
  // found.
  EXPECT_TRUE(PreloadSubSceneObjectTypes(bytes.data(), 4, *m_set));
  EXPECT_EQ(Calls(), std::vector<std::string>{"70"});
  // Without this the "70" from the first scan would fail the last check.
  Calls().clear();
  const auto none = Records({61, 2});
  EXPECT_FALSE(PreloadSubSceneObjectTypes(none.data(), 2, *m_set));
  EXPECT_TRUE(Calls().empty());
}

TEST(PreloadRows, EveryTypeHasAtMostOneRow) {
  for (int type = 0; type < kPreloadTypeCount; ++type) {
    const ObjectPreloadRow* row = FindObjectPreloadRow(static_cast<std::uint8_t>(type));
    if (row == nullptr) continue;
    bool listed = false;
    // A row may serve several types, so the row found for a type has to name that type in its own
    // list.
    for (std::uint8_t i = 0; i < row->typeCount; ++i) listed = listed || row->types[i] == type;
    EXPECT_TRUE(listed) << type;
  }
  // The loop above skips types without a row, so a row added for one of these would only be
  // noticed here.
  for (int type : {0, 1, 4, 7, 22, 24, 30, 31, 40, 41, 42, 43, 45, 60, 67, 73})
    EXPECT_EQ(FindObjectPreloadRow(static_cast<std::uint8_t>(type)), nullptr) << type;
}

}  // namespace
