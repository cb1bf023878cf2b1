// One Ogg Vorbis decoder over file bytes held in memory. The bytes are not copied:
// the owner keeps them alive for as long as the stream exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform {

class VorbisStream {
 public:
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // Null when the bytes do not start an Ogg Vorbis stream. Parses the headers and
  // finds the length (a seek to the last page), decodes nothing.
  static std::unique_ptr<VorbisStream> Open(const std::uint8_t* data, std::size_t size);

  int SampleRate() const { return m_rate; }
  int Channels() const { return m_channels; }
  // Total length in frames, 0 when unknown.
  std::int64_t LengthFrames() const { return m_lengthFrames; }

  // Decodes the next block: up to maxFrames frames, one float array per channel,
  // valid until the next call. 0 at the end of the stream or on a damaged one.
  int Read(const float* const** channels, int maxFrames, int* channelCount);
  bool Rewind();

 private:
  struct State;
  explicit VorbisStream(std::unique_ptr<State> state);

  std::unique_ptr<State> m_state;
  int m_rate = 0;
  int m_channels = 0;
  std::int64_t m_lengthFrames = 0;
};

}  // namespace Platform
