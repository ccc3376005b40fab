/*
 * Repeats a wait, draw and play cycle by having the routine start a new copy of itself. With the 4
 * s wait first, clips begin about 4, 8 and 12 s after activation.
 */
#include "level/randomannocement.h"

#include "platform/engine/audio.h"
#include "platform/engine/errors.h"
#include "platform/engine/world.h"

namespace level {

void randomannocement::on_enable() { start_routine("play_announcement"); }

engine::Routine randomannocement::play_announcement() {
    co_await engine::wait_seconds(4);
    // The size is the exclusive end: three clips give 0, 1 or 2. An empty list leaves no index to
    // draw.
    const int index = world().random().range(0, static_cast<int>(announcement.size()));
    const auto& clip = engine::at(announcement, index, "randomannocement.announcement");
    // Clips longer than the 4 s cycle overlap the next one.
    game_object().get_component<engine::AudioSource>()->play_one_shot(clip);
    start_routine("play_announcement");
}

void randomannocement::reflect(engine::TypeInfo<randomannocement>& t) {
    t.field("announcement", &randomannocement::announcement).routine("play_announcement", &randomannocement::play_announcement);
}

}  // namespace level
