// The scene file (.scn): the names of a level's ten layer files with their
// parallax. 420 bytes, little-endian, read in place after one check.
#pragma once

#include <cstddef>
#include <cstdint>

class FileRef;

class SceneFile {
 public:
  static constexpr int kEntryCount = 10;
  static constexpr std::size_t kNameSize = 32;
  static constexpr std::size_t kParallaxXOffset = 340;
  static constexpr std::size_t kParallaxYOffset = 380;
  static constexpr std::size_t kSize = 420;
  static constexpr char kEmptyMark = '<';

  // The first problem, written into out as "field: what is wrong"; false when the
  // bytes are a good scene. Only entries in use must hold a terminated name.
  static bool FindProblem(const void* data, std::size_t size, char* out, std::size_t outSize);
  // Fatal naming the file and the entry unless FindProblem passes.
  static SceneFile Check(const void* data, std::size_t size, const char* name);
  static SceneFile FromRef(const FileRef& file);

  SceneFile() = default;

  bool IsEntryEmpty(int entry) const { return m_pData[Offset(entry)] == kEmptyMark; }
  const char* GetLayerName(int entry) const { return reinterpret_cast<const char*>(m_pData + Offset(entry)); }
  // 20.12; 4096 moves with the camera.
  std::int32_t GetParallaxX(int entry) const { return Load32(kParallaxXOffset + 4 * Index(entry)); }
  std::int32_t GetParallaxY(int entry) const { return Load32(kParallaxYOffset + 4 * Index(entry)); }

 private:
  explicit SceneFile(const std::uint8_t* data) : m_pData(data) {}
  static std::size_t Index(int entry);
  static std::size_t Offset(int entry) { return Index(entry) * kNameSize; }
  std::int32_t Load32(std::size_t at) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_pData[at]) |
                                     static_cast<std::uint32_t>(m_pData[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(m_pData[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(m_pData[at + 3]) << 24);
  }

  const std::uint8_t* m_pData = nullptr;
};
