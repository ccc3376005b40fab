/*
 * Sets up the chosen level while its scene starts and holds it behind the start panel until
 * start_game is called. start switches the candidate scenery off, dresses the scene for the
 * session's level number, clears session flags, has level_iniliazing activate the level object and
 * place the train, and stops time last. A missing level, sky or start position goes through fail,
 * whose flag makes start_game refuse to run. level_number may end up different from the session's
 * number, which is left unchanged.
 */
#include "level/gameStarter.h"

#include <string>

#include "level/Level_controller.h"
#include "level/object_sets.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"

namespace level {

namespace {

using Objects = std::vector<engine::Ref<engine::GameObject>>;

// An element that is missing or whose object is gone, as nullptr.
engine::GameObject* element(const Objects& objects, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return nullptr;
    return objects[static_cast<std::size_t>(index)].get();
}

}  // namespace

void gameStarter::start() {
    // Cleared before the first step that can call fail, which is the one place that sets it.
    setup_failed_ = false;
    using G = state::GameManager_1_flags;
    auto& render = world().render_settings();

    // Everything is switched off first, so only the pieces picked below end up active, whatever
    // the scene had left on.
    set_all_active(grass_envirnmnt, false);
    set_all_active(snow_envirnmnt, false);
    set_all_active(levels, false);

    level_number = G::level_no;
    // There is no lower bound: 0 or a negative number also gets the grass look, and the later
    // lookup in levels decides whether such a level exists.
    if (level_number <= 5) {
        set_all_active(grass_envirnmnt, true);
        apply_sky(0, "grass");
        render.fog_color = engine::Color::from_bytes(189, 197, 197, 1);
    } else {
        set_all_active(snow_envirnmnt, true);
        if (level_number >= 11) {
            // The upper bound is excluded: every desert level plays one of the layouts 11 to 14.
            level_number = world().random().range(11, 15);
            apply_texture(desert);
            apply_sky(2, "desert");
            render.fog_color = engine::Color::from_bytes(125, 113, 113, 1);
        } else {
            apply_texture(snow);
            apply_sky(1, "snow");
            render.fog_color = engine::Color::from_bytes(169, 192, 202, 1);
        }
    }

    // Flags a junction or signal of an earlier level may have left set would otherwise disarm or
    // decide this level's hazards.
    state::GameController_flags::is_passenger_drop = false;
    state::GameController_flags::is_passenger_pick = false;
    G::is_left_track = false;
    G::is_right_track = false;
    state::other_game_controler_flags::is_end = false;

    ingame_panel->set_active(false);
    start_panel->set_active(true);

    level_iniliazing();

    // Time stops even after a failed setup, and stays stopped because start_game then returns
    // before restoring the scale.
    world().time().set_time_scale(0);
}

void gameStarter::level_iniliazing() {
    // The number is used directly as the index, so layout 14 needs at least 15 elements in levels.
    auto* level = element(levels, level_number);
    if (!level) {
        // Both numbers are reported because they can differ: session level 20 may have drawn
        // element 13.
        fail("level " + std::to_string(state::GameManager_1_flags::level_no) + " has no level object (levels element " +
             std::to_string(level_number) + ")");
        return;
    }
    level->set_active(true);
    // A level object without a controller leaves level_control as it was, so an assigned one would
    // still supply the start position.
    if (auto controller = level->get_component<Level_controller>()) level_control = controller;

    // Moving the index on to 1 gives start_game its train. It also means that a second call of
    // this method no longer stops here and does place the train.
    if (player_no == 0) {
        // The train stays where the scene put it.
        player_no = 1;
        return;
    }
    auto* player = element(Players, player_no);
    // Not reported here, since start_game makes the same lookup and logs the missing element
    // itself.
    if (!player) return;
    engine::GameObject* start_position = level_control ? level_control->player_start_position.get() : nullptr;
    if (!start_position) {
        fail("level object '" + level->name + "' (levels element " + std::to_string(level_number) +
             ") has no start position (Level_controller.player_start_position)");
        return;
    }
    player->transform().set_position(start_position->transform().position());
    player->transform().set_rotation(start_position->transform().rotation());
}

void gameStarter::start_game() {
    // Both checks come before any panel or the time scale is touched, so a refused start leaves
    // the level paused as it was.
    if (setup_failed_) {
        engine::log().error("game", "gameStarter: the level was not set up; it stays on its start panel");
        return;
    }
    auto* player = element(Players, player_no);
    if (!player) {
        engine::log().error("game",
                            "gameStarter: Players has no element " + std::to_string(player_no) + "; the level stays on its start panel");
        return;
    }
    player->set_active(true);
    ingame_panel->set_active(true);
    start_panel->set_active(false);
    world().time().set_time_scale(1);
    state::GameManager_1_flags::is_player_sound = true;
}

void gameStarter::apply_sky(std::size_t index, const char* look) {
    // An empty entry at a valid index counts as missing too; the skybox set before then stays in
    // place.
    if (index >= sky_box.size() || !sky_box[index]) {
        fail("sky_box has no element " + std::to_string(index) + " (the " + look + " sky material)");
        return;
    }
    world().render_settings().skybox = sky_box[index];
}

// Grass levels do not call this, so they show whatever textures the materials already have.
void gameStarter::apply_texture(const engine::Texture& texture) {
    // The materials are shared, so every object drawn with one changes with it.
    for (const auto& material : material_change)
        if (material) material->main_texture = texture.name;
}

// Records and logs but does not stop the caller: after a missing sky, start still goes on to set
// the fog and activate the level.
void gameStarter::fail(const std::string& what) {
    setup_failed_ = true;
    engine::log().error("game", "gameStarter: " + what + "; the level stays on its start panel");
}

void gameStarter::reflect(engine::TypeInfo<gameStarter>& t) {
    t.field("Players", &gameStarter::Players)
        .field("player_no", &gameStarter::player_no)
        .field("ingame_panel", &gameStarter::ingame_panel)
        .field("start_panel", &gameStarter::start_panel)
        .field("levels", &gameStarter::levels)
        .field("level_number", &gameStarter::level_number)
        .field("level_control", &gameStarter::level_control)
        .field("grass_envirnmnt", &gameStarter::grass_envirnmnt)
        .field("snow_envirnmnt", &gameStarter::snow_envirnmnt)
        .field("snow", &gameStarter::snow)
        .field("desert", &gameStarter::desert)
        .field("material_change", &gameStarter::material_change)
        .field("sky_box", &gameStarter::sky_box)
        .method("level_iniliazing", &gameStarter::level_iniliazing)
        .method("start_game", &gameStarter::start_game);
}

}  // namespace level
