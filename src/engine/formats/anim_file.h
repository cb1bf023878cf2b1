// The animation bank file (.anb), little-endian, every offset from the first byte
// of the file. Read in place: one check of the whole bank before first use, then
// the accessors are plain address arithmetic.
//
// Units: piece corners are in logical-screen pixels (a world pixel is drawn as
// 2x2 screen pixels and the frame draw doubles only the position, so a frame's
// corners span twice its box); the frame box and the collision shapes are in
// world pixels; u and v run 0..1 across the frame image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FileRef;

// The 36-byte record of one frame, at 8 + 36 * index.
struct AnimFrameRecord {
  std::uint32_t cornerOffset;  // pieceCount * 4 corners of four floats x, y (y up), u, v
  std::uint32_t pixelOffset;   // width * height A8R8G8B8 words, row after row
  std::uint16_t width;
  std::uint16_t height;
  std::int16_t boxLeft;  // whole world pixels from the frame origin, y down
  std::int16_t boxRight;
  std::int16_t boxTop;
  std::int16_t boxBottom;
  std::int16_t pieceCount;
  std::uint16_t unused;
  std::uint32_t shapeOffset[3];  // body, attack, hit
};
static_assert(sizeof(AnimFrameRecord) == 36);

// A collision shape: world pixels from the frame origin, y up.
struct AnimShape {
  std::uint32_t type;
  float left;
  float top;
  float right;
  float bottom;
};
static_assert(sizeof(AnimShape) == 20);

struct AnimCorner {
  float x, y, u, v;
};
static_assert(sizeof(AnimCorner) == 16);

namespace AnimFile {

inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kFrameCountOffset = 2;
inline constexpr std::size_t kFrameRecordSize = 36;
inline constexpr std::size_t kCornersPerPiece = 4;
inline constexpr std::size_t kPieceSize = kCornersPerPiece * sizeof(AnimCorner);
inline constexpr std::size_t kShapeSize = sizeof(AnimShape);
inline constexpr int kShapeCount = 3;
inline constexpr std::uint32_t kShapeNone = 0;
inline constexpr std::uint32_t kShapeRectangle = 1;

// What is wrong with a bank: the frame (-1 for the header) and the field.
struct Problem {
  int frame = -1;
  char field[96] = {};
};

// The first problem of the bank, checking every field against the bytes given;
// false when the bank is good.
bool FindProblem(const void* data, std::size_t size, Problem& problem);
// "walker.anb frame 3: pixel block (32x64) past the end of the file"
std::string Describe(const Problem& problem, const char* fileName);
// Fatal on a bad bank, naming the file, the frame and the field.
void Check(const void* data, std::size_t size, const char* fileName);
// The bytes of a loaded bank file (fatal while it still loads).
std::size_t GetFileSize(const FileRef& file);

// Accessors of a checked bank.
std::uint16_t GetFrameCount(const void* data);
const AnimFrameRecord* GetFrameRecord(const void* data, std::uint32_t index);
const AnimShape* GetFrameShape(const void* data, std::uint32_t index, int shape);
inline const AnimShape* GetFrameShape0(const void* data, std::uint32_t index) { return GetFrameShape(data, index, 0); }
inline const AnimShape* GetFrameShape1(const void* data, std::uint32_t index) { return GetFrameShape(data, index, 1); }
inline const AnimShape* GetFrameShape2(const void* data, std::uint32_t index) { return GetFrameShape(data, index, 2); }
AnimCorner GetCorner(const void* data, const AnimFrameRecord& record, int piece, int corner);
const std::uint32_t* GetPixels(const void* data, const AnimFrameRecord& record);

}  // namespace AnimFile
