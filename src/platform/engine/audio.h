#pragma once
// Audio sources and the record of every play. The desktop front end mixes the plays out loud;
// headless runs only record them.

#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace engine {

struct AudioPlay {
    std::string object;  // path of the source's object
    std::string clip;
    float volume = 1;
    bool one_shot = false;
    bool loop = false;
    float t = 0;  // scaled time
};

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool play_on_awake = false;
    bool mute = false;
    float pitch = 1;  // playback rate: 1 as recorded, 2 an octave up

    /// Plays `clip` from the start (recorded even when muted).
    void play();
    void stop();
    /// True from play until the clip's length has passed in scaled time (always, when looping),
    /// and not after stop.
    [[nodiscard]] bool is_playing() const;
    /// Plays `c` once over whatever plays, at volume * scale.
    void play_one_shot(const ClipRef& c, float volume_scale = 1);
    /// How often play() started the clip; a front end restarts its sound when this changes.
    [[nodiscard]] unsigned play_count() const { return play_count_; }

    void on_enable() override;
    void on_disable() override { stop(); }
    static void reflect(TypeInfo<AudioSource>& t);

private:
    bool playing_ = false;
    bool auto_played_ = false;
    float started_at_ = 0;
    unsigned play_count_ = 0;
};

class Audio {
public:
    /// Global listener volume 0..1 and pause.
    float volume = 1;
    bool paused = false;
    /// Called by sources; also written to the recorder as kind "audio".
    void record(World& world, AudioPlay play);
    [[nodiscard]] const std::vector<AudioPlay>& plays() const { return plays_; }
    void clear() { plays_.clear(); }

private:
    std::vector<AudioPlay> plays_;
};

}  // namespace engine
