// Fatal assertions and debug output. Checks stay on in every build: a failed
// one reports and ends the program, there is no recovery path.
#pragma once

#include <cstddef>

namespace Debug {

inline constexpr std::size_t kAssertBufferSize = 200;
inline constexpr std::size_t kDebugBufferSize = 1024;

// Shows the text of a failed check to the user (a message box where a display
// exists). The platform layer installs one; without it the text goes to stderr only.
using AssertPresenter = void (*)(const char* text);
void SetAssertPresenter(AssertPresenter presenter);

// The source path as a check site reports it: "./src/runtime/flow/game_flow" for
// a source unit (relative, no extension), the full path for a header.
void FormatSourcePath(const char* file, char* out, std::size_t outSize);

// Formats the two texts of a failed check into out (at most outSize - 1 chars).
void FormatAssert(char* out, std::size_t outSize, const char* condition, const char* file, int line);
void FormatAssertMessage(char* out, std::size_t outSize, const char* condition, const char* file, int line,
                         const char* message);

[[noreturn]] void AssertFail(const char* condition, const char* file, int line);
[[noreturn]] void AssertFail(const char* condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace Debug

// Warnings that let the program go on, formatted in a 1024-byte buffer.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints as DebugPrintf, then ends the program like a failed check (without the box).
[[noreturn]] void DebugPrintfBreak(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Assert(condition) or Assert(condition, "format", args...).
#define Assert(condition, ...)                                                                 \
  (static_cast<bool>(condition) ? static_cast<void>(0)                                         \
                                : ::Debug::AssertFail(#condition, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__))
