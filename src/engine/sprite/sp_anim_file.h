// One shared entry per animation bank file that the sprite layer draws from.
// The bank is checked once, the first time its data is read through the entry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sprite/counted_ref.h"
#include "runtime/base/counted_cache.h"
#include "runtime/files/file_ref.h"

class TextureBuffer;

class SpAnimFile : public CountedCache<SpAnimFile, 64>::Entry {
 public:
  using Cache = CountedCache<SpAnimFile, 64>;

  // The entry of the file with one reference added; a miss makes it (count 1).
  static SpAnimFile* Acquire(const FileRef& file);
  static void AcquireShared(CountedPtr<SpAnimFile>& out, const FileRef& file);
  // Loads the file synchronously (with the file manager's warnings) when needed.
  static void AcquireByName(CountedPtr<SpAnimFile>& out, const char* name);

  const FileRef& GetFile() const { return m_file; }
  const char* GetFileName() const { return m_file.GetFileName(); }
  // The checked bank data: fatal while the file still loads or when the bank is bad.
  const void* GetData();
  std::uint16_t GetFrameCount();

  // The game's one cache of files.
  static Cache& GetCache();
  // Entries alive, for tests and the debug view.
  static std::uint32_t LiveCount() { return GetCache().LiveCount(); }

  // Every frame of the bank in one texture, so neighbouring draws of the bank share
  // it: each frame ringed by a copy of its edge texels, so linear filtering at its
  // sides looks as its own clamped texture would. Sides are powers of two, so
  // remapped coordinates scale back to whole texels exactly. Made on the first
  // question; none without a device, when the device cannot make it, or past
  // kMaxAtlasSide: those frames keep textures of their own.
  static constexpr int kMaxAtlasSide = 2048;
  const TextureBuffer* GetAtlas();
  // Where the frame's own texels start in the atlas; false when it has no place there.
  bool GetAtlasOrigin(std::uint32_t frameIndex, std::uint16_t& x, std::uint16_t& y);

 private:
  friend Cache;

  explicit SpAnimFile(const FileRef& file);
  ~SpAnimFile();
  void BuildAtlas();

  FileRef m_file;
  bool m_checked = false;
  bool m_atlasTried = false;
  std::unique_ptr<TextureBuffer> m_atlas;
  struct AtlasOrigin {
    std::uint16_t x, y;
    bool placed;
  };
  std::vector<AtlasOrigin> m_atlasOrigins;
};
