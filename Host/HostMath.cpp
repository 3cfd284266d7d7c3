/*
 * Vector, quaternion and 4 x 4 matrix arithmetic for placing and turning things. Matrices act on
 * column vectors and keep the translation in the last column, and in products of both matrices and
 * quaternions the right-hand factor acts first. Public angles are in degrees and are converted to
 * radians only around the trigonometric calls. Degenerate input mostly gets a defined result
 * instead of a division by zero: a tiny vector normalises to zero, a tiny quaternion to the
 * identity, and the rotation builders turn a zero direction into the identity.
 */
#include "Host/HostMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Host {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

// An angle in degrees brought into [0, 360).
float Wrap360(float degrees)
{
    // The remainder keeps the sign of its input: -90 stays -90 and becomes 270 with the addition.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0)
        a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which lies outside the range, so it
    // becomes 0.
    return a >= 360.0f ? 0.0f : a;
}

// The quaternion of an orthonormal rotation matrix given by its columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward)
{
    // The names are row then column: m10 is row 1 of the first column.
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one quaternion component, chosen large enough to keep the
    // division stable. The identity has trace 3, so s = 4 and w = 1; half a turn about x has trace
    // -1 and takes the next branch, where s = 4 gives x = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
{
    // The clamp rules out extrapolation: t = 1.5 gives the same point as t = 1.
    t = Clamp01(t);
    return a + (b - a) * t;
}

float Vector3::Magnitude() const
{
    return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const
{
    const float len = Magnitude();
    // Vectors of length 1e-5 or less become zero, which callers such as AngleAxis and LookRotation
    // test for.
    return len > 1e-5f ? *this / len : Zero();
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero())
        return Identity();
    // A quaternion stores half the angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z)
{
    // Turns about z first, then x, then y. EulerAngles undoes exactly this order, so the two must
    // change together.
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero())
        return Identity();
    Vector3 right = Vector3::Cross(upwards, f);
    // The cross product vanishes when upwards is zero or parallel to forward, and then no roll can
    // be derived from it. The shortest turn onto the direction is used instead.
    if (right.SqrMagnitude() < 1e-12f)
        return FromToRotation(Vector3::Forward(), f);
    right = right.Normalized();
    // Recomputed because upwards need not be perpendicular to forward; the basis must be
    // orthonormal for FromBasis.
    const Vector3 up = Vector3::Cross(f, right);
    return FromBasis(right, up, f);
}

// The shortest turn from one direction to the other; lengths do not matter. If either vector is
// zero, the dot and cross products are both zero and the last line gives the identity.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // If the direction runs along x, its cross product with right vanishes, so up serves
        // instead.
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d are in the ratio of the sine to the cosine of the half angle, so
    // normalising is enough. For perpendicular directions, d = 0 gives w = 1 / sqrt(2), the cosine
    // of 45 degrees.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Clamp01(t);
    float cosTheta = Dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Closer than this, about 1.8 degrees between the quaternions, the sine nears zero and the
    // division becomes unstable. The linear weights set above are then used, and the final
    // normalisation restores unit length.
    if (cosTheta < 0.9995f) {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // The absolute value treats a quaternion and its negative as equal, which limits the result to
    // 0..180. The cap at 1 keeps a rounding excess from making acos return NaN.
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

// Returns angles that rebuild the same rotation through Euler, not necessarily the ones it was
// made from: Euler(100, 0, 0) comes back as about (80, 180, 180).
Vector3 Quaternion::EulerAngles() const
{
    // For R = Ry Rx Rz: R12 = -sin x, R02 / R22 = tan y, R10 / R11 = tan z.
    const Quaternion q = Normalized();
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about a quarter of a degree of straight up or down, r02, r22, r10 and r11 all
    // approach zero, so their arctangents would be mostly noise.
    if (std::fabs(sx) > 0.99999f) {
        // Pitch of a quarter turn: roll and yaw turn about one axis; roll is taken as 0.
        ex = std::asin(sx);
        const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
        // With roll 0, r00 is the cosine of the yaw and r20 its negated sine.
        ey = std::atan2(-r20, r00);
        ez = 0;
    } else {
        const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
        const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
        const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ex = std::asin(sx);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    // Negative angles come out wrapped: a pitch of -30 is returned as 330.
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const
{
    const float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-12f)
        return Identity();
    return {x / len, y / len, z / len, w / len};
}

// The order matters: a * b turns by b first and then by a. The product is not renormalised, so
// long chains can drift from unit length.
Quaternion operator*(Quaternion a, Quaternion b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit quaternion; any other length distorts the vector as well as turning it.
Vector3 operator*(Quaternion q, Vector3 v)
{
    // v + 2 w (u x v) + 2 u x (u x v), u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::Identity()
{
    Matrix4x4 r;
    // Only the diagonal is set, so this relies on a default Matrix4x4 being all zeros.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t)
{
    Matrix4x4 r = Identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Expects a unit quaternion. For 90 degrees about z, z and w are 0.7071, so r(1, 0) = 1 and r(0,
// 0) = 0: the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = Identity();
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s)
{
    Matrix4x4 r = Identity();
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Equals Translate * Rotate * Scale without the two products: scaling acts first, so each rotation
// column is multiplied by its own factor and the translation is left unscaled.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s)
{
    Matrix4x4 r = Rotate(q);
    for (int32_t row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    // Built in a separate matrix, so the result may be assigned to either operand.
    Matrix4x4 r;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 4; ++col) {
            float sum = 0;
            for (int32_t k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

// Fills inv with the adjugate and then divides by the determinant. The formula holds for row or
// column storage alike, because the inverse of a transpose is the transpose of the inverse.
Matrix4x4 Matrix4x4::Inverse() const
{
    // Cofactor expansion over 2 x 2 sub-determinants.
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four cofactors already computed, which makes it an expansion along the first four
    // stored elements.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix, such as one with a zero scale, returns the default matrix, so callers
    // cannot assume that the product with the original is the identity.
    if (det == 0)
        return r;
    for (std::size_t i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const
{
    Matrix4x4 r;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

// Applies the full matrix with the perspective divide: a w of 2 halves the result. When w is 0 the
// undivided point is returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    const auto& a = *this;
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    const Vector3 r = MultiplyPoint3x4(p);
    return w == 0 ? r : r / w;
}

// Skips the bottom row, so it agrees with MultiplyPoint only where w is 1, as for matrices from
// TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
{
    const auto& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// For directions: the translation column is left out, while rotation and scale still apply, so the
// length may change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    const auto& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

}  // namespace Host
