/*
 * Decodes Ogg Vorbis bytes in memory with vorbisfile, which reaches them through the read, seek
 * and tell callbacks over a MemoryReader. Open checks the stream and notes its rate, channels and
 * length; Read then hands out blocks of floats, and Rewind goes back to the start. The bytes are
 * not copied, so the caller must keep them alive as long as the stream.
 */
#include "platform/audio/vorbis_stream.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

namespace Platform {
namespace {

// Bounded reader over the file's bytes: never hands out more than remains.
struct MemoryReader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
};

std::size_t ReadBytes(void* out, std::size_t size, std::size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t left = reader->size - reader->pos;
  std::size_t items = count;
  // Dividing avoids an overflow in count * size and gives whole items only: 10 bytes left with
  // size 4 make 2 items.
  if (items > left / size) items = left / size;
  std::memcpy(out, reader->data + reader->pos, items * size);
  reader->pos += items * size;
  return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<ogg_int64_t>(reader->pos); break;
    case SEEK_END: base = static_cast<ogg_int64_t>(reader->size); break;
    default: return -1;
  }
  // Keeps pos between 0 and size without adding first, which could overflow: with size 100 and
  // base 60, offsets from -60 to 40 pass.
  if (offset > static_cast<ogg_int64_t>(reader->size) - base || offset < -base) return -1;
  reader->pos = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

}  // namespace

// vorbisfile keeps the address of reader, so the state lives on the heap and stays put when its
// owning pointer is moved.
struct VorbisStream::State {
  MemoryReader reader;
  OggVorbis_File file{};
  bool open = false;
  ~State() {
    if (open) ov_clear(&file);
  }
};

VorbisStream::VorbisStream(std::unique_ptr<State> state) : m_state(std::move(state)) {}
VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  auto state = std::make_unique<State>();
  state->reader = MemoryReader{data, size, 0};
  const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
  if (ov_open_callbacks(&state->reader, &state->file, nullptr, 0, callbacks) != 0) return nullptr;
  // From here the destructor calls ov_clear, also on the early return below.
  state->open = true;
  const vorbis_info* info = ov_info(&state->file, -1);
  if (info == nullptr || info->channels < 1 || info->rate < 1) return nullptr;
  std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(state)));
  stream->m_rate = static_cast<int>(info->rate);
  stream->m_channels = info->channels;
  const ogg_int64_t total = ov_pcm_total(&stream->m_state->file, -1);
  // An error comes back negative and is stored as length 0.
  stream->m_lengthFrames = total > 0 ? total : 0;
  return stream;
}

// Hands out the decoder's own buffers, one per channel, valid until the next call on the stream.
// End of data and errors both answer 0, with the outputs left unset.
int VorbisStream::Read(const float* const** channels, int maxFrames, int* channelCount) {
  // A hole in the data is skipped; a few in a row mean the rest is damaged.
  constexpr int kMaxHoles = 8;
  for (int holes = 0; holes < kMaxHoles; ++holes) {
    float** pcm = nullptr;
    int section = 0;
    const long got = ov_read_float(&m_state->file, &pcm, maxFrames, &section);
    if (got == OV_HOLE) continue;
    if (got <= 0) return 0;
    const vorbis_info* info = ov_info(&m_state->file, section);
    *channelCount = info != nullptr ? info->channels : m_channels;
    *channels = pcm;
    return static_cast<int>(got);
  }
  return 0;
}

bool VorbisStream::Rewind() { return ov_pcm_seek(&m_state->file, 0) == 0; }

}  // namespace Platform
