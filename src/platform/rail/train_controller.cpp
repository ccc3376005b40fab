/*
 * Runs a train in fixed steps: driving values and sensor flags give a speed, the speed times the
 * step moves a copy of the path, and the locomotive and wagons are set on that path. The first
 * step has no path yet, so it places the train and senses before it computes a speed. Speed and
 * path are stored only once the move has succeeded, and the sensors are read again after it for
 * the next step. Lamps, horn and bell are switched by calls from outside the step.
 */
#include "platform/rail/train_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/rail/player_input.h"

namespace rail {

namespace {
// Below this a throttle counts as idle: a slider seldom rests on exactly 0.
constexpr float idle_throttle = 0.01f;
// Path kept behind the rearmost wagon, so a train can back up that far on the rails it came by.
constexpr float kept_path = 1000;
}  // namespace

void TrainController::toggle_lights() {
    toggle_group(external_lights);
    for (const auto& wagon : wagons) wagon->toggle_lights();
}

void TrainController::toggle_internal_lights() {
    toggle_group(internal_lights);
    for (const auto& wagon : wagons) wagon->toggle_internal_lights();
}

void TrainController::honk() {
    if (!is_set(horn)) return;
    if (!horn->is_playing()) horn->play();
}

void TrainController::toggle_bell() {
    if (!is_set(bell)) return;
    if (bell->is_playing())
        bell->stop();
    else
        bell->play();
}

// Applies the drive first and the resistances second, and changes no field. With the default
// values, the engine on, full throttle and rails below, a step of 0.02 s from rest gives 0.02 m/s
// of drive less 0.001 of rolling resistance, so 0.019 m/s.
float TrainController::next_speed(float dt, bool traction, bool grounded) const {
    // Converts km/h to m/s, so 80 becomes about 22.2; a negative limit counts as 0.
    const float top = std::max(max_speed, 0.0f) / 3.6f;
    const float throttle = std::clamp(acceleration, -1.0f, 1.0f);
    const float drive = engine_on && traction ? throttle * max_acceleration : 0.0f;
    float v = speed + drive * dt;
    // Drive never pushes past the top speed; a train already faster (the limit was lowered)
    // keeps its speed and only the resistances slow it.
    if (drive > 0 && v > top) v = std::max(speed, top);
    // The same rule mirrored for reverse: with a top of 20 and a speed of -25, the smaller of -25
    // and -20 keeps -25.
    if (drive < 0 && v < -top) v = std::min(speed, -top);

    // Stays 0 with neither rails nor ground below, so the train keeps its speed.
    float resist = 0;
    if (traction)
        resist = std::clamp(brake, 0.0f, 1.0f) * max_deceleration + rolling_resistance;
    else if (grounded)
        resist = ground_friction;
    // Resistances stop a train; they never start it the other way.
    const float slowed = std::abs(v) - resist * dt;
    // Works on the magnitude and puts the sign back. At -0.01 m/s under full brake the default
    // resistances take 0.031 in a step of 0.02 s, so the result would pass zero and becomes 0.
    return slowed <= 0 ? 0.0f : std::copysign(slowed, v);
}

engine::Ref<PlayerInput> TrainController::player_input() const { return game_object().get_component<PlayerInput>(); }

engine::Ref<TrackPiece> TrainController::nearest_track(float& along) const {
    const engine::Vector3 at = transform().position();
    engine::Ref<TrackPiece> best;
    // The radius is the first distance to beat, so pieces farther away never become the best. The
    // comparison below accepts equality: a piece exactly at the radius counts, and of two equally
    // near segments the later one wins.
    float best_distance = attach_radius;
    for (const auto& piece : world().find_objects_of_type<TrackPiece>()) {
        if (!piece->is_active_and_enabled()) continue;
        float start_of_segment = 0;
        for (std::size_t i = 1; i < piece->waypoints.size(); ++i) {
            const auto& from = piece->waypoints[i - 1];
            const auto& to = piece->waypoints[i];
            if (!from || !to) break;  // a broken piece reports itself when a train runs on it
            const engine::Vector3 a = from->transform().position(), b = to->transform().position();
            const engine::Vector3 ab = b - a;
            const float length = ab.magnitude();
            // Projects the train onto the segment as a fraction of its length. On a 10 m segment
            // with the train 3 m along, the dot product is 30 and t is 30/100 = 0.3; with 12 m of
            // earlier segments, along becomes 15. The clamp keeps the point between the two
            // waypoints, and a zero length gives 0 instead of a division by zero.
            const float t = length > 0 ? std::clamp(engine::dot(at - a, ab) / (length * length), 0.0f, 1.0f) : 0.0f;
            const float d = engine::distance(a + ab * t, at);
            if (d <= best_distance) {
                best_distance = d;
                best = piece;
                along = start_of_segment + t * length;
            }
            start_of_segment += length;
        }
    }
    return best;
}

void TrainController::place() {
    // Holds start_distance unless nearest_track finds a piece and overwrites it with the distance
    // of the nearest point.
    float along = start_distance;
    if (is_set(track))
        required(track, [&] { return "the start track of train '" + game_object().name + "'"; });
    else
        track = nearest_track(along);
    // Built aside, since only move_to stores a path. If anything here throws, path_ stays empty
    // and the next step places the train again.
    TrainPath placed;
    placed.reset(track, transform().position(), transform().forward());
    if (along != 0) placed.advance(along);
    move_to(std::move(placed));
}

void TrainController::move_to(TrainPath path) {
    struct Pose {
        engine::Transform* transform;
        TrackSample at;
    };
    // Every place is found before anything moves, so a fault leaves the whole train where it was.
    std::vector<Pose> poses{{&transform(), path.sample_behind(0)}};
    // Starts at 0, so a locomotive without wagons still keeps the full kept_path behind it.
    float rearmost = 0;
    for (std::size_t i = 0; i < wagons.size(); ++i) {
        auto& wagon = required(wagons[i], [&] { return "wagon " + std::to_string(i) + " of train '" + game_object().name + "'"; });
        poses.push_back({&wagon.transform(), path.sample_behind(wagon.offset)});
        rearmost = std::max(rearmost, wagon.offset);
    }
    for (const auto& [t, at] : poses) {
        t->set_position(at.point);
        t->set_rotation(engine::Quaternion::look_rotation(at.direction));
    }
    // Trimmed only after the poses are sampled, because the wagons stand on the path behind the
    // head. With the farthest offset at 30 m, 1030 m are kept.
    path.forget_behind(rearmost + kept_path);
    path_ = std::move(path);
}

void TrainController::fixed_update() {
    // Both sensors are required first, so a missing one throws before the train is placed or the
    // brake is written.
    auto& left = required(left_sensor, [&] { return "the left sensor of train '" + game_object().name + "'"; });
    auto& right = required(right_sensor, [&] { return "the right sensor of train '" + game_object().name + "'"; });
    if (path_.empty()) {
        place();
        // The flags still describe the place before the train was set on its path, and the speed
        // below depends on them.
        left.sense();
        right.sense();
    }
    if (automatic_brakes) brake = std::abs(acceleration) < idle_throttle ? 1.0f : 0.0f;

    const float dt = engine::Time::fixed_delta;
    // One sensor over rails is enough for traction; ground counts only when neither sees rails.
    const float v = next_speed(dt, left.onRails || right.onRails, left.grounded || right.grounded);
    // A copy is advanced, so a throw on the way leaves path_ at the last good place.
    TrainPath moved = path_;
    moved.advance(v * dt);
    move_to(std::move(moved));
    // Stored after the move, so a failed step changes neither speed nor path.
    speed = v;
    // Sensed after the move, so the next step (and the game's own checks this frame) see where
    // the train is now.
    left.sense();
    right.sense();
    run_engine_sound();
}

void TrainController::run_engine_sound() {
    if (!is_set(engine_sound)) return;
    // Acts only when engine and sound disagree, so a running sound is not restarted at each step.
    if (engine_on != engine_sound->is_playing()) {
        if (engine_on)
            engine_sound->play();
        else
            engine_sound->stop();
    }
    // Idle at 0.7 of the recorded pitch, rising to 1.8 at the top speed.
    const float top = std::max(max_speed, 1.0f);
    // At 40 km/h with a limit of 80 the pitch is 0.7 + 1.1 * 0.5 = 1.25. The limit counts as at
    // least 1 to avoid dividing by zero, and the minimum holds the pitch at 1.8 when the train is
    // faster than its limit.
    engine_sound->pitch = 0.7f + 1.1f * std::min(std::abs(speed_kmh()) / top, 1.0f);
}

// The path is not among the fields: place() builds it on the first step from the track, the start
// distance and the train's transform.
void TrainController::reflect(engine::TypeInfo<TrainController>& t) {
    t.field("engine_on", &TrainController::engine_on)
        .field("max_speed", &TrainController::max_speed)
        .field("acceleration", &TrainController::acceleration)
        .field("brake", &TrainController::brake)
        .field("automatic_brakes", &TrainController::automatic_brakes)
        .field("speed", &TrainController::speed)
        .field("max_acceleration", &TrainController::max_acceleration)
        .field("max_deceleration", &TrainController::max_deceleration)
        .field("rolling_resistance", &TrainController::rolling_resistance)
        .field("ground_friction", &TrainController::ground_friction)
        .field("track", &TrainController::track)
        .field("start_distance", &TrainController::start_distance)
        .field("attach_radius", &TrainController::attach_radius)
        .field("wagons", &TrainController::wagons)
        .field("left_sensor", &TrainController::left_sensor)
        .field("right_sensor", &TrainController::right_sensor)
        .field("external_lights", &TrainController::external_lights)
        .field("internal_lights", &TrainController::internal_lights)
        .field("horn", &TrainController::horn)
        .field("bell", &TrainController::bell)
        .field("engine_sound", &TrainController::engine_sound)
        .field("doors_controller", &TrainController::doors_controller)
        .method("toggle_lights", &TrainController::toggle_lights)
        .method("toggle_internal_lights", &TrainController::toggle_internal_lights)
        .method("honk", &TrainController::honk)
        .method("toggle_bell", &TrainController::toggle_bell);
}

}  // namespace rail
