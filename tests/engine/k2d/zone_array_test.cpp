/*
 * Checks how zone records are read from a layer file into an array with a fixed number of slots.
 * The fixture writes one layer holding both kinds of zone, and the flag given to Load picks which
 * kind is read. The last argument of Load reserves spare slots, which Add then fills until it
 * answers kFull. The death tests cover bad indexes and cut files, where the message has to name
 * the file.
 */
#include "engine/k2d/zone_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/layer_fixtures.h"
#include "runtime/files/files_fixture.h"
#include "support/death.h"
#include "tools/writers/layer_writer.h"

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

class ZoneArrayTest : public TestSupport::DataFolderTest {
 protected:
  // A layer with two plain and one extended zone, written as zones.lyb.
  void SetUp() override {
    TestSupport::DataFolderTest::SetUp();
    Tools::LayerSource source = TestSupport::NumberedLayer(2, 1, 1);
    source.objects.push_back(Tools::PackObjectRecord({.type = 3, .x = 5, .y = 6}));
    source.plainZones = {{10, 20, 30, 40}, {0, 0, 65535, 65535}};
    source.extendedZones = {{1, 2, 3, 4, 100, 200, 300, 65535}};
    // The bytes are kept as a member so that the death tests can cut them short.
    bytes = Tools::WriteLayerFile(source);
    Write("zones.lyb", std::string(bytes.begin(), bytes.end()));
  }
  std::vector<std::uint8_t> bytes;
};

TEST_F(ZoneArrayTest, PlainRecordsCoverTheirFarPixel) {
  ZoneArray zones;
  zones.Load("zones.lyb", false, 0);
  ASSERT_EQ(zones.GetCount(), 2u);
  EXPECT_EQ(zones.GetCapacity(), 2u);
  const ZoneRecord& first = zones.GetZone(0);
  // The file stores the last pixel covered, so a far edge of 30 loads as 31 and 40 as 41. The
  // rectangle includes its far edge; one raw step beyond is outside.
  EXPECT_EQ(first.rect, K2d::Rect(Px(10), Px(20), Px(31), Px(41)));
  EXPECT_TRUE(first.rect.ContainsPoint({Px(31), Px(41)}));
  EXPECT_FALSE(first.rect.ContainsPoint({Px(31) + 1, Px(30)}));
  EXPECT_EQ(first.p0 | first.p1 | first.p2 | first.p3, 0);
  // Adding one to 65535 must give 65536 and not wrap to 0 in 16 bits.
  EXPECT_EQ(zones.GetZone(1).rect, K2d::Rect(0, 0, Px(65536), Px(65536)));
}

TEST_F(ZoneArrayTest, ExtendedRecordsKeepTheirParameters) {
  ZoneArray zones;
  zones.Load("zones.lyb", true, 0);
  ASSERT_EQ(zones.GetCount(), 1u);
  const ZoneRecord& record = zones.GetZone(0);
  EXPECT_EQ(record.rect, K2d::Rect(Px(1), Px(2), Px(4), Px(5)));
  EXPECT_EQ(record.p0, 100);
  EXPECT_EQ(record.p1, 200);
  EXPECT_EQ(record.p2, 300);
  EXPECT_EQ(record.p3, 65535);
}

TEST_F(ZoneArrayTest, ExtraSlotsTakeAddsUntilFull) {
  ZoneArray zones;
  zones.Load("zones.lyb", false, 2);
  EXPECT_EQ(zones.GetCapacity(), 4u);
  ZoneRecord added;
  added.rect = K2d::Rect(1, 2, 3, 4);
  added.p2 = 7;
  EXPECT_EQ(zones.Add(added), 2u);
  EXPECT_EQ(zones.Add(added), 3u);
  // Two records and two spare slots make four, so the third Add fails and leaves the count as it
  // was.
  EXPECT_EQ(zones.Add(added), ZoneArray::kFull);
  EXPECT_EQ(zones.GetCount(), 4u);
  EXPECT_EQ(zones.GetZone(3).rect, added.rect);
  EXPECT_EQ(zones.GetZone(3).p2, 7);
}

TEST_F(ZoneArrayTest, AFullArrayIsNeverTakenForSlotZero) {
  ZoneArray zones;
  // An array that was not loaded has no slots. kFull must differ from 0, which would be a valid
  // index.
  EXPECT_EQ(zones.Add(ZoneRecord{}), ZoneArray::kFull);
  zones.Load("zones.lyb", true, 1);
  EXPECT_EQ(zones.Add(ZoneRecord{}), 1u);
  EXPECT_EQ(zones.Add(ZoneRecord{}), ZoneArray::kFull);
}

TEST_F(ZoneArrayTest, ALoadReplacesTheRecordsBefore) {
  ZoneArray zones;
  zones.Load("zones.lyb", false, 3);
  zones.Load("zones.lyb", true, 0);
  EXPECT_EQ(zones.GetCount(), 1u);
  EXPECT_EQ(zones.GetCapacity(), 1u);
  EXPECT_EQ(zones.GetZone(0).p0, 100);
}

using ZoneArrayDeathTest = ZoneArrayTest;

TEST_F(ZoneArrayDeathTest, AZonePastTheRecordsIsFatalNamingTheFile) {
  ZoneArray zones;
  zones.Load("zones.lyb", false, 1);
  // Index 2 lies inside the capacity of three but past the two records, so a spare slot can't be
  // read before it is filled.
  EXPECT_DEATH(zones.GetZone(2), TestSupport::Literal("ZoneArray \"zones.lyb\": zone 2 of 2"));
}

TEST_F(ZoneArrayDeathTest, ATruncatedFileIsFatalNamingIt) {
  Write("cut.lyb", std::string(bytes.begin(), bytes.end() - 300));
  ZoneArray zones;
  EXPECT_DEATH(zones.Load("cut.lyb", false, 0),
               TestSupport::Literal("LayerFile \"cut.lyb\": sections past the end of the file"));
}

TEST_F(ZoneArrayDeathTest, BytesAreCheckedBeforeAnyRecordIsRead) {
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 120);
  ZoneArray zones;
  EXPECT_DEATH(zones.LoadFromBytes(cut.data(), cut.size(), "mem.lyb", true, 0),
               TestSupport::Literal("LayerFile \"mem.lyb\": sections past the end of the file"));
}

}  // namespace
