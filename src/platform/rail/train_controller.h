#pragma once
// The train controller, on the locomotive (which carries a kinematic Rigidbody so that its
// colliders meet trigger zones). Every physics step it turns the driving values into speed, moves
// the locomotive by distance along its track and places each wagon behind it on the same path.
//
// Motion: full throttle accelerates at `max_acceleration` up to `max_speed`, full brake
// decelerates at `max_deceleration`, `rolling_resistance` always slows a rolling train; with the
// engine off nothing drives. Traction needs a rail sensor over rails: a train whose sensors both
// see other ground has no drive and no brakes, only `ground_friction`; over nothing at all it
// coasts. Automatic brakes apply the full brake while the throttle is idle and release it
// otherwise, writing `brake`.

#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/rail/doors_controller.h"
#include "platform/rail/rail_sensor_base.h"
#include "platform/rail/track_piece.h"
#include "platform/rail/train_light.h"
#include "platform/rail/train_path.h"
#include "platform/rail/wagon.h"

namespace rail {

class PlayerInput;

class TrainController : public engine::Component {
public:
    // Driving values, set by the player input or the driving panel.
    bool engine_on = false;
    float max_speed = 80;    // km/h
    float acceleration = 0;  // throttle: -1 full reverse, 0 idle, +1 full forward
    float brake = 0;         // 0 released .. 1 full
    bool automatic_brakes = false;
    float speed = 0;  // m/s along the track; negative while running backwards

    // Motion, m/s².
    float max_acceleration = 1.0f;
    float max_deceleration = 1.5f;
    float rolling_resistance = 0.05f;
    float ground_friction = 2.5f;

    // The track: the piece the train starts on and how far along it (metres). Without a piece
    // the train starts at the nearest point of the nearest active piece within `attach_radius`
    // (one scene holds the tracks of many levels, and the level start places the train on the
    // chosen one), else on the ground, heading along its forward axis. Wagons behind the
    // start of that piece stand on a straight line back from it, so a train starts at least its
    // length in.
    engine::Ref<TrackPiece> track;
    float attach_radius = 5;
    float start_distance = 0;
    std::vector<engine::Ref<Wagon>> wagons;
    engine::Ref<RailSensorBase> left_sensor;   // required
    engine::Ref<RailSensorBase> right_sensor;  // required

    LightGroup external_lights;
    LightGroup internal_lights;
    engine::Ref<engine::AudioSource> horn;  // optional
    engine::Ref<engine::AudioSource> bell;  // optional
    /// Optional: runs while the engine is on, its pitch rising with the speed.
    engine::Ref<engine::AudioSource> engine_sound;
    engine::Ref<DoorsController> doors_controller;

    /// The player input on the locomotive, or empty.
    [[nodiscard]] engine::Ref<PlayerInput> player_input() const;

    /// Flips the external lamps of the locomotive, then asks every wagon to flip its own.
    void toggle_lights();
    /// Flips the internal lamps of the locomotive, then asks every wagon to flip its own.
    void toggle_internal_lights();
    /// Plays the horn unless it is playing; nothing without a horn.
    void honk();
    /// Plays the bell when silent, stops it when playing; nothing without a bell.
    void toggle_bell();

    /// Speed in km/h, negative while running backwards.
    [[nodiscard]] float speed_kmh() const { return speed * 3.6f; }
    /// True while the locomotive follows a track piece (false before its first physics step).
    [[nodiscard]] bool on_track() const { return path_.on_track(); }
    /// The piece the locomotive is on, or empty off the rails.
    [[nodiscard]] engine::Ref<TrackPiece> current_track() const { return path_.head_piece(); }
    /// Metres from the start of the current piece.
    [[nodiscard]] float track_distance() const { return path_.head_distance(); }

    /// One physics step (0.02 s): the speed, then the move along the path, then the sensors.
    void fixed_update() override;
    static void reflect(engine::TypeInfo<TrainController>& t);

private:
    void place();
    void run_engine_sound();
    /// The active piece passing nearest the train, within attach_radius, and in `along` the
    /// distance of that nearest point from the piece's start; empty when none is that close.
    [[nodiscard]] engine::Ref<TrackPiece> nearest_track(float& along) const;
    /// Places the locomotive and the wagons on `path` and keeps it; throws before moving any.
    void move_to(TrainPath path);
    /// The speed after one step of `dt` seconds, given what the sensors see.
    [[nodiscard]] float next_speed(float dt, bool traction, bool grounded) const;

    TrainPath path_;
};

}  // namespace rail
