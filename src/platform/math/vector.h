#pragma once
// Vectors in the engine's conventions: Y up, Z forward, X right, left-handed. Units are metres
// unless a function says otherwise.

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace detail {
// Magnitude computed in double so that neither very large (x*x overflowing a float) nor very
// small (x*x underflowing to zero) components break it.
[[nodiscard]] inline double precise_magnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
}  // namespace detail

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    /// Component-wise product (used for scales).
    [[nodiscard]] constexpr Vector3 scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float sqr_magnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; the zero vector stays zero.
    [[nodiscard]] Vector3 normalized() const {
        const double m = detail::precise_magnitude(x, y, z);
        if (m == 0) return zero();  // zero stays zero
        return {static_cast<float>(x / m), static_cast<float>(y / m), static_cast<float>(z / m)};
    }
    [[nodiscard]] std::string to_string() const;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
[[nodiscard]] constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// Cross product with the left-handed convention of the engine: cross(right, up) == forward.
[[nodiscard]] constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] inline float distance(Vector3 a, Vector3 b) {
    return static_cast<float>(detail::precise_magnitude(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y,
                                                        static_cast<double>(a.z) - b.z));
}
/// Linear interpolation; t is clamped to 0..1.
[[nodiscard]] Vector3 lerp(Vector3 a, Vector3 b, float t);
/// Moves from current toward target by at most max_delta, never overshooting.
[[nodiscard]] inline Vector3 move_towards(Vector3 current, Vector3 target, float max_delta) {
    const double dx = static_cast<double>(target.x) - current.x;
    const double dy = static_cast<double>(target.y) - current.y;
    const double dz = static_cast<double>(target.z) - current.z;
    const double dist = detail::precise_magnitude(dx, dy, dz);
    if (!(max_delta > 0)) return current;  // a zero or negative step does not move
    if (dist <= max_delta) return target;
    const double k = max_delta / dist;
    // Clamp each component between its start and its target so rounding can never carry the
    // result past the target.
    auto step = [k](float from, float to, double d) {
        const double v = from + d * k;
        const double lo = std::min<double>(from, to), hi = std::max<double>(from, to);
        return static_cast<float>(std::clamp(v, lo, hi));
    };
    return {step(current.x, target.x, dx), step(current.y, target.y, dy), step(current.z, target.z, dz)};
}

[[nodiscard]] constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
[[nodiscard]] inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace engine
