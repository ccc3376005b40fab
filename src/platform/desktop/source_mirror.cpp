/*
 * Compares each enabled audio source with what was noted about it last frame and starts, adjusts
 * or stops its mixer voice to match. Entries not seen during an update are dropped along with
 * their voices. One-shots take another path: they are read from the world's play record past a
 * remembered index and started without being tracked.
 */
#include "platform/desktop/source_mirror.h"

#include <algorithm>

#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {
// Muting gives volume 0 and leaves the voice running, so the sound keeps its place.
float audible(const engine::AudioSource& s, float listener) { return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * listener; }
}  // namespace

void SourceMirror::follow(engine::AudioSource& source, float listener) {
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.source.get() == &source; });
    if (it == tracked_.end()) it = tracked_.insert(tracked_.end(), Tracked{source.ref(), 0, 0, false});
    it->seen = true;
    const bool wanted = source.is_playing();
    // The play count reveals a source played again between two updates, when is_playing() is true
    // both times. A new entry has count 0, so a source already played once counts as restarted.
    const bool restarted = source.play_count() != it->play_count;
    it->play_count = source.play_count();
    if (it->voice && (!wanted || restarted)) {
        mixer_.stop(it->voice);
        it->voice = 0;
    }
    if (!wanted) return;
    // A new voice needs a new play. A clip without sound yields voice 0 and is not tried again
    // each frame.
    if (!it->voice && restarted)
        it->voice = mixer_.start(clip_(source.clip->name), audible(source, listener), source.pitch, source.loop);
    else if (it->voice)
        mixer_.set(it->voice, audible(source, listener), source.pitch);
}

void SourceMirror::play_new_one_shots(engine::World& world, float listener) {
    const auto& plays = world.audio().plays();
    // The engine's record may have been cleared since the last frame.
    if (plays.size() < plays_seen_) plays_seen_ = 0;
    // With 5 plays seen and 7 recorded, entries 5 and 6 are started. Ones at volume 0 are passed
    // over but still count as seen.
    for (std::size_t i = plays_seen_; i < plays.size(); ++i)
        if (plays[i].one_shot && plays[i].volume > 0)
            mixer_.start(clip_(plays[i].clip), std::clamp(plays[i].volume, 0.0f, 1.0f) * listener, 1, false);
    plays_seen_ = plays.size();
}

void SourceMirror::update(engine::World& world) {
    const auto& audio = world.audio();
    const float listener = std::clamp(audio.volume, 0.0f, 1.0f);
    mixer_.set_paused(audio.paused);
    // follow() sets the mark again for the sources it visits, so this must come before the loop
    // below.
    for (auto& t : tracked_) t.seen = false;
    if (watch_.changed(world.activity_version())) sources_ = world.find_objects_of_type<engine::AudioSource>();
    for (auto& ref : sources_)
        if (engine::AudioSource* source = ref.get(); source && source->enabled()) follow(*source, listener);
    // Sources destroyed, disabled or on inactive objects fall silent.
    std::erase_if(tracked_, [this](const Tracked& t) {
        if (t.seen) return false;
        // The entry holds the voice's id, so the voice is stopped before the entry goes.
        if (t.voice) mixer_.stop(t.voice);
        return true;
    });
    play_new_one_shots(world, listener);
}

void SourceMirror::stop() {
    for (const auto& t : tracked_)
        if (t.voice) mixer_.stop(t.voice);
    // Forgetting the play counts means that a source still playing starts from the beginning at
    // the next update().
    tracked_.clear();
}

}  // namespace desktop
