/*
 * Validates an animation bank and then gives out addresses straight into its bytes. FindProblem
 * goes from the header to each frame record in turn, and within a frame to its corners, pixels and
 * shapes; the first fault ends the walk and is left in a Problem. Check makes that fault fatal,
 * with Describe supplying the text. The accessors at the end test nothing, so they need bytes that
 * passed Check and an index below the frame count.
 */
#include "engine/formats/anim_file.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/files/file_record.h"
#include "runtime/files/file_ref.h"

namespace AnimFile {
namespace {

constexpr float kMinEdge = -32768.0f;
constexpr float kMaxEdge = 32767.0f;

const std::uint8_t* Bytes(const void* data) { return static_cast<const std::uint8_t*>(data); }

// Copies the bytes out instead of casting the pointer, so a value can be read at an offset whose
// alignment is not known yet. T must be trivially copyable.
template <typename T>
T Read(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// offset + length inside size, in 64 bits so nothing wraps.
bool Inside(std::uint64_t offset, std::uint64_t length, std::size_t size) {
  // The order matters: size - offset would wrap if offset were larger. With size 100, offset 96
  // takes a length of 4 but not 5, and offset 100 takes only length 0.
  return offset <= size && length <= size - offset;
}

bool Fail(Problem& problem, int frame, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Always returns true, meaning "problem found", so a checker can record the fault and leave in one
// return statement. Text beyond the 96-byte field is cut off.
bool Fail(Problem& problem, int frame, const char* format, ...) {
  problem.frame = frame;
  va_list args;
  va_start(args, format);
  std::vsnprintf(problem.field, sizeof problem.field, format, args);
  va_end(args);
  return true;
}

// Reads without bounds tests, so FindFrameProblem must have placed the corner block inside the
// file first. A frame of no pieces passes.
bool FindCornerProblem(const std::uint8_t* bytes, const AnimFrameRecord& record, int frame, Problem& problem) {
  static const char* const kNames[4] = {"x", "y", "u", "v"};
  for (int piece = 0; piece < record.pieceCount; ++piece) {
    for (std::size_t corner = 0; corner < kCornersPerPiece; ++corner) {
      float values[4];
      // Piece 3, corner 2 starts 3 * 64 + 2 * 16 = 224 bytes into the corner block.
      std::memcpy(values, bytes + record.cornerOffset + piece * kPieceSize + corner * sizeof(AnimCorner),
                  sizeof values);
      for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(values[i])) {
          return Fail(problem, frame, "piece %d corner %zu %s not a finite number", piece, corner, kNames[i]);
        }
        // Only u and v (i of 2 and 3) have a range; x and y need only be finite.
        if (i >= 2 && !(values[i] >= 0.0f && values[i] <= 1.0f)) {
          return Fail(problem, frame, "piece %d corner %zu %s outside 0..1", piece, corner, kNames[i]);
        }
      }
    }
  }
  return false;
}

// All three shapes must be complete records, even those of type 0, so GetFrameShape yields a
// readable record for each slot.
bool FindShapeProblem(const std::uint8_t* bytes, std::size_t size, const AnimFrameRecord& record, int frame,
                      Problem& problem) {
  static const char* const kEdges[4] = {"left", "top", "right", "bottom"};
  for (int s = 0; s < kShapeCount; ++s) {
    const std::uint32_t offset = record.shapeOffset[s];
    if (!Inside(offset, kShapeSize, size)) {
      return Fail(problem, frame, "shape %d offset %u past the end of the file", s, offset);
    }
    // GetFrameShape casts this address to AnimShape, which needs 4-byte alignment.
    if (offset % alignof(AnimShape) != 0) return Fail(problem, frame, "shape %d offset %u not a multiple of 4", s, offset);
    const AnimShape shape = Read<AnimShape>(bytes + offset);
    if (shape.type != kShapeNone && shape.type != kShapeRectangle) {
      return Fail(problem, frame, "shape %d type %u (0 none, 1 rectangle)", s, shape.type);
    }
    const float edges[4] = {shape.left, shape.top, shape.right, shape.bottom};
    for (int e = 0; e < 4; ++e) {
      // Written as a negated range because comparisons with NaN are false, so a NaN edge is
      // refused too.
      if (!(edges[e] >= kMinEdge && edges[e] <= kMaxEdge)) {
        return Fail(problem, frame, "shape %d %s not a 16-bit pixel value", s, kEdges[e]);
      }
    }
  }
  return false;
}

bool FindFrameProblem(const std::uint8_t* bytes, std::size_t size, int frame, Problem& problem) {
  const AnimFrameRecord record = Read<AnimFrameRecord>(bytes + kHeaderSize + kFrameRecordSize * frame);
  // Tested before the cast to unsigned below, where -1 would become an enormous count and be
  // reported as a block past the end.
  if (record.pieceCount < 0) return Fail(problem, frame, "piece count %d is negative", record.pieceCount);
  if (!Inside(record.cornerOffset, std::uint64_t(record.pieceCount) * kPieceSize, size)) {
    return Fail(problem, frame, "corner block (%d pieces at %u) past the end of the file", record.pieceCount,
                record.cornerOffset);
  }
  // Four bytes a pixel: 32x64 takes 8192. The product needs 64 bits, as 65535 x 65535 pixels come
  // to about 17 billion bytes.
  const std::uint64_t pixelBytes = std::uint64_t(record.width) * record.height * 4;
  if (!Inside(record.pixelOffset, pixelBytes, size)) {
    return Fail(problem, frame, "pixel block (%ux%u at %u) past the end of the file", record.width, record.height,
                record.pixelOffset);
  }
  return FindCornerProblem(bytes, record, frame, problem) || FindShapeProblem(bytes, size, record, frame, problem);
}

}  // namespace

bool FindProblem(const void* data, std::size_t size, Problem& problem) {
  // Clears any earlier result, so a good bank leaves frame -1 and an empty field.
  problem = Problem();
  if (data == nullptr || size < kHeaderSize) return Fail(problem, -1, "header (8 bytes) past the end of the file");
  const std::uint8_t* bytes = Bytes(data);
  const std::uint16_t count = Read<std::uint16_t>(bytes + kFrameCountOffset);
  // Must hold before a frame record is read. Three frames need 8 + 3 * 36 = 116 bytes; a count of
  // 0 passes with the header alone.
  if (!Inside(kHeaderSize, std::uint64_t(count) * kFrameRecordSize, size)) {
    return Fail(problem, -1, "frame count %u: frame records past the end of the file", count);
  }
  for (int frame = 0; frame < count; ++frame) {
    if (FindFrameProblem(bytes, size, frame, problem)) return true;
  }
  return false;
}

std::string Describe(const Problem& problem, const char* fileName) {
  char text[160];
  if (problem.frame < 0) {
    std::snprintf(text, sizeof text, "%s header: %s", fileName, problem.field);
  } else {
    std::snprintf(text, sizeof text, "%s frame %d: %s", fileName, problem.frame, problem.field);
  }
  return text;
}

void Check(const void* data, std::size_t size, const char* fileName) {
  Problem problem;
  if (FindProblem(data, size, problem)) {
    // The description goes through "%s" so that a percent sign in the file name is not taken as a
    // format.
    Debug::AssertFail("bank well formed", __FILE__, __LINE__, "%s", Describe(problem, fileName).c_str());
  }
}

std::size_t GetFileSize(const FileRef& file) {
  const void* data = file.GetData();
  return FileManager::FileRecord::FromData(data)->fileSize;
}

std::uint16_t GetFrameCount(const void* data) { return Read<std::uint16_t>(Bytes(data) + kFrameCountOffset); }

// Index 2 gives byte 8 + 2 * 36 = 80. The pointer refers into the bank and is valid only as long
// as those bytes are.
const AnimFrameRecord* GetFrameRecord(const void* data, std::uint32_t index) {
  return reinterpret_cast<const AnimFrameRecord*>(Bytes(data) + kHeaderSize + kFrameRecordSize * index);
}

const AnimShape* GetFrameShape(const void* data, std::uint32_t index, int shape) {
  return reinterpret_cast<const AnimShape*>(Bytes(data) + GetFrameRecord(data, index)->shapeOffset[shape]);
}

// Returns a copy made by Read, so the corner block may start at any offset.
AnimCorner GetCorner(const void* data, const AnimFrameRecord& record, int piece, int corner) {
  return Read<AnimCorner>(Bytes(data) + record.cornerOffset + piece * kPieceSize + corner * sizeof(AnimCorner));
}

const std::uint32_t* GetPixels(const void* data, const AnimFrameRecord& record) {
  return reinterpret_cast<const std::uint32_t*>(Bytes(data) + record.pixelOffset);
}

}  // namespace AnimFile
