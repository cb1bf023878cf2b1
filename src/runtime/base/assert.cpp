/*
 * Formats the text of a failed check, reports it and ends the process, and prints debug lines to
 * stderr. Both AssertFail forms build their text in stack buffers and meet in Report, which does
 * not return. The debug printers share FormatDebug and a per-thread buffer instead, and do not
 * call the presenter.
 */
#include "runtime/base/assert.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Debug {
namespace {

std::atomic<AssertPresenter> s_presenter{nullptr};
// One buffer per thread: a rare line from another thread must not tear the game's.
thread_local char s_debugBuffer[kDebugBufferSize];

// The length test keeps text + n - m from pointing before the text.
bool EndsWith(const char* text, const char* suffix) {
  const std::size_t n = std::strlen(text);
  const std::size_t m = std::strlen(suffix);
  return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

// The text is flushed to stderr before the presenter runs, so it is out even if the presenter
// blocks or crashes; abort then ends the process without running destructors or atexit handlers.
[[noreturn]] void Report(const char* text) {
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  if (AssertPresenter presenter = s_presenter.load()) presenter(text);
  std::abort();
}

}  // namespace

void SetAssertPresenter(AssertPresenter presenter) { s_presenter.store(presenter); }

void FormatSourcePath(const char* file, char* out, std::size_t outSize) {
  const bool unit = EndsWith(file, ".cpp") || EndsWith(file, ".cc");
  const std::size_t rootLength = std::strlen(VELORA_SOURCE_ROOT);
  // The slash test stops a root of /w from matching /work/a.cpp.
  if (!unit || std::strncmp(file, VELORA_SOURCE_ROOT, rootLength) != 0 || file[rootLength] != '/') {
    std::snprintf(out, outSize, "%s", file);
    return;
  }
  const char* relative = file + rootLength + 1;
  // The suffix test guarantees a dot here. With root /w, /w/src/a.cpp leaves src/a.cpp, cut at 5
  // characters to give ./src/a.
  const char* dot = std::strrchr(relative, '.');
  std::snprintf(out, outSize, "./%.*s", static_cast<int>(dot - relative), relative);
}

void FormatAssert(char* out, std::size_t outSize, const char* condition, const char* file, int line) {
  char path[512];
  FormatSourcePath(file, path, sizeof path);
  std::snprintf(out, outSize, "Assert( %s ) %s  : %d", condition, path, line);
}

void FormatAssertMessage(char* out, std::size_t outSize, const char* condition, const char* file, int line,
                         const char* message) {
  char path[512];
  FormatSourcePath(file, path, sizeof path);
  std::snprintf(out, outSize, "Assert( %s )\n%s line %d \n%s", condition, path, line, message);
}

void AssertFail(const char* condition, const char* file, int line) {
  char text[kAssertBufferSize];
  FormatAssert(text, sizeof text, condition, file, line);
  Report(text);
}

void AssertFail(const char* condition, const char* file, int line, const char* format, ...) {
  char message[kAssertBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  char text[kAssertBufferSize];
  // The message may already fill its own 200 bytes, so with the condition and path in front its
  // end can be cut off.
  FormatAssertMessage(text, sizeof text, condition, file, line, message);
  Report(text);
}

}  // namespace Debug

namespace {

void FormatDebug(const char* format, va_list args) {
  std::vsnprintf(Debug::s_debugBuffer, sizeof Debug::s_debugBuffer, format, args);
  std::fputs(Debug::s_debugBuffer, stderr);
  std::fflush(stderr);
}

}  // namespace

void DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatDebug(format, args);
  va_end(args);
}

void DebugPrintfBreak(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatDebug(format, args);
  va_end(args);
  std::abort();
}
