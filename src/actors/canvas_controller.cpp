/*
 * Shows one interface by hiding the whole list and then activating the entry at the given number.
 * That number outlives off_canvas, so on_canvase can show the same entry again.
 */
#include "actors/canvas_controller.h"

#include "platform/engine/errors.h"

namespace actors {

namespace {
constexpr int shooter = 3;
}  // namespace

void canvas_controller::enable_canvas(int n) {
    currunt = n;
    off_canvas();
    if (auto& c = engine::at(canvas_players, n, "canvas_players")) {
        c->set_active(true);
        // Other numbers keep whatever scale they have; only entry 3 is reset, and only when the
        // entry is not empty.
        if (n == shooter) c->transform().local_scale = engine::Vector3::one();
    }
}

void canvas_controller::off_canvas() {
    for (auto& c : canvas_players)
        if (c) c->set_active(false);
}

void canvas_controller::on_canvase() {
    if (auto& c = engine::at(canvas_players, currunt, "canvas_players")) c->set_active(true);
}

void canvas_controller::reflect(engine::TypeInfo<canvas_controller>& t) {
    t.field("canvas_players", &canvas_controller::canvas_players)
        .field("currunt", &canvas_controller::currunt)
        .method("enable_canvas", &canvas_controller::enable_canvas)
        .method("off_canvas", &canvas_controller::off_canvas)
        .method("on_canvase", &canvas_controller::on_canvase);
}

}  // namespace actors
