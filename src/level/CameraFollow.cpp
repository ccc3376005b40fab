/*
 * Places a camera relative to a target each frame and switches it between four views.
 * change_camera_mode picks a view by number; the view passes its anchor, offset and flags to
 * switch_view, which stores them in cameraSettings, and late_update applies those settings from
 * then on. The JSON reading and writing of the same settings is at the end.
 */
#include "level/CameraFollow.h"

#include <nlohmann/json.hpp>

#include <string>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/math/quaternion.h"

namespace level {

namespace {
// Turns an empty reference into an error that names the field and the camera. The views call it
// while building the arguments of switch_view, so a missing anchor throws before the camera has
// been touched.
engine::GameObject& required(const engine::Ref<engine::GameObject>& r, const char* field, const engine::GameObject& camera) {
    if (!r) throw engine::NullReferenceError("CameraFollow on '" + camera.name + "': " + field + " is missing or destroyed");
    return *r;
}
}  // namespace

void CameraFollow::start() {
    player = world().find_with_tag("Player");
    // Both references start on the same object, but they serve different ends: target is followed
    // every frame, player only supplies the angles a view starts with.
    target = player;
    camera_no = 3;
    change_camera_mode();
}

void CameraFollow::late_update() { ApplyOffsetToPosition(cameraSettings); }

void CameraFollow::change_camera_mode() {
    // The view is applied before the number moves on, so a view that fails (a missing anchor)
    // is tried again by the next press.
    switch (camera_no) {
        case 1: inner_camera(); break;
        case 2: outer_camera(); break;
        case 3: top_camera(); break;
        case 4: station_camera(); break;
        default:
            engine::log().error("game", "CameraFollow on '" + game_object().name + "': camera_no " + std::to_string(camera_no) +
                                            " is not a view (1 to 4); the view is left as it is");
            return;
    }
    // Steps round the ring: 3 % 4 + 1 is 4, and 4 % 4 + 1 is 1.
    camera_no = camera_no % 4 + 1;
}

// Calling a view directly leaves camera_no alone, so the next change_camera_mode carries on from
// the old number.
void CameraFollow::inner_camera() { switch_view(required(camera_pos, "camera_pos", game_object()), Turn::player, {x, y, z}, false, true); }

void CameraFollow::outer_camera() {
    switch_view(required(camera_pos1, "camera_pos1", game_object()), Turn::upright, {x1, y1, z1}, true, true);
}

void CameraFollow::top_camera() {
    switch_view(required(camera_pos2, "camera_pos2", game_object()), Turn::player, {x2, y2, z2}, false, true);
}

// The one view with rotateAround off: it starts from the rotation the camera already has and eases
// towards the target's.
void CameraFollow::station_camera() {
    switch_view(required(camera_pos3, "camera_pos3", game_object()), Turn::keep, {x3, y3, z3}, false, false);
}

void CameraFollow::switch_view(engine::GameObject& anchor, Turn turn, engine::Vector3 offset, bool look_at_target, bool rotate_around) {
    // Read before anything moves, so a missing player leaves the camera as it was.
    const engine::Vector3 player_angles =
        turn == Turn::player ? required(player, "player", game_object()).transform().euler_angles() : engine::Vector3{};

    auto& t = transform();
    t.set_parent(&anchor.transform(), true);
    // A passing value: the ApplyOffsetToPosition call below sets the real position, provided
    // follow is on and the target exists.
    t.set_position(engine::Vector3::zero());
    // Turn::keep matches neither of these two tests, so the rotation stays as it is.
    if (turn == Turn::player) t.set_euler_angles(player_angles);
    if (turn == Turn::upright) t.set_euler_angles(engine::Vector3::zero());
    cameraSettings.offset = offset;
    cameraSettings.lookAtTarget = look_at_target;
    cameraSettings.rotateAround = rotate_around;
    // Applied at once, so the new view does not wait for the next late_update.
    ApplyOffsetToPosition(cameraSettings);
}

// The same offset means different places in the two modes. With (0, 2, -5) and lookAtTarget on,
// the camera sits 2 up and 5 along negative world z; with it off, it sits 5 behind the target
// whichever way that is heading.
void CameraFollow::ApplyOffsetToPosition(const CameraSettings& s) {
    if (!follow || !target) return;
    const auto& goal = target->transform();
    const engine::Vector3 at = goal.position();
    if (s.lookAtTarget)
        newPos = at + s.offset;
    else
        newPos = at + goal.right() * s.offset.x + goal.up() * s.offset.y + goal.forward() * s.offset.z;

    auto& t = transform();
    t.set_position(newPos);
    // The share of the turn made is the frame time in seconds: a frame of 0.02 s covers 2 percent
    // of what remains, and one of a second or longer reaches the target's rotation outright.
    if (!s.rotateAround) t.set_rotation(engine::lerp(t.rotation(), goal.rotation(), engine::clamp01(delta_time())));
    // Must follow the move, since the direction depends on the new position; it also replaces any
    // rotation eased in the line above.
    if (s.lookAtTarget) t.look_at(at, engine::Vector3::up());
}

void CameraFollow::reflect(engine::TypeInfo<CameraFollow>& t) {
    t.field("follow", &CameraFollow::follow)
        .field("target", &CameraFollow::target)
        .field("cameraSettings", &CameraFollow::cameraSettings)
        .field("newPos", &CameraFollow::newPos)
        .field("camera_pos", &CameraFollow::camera_pos)
        .field("camera_pos1", &CameraFollow::camera_pos1)
        .field("camera_pos2", &CameraFollow::camera_pos2)
        .field("camera_pos3", &CameraFollow::camera_pos3)
        .field("x", &CameraFollow::x)
        .field("y", &CameraFollow::y)
        .field("z", &CameraFollow::z)
        .field("x1", &CameraFollow::x1)
        .field("y1", &CameraFollow::y1)
        .field("z1", &CameraFollow::z1)
        .field("x2", &CameraFollow::x2)
        .field("y2", &CameraFollow::y2)
        .field("z2", &CameraFollow::z2)
        .field("x3", &CameraFollow::x3)
        .field("y3", &CameraFollow::y3)
        .field("z3", &CameraFollow::z3)
        .field("player", &CameraFollow::player)
        .field("camera_no", &CameraFollow::camera_no, 1, 4)
        .method("change_camera_mode", &CameraFollow::change_camera_mode)
        .method("inner_camera", &CameraFollow::inner_camera)
        .method("outer_camera", &CameraFollow::outer_camera)
        .method("top_camera", &CameraFollow::top_camera)
        .method("station_camera", &CameraFollow::station_camera);
}

}  // namespace level

namespace {

// Puts the setting's name in front of the codec's message, so an error deep in a scene record
// shows which field caused it.
template <class V>
void read_setting(V& out, const char* name, const nlohmann::json& j, engine::LoadContext& ctx) {
    try {
        engine::FieldCodec<V>::read(out, j, ctx);
    } catch (const engine::FieldError& e) {
        throw engine::FieldError(std::string("\"") + name + "\": " + e.what());
    }
}

}  // namespace

void engine::FieldCodec<level::CameraSettings>::read(level::CameraSettings& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw_expected(kind(), j);
    // Work goes on in a copy that starts from the current values. Omitted fields therefore keep
    // them, and a throw halfway through leaves v untouched.
    level::CameraSettings out = v;
    for (const auto& [key, value] : j.items()) {
        if (key == "cameraSpeed")
            read_setting(out.cameraSpeed, "cameraSpeed", value, ctx);
        else if (key == "offset")
            read_setting(out.offset, "offset", value, ctx);
        else if (key == "rotateAround")
            read_setting(out.rotateAround, "rotateAround", value, ctx);
        else if (key == "lookAtTarget")
            read_setting(out.lookAtTarget, "lookAtTarget", value, ctx);
        else
            throw FieldError("unknown camera setting \"" + key + "\"");
    }
    v = out;
}

// The names written must stay in step with those read accepts, because read throws on an unknown
// one. The assignment replaces the whole object, so the offset has to be added after it.
void engine::FieldCodec<level::CameraSettings>::write(const level::CameraSettings& v, nlohmann::json& out, SaveContext& ctx) {
    out = {{"cameraSpeed", v.cameraSpeed}, {"rotateAround", v.rotateAround}, {"lookAtTarget", v.lookAtTarget}};
    FieldCodec<Vector3>::write(v.offset, out["offset"], ctx);
}
