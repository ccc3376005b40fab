#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Conventions (see vector.h): Y up, Z forward, X right, left-handed. Quaternions are Hamilton
// quaternions rotating column vectors, v' = q v q^-1, so a * b applies b first, then a. With the
// cross product of vector.h (cross(right, up) == forward) a positive angle about an axis turns
// right->up->forward->right cyclically: yaw +90 turns forward into right, pitch (x) +90 turns
// forward into down, roll (z) +90 turns right into up.
//
// Everything is computed in double internally and rounded to float once at the end.

namespace engine {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

struct DVec {
    double x, y, z;
};

DVec to_d(Vector3 v) { return {v.x, v.y, v.z}; }
DVec operator+(DVec a, DVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
DVec operator-(DVec a, DVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
DVec operator*(DVec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double ddot(DVec a, DVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DVec dcross(DVec a, DVec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dlen(DVec a) { return std::sqrt(ddot(a, a)); }
/// Unit vector, or zero if the length is zero.
DVec dnorm(DVec a) {
    const double l = dlen(a);
    return l == 0 ? DVec{0, 0, 0} : a * (1.0 / l);
}

struct DQuat {
    double x = 0, y = 0, z = 0, w = 1;
};

DQuat to_d(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion to_f(const DQuat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}
double qdot(const DQuat& a, const DQuat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
DQuat qmul(const DQuat& a, const DQuat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// Unit quaternion; the zero quaternion (which is no rotation at all) becomes the identity.
DQuat qnorm(const DQuat& q) {
    const double n = std::sqrt(qdot(q, q));
    if (n == 0) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}
DQuat qneg(const DQuat& q) { return {-q.x, -q.y, -q.z, -q.w}; }

/// Rotation of `radians` about a unit axis.
DQuat axis_angle(DVec unit_axis, double radians) {
    const double s = std::sin(radians * 0.5), c = std::cos(radians * 0.5);
    return {unit_axis.x * s, unit_axis.y * s, unit_axis.z * s, c};
}

/// Degrees to radians, reduced first (the half angle has a period of 720 degrees) so that large
/// angle values lose no precision.
double reduced_radians(float degrees) { return std::fmod(static_cast<double>(degrees), 720.0) * kDegToRad; }

/// Rotation matrix m[row][col] of a quaternion of any non-zero length (v' = m v).
struct Mat3 {
    double m[3][3];
};
Mat3 to_matrix(const DQuat& q) {
    const double n2 = qdot(q, q);
    const double s = n2 == 0 ? 0 : 2.0 / n2;
    const double xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const double xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const double wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    return {{{1 - (yy + zz), xy - wz, xz + wy}, {xy + wz, 1 - (xx + zz), yz - wx}, {xz - wy, yz + wx, 1 - (xx + yy)}}};
}

/// Quaternion of a rotation matrix whose columns are the images of right, up and forward.
DQuat from_matrix(const Mat3& mat) {
    const auto& m = mat.m;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    DQuat q;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, s / 4};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4, (m[1][0] - m[0][1]) / s};
    }
    if (q.w < 0) q = qneg(q);  // canonical sign
    return qnorm(q);
}

/// Angle in degrees wrapped into [0, 360), never -0 and never 360 after rounding to float.
float wrap_degrees(double radians) {
    double d = std::fmod(radians * kRadToDeg, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    if (!(f < 360.0f)) f = 0.0f;
    return f + 0.0f;  // turns -0 into +0
}

}  // namespace

Quaternion Quaternion::euler(Vector3 degrees) {
    const DQuat qx = axis_angle({1, 0, 0}, reduced_radians(degrees.x));
    const DQuat qy = axis_angle({0, 1, 0}, reduced_radians(degrees.y));
    const DQuat qz = axis_angle({0, 0, 1}, reduced_radians(degrees.z));
    // Z first, then X, then Y.
    return to_f(qmul(qy, qmul(qx, qz)));
}

Quaternion Quaternion::angle_axis(float degrees, Vector3 axis) {
    const DVec a = dnorm(to_d(axis));
    if (a.x == 0 && a.y == 0 && a.z == 0) return identity();
    return to_f(axis_angle(a, reduced_radians(degrees)));
}

Quaternion Quaternion::look_rotation(Vector3 forward, Vector3 up) {
    const DVec f = dnorm(to_d(forward));
    if (f.x == 0 && f.y == 0 && f.z == 0) return identity();

    constexpr double kDegenerate = 1e-6;
    auto project = [&f](DVec v) { return v - f * ddot(v, f); };

    // Up made orthogonal to forward. If it is zero or parallel to forward, fall back to the world
    // up, and if forward is vertical too, to the up a pure pitch from the identity would give
    // (right stays (1,0,0)).
    DVec u = project(dnorm(to_d(up)));
    if (dlen(u) < kDegenerate) u = project({0, 1, 0});
    if (dlen(u) < kDegenerate) {
        const DVec r = dnorm(project({1, 0, 0}));
        u = dcross(f, r);
    }
    u = dnorm(u);
    // Re-orthonormalise: right = cross(up, forward) in the engine's left-handed convention.
    const DVec r = dnorm(dcross(u, f));
    u = dcross(f, r);

    const Mat3 m{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
    return to_f(from_matrix(m));
}

Vector3 Quaternion::euler_angles() const {
    const Mat3 mat = to_matrix(to_d(*this));
    const auto& m = mat.m;
    // With R = Ry * Rx * Rz:
    //   m[1][2] = -sin x,  m[1][0] = cos x sin z,  m[1][1] = cos x cos z,
    //   m[0][2] = sin y cos x,  m[2][2] = cos y cos x.
    const double cos_x = std::hypot(m[1][0], m[1][1]);
    double x, y, z;
    // The matrix is exact (in double) for the float quaternion, so a float-rounded gimbal
    // rotation has cos x of order 1e-7; below the threshold x is snapped to +-90 degrees.
    if (cos_x < 1e-6) {
        // Gimbal lock: only y - z (x = +90) or y + z (x = -90) is defined. Put it all in y, z = 0:
        // then m[0][0] = cos y and m[2][0] = -sin y.
        x = m[1][2] < 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        y = std::atan2(-m[2][0], m[0][0]);
        z = 0;
    } else {
        x = std::atan2(-m[1][2], cos_x);
        y = std::atan2(m[0][2], m[2][2]);
        z = std::atan2(m[1][0], m[1][1]);
    }
    return {wrap_degrees(x), wrap_degrees(y), wrap_degrees(z)};
}

Quaternion Quaternion::inverse() const {
    const DQuat q = to_d(*this);
    const double n2 = qdot(q, q);
    if (n2 == 0) return identity();
    return to_f({-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2});
}

Quaternion Quaternion::normalized() const { return to_f(qnorm(to_d(*this))); }

Quaternion Quaternion::operator*(const Quaternion& o) const { return to_f(qmul(to_d(*this), to_d(o))); }

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + s w (u x v) + s u x (u x v) with s = 2 / |q|^2, which equals q v q^-1 for a
    // quaternion of any non-zero length (for a unit one, s = 2).
    const DQuat q = to_d(*this);
    const double n2 = qdot(q, q);
    if (n2 == 0) return v;
    const double s = 2.0 / n2;
    const DVec u{q.x, q.y, q.z};
    const DVec dv = to_d(v);
    const DVec uv = dcross(u, dv);
    const DVec uuv = dcross(u, uv);
    const DVec r = dv + uv * (s * q.w) + uuv * s;
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
}

Quaternion lerp_unnormalized(const Quaternion& a, const Quaternion& b, float t) {
    t = clamp01(t);
    if (t >= 1) return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    const double tt = clamp01(t);
    const DQuat qa = to_d(a);
    DQuat qb = to_d(b);
    if (qdot(qa, qb) < 0) qb = qneg(qb);  // shorter arc
    return to_f(qnorm({qa.x + (qb.x - qa.x) * tt, qa.y + (qb.y - qa.y) * tt, qa.z + (qb.z - qa.z) * tt, qa.w + (qb.w - qa.w) * tt}));
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    const double tt = clamp01(t);
    const DQuat qa = qnorm(to_d(a));
    DQuat qb = qnorm(to_d(b));
    double d = qdot(qa, qb);
    if (d < 0) {  // shorter arc
        qb = qneg(qb);
        d = -d;
    }
    double wa, wb;
    if (d > 1.0 - 1e-7) {
        // Nearly identical (under ~0.05 degrees apart): sin(theta) is too small to divide by, and
        // the normalised linear interpolation is indistinguishable from the spherical one.
        wa = 1.0 - tt;
        wb = tt;
    } else {
        const double theta = std::acos(d);
        const double sin_theta = std::sin(theta);
        wa = std::sin((1.0 - tt) * theta) / sin_theta;
        wb = std::sin(tt * theta) / sin_theta;
    }
    return to_f(qnorm({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}));
}

float angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative rotation a^-1 * b; atan2 stays accurate for small angles, where
    // acos(dot) does not.
    const DQuat qa = qnorm(to_d(a));
    const DQuat qb = qnorm(to_d(b));
    const DQuat r = qmul({-qa.x, -qa.y, -qa.z, qa.w}, qb);
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    const double deg = 2.0 * std::atan2(s, std::abs(r.w)) * kRadToDeg;
    return static_cast<float>(std::min(deg, 180.0));
}

}  // namespace engine
