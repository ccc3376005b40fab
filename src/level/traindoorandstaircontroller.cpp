/*
 * Shows and hides the door and stair objects and drives their animators through two boolean
 * parameters. Opening shows the objects and enables the animators before setting the parameter;
 * closing flips the parameters and leaves the hiding to a delayed call.
 */
#include "level/traindoorandstaircontroller.h"

#include "platform/engine/game_object.h"

namespace level {

namespace {

// Entries are used unchecked, so each must be set; an empty list does nothing.
void set_each_active(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects) o->set_active(active);
}

void set_all_enabled(const std::vector<engine::Ref<engine::Animator>>& animators, bool enabled) {
    for (const auto& a : animators) a->set_enabled(enabled);
}

}  // namespace

void traindoorandstaircontroller::start() {
    set_each_active(parent, false);
    off_all();
}

void traindoorandstaircontroller::off_all() { set_all_enabled(stairs, false); }

void traindoorandstaircontroller::on_all() { set_all_enabled(stairs, true); }

void traindoorandstaircontroller::opendoors() {
    set_each_active(parent, true);
    on_all();
    for (const auto& a : stairs) a->set_bool("opendoor", true);
}

// The animators stay enabled here and after the hiding; `off_all` is what disables them.
void traindoorandstaircontroller::close_off_door() {
    for (const auto& a : stairs) {
        a->set_bool("opendoor", false);
        a->set_bool("closestair", true);
    }
    // The delay keeps the objects visible for a second after the parameters change. The string
    // matches the name registered in `reflect`, so rename both together.
    invoke("off_panel", 1);
}

void traindoorandstaircontroller::off_panel() { set_each_active(parent, false); }

void traindoorandstaircontroller::reflect(engine::TypeInfo<traindoorandstaircontroller>& t) {
    t.field("stairs", &traindoorandstaircontroller::stairs)
        .field("parent", &traindoorandstaircontroller::parent)
        .method("off_all", &traindoorandstaircontroller::off_all)
        .method("on_all", &traindoorandstaircontroller::on_all)
        .method("opendoors", &traindoorandstaircontroller::opendoors)
        .method("close_off_door", &traindoorandstaircontroller::close_off_door)
        .method("off_panel", &traindoorandstaircontroller::off_panel);
}

}  // namespace level
