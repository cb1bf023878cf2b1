/*
 * Keeps one record per name hash in a bucket table and fills the records from a queue with one
 * read in flight. A request looks up the hash, or creates and queues a record and starts its read
 * if the queue is idle. The completion, run from a wait on the game thread, unlinks the head of
 * the queue, marks it loaded and starts the next read. The record being read stays at the head
 * until then, which the completion and the synchronous path both rely on. Init must run before a
 * file is requested, as it allocates the queue.
 */
#include "runtime/files/file_manager.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/files/file_io.h"
#include "runtime/files/inline_reader.h"
#include "platform/paths/paths.h"
#include "runtime/base/assert.h"
#include "runtime/base/lookup2.h"
#include "runtime/files/data_path.h"
#include "runtime/files/file_record.h"

namespace FileManager {
namespace {

constexpr int kBucketCount = 64;
// Works as a modulo because the bucket count is a power of two: hash 69 lands in bucket 5.
constexpr std::uint32_t kBucketMask = kBucketCount - 1;
constexpr int kPumpWaitMs = 5;
// Limits on "data/resources/" + name, as the names were measured against it.
constexpr char kDataPrefix[] = "data/resources/";
// With the 15-character prefix the longest name a record can be made for has 234 characters; the
// read limit would allow 243, so a name that passed here passes there too.
constexpr std::size_t kCreatePathLimit = 250;
constexpr std::size_t kReadPathLimit = 259;

using Bucket = IntrusiveList<FileRecord, &FileRecord::bucketLink>;
using Queue = IntrusiveList<FileRecord, &FileRecord::queueLink>;

// What the one read in flight is reading; the completion checks it gets this back.
struct ReadInfo {
  FileRecord* record;
};

struct LoadQueue {
  Queue pending;
  std::uint32_t bytesPerSector;
  // True from the moment the queue's head is chosen until its completion is taken in; the head
  // must not change meanwhile.
  bool is_loading;
  bool eventSet;  // set when a read completes, reset when one starts
  bool hold;      // a synchronous wait waits for the read in flight: don't start the next
  // kNoFile while no read is in flight; the pump, Shutdown and TakeOutOfQueue test this, not
  // is_loading.
  Platform::FileHandle handle;
  ReadInfo read_info;
};

Bucket s_buckets[kBucketCount];
LoadQueue* s_asyncLoadingQueue = nullptr;
AsyncReader* s_reader = nullptr;
AsyncReaderMaker s_makeReader = nullptr;
std::string* s_dataFolder = nullptr;
CompletionPolicy s_policy = CompletionPolicy::kAsReadsFinish;

void StartNextRead();

// The reason comes before the name, so a long name cut off in the report still says why.
void CheckPathLength(const char* name, std::size_t limit) {
  const std::size_t length = sizeof kDataPrefix - 1 + std::strlen(name);
  if (limit == kCreatePathLimit)
    Assert(length < 250, "FileManager: path too long (%zu characters): \"%s\"\n", length, name);
  else
    Assert(length < 259, "FileManager: path too long (%zu characters): \"%s\"\n", length, name);
}

void QueueAppend(FileRecord* record) { s_asyncLoadingQueue->pending.PushBack(record); }

void QueueUnlink(FileRecord* record) { s_asyncLoadingQueue->pending.Remove(record); }

void BucketAppend(FileRecord* record) { s_buckets[record->hash & kBucketMask].PushBack(record); }

void BucketUnlink(FileRecord* record) { s_buckets[record->hash & kBucketMask].Remove(record); }

// Frees header and data together, as they are one block. Only the bucket link is undone here, so
// Release and Flush take an unloaded record out of the queue first.
void FreeRecord(FileRecord* record) {
  BucketUnlink(record);
  ::operator delete(static_cast<void*>(record));
}

// Queues a record whose size is known and whose buffer is allocated, but whose bytes have yet to
// arrive. It comes back with a count of 0, so the caller has to take the first reference.
FileRecord* CreateRecord(std::uint32_t hash, const char* name) {
  CheckPathLength(name, kCreatePathLimit);
  const std::string path = ResolvePath(name);

  // Only the size is wanted here; the read opens the file itself.
  std::int64_t size = 0;
  const bool file = Platform::QueryRegularFile(path.c_str(), &size, nullptr) == Platform::OpenError::None;
  Assert(file, "FileManager: Loading \"%s\" unsuccessful : no handle\n", name);
  const std::uint32_t sector = s_asyncLoadingQueue->bytesPerSector;
  // Larger than a 32-bit size (after rounding) counts as invalid as well.
  const std::int64_t fileSize = size <= std::int64_t{0xFFFFFFFF} - sector ? size : -1;
  // An empty file is refused too, which keeps fileSize at 1 or more.
  Assert(fileSize > 0, "FileManager: Loading \"%s\" unsuccessful : invalid size\n", name);

  const std::size_t nameLength = std::strlen(name);
  const std::size_t headerLength = FileRecord::HeaderLength(nameLength);
  // The queued read asks for whole blocks, so the buffer must hold them: with 4096-byte blocks a
  // 5000-byte file gets 8192 bytes, and its completion must still report 5000.
  const auto bufferSize = static_cast<std::uint32_t>((fileSize + sector - 1) / sector * sector);
  void* block = ::operator new(headerLength + bufferSize);
  auto* record = new (block) FileRecord{};
  record->hash = hash;
  record->refCount = 0;
  record->fileSize = static_cast<std::uint32_t>(fileSize);
  record->bufferSize = bufferSize;
  record->headerUnits = static_cast<std::uint8_t>(headerLength / FileRecord::kHeaderUnit);
  record->flags = 0;
  std::memcpy(record->Name(), name, nameLength + 1);
  // Has to follow the headerUnits assignment, because GetData computes its address from it. With 4
  // units FromData steps back 128 bytes from the data to the record.
  record->GetData()[-1] = record->headerUnits;

  QueueAppend(record);
  // After Shutdown this starts nothing, and the record stays queued until LoadNow or its release
  // takes it out.
  if (!s_asyncLoadingQueue->is_loading) StartNextRead();
  BucketAppend(record);
  return record;
}

void OnReadComplete(int errorCode, std::uint32_t bytesRead, void* overlapped) {
  LoadQueue& q = *s_asyncLoadingQueue;
  Assert(overlapped == &s_asyncLoadingQueue->read_info);
  if (errorCode != 0) {
    if (errorCode == ECANCELED) return;
    if (errorCode == ENOENT)
      Assert(false, "FileManager: Loading \"%s\" unsuccessful; file not found\n", q.pending.First() ? q.pending.First()->Name() : "");
    Assert(false, "FileManager: Async file load failed: %d. (\"%s\")\n", errorCode, q.pending.First() ? q.pending.First()->Name() : "");
  }
  // The finished read's handle and flags must be cleared before StartNextRead below, which fills
  // the same fields for the next file.
  Platform::CloseFile(q.handle);
  q.handle = Platform::kNoFile;
  FileRecord* mf = q.pending.First();
  Assert(mf);
  Assert(mf == q.read_info.record);
  Assert(bytesRead == mf->fileSize, "FileManager: Loading \"%s\" unsuccessful : partial read.  (%d/%d)\n",
         mf->Name(), static_cast<int>(bytesRead), static_cast<int>(mf->fileSize));
  QueueUnlink(mf);
  mf->flags |= FileRecord::kLoaded;
  q.is_loading = false;
  q.eventSet = true;
  if (!q.hold) StartNextRead();
}

void StartNextRead() {
  LoadQueue& q = *s_asyncLoadingQueue;
  Assert(!s_asyncLoadingQueue->is_loading);
  // After Shutdown nothing reads in the background; LoadNow reads synchronously.
  if (q.pending.IsEmpty() || !s_reader) return;
  // Cleared only once there is a file to read; with an empty queue the event stays set from the
  // last completion.
  q.eventSet = false;
  q.is_loading = true;

  FileRecord* record = q.pending.First();
  CheckPathLength(record->Name(), kReadPathLimit);
  const std::string path = ResolvePath(record->Name());
  const Platform::OpenResult opened = Platform::OpenForRead(path.c_str());
  if (opened.handle == Platform::kNoFile) {
    if (opened.error == Platform::OpenError::NotFound)
      Assert(false, "FileManager: Loading \"%s\" unsuccessful; file not found\n", record->Name());
    Assert(false, "FileManager: Loading \"%s\" unsuccessful; unknown error #0x%X\n", record->Name(),
           static_cast<unsigned>(opened.code));
  }
  q.handle = opened.handle;
  // The reader gets the address of the queue's single ReadInfo as its context, so a second read
  // must not start before this one completes.
  q.read_info = ReadInfo{record};
  s_reader->StartRead(opened.handle, record->GetData(), record->bufferSize, &OnReadComplete, &q.read_info);
}

// Waits, with completions running, until the read in flight has finished.
void WaitForReadInFlight() {
  LoadQueue& q = *s_asyncLoadingQueue;
  // Without hold, the completion starts the next read, which clears eventSet again, so this loop
  // runs on until the queue is empty. Callers that want just the current read set hold first.
  while (!q.eventSet) {
    const int ran = s_reader->WaitAlertable(-1);
    // A wait that ran nothing is fine while a read is outstanding. With none outstanding and the
    // event still clear the loop could not end, so that is fatal.
    const bool res = ran > 0 || s_reader->Outstanding() > 0 || q.eventSet;
    Assert(res, "FileManager: waiting for a read that is not in flight\n");
  }
}

// Detaches a record so that the caller can free it or read it directly. One still waiting its turn
// is simply unlinked; the one being read has a buffer in use, so its read is finished first and it
// comes back loaded.
void TakeOutOfQueue(FileRecord* pMF) {
  LoadQueue& q = *s_asyncLoadingQueue;
  if (pMF == q.pending.First() && q.handle != Platform::kNoFile) {
    q.hold = true;
    WaitForReadInFlight();
    Assert(pMF->IsLoaded());
    q.hold = false;
    // The completion skipped this because of hold; without it the queue would stand still until
    // another record is created.
    StartNextRead();
    return;
  }
  QueueUnlink(pMF);
}

void FreeAllRecords() {
  for (Bucket& b : s_buckets) {
    while (b.First()) FreeRecord(b.First());
    b.Reset();
  }
}

}  // namespace

void SetDataFolder(const std::string& folder) {
  if (!s_dataFolder)
    s_dataFolder = new std::string(folder);
  else
    *s_dataFolder = folder;
}

// Falls back to the platform's folder on the first call if none was set. The string object is kept
// from then on, so SetDataFolder changes the text behind a reference returned earlier.
const std::string& DataFolder() {
  if (!s_dataFolder) s_dataFolder = new std::string(Platform::DataResourcesFolder());
  return *s_dataFolder;
}

std::string ResolvePath(const char* name) {
  const DataNameError error = CheckDataName(name);
  Assert(error == DataNameError::None, "FileManager: not a name below data/resources: \"%s\"\n", name);
  return JoinDataPath(DataFolder(), name);
}

void Init() {
  if (s_asyncLoadingQueue) {
    // A second start (tests do this) begins from an empty table.
    Shutdown();
    // Must follow Shutdown, since a read in flight still uses its record's buffer.
    FreeAllRecords();
  }
  for (Bucket& b : s_buckets) b.Reset();
  if (!s_asyncLoadingQueue) s_asyncLoadingQueue = new LoadQueue{};
  *s_asyncLoadingQueue = LoadQueue{};
  // Set explicitly because idle is tested against kNoFile, which a value-initialised handle need
  // not equal.
  s_asyncLoadingQueue->handle = Platform::kNoFile;
  s_asyncLoadingQueue->bytesPerSector = Platform::VolumeBlockSize(DataFolder().c_str());
  // s_reader owns the reader until Shutdown deletes it.
  s_reader = s_makeReader != nullptr ? s_makeReader().release() : new InlineReader();
}

void Shutdown() {
  if (!s_reader) return;
  LoadQueue& q = *s_asyncLoadingQueue;
  if (q.handle != Platform::kNoFile) {
    // Limits the wait to the one read in flight; the records behind it stay queued and unloaded.
    q.hold = true;
    WaitForReadInFlight();
    q.hold = false;
  }
  delete s_reader;
  s_reader = nullptr;
}

void SetAsyncReaderMaker(AsyncReaderMaker maker) { s_makeReader = maker; }

void SetCompletionPolicy(CompletionPolicy policy) { s_policy = policy; }
CompletionPolicy GetCompletionPolicy() { return s_policy; }

void Pump() {
  if (!s_reader) return;
  if (s_policy == CompletionPolicy::kAllAtNextPump) {
    // Each completion starts the next queued read, so this empties the queue.
    while (s_asyncLoadingQueue->handle != Platform::kNoFile) WaitForReadInFlight();
    return;
  }
  if (s_asyncLoadingQueue->handle != Platform::kNoFile) s_reader->WaitAlertable(kPumpWaitMs);
}

void WhileWaiting() {
  if (s_reader && s_policy == CompletionPolicy::kAsReadsFinish) s_reader->RunPosted();
}

// Lower-cases A to Z so that spellings differing only in case share a record. Separators are
// hashed as spelled, so "a/b" and "a\b" count as different names.
std::uint32_t HashFileName(const char* name) {
  // Long enough for any name the path limit lets through; longer ones hash their
  // first bytes and are then refused by that limit.
  char lowered[kReadPathLimit + 1];
  std::size_t length = 0;
  for (; name[length] && length < sizeof lowered; ++length) {
    const char c = name[length];
    lowered[length] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return Math::lookup2(lowered, static_cast<std::uint32_t>(length), 0);
}

// The 32-bit hash alone identifies a record; the name is not compared.
FileRecord* FindRecord(std::uint32_t hash) {
  for (FileRecord* r = s_buckets[hash & kBucketMask].First(); r; r = Bucket::Next(r))
    if (r->hash == hash) return r;
  return nullptr;
}

void* MakeRawRefAsync(const char* name) {
  const std::uint32_t hash = HashFileName(name);
  FileRecord* record = FindRecord(hash);
  if (!record) record = CreateRecord(hash, name);
  ++record->refCount;
  return record->GetData();
}

FileRef MakeRefAsync(const char* name) {
  void* data = MakeRawRefAsync(name);
  // A new record's count goes 0, 1 with the raw reference, 2 with this handle, and back to 1.
  // Releasing the raw reference first would free the record at 0.
  FileRef ref(data);
  ReleaseRef(data);
  return ref;
}

FileRef MakeRef(const char* name) {
  const std::uint32_t hash = HashFileName(name);
  FileRecord* record = FindRecord(hash);
  if (!record) {
    record = CreateRecord(hash, name);
    DebugPrintf("FileManager: (WARNING) Forcing synchronous load of %s, switch to MakeRefAsync.\n", name);
  }
  FileRef ref(record->GetData());
  if (!record->IsLoaded()) {
    DebugPrintf("FileManager: (WARNING) Forced wait state loading %s. This should be fixed in game code ASAP.\n",
                name);
    LoadNow(record);
  }
  return ref;
}

// Loads one record ahead of its turn. If its read is already in flight, TakeOutOfQueue waits for
// that and nothing is left to do; otherwise the file is read here, while another file's queued
// read may still be in flight.
void LoadNow(FileRecord* pMF) {
  if (pMF->IsLoaded()) return;
  TakeOutOfQueue(pMF);
  if (pMF->IsLoaded()) return;
  CheckPathLength(pMF->Name(), kReadPathLimit);
  const std::string path = ResolvePath(pMF->Name());
  const Platform::OpenResult opened = Platform::OpenForRead(path.c_str());
  // The file may have gone since its record was made.
  const bool file = opened.handle != Platform::kNoFile;
  Assert(file, "FileManager: Loading \"%s\" unsuccessful : no handle\n", pMF->Name());
  const std::int64_t n = Platform::ReadFromStart(opened.handle, pMF->GetData(), pMF->fileSize, nullptr);
  Platform::CloseFile(opened.handle);
  // A failed read counts as 0 bytes, which the next check catches because fileSize is at least 1.
  const std::int64_t readSize = n < 0 ? 0 : n;
  Assert(readSize == pMF->fileSize, "FileManager: Loading \"%s\" unsuccessful : partial read.  (%d/%d)\n",
         pMF->Name(), static_cast<int>(readSize), static_cast<int>(pMF->fileSize));
  pMF->flags |= FileRecord::kLoaded;
}

void Release(FileRecord* record) {
  // The count is unsigned, so decrementing from 0 would wrap around.
  if (record->refCount == 0) return;
  if (--record->refCount != 0) return;
  // Either flag keeps the record in the table at count 0; Flush later frees those without
  // kKeepAlways.
  if (record->flags & (FileRecord::kKeepUntilFlush | FileRecord::kKeepAlways)) return;
  // Must come before the free, as the queue still links an unloaded record. This blocks if the
  // record is the one being read.
  if (!record->IsLoaded()) TakeOutOfQueue(record);
  FreeRecord(record);
}

// Needs a non-null pointer, since FromData reads the byte in front of it; ReleaseRef accepts null.
void AddRef(void* data) { ++FileRecord::FromData(data)->refCount; }

void ReleaseRef(void* data) {
  if (data) Release(FileRecord::FromData(data));
}

const char* GetRefName(const void* data) { return data ? FileRecord::FromData(data)->Name() : "<null>"; }
std::uint32_t GetRefHash(const void* data) { return data ? FileRecord::FromData(data)->hash : 0; }
std::uint32_t GetRefCount(const void* data) { return data ? FileRecord::FromData(data)->refCount : 0; }
bool IsRefLoaded(const void* data) { return data && FileRecord::FromData(data)->IsLoaded(); }

// The size is set when the record is made, so this also answers for a file still loading.
std::uint32_t GetFileSize(const char* name) {
  const FileRecord* record = FindRecord(HashFileName(name));
  return record ? record->fileSize : 0;
}

// A name that is too long or would leave the data folder is fatal here, not merely false.
bool FileExists(const char* name) {
  CheckPathLength(name, kCreatePathLimit);
  return Platform::RegularFileExists(ResolvePath(name).c_str());
}

void ForEachRecord(void (*visit)(const char* name, bool loaded, void* context), void* context) {
  // The next link is read after visit returns, so visit must not free the record it is shown.
  for (Bucket& b : s_buckets)
    for (FileRecord* r = b.First(); r != nullptr; r = Bucket::Next(r)) visit(r->Name(), r->IsLoaded(), context);
}

void Flush() {
  for (Bucket& b : s_buckets) {
    FileRecord* r = b.First();
    while (r) {
      // Fetched before r can be freed. Completions run by TakeOutOfQueue change the load queue but
      // no bucket, so next stays valid.
      FileRecord* next = Bucket::Next(r);
      if (r->refCount == 0 && !(r->flags & FileRecord::kKeepAlways)) {
        if (!r->IsLoaded()) TakeOutOfQueue(r);
        FreeRecord(r);
      }
      r = next;
    }
  }
}

void WaitForReadWithoutTakingIt() {
  if (s_reader) s_reader->WaitUntilPosted();
}

// Counts the record being read as well, since it leaves the queue only on completion.
bool HasQueuedLoads() { return s_asyncLoadingQueue && !s_asyncLoadingQueue->pending.IsEmpty(); }

}  // namespace FileManager
