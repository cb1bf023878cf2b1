/*
 * Follows the 480-byte save image from storage into the buffer, on into the slots, and back out
 * again. Init reads the file, LoadSlotsFromSaveBuffer fills the slots from the buffer, and Commit
 * puts the current slot back, renews the checksum and writes. The image has a header at 0, slot
 * records of 152 bytes at 8, 160 and 312, the checksum at 464 and a 12-byte tail at 468. Tests
 * that begin with a file must place it in m_storage before Init. The later tests cover damaged
 * files, unreadable files and failed writes.
 */
#include "runtime/save/save_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/base/lookup2.h"
#include "runtime/save/eeprom_data.h"
#include "save_fixture.h"
#include "support/death.h"

namespace {

using SaveDataTest = SaveFixture;

// Reads little-endian, so the bytes 4d 00 00 00 give 77. The top byte is cast before the shift
// because a value of 0x80 or more would not fit a signed int at that position. The caller must
// leave four bytes from the offset on.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

TEST_F(SaveDataTest, NoFileLeavesBufferZeroAndCreatesNothing) {
  // With no file, Init answers 2. That differs from the 6 which Read gives for a file that is too
  // short.
  EXPECT_EQ(EepromData::Init(), 2);
  EXPECT_TRUE(SaveData::IsFileMissing());
  EXPECT_EQ(Buffer(), std::vector<std::uint8_t>(SaveData::kBufferSize, 0));
  EXPECT_FALSE(SaveData::IsSaveValid());
  EXPECT_FALSE(m_storage.m_file.has_value());
  EXPECT_EQ(m_storage.m_writeCount, 0);
}

TEST_F(SaveDataTest, ThreeSlotsRoundTripWithChecksum) {
  EepromData::Init();
  SaveData created;  // the save menu's "create": header 1, cleared slots, written
  EepromData::LoadSlotsFromSaveBuffer();
  for (int slot = 0; slot < 3; ++slot) {
    // Each slot must be made current and committed in its own turn, since Commit stores one slot
    // only. The values stay within what IsSaveValid accepts, with progress 5 to 7 and coin counts
    // 40 to 42.
    EepromData::SetCurrentSlot(slot);
    EepromData::SetProgress(static_cast<std::uint8_t>(5 + slot));
    EepromData::SetCurrency(1000u * (slot + 1) + 7);
    EepromData::SetLevelComplete(static_cast<unsigned>(slot + 1));
    // Slot 0 sets both ends of the 64-bit mask. For slots 1 and 2 the top bit is shifted out,
    // leaving 0x2 and 0x4.
    EepromData::SetLevelCoinMask(static_cast<unsigned>(slot + 2), 0x8000'0000'0000'0001ull << slot);
    EepromData::SetLevelCoinCount(static_cast<unsigned>(slot + 2), static_cast<std::uint8_t>(40 + slot));
    EepromData::SetUnlock(static_cast<unsigned>(10 * slot + 9));
    EepromData::SetFinalLevel(slot == 2 ? 1 : 0);
    EXPECT_TRUE(EepromData::Commit());
  }
  std::array<SaveSlot::Bytes, 3> written;
  // The records are copied before Init so that the reloaded slots are compared with what was
  // committed, not with themselves.
  for (int slot = 0; slot < 3; ++slot) written[slot] = EepromData::GetSlot(slot).GetBytes();

  EepromData::Init();  // next start of the game
  EXPECT_FALSE(SaveData::IsFileMissing());
  ASSERT_TRUE(SaveData::IsSaveValid());
  EepromData::LoadSlotsFromSaveBuffer();
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(EepromData::GetSlot(slot).GetBytes(), written[slot]);
    EXPECT_EQ(EepromData::GetProgress(slot), 5 + slot);
  }
  EepromData::SetCurrentSlot(2);
  EXPECT_EQ(EepromData::GetCurrency(), 3007u);
  EXPECT_TRUE(EepromData::IsUnlocked(29));
  EXPECT_EQ(EepromData::GetFinalLevel(), 1);
}

TEST_F(SaveDataTest, ChecksumIsLookup2OfBothCoveredRangesAndTheMachineId) {
  std::vector<std::uint8_t> file(SaveData::kBufferSize);
  // Neighbouring bytes differ, so hashing from a shifted offset would see other input. A uniform
  // fill would hide such a mistake.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7 + 3);
  SaveBytes::ComputeSaveChecksum(SaveData::Buffer(file.data(), SaveData::kBufferSize));

  std::array<std::uint8_t, 12> words{};
  // The two ranges lie on either side of the checksum field: 4 to 463 and 468 to 479. Their hashes
  // go little-endian into the first eight bytes of a 12-byte block, the last four stay zero here,
  // and the hash of that block is what is stored at 464.
  const std::uint32_t a = Math::lookup2(file.data() + 4, 460, 0);
  const std::uint32_t b = Math::lookup2(file.data() + 468, 12, 0);
  for (int i = 0; i < 4; ++i) {
    words[i] = static_cast<std::uint8_t>(a >> (8 * i));
    words[4 + i] = static_cast<std::uint8_t>(b >> (8 * i));
  }
  EXPECT_EQ(U32At(file, 464), Math::lookup2(words.data(), 12, 0));
  EXPECT_TRUE(SaveBytes::VerifySaveChecksum(SaveData::Buffer(file.data(), SaveData::kBufferSize)));
}

class ChecksumCoverage : public ::testing::TestWithParam<std::pair<std::size_t, bool>> {};

TEST_P(ChecksumCoverage, FlippedByte) {
  const auto [offset, covered] = GetParam();
  std::vector<std::uint8_t> file(SaveData::kBufferSize, 0x5a);
  const SaveData::Buffer buffer(file.data(), SaveData::kBufferSize);
  SaveBytes::ComputeSaveChecksum(buffer);
  // The flip comes after sealing, so verification must fail exactly when the byte is covered. At
  // 464 it is the stored checksum itself that no longer matches.
  file[offset] ^= 0x10;
  EXPECT_EQ(SaveBytes::VerifySaveChecksum(buffer), !covered);
}

// The values sit at the edges of the ranges. Bytes 0 to 3, the header, are outside the checksum,
// so a wrong header has to be caught by a check of its own.
INSTANTIATE_TEST_SUITE_P(
    Offsets, ChecksumCoverage,
    ::testing::Values(std::pair<std::size_t, bool>{0, false}, std::pair<std::size_t, bool>{3, false},
                      std::pair<std::size_t, bool>{4, true}, std::pair<std::size_t, bool>{8, true},
                      std::pair<std::size_t, bool>{200, true}, std::pair<std::size_t, bool>{463, true},
                      std::pair<std::size_t, bool>{464, true}, std::pair<std::size_t, bool>{468, true},
                      std::pair<std::size_t, bool>{479, true}),
    [](const auto& info) {
      return "Byte" + std::to_string(info.param.first) + (info.param.second ? "Covered" : "NotCovered");
    });

TEST_F(SaveDataTest, CommitStoresOnlyTheCurrentSlot) {
  m_storage.m_file = ValidFile();
  EepromData::Init();
  EepromData::LoadSlotsFromSaveBuffer();
  const std::vector<std::uint8_t> before = Buffer();

  // Erasing slot 2 while slot 0 is current writes slot 0 and leaves slot 2's old record.
  EepromData::SetCurrentSlot(0);
  EepromData::SetProgress(9);
  // EraseSlot clears slot 2 in memory and then commits the current slot, so the same write carries
  // slot 0's progress of 9 to the file.
  EepromData::EraseSlot(2);
  ASSERT_TRUE(m_storage.m_file.has_value());
  const std::vector<std::uint8_t>& file = *m_storage.m_file;
  EXPECT_EQ(file[8 + 1], 9);
  EXPECT_EQ(file[312 + 1], before[312 + 1]);
  EXPECT_EQ(EepromData::GetProgress(2), 0);
  // Bytes 160 to 311 are slot 1's record, which neither step may touch.
  EXPECT_TRUE(std::equal(file.begin() + 160, file.begin() + 312, before.begin() + 160));
  EXPECT_TRUE(SaveBytes::VerifySaveChecksum(SaveData::GetBufferSpan()));

  // The file-select delete: make it current and commit, which stores the erased record.
  EepromData::SetCurrentSlot(2);
  EepromData::Commit();
  EXPECT_EQ((*m_storage.m_file)[312 + 1], 0);
}

TEST_F(SaveDataTest, ClearAllClearsEverySlotInTheFile) {
  m_storage.m_file = ValidFile();
  EepromData::Init();
  EepromData::LoadSlotsFromSaveBuffer();
  EepromData::SetCurrentSlot(1);
  // Unlike Commit, this reaches all three records whichever slot is current, and it leaves a
  // checksum that matches.
  EepromData::ClearAll();
  const std::vector<std::uint8_t>& file = *m_storage.m_file;
  EXPECT_EQ(file[0], 1);
  EXPECT_TRUE(std::all_of(file.begin() + 8, file.begin() + 464, [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(SaveBytes::VerifySaveChecksum(SaveData::Buffer(const_cast<std::uint8_t*>(file.data()), 480)));
}

TEST_F(SaveDataTest, WriteDisabledUpdatesBufferAndChecksumButNotTheFile) {
  m_storage.m_file = ValidFile();
  const std::vector<std::uint8_t> original = *m_storage.m_file;
  EepromData::Init();
  EepromData::LoadSlotsFromSaveBuffer();
  // Turning writing off stops only the last step. Commit still copies the slot into the buffer,
  // seals it and reports success, so the currency 77 can be read at 8 + 8 in the buffer while the
  // file keeps its old bytes.
  SaveData::SetWriteEnabled(false);
  EepromData::SetCurrency(77);
  EXPECT_TRUE(EepromData::Commit());
  SaveData::ValidateHeader();
  EXPECT_EQ(m_storage.m_writeCount, 0);
  EXPECT_EQ(*m_storage.m_file, original);
  EXPECT_EQ(U32At(Buffer(), 8 + 8), 77u);
  EXPECT_NE(U32At(Buffer(), 464), U32At(original, 464));
  EXPECT_TRUE(SaveBytes::VerifySaveChecksum(SaveData::GetBufferSpan()));
}

TEST_F(SaveDataTest, SavingDisabledLeavesTheBufferUntouched) {
  m_storage.m_file = ValidFile();
  EepromData::Init();
  EepromData::LoadSlotsFromSaveBuffer();
  const std::vector<std::uint8_t> before = Buffer();
  // This switch acts earlier than SetWriteEnabled: Commit and ClearAll return before they change
  // the buffer, and Commit still answers true.
  EepromData::SetSavingEnabled(false);
  EepromData::SetCurrency(77);
  EXPECT_TRUE(EepromData::Commit());
  EepromData::ClearAll();
  EXPECT_EQ(Buffer(), before);
  EXPECT_EQ(m_storage.m_writeCount, 0);
}

TEST_F(SaveDataTest, ReservedBytesAreCarriedOverAndCovered) {
  std::vector<std::uint8_t> file = ValidFile();
  file[5] = 0xab;
  file[470] = 0xcd;
  // Bytes 5 and 470 are both covered, so the file has to be sealed again or IsSaveValid would
  // reject it.
  SaveBytes::ComputeSaveChecksum(SaveData::Buffer(file.data(), SaveData::kBufferSize));
  m_storage.m_file = file;
  EepromData::Init();
  ASSERT_TRUE(SaveData::IsSaveValid());
  EepromData::LoadSlotsFromSaveBuffer();
  EepromData::Commit();
  EXPECT_EQ((*m_storage.m_file)[5], 0xab);
  EXPECT_EQ((*m_storage.m_file)[470], 0xcd);
}

TEST_F(SaveDataTest, ResetWritesHeaderAndClearedSlotsWithoutChecksum) {
  std::vector<std::uint8_t> file = ValidFile();
  const std::uint32_t checksum = U32At(file, 464);
  file[0] = 7;
  m_storage.m_file = file;
  EepromData::Init();
  // Header 7 is not the expected 1, so the header and slots are reset and written. The old
  // checksum stays in place, and the image needs ComputeSaveChecksum or a commit before it can
  // verify.
  SaveData::ValidateHeader();
  const std::vector<std::uint8_t>& written = *m_storage.m_file;
  EXPECT_EQ(U32At(written, 0), 1u);
  EXPECT_TRUE(std::all_of(written.begin() + 8, written.begin() + 464, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(U32At(written, 464), checksum);
  // A valid header is left alone.
  const int writes = m_storage.m_writeCount;
  SaveData::ValidateHeader();
  EXPECT_EQ(m_storage.m_writeCount, writes);
}

TEST_F(SaveDataTest, DeleteRemovesTheFile) {
  m_storage.m_file = ValidFile();
  EepromData::Init();
  SaveData::Delete();
  EXPECT_FALSE(m_storage.m_file.has_value());
  // Looks at the storage again, so that the missing flag reflects the deletion.
  SaveData::CheckFileExists();
  EXPECT_TRUE(SaveData::IsFileMissing());
}

// Damaged files: what Read answers and whether the title screen may trust the slots.
struct DamagedCase {
  const char* name;
  std::vector<std::uint8_t> (*make)();
  // Read's answer and validity are separate results. Read gives 0 once 480 bytes are there, even
  // if their content is then rejected, and 6 if there are fewer.
  int readCode;
  bool valid;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }


std::vector<std::uint8_t> Good() { return SaveFixture::ValidFile(); }
std::vector<std::uint8_t> Empty() { return {}; }
std::vector<std::uint8_t> Short() {
  auto file = Good();
  file.pop_back();
  return file;
}
// The surplus byte is ignored: 481 bytes read as 0 and stay valid, because the first 480 are
// intact.
std::vector<std::uint8_t> Long() {
  auto file = Good();
  file.push_back(0);
  return file;
}
std::vector<std::uint8_t> WrongHeader() {
  auto file = Good();
  file[0] = 2;
  return file;
}
std::vector<std::uint8_t> WrongChecksum() {
  auto file = Good();
  file[464] ^= 1;
  return file;
}
// Seals the file again after the change, so the checksum matches and only the range checks on slot
// values can reject it.
std::vector<std::uint8_t> Resealed(std::size_t offset, std::uint8_t value) {
  auto file = Good();
  file[offset] = value;
  SaveBytes::ComputeSaveChecksum(SaveData::Buffer(file.data(), SaveData::kBufferSize));
  return file;
}
// Offset 160 + 1 is slot 1's progress. Step 22 is the last one accepted, so 23 must fail.
std::vector<std::uint8_t> StoryStepPastTheEnd() { return Resealed(160 + 1, 23); }
std::vector<std::uint8_t> LastStoryStep() { return Resealed(160 + 1, 22); }
// 312 + 135 + 15 = 462 is slot 2's coin count for level 15, where 100 is still accepted and 101 is
// not.
std::vector<std::uint8_t> TooManyBankedCoins() { return Resealed(312 + 135 + 15, 101); }
std::vector<std::uint8_t> FullBankedCoins() { return Resealed(312 + 135 + 15, 100); }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from SaveFixture.
class DamagedFile : public SaveFixture, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, Answer) {
  const DamagedCase& c = GetParam();
  m_storage.m_file = c.make();
  EepromData::Init();
  EXPECT_FALSE(SaveData::IsFileMissing());
  EXPECT_EQ(SaveData::Read(), c.readCode);
  EXPECT_EQ(SaveData::IsSaveValid(), c.valid);
  if (c.readCode != SaveData::kReadOk) {
    // A file that is too short must not leave part of its bytes in the buffer.
    EXPECT_EQ(Buffer(), std::vector<std::uint8_t>(SaveData::kBufferSize, 0));
  }
  // This has to be a copy, since the repair below replaces the stored file and the kept one is
  // compared with it.
  const std::vector<std::uint8_t> original = *m_storage.m_file;
  if (!c.valid) {
    // The save menu's repair: a fresh save that then passes, the old file kept.
    SaveData created;
    EXPECT_EQ(m_storage.m_kept, original);
    EepromData::LoadSlotsFromSaveBuffer();
    // No Commit runs in this repair, so the checksum is computed by hand before Write. Without it
    // the Init that follows could find a mismatch.
    SaveBytes::ComputeSaveChecksum(SaveData::GetBufferSpan());
    SaveData::Write();
    EepromData::Init();
    EXPECT_TRUE(SaveData::IsSaveValid());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(DamagedCase{"Good", Good, 0, true}, DamagedCase{"Empty", Empty, 6, false},
                      DamagedCase{"Bytes479", Short, 6, false}, DamagedCase{"Bytes481", Long, 0, true},
                      DamagedCase{"WrongHeader", WrongHeader, 0, false},
                      DamagedCase{"WrongChecksum", WrongChecksum, 0, false},
                      DamagedCase{"StoryStepPastTheEnd", StoryStepPastTheEnd, 0, false},
                      DamagedCase{"LastStoryStep", LastStoryStep, 0, true},
                      DamagedCase{"TooManyBankedCoins", TooManyBankedCoins, 0, false},
                      DamagedCase{"FullBankedCoins", FullBankedCoins, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Permission denied or an I/O error: not missing, named once, never written.
TEST_F(SaveDataTest, AnUnreadableFileIsNamedOnceAndNeverWritten) {
  m_storage.m_file = ValidFile();
  m_storage.m_unreadable = "Permission denied";
  ::testing::internal::CaptureStderr();
  EepromData::Init();
  // A second read fails in the same way but must add no second message to the captured text.
  SaveData::Read();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "SaveData: savedata.dat (memory) cannot be read (Permission denied); it is left as it is and nothing "
            "will be saved until the game ends\n");
  EXPECT_FALSE(SaveData::IsFileMissing());
  EXPECT_TRUE(SaveData::IsFileUnreadable());
  EXPECT_FALSE(SaveData::IsSaveValid());
  EXPECT_FALSE(SaveData::IsWriteEnabled());
  EXPECT_EQ(Buffer(), std::vector<std::uint8_t>(SaveData::kBufferSize, 0));

  // The unreadable state outranks this switch, so asking for writes does not turn them back on.
  SaveData::SetWriteEnabled(true);
  EXPECT_FALSE(SaveData::IsWriteEnabled());
  ::testing::internal::CaptureStderr();
  // Each of these calls would normally change the stored file. Together they may print one
  // message, and they must leave the file, the kept copy and the write count as they were.
  EepromData::SetProgress(4);
  EepromData::Commit();
  EepromData::ClearAll();
  { SaveData created; }
  SaveData::Write();
  SaveData::Delete();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "SaveData: progress not saved: savedata.dat (memory) cannot be read\n");
  EXPECT_EQ(m_storage.m_writeCount, 0);
  EXPECT_EQ(m_storage.m_file, ValidFile());
  EXPECT_FALSE(m_storage.m_kept.has_value());

  // The next start, with the file readable again, saves as usual.
  m_storage.m_unreadable.clear();
  // Init drops the block left by the unreadable file, so writing is enabled again without a call
  // to SetWriteEnabled.
  EepromData::Init();
  EXPECT_TRUE(SaveData::IsWriteEnabled());
  EXPECT_TRUE(SaveData::IsSaveValid());
}

// Writing turned off by the player stays the player's choice at the next start.
TEST_F(SaveDataTest, ANewStartLeavesThePlayersChoiceAlone) {
  // Init lifts only the block that an unreadable file causes. A false set through this call
  // survives it.
  SaveData::SetWriteEnabled(false);
  EepromData::Init();
  EXPECT_FALSE(SaveData::IsWriteEnabled());
}

using SaveDataDeathTest = SaveFixture;

TEST_F(SaveDataDeathTest, AFailedWriteIsFatalAndKeepsTheOldFile) {
  m_storage.m_file = ValidFile();
  EepromData::Init();
  m_storage.m_failWrites = true;
  // The commit runs in a child process that is expected to die, and the test goes on in the
  // parent. The pattern wants the assert text first, then the file's name with the storage's
  // reason.
  EXPECT_DEATH(EepromData::Commit(),
               "Assert\\( readCount == 1 \\)\n.*\ncannot write savedata\\.dat \\(memory\\): no space left");
  EXPECT_EQ(*m_storage.m_file, ValidFile());
}

TEST_F(SaveDataDeathTest, InitWantsTheImageSize) {
  // Init rounds the size it is given and asserts that the result is kBufferSize, 480. A size of
  // 500 does not round to that.
  EXPECT_DEATH(SaveData::Init(500), "Assert\\( rounded == kBufferSize \\)");
}

}  // namespace
