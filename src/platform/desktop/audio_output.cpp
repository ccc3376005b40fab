#include "platform/desktop/audio_output.h"

#include <cstring>

#include <SDL.h>

#include "platform/engine/log.h"

namespace desktop {

namespace {

constexpr int wanted_rate = 44100;
constexpr int channels = 2;

void fill_device(void* mixer, Uint8* stream, int bytes) {
    static_cast<SoundMixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * channels), channels);
}

/// The WAV file as mono float samples at its own rate, or null with `why` set.
PcmRef read_wav(const std::filesystem::path& file, std::string& why) {
    SDL_AudioSpec wav_format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav_format, &data, &length)) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_F32SYS, 1, wav_format.freq) < 0) {
        why = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = wav_format.freq;
    pcm->samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(pcm->samples.data(), buffer.data(), pcm->samples.size() * sizeof(float));
    return pcm;
}

}  // namespace

AudioOutput::AudioOutput(std::filesystem::path clip_folder) : folder_(std::move(clip_folder)) {
    if (!open_device()) {
        static bool said = false;
        const std::string why = SDL_GetError();
        if (!said) engine::log().warning("audio", "no audio device (" + why + "); sound goes to SDL's dummy driver");
        said = true;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!open_device()) engine::log().error("audio", std::string("the dummy audio driver did not start either: ") + SDL_GetError());
    }
}

bool AudioOutput::open_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = wanted_rate;
    want.format = AUDIO_F32SYS;
    want.channels = channels;
    want.samples = 1024;
    want.callback = fill_device;
    SDL_AudioSpec got{};
    // The mixer keeps its float stereo; SDL converts to whatever the device takes.
    auto mixer = std::make_unique<SoundMixer>(wanted_rate);
    want.userdata = mixer.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return false;
    }
    mixer_ = std::move(mixer);
    mirror_ = std::make_unique<SourceMirror>(*mixer_, [this](const std::string& name) { return clip(name); });
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

AudioOutput::~AudioOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    mirror_.reset();
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::update(engine::World& world) {
    if (mirror_) mirror_->update(world);
}

PcmRef AudioOutput::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::string why;
    PcmRef pcm = read_wav(folder_ / (name + ".wav"), why);
    if (!pcm) engine::log().warning("audio", "clip '" + name + "' has no sound: " + why);
    clips_.emplace(name, pcm);
    return pcm;
}

}  // namespace desktop
