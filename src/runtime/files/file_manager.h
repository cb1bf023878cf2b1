// Every data file below data/resources/ gets one shared record holding the whole
// file. Reads run one at a time, in the order files were first asked for; a read
// only counts as finished once the game thread takes its completion in, at the
// pump, in the frame throttle's wait (WhileWaiting) or in a synchronous wait.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/files/async_reader.h"
#include "runtime/files/file_ref.h"

namespace FileManager {

struct FileRecord;

// Where the data files live; by default data/resources/ beside the program.
// Set it before Init (tests point it at a folder of their own).
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();
// The path of a data name below the data folder; a name that would leave the
// folder is fatal.
std::string ResolvePath(const char* name);

// When a finished read counts: as the reading thread gets to it (the program), or
// every queued read complete at the next pump, whatever the disk does, so a
// headless run loads each file on the same frame every time.
enum class CompletionPolicy { kAsReadsFinish, kAllAtNextPump };
void SetCompletionPolicy(CompletionPolicy policy);
CompletionPolicy GetCompletionPolicy();

// What reads the queued files (the program: the platform's reading thread); null,
// or none set: InlineReader. Read at Init.
void SetAsyncReaderMaker(AsyncReaderMaker maker);

void Init();
// Waits for the read in flight and stops the reading thread. Records stay, and a
// file asked for afterwards is read synchronously.
void Shutdown();

// Once per frame: with a read in flight, waits up to 5 ms for it to finish (under
// kAllAtNextPump: until the queue is empty).
void Pump();
// The frame throttle calls this while it waits: takes in finished reads, never
// blocks (under kAllAtNextPump it leaves them to the pump).
void WhileWaiting();

// The data is complete on return; logs a warning when that meant waiting.
FileRef MakeRef(const char* name);
// Finds or queues the file; never waits.
FileRef MakeRefAsync(const char* name);
// As MakeRefAsync, with the one reference added to the bare data pointer.
void* MakeRawRefAsync(const char* name);

void AddRef(void* data);
void ReleaseRef(void* data);
const char* GetRefName(const void* data);     // "<null>" for null
std::uint32_t GetRefHash(const void* data);   // 0 for null
std::uint32_t GetRefCount(const void* data);  // 0 for null
bool IsRefLoaded(const void* data);           // false for null

// fileSize of the record of that name, 0 when there is none; creates nothing.
std::uint32_t GetFileSize(const char* name);
bool FileExists(const char* name);
// Visits every record held (loaded or not), so a measurement can list what a state loaded.
void ForEachRecord(void (*visit)(const char* name, bool loaded, void* context), void* context);
// Frees every record without references and without the keep-always flag.
void Flush();
bool HasQueuedLoads();
// Blocks until the read in flight has finished on the reading thread, without
// taking it in (lets tests see that only the game thread's waits complete it).
void WaitForReadWithoutTakingIt();

std::uint32_t HashFileName(const char* name);
FileRecord* FindRecord(std::uint32_t hash);
void LoadNow(FileRecord* record);
void Release(FileRecord* record);

}  // namespace FileManager
