/*
 * Checks how FileManager loads files into reference-counted records, using real files in a
 * temporary data folder. Asynchronous requests wait in one queue, and a finished read counts as
 * loaded once the game thread takes it in with Pump or, unless the policy leaves it to the pump,
 * WhileWaiting; that step also lets the next read start. WaitForReadWithoutTakingIt separates the
 * two moments, so a test can look between them. Tests that compare contents drain the queue or use
 * MakeRef first, because GetData on an unloaded file is fatal. The death tests fix the texts of
 * the fatal errors.
 */
#include "runtime/files/file_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/async_reader.h"
#include "runtime/base/lookup2.h"
#include "runtime/files/file_record.h"
#include "runtime/files/files_fixture.h"
#include "runtime/files/inline_reader.h"
#include "support/death.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using TestSupport::Literal;

// Expected when MakeRef is the first request for a file. The tests compare the whole captured
// stderr with it, so the final newline counts too.
constexpr char kForcingWarning[] =
    "FileManager: (WARNING) Forcing synchronous load of %s, switch to MakeRefAsync.\n";
// Expected when a caller needs a file at once that is not loaded yet, whether or not it was
// already queued.
constexpr char kWaitWarning[] =
    "FileManager: (WARNING) Forced wait state loading %s. This should be fixed in game code ASAP.\n";

// The format must hold exactly one %s. Text beyond 511 characters would be cut off, which the
// short names used here stay far below.
std::string Format(const char* format, const std::string& name) {
  char text[512];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

// Copies by length, so zero bytes inside a pattern survive. The reference must be loaded, and size
// must not exceed the file's size, since nothing here checks it.
std::string Bytes(const FileRef& ref, std::size_t size) {
  return std::string(static_cast<const char*>(ref.GetData()), size);
}

std::unique_ptr<FileManager::AsyncReader> ThreadReader() { return std::make_unique<Platform::AsyncReader>(); }
std::unique_ptr<FileManager::AsyncReader> GameThreadReader() { return std::make_unique<FileManager::InlineReader>(); }

// With the reader the program uses: the platform's reading thread.
class FileManagerTest : public TestSupport::DataFolderTest {
 protected:
  // The maker goes in before the base class calls Init and comes out after Shutdown, so the
  // manager has the same maker for its whole run.
  void SetUp() override {
    FileManager::SetAsyncReaderMaker(&ThreadReader);
    DataFolderTest::SetUp();
  }
  void TearDown() override {
    DataFolderTest::TearDown();
    FileManager::SetAsyncReaderMaker(nullptr);
  }
};

// One way of making the reader; the name becomes the suffix of the generated test's name.
struct ReaderCase {
  const char* name;
  FileManager::AsyncReaderMaker maker;
};

class FileManagerReaders : public TestSupport::DataFolderTest, public ::testing::WithParamInterface<ReaderCase> {
 protected:
  // Same order as in FileManagerTest: maker first, then Init. A null maker is a case of its own
  // here.
  void SetUp() override {
    FileManager::SetAsyncReaderMaker(GetParam().maker);
    DataFolderTest::SetUp();
  }
  void TearDown() override {
    DataFolderTest::TearDown();
    FileManager::SetAsyncReaderMaker(nullptr);
  }
};

// Either reader: a read counts only at the game thread's wait, one at a time, in order.
TEST_P(FileManagerReaders, QueuedReadsArriveInOrderAtTheGameThreadsWaits) {
  // Different sizes and seeds make a swapped or short buffer show up in the byte comparison.
  Write("a.bin", Pattern(64, 'a'));
  Write("b.bin", Pattern(5000, 'b'));
  FileRef a = FileManager::MakeRefAsync("a.bin");
  FileRef b = FileManager::MakeRefAsync("b.bin");
  // The read of a is finished after this, yet a stays unloaded until Pump. That Pump takes in a
  // alone, so b needs a further one.
  FileManager::WaitForReadWithoutTakingIt();
  EXPECT_FALSE(a.IsLoaded());
  FileManager::Pump();
  EXPECT_TRUE(a.IsLoaded());
  EXPECT_FALSE(b.IsLoaded());
  Drain();
  EXPECT_EQ(Bytes(a, 64), Pattern(64, 'a'));
  EXPECT_EQ(Bytes(b, 5000), Pattern(5000, 'b'));
}

TEST_P(FileManagerReaders, ReleaseWhileInFlightStillStartsTheNext) {
  Write("a.bin", Pattern(64, 'a'));
  Write("b.bin", Pattern(64, 'b'));
  FileRef b;
  {
    // The inner scope drops a while its read is the current one; b lives on outside. If the
    // release did not start b's read, Drain would have nothing to finish and would not end.
    FileRef a = FileManager::MakeRefAsync("a.bin");
    b = FileManager::MakeRefAsync("b.bin");
  }
  Drain();
  EXPECT_EQ(Bytes(b, 64), Pattern(64, 'b'));
}

// No maker set (tests, headless runs): the reads are done on the game thread.
INSTANTIATE_TEST_SUITE_P(Readers, FileManagerReaders,
                         ::testing::Values(ReaderCase{"Thread", &ThreadReader}, ReaderCase{"GameThread", nullptr},
                                           ReaderCase{"GameThreadMade", &GameThreadReader}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records are found by a hash that ignores case, so two spellings give one record with two
// references and one load. The file on disk is lower case, which the resolved path matches.
TEST_F(FileManagerTest, SameNameInAnotherCaseSharesOneRecord) {
  Write("alpha.bin", Pattern(100, 'a'));
  FileRef first = FileManager::MakeRefAsync("Alpha.BIN");
  FileRef second = FileManager::MakeRefAsync("alpha.bin");
  EXPECT_EQ(first, second);
  EXPECT_EQ(FileManager::GetRefCount(first.RawData()), 2u);
  // The record keeps the first spelling; the hash ignores case.
  EXPECT_STREQ(second.GetFileName(), "Alpha.BIN");
  EXPECT_EQ(first.GetHash(), Math::HashString("alpha.bin"));
  Drain();
  EXPECT_EQ(Bytes(second, 100), Pattern(100, 'a'));
  EXPECT_EQ(FileManager::GetFileSize("ALPHA.bin"), 100u);
}

// Follows the count through copy, self-assignment, assignment and reset: 1, 2, 2, 3, 2, then 0 at
// the end of the scope. At 0 the record is gone, so the size reads 0 although the file is still on
// disk.
TEST_F(FileManagerTest, LastReleaseFreesTheRecord) {
  Write("a.bin", "abc");
  {
    FileRef ref = FileManager::MakeRef("a.bin");
    FileRef copy(ref);
    copy = copy;  // self-assignment keeps the reference
    EXPECT_EQ(FileManager::GetRefCount(ref.RawData()), 2u);
    FileRef other;
    other = copy;
    EXPECT_EQ(FileManager::GetRefCount(ref.RawData()), 3u);
    other = FileRef();
    EXPECT_EQ(FileManager::GetRefCount(ref.RawData()), 2u);
  }
  EXPECT_EQ(FileManager::GetFileSize("a.bin"), 0u);
  EXPECT_EQ(FileManager::FindRecord(FileManager::HashFileName("a.bin")), nullptr);
}

// Header and data share one block, which lets FromData step back from a data pointer to its
// record. The header length is kept in units of 32 bytes and depends on the name's length, here 15
// characters.
TEST_F(FileManagerTest, RecordSitsRightBeforeItsData) {
  Write("levels/farm.lyb", Pattern(5000, 'f'));
  FileRef ref = FileManager::MakeRef("Levels\\Farm.lyb");
  FileManager::FileRecord* record = FileManager::FileRecord::FromData(ref.GetData());
  EXPECT_EQ(record, FileManager::FindRecord(FileManager::HashFileName("levels\\farm.lyb")));
  EXPECT_EQ(static_cast<void*>(record->GetData()), ref.GetData());
  EXPECT_STREQ(record->Name(), "Levels\\Farm.lyb");
  EXPECT_EQ(record->headerUnits * 32u, FileManager::FileRecord::HeaderLength(std::strlen("Levels\\Farm.lyb")));
  EXPECT_EQ(record->fileSize, 5000u);
  // The buffer may be larger than the file, so fileSize is the one that tells how many bytes are
  // valid.
  EXPECT_GE(record->bufferSize, record->fileSize);
  EXPECT_EQ(Bytes(ref, 5000), Pattern(5000, 'f'));
}

TEST_F(FileManagerTest, ReadIsCompletedOnlyWhenTheGameThreadWaits) {
  Write("a.bin", Pattern(64, 'a'));
  Write("b.bin", Pattern(64, 'b'));
  FileRef a = FileManager::MakeRefAsync("a.bin");
  FileRef b = FileManager::MakeRefAsync("b.bin");
  FileManager::WaitForReadWithoutTakingIt();
  EXPECT_FALSE(a.IsLoaded());
  // A read that has finished but has not been taken in still counts as queued, which is what keeps
  // a Drain loop going.
  EXPECT_TRUE(FileManager::HasQueuedLoads());
  FileManager::Pump();
  EXPECT_TRUE(a.IsLoaded());
  EXPECT_FALSE(b.IsLoaded());
  // The throttle's hook takes a finished read in as well, without waiting.
  FileManager::WaitForReadWithoutTakingIt();
  EXPECT_FALSE(b.IsLoaded());
  FileManager::WhileWaiting();
  EXPECT_TRUE(b.IsLoaded());
  EXPECT_FALSE(FileManager::HasQueuedLoads());
  EXPECT_EQ(Bytes(b, 64), Pattern(64, 'b'));
}

// A headless run's policy: the disk's timing never decides the frame a file arrives on.
TEST_F(FileManagerTest, UnderTheNextPumpPolicyEveryQueuedReadIsCompleteAfterThePump) {
  FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
  Write("a.bin", Pattern(64, 'a'));
  Write("b.bin", Pattern(5000, 'b'));
  Write("c.bin", Pattern(64, 'c'));
  FileRef a = FileManager::MakeRefAsync("a.bin");
  FileRef b = FileManager::MakeRefAsync("b.bin");
  // The throttle's hook leaves a finished read to the pump.
  FileManager::WaitForReadWithoutTakingIt();
  FileManager::WhileWaiting();
  EXPECT_FALSE(a.IsLoaded());
  FileManager::Pump();
  EXPECT_TRUE(a.IsLoaded());
  EXPECT_TRUE(b.IsLoaded());
  EXPECT_FALSE(FileManager::HasQueuedLoads());
  FileRef c = FileManager::MakeRefAsync("c.bin");
  EXPECT_FALSE(c.IsLoaded());
  FileManager::Pump();
  EXPECT_EQ(Bytes(c, 64), Pattern(64, 'c'));
  // The policy belongs to FileManager and the fixture does not set it, so it is put back here for
  // tests that step through reads one by one.
  FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAsReadsFinish);
}

// With an empty queue there is no read to wait for; a wait here would hang the test.
TEST_F(FileManagerTest, PumpAndHookReturnAtOnceWhenIdle) {
  FileManager::Pump();
  FileManager::WhileWaiting();
  EXPECT_FALSE(FileManager::HasQueuedLoads());
}

// Here b sits in the middle of the queue, between a in flight and c waiting. Its release removes
// the record at once, and the queue must still lead from a to c.
TEST_F(FileManagerTest, ReleaseWhileQueuedTakesItOutAndTheQueueGoesOn) {
  Write("a.bin", Pattern(300, 'a'));
  Write("b.bin", Pattern(300, 'b'));
  Write("c.bin", Pattern(300, 'c'));
  FileRef a = FileManager::MakeRefAsync("a.bin");
  FileRef b = FileManager::MakeRefAsync("b.bin");
  FileRef c = FileManager::MakeRefAsync("c.bin");
  b = FileRef();
  EXPECT_EQ(FileManager::GetFileSize("b.bin"), 0u);
  Drain();
  EXPECT_EQ(Bytes(a, 300), Pattern(300, 'a'));
  EXPECT_EQ(Bytes(c, 300), Pattern(300, 'c'));
}

TEST_F(FileManagerTest, ReleaseWhileInFlightWaitsForTheReadThenStartsTheNext) {
  // A large file makes it likely that the read is still running when the reference is dropped.
  Write("a.bin", Pattern(200000, 'a'));
  Write("b.bin", Pattern(300, 'b'));
  FileRef a = FileManager::MakeRefAsync("a.bin");
  FileRef b = FileManager::MakeRefAsync("b.bin");
  // The reader fills memory that belongs to the record, so the record can go only after the read
  // has ended. The release also starts b, which is why one wait and one WhileWaiting are enough to
  // load it below.
  a = FileRef();
  EXPECT_EQ(FileManager::GetFileSize("a.bin"), 0u);
  EXPECT_FALSE(b.IsLoaded());
  FileManager::WaitForReadWithoutTakingIt();
  FileManager::WhileWaiting();
  EXPECT_TRUE(b.IsLoaded());
  EXPECT_EQ(Bytes(b, 300), Pattern(300, 'b'));
}

// Covers a loaded record and one still being read. The size of b is already 1 before its data
// arrives, because it is known from the request on.
TEST_F(FileManagerTest, FlushFreesNothingThatIsReferenced) {
  Write("a.bin", "a");
  Write("b.bin", "b");
  FileRef a = FileManager::MakeRef("a.bin");
  FileRef b = FileManager::MakeRefAsync("b.bin");
  FileManager::Flush();
  EXPECT_EQ(FileManager::GetFileSize("a.bin"), 1u);
  EXPECT_EQ(FileManager::GetFileSize("b.bin"), 1u);
  Drain();
  EXPECT_EQ(Bytes(b, 1), "b");
}

// A null reference answers with fixed values instead of failing: not loaded, hash 0 and the name
// "<null>". Releasing null and assigning null over null change nothing.
TEST_F(FileManagerTest, NullReference) {
  FileRef null;
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(null.IsLoaded());
  EXPECT_STREQ(null.GetFileName(), "<null>");
  EXPECT_EQ(null.GetHash(), 0u);
  FileManager::ReleaseRef(nullptr);
  null = FileRef();
  EXPECT_TRUE(null.IsNull());
}

// The size comes from an existing record and not from the disk, so 0 means that nobody holds the
// file.
TEST_F(FileManagerTest, FileSizeOfAFileNeverAskedForIsZeroAndCreatesNothing) {
  Write("a.bin", "abc");
  EXPECT_EQ(FileManager::GetFileSize("a.bin"), 0u);
  EXPECT_FALSE(FileManager::HasQueuedLoads());
  EXPECT_EQ(FileManager::FindRecord(FileManager::HashFileName("a.bin")), nullptr);
}

// The lookup ignores case and accepts backslashes. A folder does not count as a file, and asking
// queues no load.
TEST_F(FileManagerTest, FileExistsGoesThroughTheResolver) {
  Write("sound/voice_en.ogg", "x");
  EXPECT_TRUE(FileManager::FileExists("Sound\\VOICE_en.ogg"));
  EXPECT_FALSE(FileManager::FileExists("sound/voice_fr.ogg"));
  EXPECT_FALSE(FileManager::FileExists("sound"));
  EXPECT_FALSE(FileManager::HasQueuedLoads());
  // 15 + 234 = 249 characters is still a name that may be asked about.
  EXPECT_FALSE(FileManager::FileExists(std::string(234, 'x').c_str()));
}

TEST_F(FileManagerTest, EveryHeldRecordIsVisitedOnceWithItsLoadState) {
  Write("a.bin", "abc");
  Write("b.bin", "defg");
  FileRef a = FileManager::MakeRefAsync("a.bin");
  Drain();
  FileRef b = FileManager::MakeRefAsync("B.bin");
  // The lambda captures nothing so that it can be passed as a plain function pointer; the vector
  // reaches it through the context argument.
  std::vector<std::pair<std::string, bool>> seen;
  FileManager::ForEachRecord(
      [](const char* name, bool loaded, void* context) {
        static_cast<std::vector<std::pair<std::string, bool>>*>(context)->emplace_back(name, loaded);
      },
      &seen);
  // Sorting frees the check from the order of the visit. Capitals sort before small letters, so
  // "B.bin" comes ahead of "a.bin".
  std::sort(seen.begin(), seen.end());
  const std::vector<std::pair<std::string, bool>> expected = {{"B.bin", false}, {"a.bin", true}};
  EXPECT_EQ(seen, expected);
  Drain();
}

// Backslashes become slashes and the name turns lower case, while the folder part stays as it was
// set. No file has to exist for this.
TEST_F(FileManagerTest, ResolvedPathIsBelowTheDataFolder) {
  EXPECT_EQ(FileManager::ResolvePath("Video\\Intro.OGV"), m_folder.string() + "/video/intro.ogv");
}

TEST_F(FileManagerTest, ConstructorFromANameCompletesTheLoadWithOneWarning) {
  Write("a.bin", Pattern(10, 'a'));
  ::testing::internal::CaptureStderr();
  // With false the constructor waits for the data but logs just the wait warning, where MakeRef on
  // a new file logs both. With true, as below, it finds the same record.
  FileRef ref("a.bin", false);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ref.IsLoaded());
  EXPECT_EQ(log, Format(kWaitWarning, "a.bin"));
  FileRef queued("a.bin", true);
  EXPECT_EQ(queued, ref);
}

// MakeRef in each state a file can be in: which warnings it logs, and that the
// data is complete afterwards while the queue goes on with the others.
struct SyncCase {
  const char* label;
  std::function<void()> prepare;  // runs with a.bin, b.bin and c.bin on disk
  const char* target;
  // True where the target has no record before MakeRef is called.
  bool forcing;
  // True where the target is not loaded yet, so an in-flight file has this one without the other.
  bool waiting;
};

// Lets a failing case print its label; googletest finds this through the namespace of SyncCase.
void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.label; }

class MakeRefTest : public FileManagerTest, public ::testing::WithParamInterface<SyncCase> {
 protected:
  // The references are static because the prepare functions have no fixture object to store them
  // in. They outlive a test unless TearDown clears them.
  static FileRef& Held(int i) {
    static FileRef s_held[3];
    return s_held[i];
  }
  void TearDown() override {
    // Must come before the base TearDown, which shuts the manager down; otherwise these references
    // would outlast their records' manager.
    for (int i = 0; i < 3; ++i) Held(i) = FileRef();
    FileManagerTest::TearDown();
  }

 public:
  // Public so that the prepare functions, which stand outside the class, can reach the protected
  // slots.
  static void Queue(int i, const char* name) { Held(i) = FileManager::MakeRefAsync(name); }
};

TEST_P(MakeRefTest, LogsAndCompletes) {
  Write("a.bin", Pattern(40000, 'a'));
  Write("b.bin", Pattern(40000, 'b'));
  Write("c.bin", Pattern(40000, 'c'));
  // Runs before the capture starts, so the log holds just what MakeRef itself writes.
  GetParam().prepare();
  ::testing::internal::CaptureStderr();
  FileRef ref = FileManager::MakeRef(GetParam().target);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ref.IsLoaded());
  const std::string forcing = Format(kForcingWarning, GetParam().target);
  const std::string waiting = Format(kWaitWarning, GetParam().target);
  // When both warnings are due, the forcing one comes first.
  EXPECT_EQ(log, (GetParam().forcing ? forcing : "") + (GetParam().waiting ? waiting : ""));
  Drain();
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    // Size 0 means this case did not ask for the file. Requesting it now would start a new load,
    // and Bytes would then stop on unloaded data.
    if (FileManager::GetFileSize(name) == 0) continue;
    FileRef other = FileManager::MakeRefAsync(name);
    EXPECT_EQ(Bytes(other, 40000), Pattern(40000, name[0])) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, MakeRefTest,
    ::testing::Values(SyncCase{"NewWhileIdle", [] {}, "a.bin", true, true},
                      SyncCase{"NewBehindOthers", [] { MakeRefTest::Queue(0, "a.bin"); }, "b.bin", true, true},
                      SyncCase{"InFlight", [] { MakeRefTest::Queue(0, "a.bin"); }, "a.bin", false, true},
                      SyncCase{"QueuedBehindOthers",
                               [] {
                                 // Puts a in flight with b and c behind it, so MakeRef has to
                                 // complete the last in line without losing the others.
                                 MakeRefTest::Queue(0, "a.bin");
                                 MakeRefTest::Queue(1, "b.bin");
                                 MakeRefTest::Queue(2, "c.bin");
                               },
                               "c.bin", false, true},
                      SyncCase{"AlreadyLoaded",
                               [] {
                                 // The fixture's Drain is protected, so its loop is written out
                                 // here to have a loaded before MakeRef runs.
                                 MakeRefTest::Queue(0, "a.bin");
                                 while (FileManager::HasQueuedLoads()) FileManager::Pump();
                               },
                               "a.bin", false, false}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.label); });

// Every bad file stops with a text that names it.
class FileManagerDeathTest : public FileManagerTest {};

// Both calls stop at the request itself, before anything is pumped, and the message keeps the
// caller's spelling.
TEST_F(FileManagerDeathTest, MissingFile) {
  EXPECT_DEATH(FileManager::MakeRefAsync("Missing.bin"),
               Literal("FileManager: Loading \"Missing.bin\" unsuccessful : no handle\n"));
  EXPECT_DEATH(FileManager::MakeRef("missing.bin"),
               Literal("FileManager: Loading \"missing.bin\" unsuccessful : no handle\n"));
}

TEST_F(FileManagerDeathTest, FolderIsNoDataFile) {
  // Writing the file creates its parent folder "levels", the name asked for next.
  Write("levels/farm.lyb", "x");
  EXPECT_DEATH(FileManager::MakeRef("levels"),
               Literal("FileManager: Loading \"levels\" unsuccessful : no handle\n"));
}

// The size is checked when the file is requested, so even the asynchronous call stops at once.
TEST_F(FileManagerDeathTest, EmptyFile) {
  Write("empty.bin", "");
  EXPECT_DEATH(FileManager::MakeRefAsync("empty.bin"),
               Literal("Assert( fileSize > 0 )") + ".*" +
                   Literal("FileManager: Loading \"empty.bin\" unsuccessful : invalid size\n"));
}

TEST_F(FileManagerDeathTest, PathTooLong) {
  // 15 + 235 = 250 characters is one too many.
  const std::string name(235, 'x');
  // The file does exist, so it is the length that stops the call and not a missing file.
  Write(name, "x");
  const std::string text = "FileManager: path too long (250 characters): \"" + name.substr(0, 20);
  EXPECT_DEATH(FileManager::MakeRefAsync(name.c_str()), Literal("Assert( length < 250 )") + ".*" + Literal(text));
  EXPECT_DEATH(FileManager::FileExists(name.c_str()), Literal(text));
}

TEST_F(FileManagerDeathTest, NamesThatLeaveTheDataFolder) {
  Write("a.bin", "x");
  // Covers a plain climb, a climb after going down, an absolute path and the backslash forms.
  // "levels/../../a.bin" goes one level down and two up, ending above the data folder.
  for (const char* name : {"../a.bin", "levels/../../a.bin", "/etc/passwd", "\\..\\a.bin", "a\\..\\..\\a.bin"}) {
    const std::string text = std::string("FileManager: not a name below data/resources: \"") + name + "\"\n";
    EXPECT_DEATH(FileManager::MakeRefAsync(name), Literal(text)) << name;
    // Asking whether such a name exists is fatal as well; it does not just answer false.
    EXPECT_DEATH(FileManager::FileExists(name), Literal(text)) << name;
  }
}

// Requesting a first keeps b behind it, so b cannot be loaded when GetData is called. The message
// is matched letter for letter, and a null reference stops with the same text under the name
// "<null>".
TEST_F(FileManagerDeathTest, DereferencingWhileLoading) {
  Write("a.bin", Pattern(100, 'a'));
  Write("b.bin", Pattern(100, 'b'));
  const std::string text = "FileManager:(ERROR) Dereferencing FileRef which is asynchorously loading, b.bin.\n";
  EXPECT_DEATH(
      {
        FileRef a = FileManager::MakeRefAsync("a.bin");
        FileRef b = FileManager::MakeRefAsync("b.bin");
        b.GetData();
      },
      Literal("Assert( IsLoaded() )") + ".*" + Literal(text));
  EXPECT_DEATH(FileRef().GetData(),
               Literal("FileManager:(ERROR) Dereferencing FileRef which is asynchorously loading, <null>.\n"));
}

// b's read starts only when a's completion is taken in: each case changes b.bin before that.
class QueuedReadDeathTest : public FileManagerDeathTest {
 public:
  struct Case {
    const char* name;
    // A plain function pointer that gets the fixture as an argument, since the cases are built
    // before any fixture exists.
    void (*change)(QueuedReadDeathTest& test);
    bool synchronous;  // b is then asked for again with MakeRef instead of draining the queue
    const char* message;
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
  };
  using FileManagerDeathTest::Pattern;
  using FileManagerDeathTest::Write;
  const std::filesystem::path& Folder() const { return m_folder; }
};

// A class of its own, because Case has to be complete before it can be the parameter type in the
// list of base classes.
class QueuedReadChangeDeathTest : public QueuedReadDeathTest, public ::testing::WithParamInterface<QueuedReadDeathTest::Case> {};

// The size of b is fixed at the request, and its file is changed while a still blocks the queue.
// The later read of b therefore meets a disk that no longer matches its record.
TEST_P(QueuedReadChangeDeathTest, IsFatalAndNamesTheFile) {
  Write("a.bin", Pattern(100, 'a'));
  Write("b.bin", Pattern(100, 'b'));
  EXPECT_DEATH(
      {
        FileRef a = FileManager::MakeRefAsync("a.bin");
        FileRef b = FileManager::MakeRefAsync("b.bin");
        GetParam().change(*this);
        if (GetParam().synchronous) {
          // Asks for b directly while it is queued; if the file is gone, the text differs from the
          // one for a queued read.
          FileManager::MakeRef("b.bin");
        } else {
          // Taking in a starts the read of b, which then fails on the changed file.
          Drain();
        }
      },
      Literal(GetParam().message));
}

// In the first case the record expects 100 bytes and the rewritten file gives 60, hence
// "(60/100)".
INSTANTIATE_TEST_SUITE_P(
    FileManager, QueuedReadChangeDeathTest,
    ::testing::Values(
        QueuedReadDeathTest::Case{"FileShrunkIsAPartialRead",
                                  [](QueuedReadDeathTest& t) { t.Write("b.bin", t.Pattern(60, 'b')); }, false,
                                  "FileManager: Loading \"b.bin\" unsuccessful : partial read.  (60/100)\n"},
        QueuedReadDeathTest::Case{"FileGoneIsNotFound",
                                  [](QueuedReadDeathTest& t) { std::filesystem::remove(t.Folder() / "b.bin"); },
                                  false, "FileManager: Loading \"b.bin\" unsuccessful; file not found\n"},
        // A folder opens for reading, but reading it fails.
        QueuedReadDeathTest::Case{"ReadErrorNamesTheFile",
                                  [](QueuedReadDeathTest& t) {
                                    // The file has to go first, since a folder cannot be created
                                    // under a name that a file still holds.
                                    std::filesystem::remove(t.Folder() / "b.bin");
                                    std::filesystem::create_directory(t.Folder() / "b.bin");
                                  },
                                  false, "FileManager: Async file load failed: 21. (\"b.bin\")\n"},
        QueuedReadDeathTest::Case{"FileGoneBeforeASynchronousReadHasNoHandle",
                                  [](QueuedReadDeathTest& t) { std::filesystem::remove(t.Folder() / "b.bin"); },
                                  true, "FileManager: Loading \"b.bin\" unsuccessful : no handle\n"}),
    [](const ::testing::TestParamInfo<QueuedReadDeathTest::Case>& info) { return std::string(info.param.name); });

}  // namespace
