// Single-precision vectors, rotations and matrices of the host's scene. Coordinates: +X right, +Y up,
// +Z forward; angles in the interface are degrees. Matrices act on column vectors (v' = M v) and a
// transform's matrix is translation x rotation x scale.
#pragma once

#include <array>
#include <cstdint>

namespace Host {

struct Vector3
{
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 v, float m) { return {v.x * m, v.y * m, v.z * m}; }
    friend constexpr Vector3 operator*(float m, Vector3 v) { return {v.x * m, v.y * m, v.z * m}; }
    friend constexpr Vector3 operator/(Vector3 v, float d) { return {v.x / d, v.y / d, v.z / d}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to 0..1
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

    float Magnitude() const;
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    // The unit vector of this direction; a vector shorter than 1e-5 gives zero.
    Vector3 Normalized() const;
};

struct Quaternion
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Rotation of `degrees` about `axis` (normalised here); a zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Euler angles in degrees, applied about Z first, then X, then Y (roll, pitch, yaw).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The rotation that turns +Z to `forward` and +Y as near to `upwards` as it can. A zero forward gives
    // the identity; an up parallel to forward is replaced by the shortest turn from +Z.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::Up());
    // The shortest rotation turning direction `from` to direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }  // q of unit length
    static constexpr float Dot(Quaternion a, Quaternion b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Spherical interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // The angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // The Euler angles (Z, X, Y order as in Euler), each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;

    // Composition: (a * b) rotates by b first, then by a.
    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

struct Vector4
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vector3 XYZ() const { return {x, y, z}; }
    friend constexpr bool operator==(Vector4 a, Vector4 b) = default;
};

// Linear RGBA, each channel nominally 0..1.
// A colour channel of 0..1 as a byte, rounded to the nearest (outside 0..1 clamped).
inline uint8_t ChannelToByte(float v)
{
    return static_cast<uint8_t>((v < 0 ? 0.0f : (v > 1 ? 1.0f : v)) * 255.0f + 0.5f);
}

struct Color
{
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend constexpr bool operator==(Color x, Color y) = default;
    friend constexpr Color operator*(Color x, Color y)
    {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float m) { return {x.r * m, x.g * m, x.b * m, x.a * m}; }
    friend constexpr Color operator+(Color x, Color y)
    {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
};

struct Matrix4x4
{
    // Column-major: element (row, col) is m[col * 4 + row].
    std::array<float, 16> m{};

    static Matrix4x4 Identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation x rotation x scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);

    float& operator()(int32_t row, int32_t col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float operator()(int32_t row, int32_t col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) = default;

    // The general inverse; a singular matrix gives all zeros.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    // A point with w = 1, divided by the resulting w (projections included).
    Vector3 MultiplyPoint(Vector3 p) const;
    // A point with w = 1 through the upper 3 x 4 part only (affine matrices).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // A direction: the upper 3 x 3 part only.
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The full product with a four-component column vector.
    Vector4 Multiply(Vector4 v) const
    {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }
};

}  // namespace Host
