#include "platform/math/vector.h"

#include <cstdio>

namespace engine {

namespace {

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

Vector3 lerp(Vector3 a, Vector3 b, float t) {
    t = clamp01(t);
    if (t >= 1) return b;  // exact end point (a + (b - a) * 1 may be off by rounding)
    return a + (b - a) * t;
}

}  // namespace engine
