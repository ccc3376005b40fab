// Tests of the engine's vector and quaternion maths. They pin the conventions: Y up, Z forward,
// X right, left-handed; Euler angles in degrees applied Z, then X, then Y; a * b applies b first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {
namespace {

// Default tolerance for values around 1. It is absolute, so tests pass a larger one where several
// rotations add up their rounding or where results are in degrees.
constexpr float kEps = 1e-5f;

// The axis names the conventions are written in. The first test compares them with literal
// coordinates, so a swapped axis fails there and not only in the rotation tests.
const Vector3 kRight = Vector3::right();
const Vector3 kUp = Vector3::up();
const Vector3 kForward = Vector3::forward();

::testing::AssertionResult near(Vector3 actual, Vector3 expected, float eps = kEps) {
    if (std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z) && std::abs(actual.x - expected.x) <= eps &&
        std::abs(actual.y - expected.y) <= eps && std::abs(actual.z - expected.z) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << actual.x << ", " << actual.y << ", " << actual.z << " expected " << expected.x << ", "
                                         << expected.y << ", " << expected.z << " (eps " << eps << ")";
}

bool finite(const Quaternion& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Computed here rather than through the Quaternion class, so that checks for unit length do not
// rest on the code they test.
float norm(const Quaternion& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

/// Same rotation: both turn the three basis vectors (and so every vector) alike. q and -q pass.
::testing::AssertionResult same_rotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
    // Tested before any rotation, so the message names the real cause instead of showing NaN
    // vectors.
    if (!finite(a) || !finite(b)) return ::testing::AssertionFailure() << "non-finite quaternion";
    for (Vector3 v : {kRight, kUp, kForward}) {
        auto r = near(a * v, b * v, eps);
        if (!r) {
            // Adds the basis vector and both quaternions to the text from near() and stops at the
            // first vector that differs.
            return r << " rotating (" << v.x << ", " << v.y << ", " << v.z << "); a = (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                     << "), b = (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Returns n angle triples in degrees. The default range covers two full turns each way, so the
// code under test also meets angles outside 0..360. A fixed seed repeats the same triples on every
// run with a given standard library, though std::uniform_real_distribution may give other numbers
// with another one.
std::vector<Vector3> random_angles(int n, unsigned seed, float lo = -720, float hi = 720) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(lo, hi);
    std::vector<Vector3> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back({d(rng), d(rng), d(rng)});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Vector3

TEST(Vector3Test, BasisAndLeftHandedCross) {
    EXPECT_EQ(Vector3::zero(), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3::one(), Vector3(1, 1, 1));
    EXPECT_EQ(kUp, Vector3(0, 1, 0));
    EXPECT_EQ(kRight, Vector3(1, 0, 0));
    EXPECT_EQ(kForward, Vector3(0, 0, 1));
    // The cross products are cyclic: right, up, forward, and round again. look_rotation needs the
    // same order, as its right axis is cross(up, forward). Swapping the operands flips the sign,
    // as the last check shows.
    EXPECT_EQ(cross(kRight, kUp), kForward);
    EXPECT_EQ(cross(kUp, kForward), kRight);
    EXPECT_EQ(cross(kForward, kRight), kUp);
    EXPECT_EQ(cross(kUp, kRight), -kForward);
    // 1 * 4 + 2 * -5 + 3 * 6 = 4 - 10 + 18 = 12.
    EXPECT_FLOAT_EQ(dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

// The inputs and results are small integers and halves, which a float holds exactly, so exact
// equality is fair here.
TEST(Vector3Test, Arithmetic) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(v * 2, Vector3(2, 4, 6));
    EXPECT_EQ(2 * v, Vector3(2, 4, 6));
    EXPECT_EQ(v / 2, Vector3(0.5f, 1, 1.5f));
    // Multiplies component by component: 1 * 2, 2 * 0 and 3 * -1.
    EXPECT_EQ(v.scaled(Vector3(2, 0, -1)), Vector3(2, 0, -3));
    // 4 + 9 + 36 = 49, whose root is exactly 7.
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7.0f);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).sqr_magnitude(), 49.0f);
}

TEST(Vector3Test, NormalizedHasUnitLengthAndSameDirection) {
    // A 3-4-5 triangle, so the length is 5 and the result 3/5 and -4/5.
    const Vector3 n = Vector3(3, 0, -4).normalized();
    EXPECT_TRUE(near(n, {0.6f, 0, -0.8f}));
    EXPECT_NEAR(n.magnitude(), 1.0f, kEps);
    EXPECT_TRUE(near(Vector3(0, 0, 5).normalized(), kForward));
}

// The zero vector has no direction, and dividing by its length would be 0 / 0. Zero comes back
// instead of NaN, so callers that need a unit vector must handle this case.
TEST(Vector3Test, NormalizedZeroStaysZero) { EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero()); }

// The largest float is about 3.4e38, while 3e30 squared is 9e60; 3e-30 squared is 9e-60, which
// becomes 0. A plain root of the sum of squares would thus give a length of infinity or zero, and
// the direction would be lost.
TEST(Vector3Test, NormalizedWorksForExtremeMagnitudes) {
    // Squaring these components would overflow or underflow a float.
    EXPECT_TRUE(near(Vector3(3e30f, 0, 4e30f).normalized(), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(near(Vector3(3e-30f, 0, -4e-30f).normalized(), {0.6f, 0, -0.8f}));
}

TEST(Vector3Test, ToStringTwoDecimals) {
    EXPECT_EQ(Vector3(1, 2.5f, -3).to_string(), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(Vector3::zero().to_string(), "(0.00, 0.00, 0.00)");
    // 1.006 rounds up to 1.01 and -0.333 keeps its sign. There is no thousands separator, and two
    // decimals are printed even for 1234.5.
    EXPECT_EQ(Vector3(1.006f, -0.333f, 1234.5f).to_string(), "(1.01, -0.33, 1234.50)");
    // Values rounding to zero print without a sign.
    EXPECT_EQ(Vector3(-0.0f, -0.001f, 0.001f).to_string(), "(0.00, 0.00, 0.00)");
}

TEST(Vector3Test, Distance) {
    EXPECT_FLOAT_EQ(distance({1, 1, 1}, {4, 5, 1}), 5.0f);
    EXPECT_FLOAT_EQ(distance({4, 5, 1}, {1, 1, 1}), 5.0f);
    EXPECT_FLOAT_EQ(distance({2, 2, 2}, {2, 2, 2}), 0.0f);
}

// t is limited to 0..1, so -3 gives the start and 7 the end. At 0.25 the components are 0 + 4/4 =
// 1, 10 - 20/4 = 5 and -2 + 4/4 = -1.
TEST(Vector3Test, LerpClampsT) {
    const Vector3 a{0, 10, -2}, b{4, -10, 2};
    EXPECT_EQ(lerp(a, b, 0), a);
    EXPECT_EQ(lerp(a, b, 1), b);
    EXPECT_TRUE(near(lerp(a, b, 0.25f), {1, 5, -1}));
    EXPECT_EQ(lerp(a, b, -3), a);
    EXPECT_EQ(lerp(a, b, 7), b);
    // The end point is exact even where a + (b - a) would round.
    const Vector3 c{0.1f, 1e8f, -7.3f}, d{0.7f, 1.0f, 3.3f};
    // Look at y: floats near 1e8 are 8 apart, so 1 - 1e8 rounds to -1e8, and adding that to 1e8
    // gives 0 instead of 1.
    EXPECT_EQ(lerp(c, d, 1), d);
}

TEST(Vector3Test, ScalarLerpAndClamp) {
    EXPECT_FLOAT_EQ(clamp01(-1), 0);
    EXPECT_FLOAT_EQ(clamp01(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(clamp01(2), 1);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    // The scalar overload clamps t as well: 5 counts as 1 and gives the end value, not 12.
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 5.0f), 4.0f);
}

TEST(Vector3Test, MoveTowardsStepsByMaxDelta) {
    const Vector3 r = move_towards({0, 0, 0}, {10, 0, 0}, 3);
    EXPECT_TRUE(near(r, {3, 0, 0}));
    // A step of 2.5 is half of the distance, so the result is the midpoint: 1 + 1.5, 1 + 2 and 1.
    const Vector3 s = move_towards({1, 1, 1}, {4, 5, 1}, 2.5f);  // distance 5
    EXPECT_TRUE(near(s, {2.5f, 3, 1}));
    EXPECT_NEAR(distance({1, 1, 1}, s), 2.5f, kEps);
}

// Arrival has to be bit-exact, because callers may loop until current == target, as the next test
// does. Starting on the target is the delicate case: the distance is 0, so there is no direction
// to divide out.
TEST(Vector3Test, MoveTowardsReachesTargetExactly) {
    const Vector3 target{1.1f, -2.2f, 3.3f};
    EXPECT_EQ(move_towards({0, 0, 0}, target, 100), target);
    EXPECT_EQ(move_towards(target, target, 1), target);
    EXPECT_EQ(move_towards(target, target, 0), target);
    // Exactly the distance away.
    EXPECT_EQ(move_towards({0, 0, 0}, {0, 0, 2}, 2), Vector3(0, 0, 2));
}

// Walks from random starts to random targets with random steps and checks every position on the
// way, then that the walk ended on the target.
TEST(Vector3Test, MoveTowardsNeverOvershoots) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-100, 100), step(0, 3);
    for (int i = 0; i < 2000; ++i) {
        Vector3 cur{pos(rng), pos(rng), pos(rng)};
        const Vector3 target{pos(rng), pos(rng), pos(rng)};
        const Vector3 start = cur;
        float last = distance(cur, target);
        // Steps average 1.5, so 400 of them cover about 600, while two points in this cube are at
        // most about 346 apart. The limit only keeps a walk that never arrives from looping
        // forever.
        for (int k = 0; k < 400 && cur != target; ++k) {
            cur = move_towards(cur, target, step(rng));
            // Every component stays between where it started and the target.
            for (auto [c, s, t] :
                 {std::tuple{cur.x, start.x, target.x}, std::tuple{cur.y, start.y, target.y}, std::tuple{cur.z, start.z, target.z}}) {
                // No tolerance here: rounding must not carry a component past the target even by
                // one bit. The fatal form of the check stops at the first failure instead of
                // printing one for each of the many steps.
                ASSERT_GE(c, std::min(s, t));
                ASSERT_LE(c, std::max(s, t));
            }
            const float now = distance(cur, target);
            // The distance itself is rounded, so a tiny step may seem to increase it slightly; the
            // slack allows for that.
            ASSERT_LE(now, last + 1e-4f);
            last = now;
        }
        EXPECT_EQ(cur, target);
    }
}

TEST(Vector3Test, MoveTowardsWithNonPositiveDeltaStaysPut) {
    EXPECT_EQ(move_towards({1, 2, 3}, {5, 5, 5}, 0), Vector3(1, 2, 3));
    // A negative delta does not back away from the target; it acts like zero.
    EXPECT_EQ(move_towards({1, 2, 3}, {5, 5, 5}, -1), Vector3(1, 2, 3));
}

// ---------------------------------------------------------------------------------------------
// Quaternion: construction and conventions

TEST(QuaternionTest, IdentityLeavesVectorsAlone) {
    const Quaternion q = Quaternion::identity();
    EXPECT_EQ(q, Quaternion(0, 0, 0, 1));
    // A default-constructed quaternion is the identity, not all zeros, so an unset rotation can be
    // used as it is.
    EXPECT_EQ(Quaternion(), q);
    EXPECT_TRUE(near(q * Vector3(1, -2, 3), {1, -2, 3}));
    EXPECT_TRUE(same_rotation(Quaternion::euler(0, 0, 0), q));
    // Whole turns act as no turn. A quaternion is built from half angles, so a turn of 360 degrees
    // gives cos(180) = -1 and the opposite sign; that is why rotations are compared here and not
    // components.
    EXPECT_TRUE(same_rotation(Quaternion::euler(360, -720, 1080), q));
}

// This test and the next two pin the sign of a positive angle on each axis. Each follows all three
// basis vectors, which fixes the rotation completely, and checks that angle_axis turns the same
// way as euler.
TEST(QuaternionTest, YawPlus90TurnsForwardIntoRight) {
    EXPECT_TRUE(near(Quaternion::euler(0, 90, 0) * kForward, kRight));
    EXPECT_TRUE(near(Quaternion::euler(0, 90, 0) * kRight, -kForward));
    EXPECT_TRUE(near(Quaternion::euler(0, 90, 0) * kUp, kUp));
    EXPECT_TRUE(near(Quaternion::angle_axis(90, kUp) * kForward, kRight));
}

// A positive pitch lowers the view: forward (0, 0, 1) ends at (0, -1, 0), and up swings round to
// forward.
TEST(QuaternionTest, PitchPlus90TurnsForwardIntoDown) {
    EXPECT_TRUE(near(Quaternion::euler(90, 0, 0) * kForward, -kUp));
    EXPECT_TRUE(near(Quaternion::euler(90, 0, 0) * kUp, kForward));
    EXPECT_TRUE(near(Quaternion::euler(90, 0, 0) * kRight, kRight));
    EXPECT_TRUE(near(Quaternion::angle_axis(90, kRight) * kForward, -kUp));
}

// A positive roll lifts the right side: right goes to up and up goes to left, while forward stays.
TEST(QuaternionTest, RollPlus90TurnsRightIntoUp) {
    EXPECT_TRUE(near(Quaternion::euler(0, 0, 90) * kRight, kUp));
    EXPECT_TRUE(near(Quaternion::euler(0, 0, 90) * kUp, -kRight));
    EXPECT_TRUE(near(Quaternion::euler(0, 0, 90) * kForward, kForward));
    EXPECT_TRUE(near(Quaternion::angle_axis(90, kForward) * kRight, kUp));
}

TEST(QuaternionTest, EulerVectorAndScalarOverloadsAgree) {
    // Exact equality, so both overloads have to give the same bits and not just the same rotation.
    EXPECT_EQ(Quaternion::euler(10, 20, 30), Quaternion::euler(Vector3{10, 20, 30}));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    for (Vector3 e : random_angles(300, 1)) {
        // The product reads from right to left: roll is applied first, then pitch, then yaw.
        const Quaternion composed =
            Quaternion::angle_axis(e.y, kUp) * Quaternion::angle_axis(e.x, kRight) * Quaternion::angle_axis(e.z, kForward);
        EXPECT_TRUE(same_rotation(Quaternion::euler(e), composed)) << e.to_string();
    }
    // Explicit order on a concrete vector: roll 90 (right -> up), then pitch 90 (up -> forward),
    // then yaw 90 (forward -> right). Any other order gives a different result.
    EXPECT_TRUE(near(Quaternion::euler(90, 90, 90) * kRight, kRight));
    // The same order, checked one turn at a time with three different angles, so mixing up two of
    // them shows. The steps run roll 70, pitch -40, yaw 25, while euler() takes them as x, y, z.
    const Vector3 v{0.3f, -1.2f, 2.0f};
    const Vector3 rolled = Quaternion::angle_axis(70, kForward) * v;
    const Vector3 pitched = Quaternion::angle_axis(-40, kRight) * rolled;
    const Vector3 step = Quaternion::angle_axis(25, kUp) * pitched;
    EXPECT_TRUE(near(Quaternion::euler(-40, 25, 70) * v, step));
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::euler(0, 90, 0);
    const Quaternion pitch = Quaternion::euler(90, 0, 0);
    // pitch first: forward -> down, then yaw leaves down alone.
    EXPECT_TRUE(near((yaw * pitch) * kForward, -kUp));
    // yaw first: forward -> right, then pitch leaves right alone.
    EXPECT_TRUE(near((pitch * yaw) * kForward, kRight));
    for (Vector3 e : random_angles(100, 2)) {
        const Quaternion a = Quaternion::euler(e);
        // Reuses the triple with its angles moved round, so a and b are in general different
        // rotations whose order matters.
        const Quaternion b = Quaternion::euler(e.z, e.x, e.y);
        const Vector3 v{1, 2, 3};
        // The tolerance is wider because the vector is about 3.7 long and goes through two
        // rotations on one side.
        EXPECT_TRUE(near((a * b) * v, a * (b * v), 1e-4f));
    }
}

// Only the direction of the axis counts, not its length. A zero axis has no direction, so the
// angle is ignored and the exact identity comes back.
TEST(QuaternionTest, AngleAxisNormalisesAxisAndHandlesZeroAxis) {
    EXPECT_TRUE(same_rotation(Quaternion::angle_axis(90, {0, 5, 0}), Quaternion::euler(0, 90, 0)));
    EXPECT_TRUE(same_rotation(Quaternion::angle_axis(-30, {0, 0, 0.01f}), Quaternion::euler(0, 0, -30)));
    EXPECT_EQ(Quaternion::angle_axis(45, Vector3::zero()), Quaternion::identity());
    const Quaternion q = Quaternion::angle_axis(123, {1, 2, 3});
    EXPECT_NEAR(norm(q), 1.0f, kEps);
    // The axis itself is not moved.
    EXPECT_TRUE(near(q * Vector3(1, 2, 3), {1, 2, 3}, 1e-5f));
    // Turning backwards about an axis equals turning forwards about the opposite one.
    EXPECT_TRUE(same_rotation(Quaternion::angle_axis(-90, kUp), Quaternion::angle_axis(90, -kUp)));
}

TEST(QuaternionTest, RotationKeepsLength) {
    for (Vector3 e : random_angles(100, 3)) {
        // x depends on the random angles and lies within -7.2..7.2, so vectors of different
        // lengths are tried.
        const Vector3 v{e.z * 0.01f, -2, 3.5f};
        EXPECT_NEAR((Quaternion::euler(e) * v).magnitude(), v.magnitude(), 1e-4f);
    }
}

// Sandwiching a vector between q and its conjugate scales it by the squared length of q, which
// would be 9 here. Rotation has to divide that out for the two results to agree.
TEST(QuaternionTest, NonUnitQuaternionRotatesLikeItsNormalisedForm) {
    const Quaternion q = Quaternion::euler(20, 50, -70);
    const Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(near(scaled * Vector3(1, 2, 3), q * Vector3(1, 2, 3), 1e-4f));
}

// Checks both orders, since a right inverse alone would not show that q.inverse() also undoes q
// from the left.
TEST(QuaternionTest, InverseUndoesRotation) {
    for (Vector3 e : random_angles(100, 4)) {
        const Quaternion q = Quaternion::euler(e);
        EXPECT_TRUE(same_rotation(q * q.inverse(), Quaternion::identity()));
        EXPECT_TRUE(same_rotation(q.inverse() * q, Quaternion::identity()));
        EXPECT_TRUE(near(q.inverse() * (q * Vector3(1, -2, 3)), {1, -2, 3}, 1e-4f));
    }
    // The squared length is 4, so the inverse is the conjugate divided by 4 and w is 2 / 4 = 0.5.
    // The conjugate alone would leave w at 2.
    const Quaternion s{0, 0, 0, 2};
    EXPECT_TRUE(finite(s.inverse()));
    EXPECT_FLOAT_EQ(s.inverse().w, 0.5f);  // the real inverse, not just the conjugate
    // A zero quaternion has no inverse; the identity is returned in place of a division by zero.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).inverse(), Quaternion::identity());
}

TEST(QuaternionTest, Normalized) {
    const Quaternion q = Quaternion(1, 2, 3, 4).normalized();
    EXPECT_NEAR(norm(q), 1.0f, kEps);
    // The components keep their ratio: x was a quarter of w before scaling and must still be.
    EXPECT_NEAR(q.x * 4, q.w, kEps);
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
}

// ---------------------------------------------------------------------------------------------
// Euler angles back from a quaternion

TEST(QuaternionTest, EulerAnglesOfSimpleRotations) {
    EXPECT_TRUE(near(Quaternion::identity().euler_angles(), {0, 0, 0}));
    EXPECT_TRUE(near(Quaternion::euler(10, 20, 30).euler_angles(), {10, 20, 30}, 1e-3f));
    EXPECT_TRUE(near(Quaternion::euler(0, 90, 0).euler_angles(), {0, 90, 0}, 1e-3f));
    EXPECT_TRUE(near(Quaternion::euler(0, 0, 90).euler_angles(), {0, 0, 90}, 1e-3f));
    EXPECT_TRUE(near(Quaternion::euler(45, 0, 0).euler_angles(), {45, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(Quaternion::euler(0, 180, 0).euler_angles(), {0, 180, 0}, 1e-3f));
    // Negative angles come back in 0..360.
    EXPECT_TRUE(near(Quaternion::euler(-10, -20, -30).euler_angles(), {350, 340, 330}, 1e-3f));
    EXPECT_TRUE(near(Quaternion::euler(0, 370, 0).euler_angles(), {0, 10, 0}, 1e-3f));
}

// Converts to angles and back and compares the rotations, since the angles may legitimately differ
// from those q was built from. It also checks that each angle is finite and within 0..360, with
// 360 excluded. The fatal checks leave only this helper, so the calling test goes on with its next
// input.
void expect_round_trip(const Quaternion& q, const std::string& what) {
    const Vector3 e = q.euler_angles();
    for (float a : {e.x, e.y, e.z}) {
        ASSERT_TRUE(std::isfinite(a)) << what;
        EXPECT_GE(a, 0.0f) << what;
        // The upper end is easy to miss: adding 360 to an angle like -1e-6 rounds to exactly 360
        // in a float.
        EXPECT_LT(a, 360.0f) << what;
    }
    EXPECT_TRUE(same_rotation(Quaternion::euler(e), q)) << what << " -> " << e.to_string();
}

TEST(QuaternionTest, EulerAnglesRoundTripRandom) {
    for (Vector3 e : random_angles(2000, 5)) {
        const Quaternion q = Quaternion::euler(e);
        expect_round_trip(q, e.to_string());
        // -q is the same rotation.
        expect_round_trip(Quaternion(-q.x, -q.y, -q.z, -q.w), e.to_string() + " negated");
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripOfArbitraryQuaternions) {
    std::mt19937 rng(6);
    // Four normally distributed components, once normalised, are spread evenly over all rotations,
    // which random Euler angles are not.
    std::normal_distribution<float> d(0, 1);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = Quaternion(d(rng), d(rng), d(rng), d(rng)).normalized();
        expect_round_trip(q, "random quaternion");
    }
    // Not normalised.
    expect_round_trip(Quaternion(1, 2, 3, 4), "(1, 2, 3, 4)");
}

// At a pitch of 90 or -90 degrees, roll and yaw turn about the same vertical axis. Only y - z
// matters at 90 and only y + z at -90, so the original pair cannot be recovered. The test asks for
// the same rotation and the right pitch.
TEST(QuaternionTest, EulerAnglesGimbalLock) {
    for (float x : {90.0f, -90.0f, 270.0f, 450.0f}) {
        for (Vector3 e : random_angles(300, 8)) {
            const Quaternion q = Quaternion::euler(x, e.y, e.z);
            expect_round_trip(q, "gimbal " + Vector3(x, e.y, e.z).to_string());
            const Vector3 back = q.euler_angles();
            // Reduces the input pitch to the pole it stands for: 450 gives 810 mod 360 = 90, and
            // -90 gives 270.
            const float expected_x = std::fmod(x + 360.0f, 360.0f) < 180 ? 90.0f : 270.0f;
            EXPECT_NEAR(back.x, expected_x, 1e-3f);
        }
    }
    // Built another way, so the quaternion is only approximately at the gimbal pole.
    for (Vector3 e : random_angles(300, 9)) {
        const Quaternion q = Quaternion::angle_axis(e.y, kUp) * Quaternion::angle_axis(30, kRight) * Quaternion::angle_axis(60, kRight) *
                             Quaternion::angle_axis(e.z, kForward);
        expect_round_trip(q, "composed gimbal");
        // A horizontal direction, used as the up vector below. Looking straight down or up, the
        // world up would be parallel to forward and could not fix the heading.
        const Vector3 heading = Quaternion::euler(0, e.y, 0) * kForward;
        const Quaternion down = Quaternion::look_rotation(-kUp, heading);
        expect_round_trip(down, "looking down");
        const Quaternion up = Quaternion::look_rotation(kUp, heading);
        expect_round_trip(up, "looking up");
    }
    // Pure pitch straight down and straight up come back exactly.
    EXPECT_TRUE(near(Quaternion::euler(90, 0, 0).euler_angles(), {90, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(Quaternion::euler(-90, 0, 0).euler_angles(), {270, 0, 0}, 1e-3f));
}

// Close to the pole the sine of the pitch hardly changes: at 89.99 degrees it is about 1 - 1.5e-8,
// which rounds to 1 in a float, so the sine alone cannot give the pitch back. Values on both sides
// are tried; 90.001 is the same rotation as 89.999 with yaw and roll each turned by 180.
TEST(QuaternionTest, EulerAnglesNearGimbalLock) {
    for (float x : {89.9f, 89.99f, 89.999f, 90.001f, -89.99f, -89.999f, 269.99f}) {
        for (Vector3 e : random_angles(100, 10)) {
            expect_round_trip(Quaternion::euler(x, e.y, e.z), "near gimbal");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// look_rotation

void expect_look(Vector3 forward, Vector3 up) {
    const Quaternion q = Quaternion::look_rotation(forward, up);
    ASSERT_TRUE(finite(q));
    EXPECT_NEAR(norm(q), 1.0f, 1e-5f);
    const Vector3 f = forward.normalized();
    EXPECT_TRUE(near(q * kForward, f, 1e-5f)) << forward.to_string() << " " << up.to_string();
    // Takes away the part of up that lies along forward and rescales the rest. Forward is kept
    // exactly and up only as closely as a right angle allows.
    const Vector3 ortho_up = (up - f * dot(up, f)).normalized();
    EXPECT_TRUE(near(q * kUp, ortho_up, 1e-4f)) << forward.to_string() << " " << up.to_string();
    EXPECT_TRUE(near(q * kRight, cross(ortho_up, f), 1e-4f));
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp) {
    expect_look(kForward, kUp);
    expect_look(kRight, kUp);
    expect_look({1, 1, 1}, kUp);
    expect_look({0.2f, -3, 5}, {0.1f, 1, 0.3f});
    expect_look({-1, 0, -1}, {0, 2, 0});  // up need not be unit length
    // Here the rotation matrix has the diagonal -1, 1, -1, so w is 0. A conversion that divides by
    // w without choosing another component would break on it.
    expect_look(-kForward, kUp);          // the 180-degree case
    expect_look(kForward, -kUp);          // upside down
    std::mt19937 rng(11);
    std::normal_distribution<float> d(0, 1);
    for (int i = 0; i < 1000; ++i) {
        const Vector3 f{d(rng), d(rng), d(rng)}, u{d(rng), d(rng), d(rng)};
        // Skips pairs less than about 3 degrees from parallel, where little of up is left and
        // rounding would spoil the expected value. Parallel vectors have their own test below.
        if (cross(f.normalized(), u.normalized()).magnitude() < 0.05f) continue;
        expect_look(f, u);
    }
}

TEST(QuaternionTest, LookRotationMatchesEuler) {
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(kForward), Quaternion::identity()));
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(kRight), Quaternion::euler(0, 90, 0)));
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(-kForward), Quaternion::euler(0, 180, 0)));
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation({0, -1, 1}), Quaternion::euler(45, 0, 0)));
    // With up pointing right, the top leans to the right. A roll of +90 moves up to the left, so
    // this one is -90.
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(kForward, kRight), Quaternion::euler(0, 0, -90)));
    for (Vector3 e : random_angles(300, 12)) {
        const Quaternion q = Quaternion::euler(e);
        // Forward and up together fix a rotation completely, so look_rotation must rebuild q from
        // them.
        EXPECT_TRUE(same_rotation(Quaternion::look_rotation(q * kForward, q * kUp), q));
    }
}

// Without a direction to look in, the result is exactly the identity, and an up vector given along
// with it is ignored.
TEST(QuaternionTest, LookRotationZeroForwardIsIdentity) {
    EXPECT_EQ(Quaternion::look_rotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::look_rotation(Vector3::zero(), kRight), Quaternion::identity());
}

// For cases where up is zero or parallel to forward. The result must still be a unit rotation that
// looks along forward, but its up may be any unit vector at a right angle, so the roll is left
// open.
void expect_valid_look_without_usable_up(Vector3 forward, Vector3 up) {
    const Quaternion q = Quaternion::look_rotation(forward, up);
    ASSERT_TRUE(finite(q)) << forward.to_string() << " " << up.to_string();
    EXPECT_NEAR(norm(q), 1.0f, 1e-5f);
    EXPECT_TRUE(near(q * kForward, forward.normalized(), 1e-5f));
    // Some up orthogonal to forward.
    EXPECT_NEAR(dot(q * kUp, forward.normalized()), 0.0f, 1e-5f);
    EXPECT_NEAR((q * kUp).magnitude(), 1.0f, 1e-5f);
}

TEST(QuaternionTest, LookRotationForwardParallelToUpGivesNoNan) {
    expect_valid_look_without_usable_up(kUp, kUp);
    expect_valid_look_without_usable_up(-kUp, kUp);
    expect_valid_look_without_usable_up({0, 5, 0}, kUp);
    expect_valid_look_without_usable_up(kRight, kRight);
    expect_valid_look_without_usable_up(kRight, -kRight);
    expect_valid_look_without_usable_up(kForward, kForward);
    // Parallel but neither unit length nor along an axis, so comparing the two vectors directly
    // would not detect it.
    expect_valid_look_without_usable_up({1, 2, 3}, {2, 4, 6});
    expect_valid_look_without_usable_up({1, 2, 3}, Vector3::zero());
    expect_valid_look_without_usable_up(kUp, Vector3::zero());
    // The cross product with up is about 1e-7 long, so a test for exactly zero would let this pair
    // through.
    expect_valid_look_without_usable_up({1e-7f, 1, 0}, kUp);  // almost parallel
}

// Pins the roll for the unusable up vectors, which the helper above leaves open.
TEST(QuaternionTest, LookRotationFallsBackToWorldUp) {
    // An unusable up (zero or parallel to forward) is replaced by the world up when possible.
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(kRight, kRight), Quaternion::euler(0, 90, 0)));
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(kForward, Vector3::zero()), Quaternion::identity()));
}

// Here the world up is parallel to forward too, so it cannot serve as the fallback and another
// choice is needed. Looking down, up becomes forward; looking up, it becomes backward.
TEST(QuaternionTest, LookRotationStraightUpOrDownActsLikePitch) {
    // With the default up, looking straight down or up keeps right as right, like a pure pitch.
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(-kUp), Quaternion::euler(90, 0, 0)));
    EXPECT_TRUE(same_rotation(Quaternion::look_rotation(kUp), Quaternion::euler(-90, 0, 0)));
}

// ---------------------------------------------------------------------------------------------
// Interpolation and angle

TEST(QuaternionTest, LerpUnnormalizedIsComponentWise) {
    const Quaternion a{0, 0, 0, 1}, b{1, 2, 3, 5};
    const Quaternion m = lerp_unnormalized(a, b, 0.5f);
    EXPECT_FLOAT_EQ(m.x, 0.5f);
    EXPECT_FLOAT_EQ(m.y, 1.0f);
    EXPECT_FLOAT_EQ(m.z, 1.5f);
    EXPECT_FLOAT_EQ(m.w, 3.0f);
    EXPECT_EQ(lerp_unnormalized(a, b, -1), a);
    EXPECT_EQ(lerp_unnormalized(a, b, 0), a);
    EXPECT_EQ(lerp_unnormalized(a, b, 1), b);
    EXPECT_EQ(lerp_unnormalized(a, b, 9), b);
}

TEST(QuaternionTest, LerpIsNormalisedAndClamped) {
    const Quaternion a = Quaternion::euler(0, 0, 0), b = Quaternion::euler(0, 90, 0);
    EXPECT_TRUE(same_rotation(lerp(a, b, 0), a));
    EXPECT_TRUE(same_rotation(lerp(a, b, 1), b));
    EXPECT_TRUE(same_rotation(lerp(a, b, -5), a));
    EXPECT_TRUE(same_rotation(lerp(a, b, 5), b));
    // Symmetric case: the midpoint of a normalised lerp is exactly half way.
    EXPECT_TRUE(same_rotation(lerp(a, b, 0.5f), Quaternion::euler(0, 45, 0)));
    // A straight blend falls inside the unit sphere; for these two quaternions it is only about
    // 0.94 long at t = 0.3, so the result has to be rescaled.
    for (float t : {0.1f, 0.3f, 0.7f}) EXPECT_NEAR(norm(lerp(a, b, t)), 1.0f, kEps);
}

TEST(QuaternionTest, LerpTakesShorterArc) {
    const Quaternion a = Quaternion::euler(0, 10, 0), b = Quaternion::euler(0, 80, 0);
    // The same rotation as b with every sign flipped, which makes its dot product with a negative.
    // Both interpolations must notice this and turn one side round, or the midpoint would not be
    // yaw 45.
    const Quaternion neg_b{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(same_rotation(lerp(a, neg_b, 0.5f), Quaternion::euler(0, 45, 0)));
    EXPECT_TRUE(same_rotation(slerp(a, neg_b, 0.5f), Quaternion::euler(0, 45, 0)));
    // From yaw 0 to yaw 270 the short way is through yaw -45 (= 315), not through 135.
    const Quaternion c = Quaternion::identity(), d = Quaternion::euler(0, 270, 0);
    // Yaw 270 is about (0, 0.707, 0, -0.707), whose dot product with the identity is negative.
    // Flipped, it is yaw -90, and half of that is -45.
    EXPECT_TRUE(same_rotation(slerp(c, d, 0.5f), Quaternion::euler(0, -45, 0)));
    EXPECT_TRUE(same_rotation(lerp(c, d, 0.5f), Quaternion::euler(0, -45, 0)));
}

// The end points are compared as rotations, because taking the shorter arc may return b with its
// signs flipped.
TEST(QuaternionTest, SlerpEndPointsAndClamp) {
    const Quaternion a = Quaternion::euler(10, 20, 30), b = Quaternion::euler(-40, 100, 5);
    EXPECT_TRUE(same_rotation(slerp(a, b, 0), a));
    EXPECT_TRUE(same_rotation(slerp(a, b, 1), b));
    EXPECT_TRUE(same_rotation(slerp(a, b, -1), a));
    EXPECT_TRUE(same_rotation(slerp(a, b, 2), b));
}

TEST(QuaternionTest, SlerpHasConstantAngularSpeed) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 120, 0);
    // A quarter of 120 degrees. A normalised lerp would be at about 27.8 degrees here, so this
    // tells the two apart.
    EXPECT_TRUE(same_rotation(slerp(a, b, 0.25f), Quaternion::euler(0, 30, 0)));
    for (Vector3 e : random_angles(100, 13)) {
        const Quaternion p = Quaternion::euler(e);
        const Quaternion q = Quaternion::euler(e.y, e.z, e.x);
        const float total = angle(p, q);
        for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
            const Quaternion s = slerp(p, q, t);
            EXPECT_NEAR(norm(s), 1.0f, kEps);
            // Together with the next check this places s on the shortest path: the two parts have
            // the right sizes and add up to the whole angle. The tolerance is in degrees.
            EXPECT_NEAR(angle(p, s), t * total, 0.02f);
            EXPECT_NEAR(angle(s, q), (1 - t) * total, 0.02f);
        }
    }
}

TEST(QuaternionTest, SlerpOfNearlyIdenticalInputs) {
    // Exactly identical inputs (dot is exactly 1 or -1) must not divide 0 by 0.
    const Quaternion id = Quaternion::identity();
    EXPECT_TRUE(same_rotation(slerp(id, id, 0.5f), id));
    EXPECT_TRUE(same_rotation(slerp(id, Quaternion(0, 0, 0, -1), 0.5f), id));
    // A half turn about up, written out so that its components and its dot product with itself are
    // exact.
    const Quaternion yaw{0, 1, 0, 0};
    EXPECT_TRUE(same_rotation(slerp(yaw, yaw, 0.25f), yaw));
    const Quaternion a = Quaternion::euler(10, 20, 30);
    EXPECT_TRUE(same_rotation(slerp(a, a, 0.5f), a));
    const Quaternion neg_a{-a.x, -a.y, -a.z, -a.w};
    EXPECT_TRUE(same_rotation(slerp(a, neg_a, 0.5f), a));
    // Even the largest difference, 0.01 degrees, puts the dot product at about 1 - 4e-9, which
    // rounds to 1 in a float. An angle taken from it would be 0, and the usual formula would
    // divide by its sine.
    for (float delta : {1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f}) {
        const Quaternion b = Quaternion::euler(10, 20 + delta, 30);
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            const Quaternion s = slerp(a, b, t);
            ASSERT_TRUE(finite(s)) << delta;
            EXPECT_NEAR(norm(s), 1.0f, kEps);
            EXPECT_TRUE(same_rotation(s, Quaternion::euler(10, 20 + delta * t, 30), 1e-5f));
        }
    }
}

// The angle is in degrees, symmetric and never above 180. The check at 0.01 degrees rules out a
// plain acos of the dot product: that product rounds to 1 in a float, so the answer would be 0,
// well outside the tolerance of 1e-4.
TEST(QuaternionTest, AngleBetweenRotations) {
    const Quaternion id = Quaternion::identity();
    EXPECT_NEAR(angle(id, id), 0.0f, 1e-4f);
    EXPECT_NEAR(angle(id, Quaternion::euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(angle(Quaternion::euler(0, 90, 0), id), 90.0f, 1e-3f);
    EXPECT_NEAR(angle(id, Quaternion::euler(0, 180, 0)), 180.0f, 1e-3f);
    // 270 one way is 90 the other: always in 0..180.
    EXPECT_NEAR(angle(id, Quaternion::euler(0, 270, 0)), 90.0f, 1e-3f);
    // The roll differs by 340 degrees one way and 20 the other; the shorter way counts.
    EXPECT_NEAR(angle(Quaternion::euler(0, 0, 10), Quaternion::euler(0, 0, 350)), 20.0f, 1e-3f);
    // q and -q are the same rotation.
    const Quaternion q = Quaternion::euler(12, 34, 56);
    EXPECT_NEAR(angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
    // Small angles stay accurate.
    EXPECT_NEAR(angle(id, Quaternion::euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    // Independent of a common rotation.
    EXPECT_NEAR(angle(q * Quaternion::euler(0, 30, 0), q), 30.0f, 1e-3f);
    // Random pairs check only the range, which also rejects NaN, since NaN fails both comparisons.
    for (Vector3 e : random_angles(500, 14)) {
        const float a = angle(Quaternion::euler(e), Quaternion::euler(e.z, e.x, e.y));
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 180.0f);
    }
}

}  // namespace
}  // namespace engine
