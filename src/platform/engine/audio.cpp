/*
 * Works out from scaled world time whether a source is playing, and keeps a list of the plays.
 * play and play_one_shot hand an AudioPlay to Audio::record, which stamps the time, writes it to
 * the recorder and appends it. No sound is made here.
 */
#include "platform/engine/audio.h"

#include "platform/engine/game_object.h"
#include "platform/engine/recorder.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// A muted source still records its plays (scripts check them) but at zero volume, so the
// front end's mixer stays silent for it.
float audible(float volume, bool mute) { return mute ? 0.0f : volume; }

}  // namespace

void AudioSource::play() {
    if (!clip) return;
    World& w = world();
    playing_ = true;
    ++play_count_;
    started_at_ = w.time().time();
    w.audio().record(w, {game_object().path(), clip->name, audible(volume, mute), false, loop, started_at_});
}

void AudioSource::stop() { playing_ = false; }

// The flag stays set when a clip runs out; time decides. A 2.5 second clip started at 10 plays
// until just before 12.5.
bool AudioSource::is_playing() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    return world().time().time() < started_at_ + clip->length;
}

// Leaves the flag, start time and play count alone, so is_playing does not see one-shots. Volume
// 0.5 with scale 0.5 is recorded as 0.25.
void AudioSource::play_one_shot(const ClipRef& c, float volume_scale) {
    if (!c) return;
    World& w = world();
    w.audio().record(w, {game_object().path(), c->name, audible(volume * volume_scale, mute), true, false, w.time().time()});
}

void AudioSource::on_enable() {
    if (!play_on_awake || auto_played_) return;
    // Never reset, so enabling the source again does not restart it.
    auto_played_ = true;
    play();
}

void AudioSource::reflect(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("mute", &AudioSource::mute)
        .field("pitch", &AudioSource::pitch)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}

void Audio::record(World& world, AudioPlay play) {
    play.t = world.time().time();
    world.recorder().record("audio", {{"object", play.object}, {"clip", play.clip}, {"volume", play.volume}, {"one_shot", play.one_shot}});
    plays_.push_back(std::move(play));
}

}  // namespace engine
