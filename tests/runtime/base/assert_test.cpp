/*
 * Pins down the exact text that failed asserts and debug prints produce, including where long
 * messages are cut. Death tests run the failing call in a child process and match its stderr.
 */
#include "runtime/base/assert.h"

#include <gtest/gtest.h>

#include <string>

#include "support/death.h"

namespace {

using TestSupport::Literal;

// Builds the expected path with the same formatter the asserts use, so the death tests do not
// depend on where the sources lie; the first test checks that form by itself.
std::string ThisUnit() {
  char path[512];
  Debug::FormatSourcePath(__FILE__, path, sizeof path);
  return path;
}

TEST(SourcePath, UnitsAreRelativeWithoutExtensionHeadersStayWhole) {
  EXPECT_EQ(ThisUnit(), "./tests/runtime/base/assert_test");
  char path[512];
  const std::string header = std::string(VELORA_SOURCE_ROOT) + "/src/runtime/base/assert.h";
  Debug::FormatSourcePath(header.c_str(), path, sizeof path);
  EXPECT_EQ(path, header);
}

TEST(AssertDeath, PlainFormIsExact) {
  // The assert has to stay on the very next line, because its line number is part of the expected
  // text.
  const int line = __LINE__ + 1;
  auto fail = [] { int x = 1; Assert(x == 2); };
  EXPECT_DEATH(fail(), Literal("Assert( x == 2 ) " + ThisUnit() + "  : " + std::to_string(line)));
}

TEST(AssertDeath, MessageFormIsExact) {
  const int line = __LINE__ + 1;
  auto fail = [] { Assert(1 + 1 == 3, "bad sum %d of %s", 2, "ints"); };
  EXPECT_DEATH(fail(), Literal("Assert( 1 + 1 == 3 )\n" + ThisUnit() + " line " + std::to_string(line) +
                               " \nbad sum 2 of ints"));
}

TEST(AssertText, IsCutAt199Characters) {
  char text[Debug::kAssertBufferSize];
  const std::string longMessage(400, 'm');
  Debug::FormatAssertMessage(text, sizeof text, "cond", "/x.h", 7, longMessage.c_str());
  const std::string shown = text;
  EXPECT_EQ(shown.size(), 199u);
  // "Assert( cond )" with its line break is 15 characters and "/x.h line " is 10, so the first 25
  // end just before the line number.
  EXPECT_EQ(shown.substr(0, 25), "Assert( cond )\n/x.h line ");
}

TEST(AssertDeath, LongMessageStillReportsCutText) {
  const std::string longMessage(300, 'z');
  // This pattern is a regular expression, not Literal text, so the brackets are escaped and .*
  // covers the path and line number before the message.
  EXPECT_DEATH(Assert(false, "%s", longMessage.c_str()), "Assert\\( false \\)\n.*zzzz");
}

TEST(DebugPrintfDeath, BreakPrintsThenEnds) {
  EXPECT_DEATH(DebugPrintfBreak("Heap: broken %d\n", 5), "Heap: broken 5");
}

TEST(DebugPrintf, CutsAt1023Characters) {
  testing::internal::CaptureStderr();
  const std::string big(2000, 'q');
  DebugPrintf("%s", big.c_str());
  // 1023 characters and the terminator fill 1024 bytes; the remaining 977 are dropped.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(1023, 'q'));
}

}  // namespace
