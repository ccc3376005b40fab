#pragma once
// Rotations. Euler angles are degrees, applied Z first, then X, then Y (so a yaw of 90 turns
// forward (0,0,1) into right (1,0,0)).

#include "platform/math/vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {}; }
    /// Rotation from Euler angles in degrees, applied Z, then X, then Y.
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler(Vector3{x, y, z}); }
    /// Rotation of `degrees` about `axis` (need not be unit length).
    static Quaternion angle_axis(float degrees, Vector3 axis);
    /// Rotation whose forward axis points along `forward` and whose up axis is as close to `up` as
    /// possible. A zero `forward` gives the identity.
    static Quaternion look_rotation(Vector3 forward, Vector3 up = Vector3::up());

    /// Euler angles in degrees, each in 0..360, such that euler(angles) is this rotation.
    [[nodiscard]] Vector3 euler_angles() const;
    [[nodiscard]] Quaternion inverse() const;
    [[nodiscard]] Quaternion normalized() const;

    [[nodiscard]] Quaternion operator*(const Quaternion& o) const;
    /// Rotates a vector.
    [[nodiscard]] Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

/// Component-wise linear interpolation, not normalised; t clamped to 0..1.
[[nodiscard]] Quaternion lerp_unnormalized(const Quaternion& a, const Quaternion& b, float t);
/// Normalised linear interpolation along the shorter arc; t clamped to 0..1.
[[nodiscard]] Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
/// Spherical interpolation along the shorter arc; t clamped to 0..1.
[[nodiscard]] Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
/// Angle in degrees between two rotations.
[[nodiscard]] float angle(const Quaternion& a, const Quaternion& b);

}  // namespace engine
