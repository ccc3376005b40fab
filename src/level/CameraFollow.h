#pragma once
// The level's main camera. It follows the train (the object tagged "Player") from one of four
// views, each tied to an anchor object that travels with the train: inner (1), outer (2), top (3)
// and station (4). The HUD's camera button cycles them; the crash handling forces the outer view.

#include "platform/engine/codec.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/math/vector.h"

namespace level {

/// How the camera sits relative to its target; the view modes overwrite it.
struct CameraSettings {
    float cameraSpeed = 0;  // kept for scene data; nothing reads it
    engine::Vector3 offset;
    /// False: the camera's rotation eases towards the target's every frame.
    bool rotateAround = false;
    /// True: the offset is along the world axes and the camera faces the target every frame;
    /// false: the offset is along the target's own axes.
    bool lookAtTarget = true;
};

class CameraFollow : public engine::Component {
public:
    bool follow = true;                      // false freezes the camera where it is
    engine::Ref<engine::GameObject> target;  // its transform is followed; found at start
    CameraSettings cameraSettings;
    engine::Vector3 newPos;                                                             // the position placed this frame
    engine::Ref<engine::GameObject> camera_pos, camera_pos1, camera_pos2, camera_pos3;  // inner, outer, top, station anchors
    float x = 0, y = 0, z = 0;                                                          // inner view offset
    float x1 = 0, y1 = 0, z1 = 0;                                                       // outer view offset
    float x2 = 0, y2 = 0, z2 = 0;                                                       // top view offset
    float x3 = 0, y3 = 0, z3 = 0;                                                       // station view offset
    engine::Ref<engine::GameObject> player;                                             // found at start
    int camera_no = 1;                                                                  // the view the next change_camera_mode applies

    /// Finds the train and opens on the top view, leaving camera_no at 4.
    void start() override;
    /// Runs after the frame's updates, so the camera sees where everything ended up.
    void late_update() override;

    /// Applies view camera_no and moves camera_no on to the next view (4 wraps to 1); any other
    /// number logs an error and changes nothing.
    void change_camera_mode();
    void inner_camera();
    void outer_camera();
    void top_camera();
    void station_camera();
    /// Places and turns the camera for one frame from `s`; nothing while follow is false or the
    /// target is missing.
    void ApplyOffsetToPosition(const CameraSettings& s);

    static void reflect(engine::TypeInfo<CameraFollow>& t);

private:
    enum class Turn { player, upright, keep };  // the world rotation a view starts with
    void switch_view(engine::GameObject& anchor, Turn turn, engine::Vector3 offset, bool look_at_target, bool rotate_around);
};

}  // namespace level

/// Reads an object of the record's fields by name; omitted fields keep their values, unknown
/// names and values of the wrong kind throw FieldError.
template <>
struct engine::FieldCodec<level::CameraSettings> {
    static const char* kind() { return "an object {\"cameraSpeed\", \"offset\", \"rotateAround\", \"lookAtTarget\"}"; }
    static void read(level::CameraSettings& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const level::CameraSettings& v, nlohmann::json& out, SaveContext& ctx);
};
