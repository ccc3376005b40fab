#include "platform/math/vector.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Magnitude computed in double so that neither very large (x*x overflowing a float) nor very
// small (x*x underflowing to zero) components break it.
double precise_magnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

void append_component(std::string& out, float v) {
    // "%.2f" of the largest float is 39 digits plus sign, point and decimals.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    // Tiny negative values (and -0) would print as "-0.00"; show them as "0.00".
    if (s == "-0.00") s = "0.00";
    out += s;
}

}  // namespace

Vector3 Vector3::normalized() const {
    const double m = precise_magnitude(x, y, z);
    if (m == 0) return zero();  // zero stays zero
    return {static_cast<float>(x / m), static_cast<float>(y / m), static_cast<float>(z / m)};
}

std::string Vector3::to_string() const {
    std::string out = "(";
    append_component(out, x);
    out += ", ";
    append_component(out, y);
    out += ", ";
    append_component(out, z);
    out += ")";
    return out;
}

float distance(Vector3 a, Vector3 b) {
    return static_cast<float>(
        precise_magnitude(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y, static_cast<double>(a.z) - b.z));
}

Vector3 lerp(Vector3 a, Vector3 b, float t) {
    t = clamp01(t);
    if (t >= 1) return b;  // exact end point (a + (b - a) * 1 may be off by rounding)
    return a + (b - a) * t;
}

Vector3 move_towards(Vector3 current, Vector3 target, float max_delta) {
    const double dx = static_cast<double>(target.x) - current.x;
    const double dy = static_cast<double>(target.y) - current.y;
    const double dz = static_cast<double>(target.z) - current.z;
    const double dist = precise_magnitude(dx, dy, dz);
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

}  // namespace engine
