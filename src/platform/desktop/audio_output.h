#pragma once
// Sound out of the audio device: the world's audio sources mixed by a SoundMixer, the clips read
// from WAV files. Without a usable device the output goes to SDL's dummy driver, which the log
// says once per run.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/desktop/sound_mixer.h"
#include "platform/desktop/source_mirror.h"

namespace engine {
class World;
}

namespace desktop {

class AudioOutput {
public:
    /// Opens the audio device; clips are read from `clip_folder`/NAME.wav when first played.
    explicit AudioOutput(std::filesystem::path clip_folder);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Follows the world's sources; call once a frame after its step.
    void update(engine::World& world);
    /// The SDL audio driver in use ("dummy" after the fallback), empty when none could start.
    [[nodiscard]] const std::string& driver() const { return driver_; }

private:
    bool open_device();
    PcmRef clip(const std::string& name);

    std::filesystem::path folder_;
    std::string driver_;
    unsigned device_ = 0;
    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<SourceMirror> mirror_;
    std::map<std::string, PcmRef, std::less<>> clips_;  // null: a clip without a readable file
};

}  // namespace desktop
