/*
 * Turns a list of paths into open byte sources and plays them together through one
 * OggVideoPlayback, behind the VideoPlayback interface. Open must succeed first, since it is what
 * fills the inner playback; Update then moves time, sound and picture on, and the queries pass
 * straight through.
 */
#include "platform/video/ogg_file_playback.h"

#include "platform/video/ogg_video_playback.h"

namespace Platform {
namespace {

class OggFilePlayback final : public VideoPlayback {
 public:
  explicit OggFilePlayback(Mixer* mixer) : m_mixer(mixer) {}

  bool Open(const std::vector<std::string>& paths, std::string* error, std::size_t* failedSource) override {
    std::vector<std::unique_ptr<ByteSource>> sources;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // The first path that fails ends the opening. With two paths and the second missing,
      // failedSource becomes 1 and the first file closes as sources goes out of scope.
      std::unique_ptr<ByteSource> source = OpenFileSource(paths[i].c_str(), error);
      if (!source) {
        if (failedSource != nullptr) *failedSource = i;
        return false;
      }
      sources.push_back(std::move(source));
    }
    // Sources keep the order of the paths, so the indexes answered here and by
    // TakeSourcesEndedEarly are path indexes.
    return m_playback.Open(std::move(sources), MixerAudioSink(m_mixer), error, failedSource);
  }

  bool Update(double elapsedSeconds, VideoPictureTarget* target, bool bottomUp) override {
    return m_playback.Update(elapsedSeconds, target, bottomUp);
  }
  std::vector<std::size_t> TakeSourcesEndedEarly() override { return m_playback.TakeSourcesEndedEarly(); }
  bool HasPicture() const override { return m_playback.HasPicture(); }
  std::int64_t PictureFrame() const override { return m_playback.PictureFrame(); }
  int Width() const override { return m_playback.Width(); }
  int Height() const override { return m_playback.Height(); }
  void ConvertPicture(void* dest, int pitch, bool bottomUp) const override {
    m_playback.ConvertPicture(dest, pitch, bottomUp);
  }
  double Clock() const override { return m_playback.Clock(); }
  bool IsFinished() const override { return m_playback.IsFinished(); }
  void SetPaused(bool paused) override { m_playback.SetPaused(paused); }
  int AudioStreamCount() const override { return m_playback.AudioStreamCount(); }
  bool HasAudioSink() const override { return m_playback.HasAudioSink(); }

 private:
  // Not owned, may be null, and must outlive this object: the sink gives its voice back to the
  // mixer when destroyed.
  Mixer* m_mixer;
  OggVideoPlayback m_playback;
};

}  // namespace

std::unique_ptr<VideoPlayback> MakeOggFilePlayback(Mixer* mixer) { return std::make_unique<OggFilePlayback>(mixer); }

}  // namespace Platform
