/*
 * Checks FileRefList, a list that holds file references in linked chunks of equal size. Adding a
 * file takes a reference and fills the earliest free slot, linking a further chunk when none is
 * free; removing, clearing or deleting gives references back. The tests watch this from outside,
 * through the list's counters and the reference counts in FileManager.
 */
#include "runtime/files/file_ref_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/files/file_manager.h"
#include "runtime/files/files_fixture.h"

namespace {

// A requested capacity and the slots the first chunk really gets. The results go up in steps of 8
// from 5: for 32, 29 slots would be too few, so it gets 37.
struct CapacityCase {
  std::uint32_t capacity;
  std::uint32_t slots;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.capacity << " -> " << c.slots; }

class FileRefListCapacityTest : public ::testing::TestWithParam<CapacityCase> {};

// An empty list counts as fully loaded and has nothing pending.
TEST_P(FileRefListCapacityTest, FirstChunkFillsWholeUnits) {
  std::unique_ptr<FileRefList> list(FileRefList::Create(GetParam().capacity));
  EXPECT_EQ(list->FirstChunkSlots(), GetParam().slots);
  EXPECT_EQ(list->ChunkCount(), 1u);
  EXPECT_EQ(list->UsedCount(), 0u);
  EXPECT_TRUE(list->AreAllLoaded());
  EXPECT_FALSE(list->AnyPending());
}

INSTANTIATE_TEST_SUITE_P(Capacities, FileRefListCapacityTest,
                         ::testing::Values(CapacityCase{0, 5}, CapacityCase{1, 5}, CapacityCase{5, 5},
                                           CapacityCase{6, 13}, CapacityCase{32, 37}, CapacityCase{50, 53}),
                         [](const ::testing::TestParamInfo<CapacityCase>& info) {
                           return "Capacity" + std::to_string(info.param.capacity);
                         });

class FileRefListTest : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    // The base class comes first, because Write needs the data folder it creates.
    DataFolderTest::SetUp();
    for (int i = 0; i < kFiles; ++i) {
      m_names[i] = std::to_string(i);
      m_names[i] += ".bin";
      Write(m_names[i], Pattern(100, static_cast<char>('a' + i)));
    }
  }
  FileRef Ref(int i) { return FileManager::MakeRefAsync(m_names[i].c_str()); }
  // Ref(i) adds a reference of its own until the expression ends, and the 1 takes it off again: a
  // file held twice gives 3 - 1 = 2. For a file nobody holds, this briefly creates a record and
  // gives 0.
  std::uint32_t Count(int i) { return FileManager::GetRefCount(Ref(i).RawData()) - 1; }

  static constexpr int kFiles = 8;
  std::string m_names[kFiles];
};

TEST_F(FileRefListTest, ReportsPendingUntilEveryFileArrives) {
  std::unique_ptr<FileRefList> list(FileRefList::Create(4));
  // Three files in five slots: the two empty slots must not keep the list from being fully loaded
  // later.
  for (int i = 0; i < 3; ++i) list->Add(Ref(i));
  EXPECT_FALSE(list->AreAllLoaded());
  EXPECT_TRUE(list->AnyPending());
  Drain();
  EXPECT_TRUE(list->AreAllLoaded());
  EXPECT_FALSE(list->AnyPending());
}

TEST_F(FileRefListTest, KeepsItsFilesUntilDeleted) {
  std::unique_ptr<FileRefList> list(FileRefList::Create(1));
  list->Add(Ref(0));
  list->Add(Ref(0));  // no duplicate check: two slots, two references
  EXPECT_EQ(list->UsedCount(), 2u);
  EXPECT_EQ(Count(0), 2u);
  Drain();
  EXPECT_EQ(FileManager::GetFileSize(m_names[0].c_str()), 100u);
  // The list holds the last references, so deleting it frees the record and the size drops to 0.
  list.reset();
  EXPECT_EQ(FileManager::GetFileSize(m_names[0].c_str()), 0u);
}

TEST_F(FileRefListTest, GrowsByChunksOfTheSameSize) {
  std::unique_ptr<FileRefList> list(FileRefList::Create(1));
  for (int i = 0; i < 5; ++i) list->Add(Ref(i));
  EXPECT_EQ(list->ChunkCount(), 1u);
  list->Add(Ref(5));
  EXPECT_EQ(list->ChunkCount(), 2u);
  EXPECT_EQ(list->UsedCount(), 6u);
  // Removing the file of the second chunk leaves that chunk in place.
  list->Remove(Ref(5));
  EXPECT_EQ(list->ChunkCount(), 2u);
  EXPECT_EQ(Count(5), 0u);
  // A freed early slot is used again before any later one.
  list->Remove(Ref(1));
  list->Add(Ref(6));
  // The file before this one took the slot freed in the first chunk, so this one goes into the
  // empty second chunk.
  list->Add(Ref(7));
  EXPECT_EQ(list->ChunkCount(), 2u);
  EXPECT_EQ(list->UsedCount(), 6u);
  // Five slots per chunk: the third chunk is linked only once twelve files are held.
  for (int i = 0; i < 4; ++i) list->Add(Ref(0));
  EXPECT_EQ(list->ChunkCount(), 2u);
  // Ten references fill both chunks of five, so the eleventh links the third.
  list->Add(Ref(0));
  EXPECT_EQ(list->ChunkCount(), 3u);
  // Clearing gives back the references of all chunks but keeps the first chunk with its five
  // slots.
  list->Clear();
  EXPECT_EQ(list->ChunkCount(), 1u);
  EXPECT_EQ(list->UsedCount(), 0u);
  EXPECT_EQ(list->FirstChunkSlots(), 5u);
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(Count(i), 0u) << i;
}

TEST_F(FileRefListTest, RemovingAFileNotInTheListChangesNothing) {
  std::unique_ptr<FileRefList> list(FileRefList::Create(4));
  list->Add(Ref(0));
  list->Remove(Ref(1));
  EXPECT_EQ(list->UsedCount(), 1u);
  EXPECT_EQ(Count(0), 1u);
}

// Six null references would overflow five slots, yet no second chunk appears: they are counted
// without taking a slot. They do not count as pending either, and removing one lowers the count
// from 6 to 5.
TEST_F(FileRefListTest, NullReferencesOnlyMoveTheCount) {
  std::unique_ptr<FileRefList> list(FileRefList::Create(1));
  for (int i = 0; i < 6; ++i) list->Add(FileRef());
  EXPECT_EQ(list->UsedCount(), 6u);
  EXPECT_EQ(list->ChunkCount(), 1u);
  EXPECT_TRUE(list->AreAllLoaded());
  list->Remove(FileRef());
  EXPECT_EQ(list->UsedCount(), 5u);
}

}  // namespace
