/*
 * Switches cameras by deactivating every non-empty entry and then activating one. The chosen
 * number is stored, so on_camera can bring the same camera back after off_camera.
 */
#include "actors/camera_controllers.h"

#include "platform/engine/errors.h"

namespace actors {

void camera_controllers::enabale_camera(int n) {
    current_no = n;
    off_camera();
    // The number is a direct index: player 1 uses the second entry. An empty entry leaves all the
    // listed cameras off.
    if (auto& c = engine::at(camara_for_players, n, "camara_for_players")) c->set_active(true);
}

void camera_controllers::off_camera() {
    for (auto& c : camara_for_players)
        if (c) c->set_active(false);
}

void camera_controllers::on_camera() {
    off_camera();
    if (auto& c = engine::at(camara_for_players, current_no, "camara_for_players")) c->set_active(true);
}

void camera_controllers::reflect(engine::TypeInfo<camera_controllers>& t) {
    t.field("camara_for_players", &camera_controllers::camara_for_players)
        .field("current_no", &camera_controllers::current_no)
        .method("enabale_camera", &camera_controllers::enabale_camera)
        .method("off_camera", &camera_controllers::off_camera)
        .method("on_camera", &camera_controllers::on_camera);
}

}  // namespace actors
