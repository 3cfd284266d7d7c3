// An axis-aligned box of 32-bit floats grown point by point from Empty, and a sphere by centre and
// radius. Presentation data: nothing in the simulation decides on them.
#pragma once

#include "Externals/OstrelLib/LVector.h"

#include <cstdint>

namespace OstrelLib {

struct LBoundBox
{
    LVector3 Min;
    LVector3 Max;

    // The inverted box (Min at +3.4028235e38, Max at -3.4028235e38) that any Add turns into the box of
    // what was added. Its Center is (0, 0, 0) and its Size -infinity: add a point before measuring.
    static const LBoundBox Empty;

    constexpr LBoundBox() = default;
    constexpr explicit LBoundBox(const LVector3& p) : Min(p), Max(p) {}
    constexpr LBoundBox(const LVector3& min, const LVector3& max) : Min(min), Max(max) {}

    // Min = center - size / 2, Max = center + size / 2.
    static LBoundBox FromCenterSize(const LVector3& center, const LVector3& size);
    // The cube of edge size around center.
    static LBoundBox FromCenterSize(const LVector3& center, float size);

    // (Min + Max) * 0.5.
    LVector3 Center() const;
    // Max - Min.
    LVector3 Size() const;
    // Corner 0 to 7: X from Max when bit 0 is set, Y when bit 1 is, Z when bit 2 is, else from Min. Any
    // other index raises OutOfRangeError.
    LVector3 Corner(int32_t index) const;

    // Grows to hold the point.
    void Add(const LVector3& p);
    // Grows to hold the box.
    void Add(const LBoundBox& bb);
    // Min -= dt, Max += dt.
    void Inflate(const LVector3& dt);
    void Inflate(float dx, float dy, float dz);
    void Inflate(float d);
    // Scales the box about its centre by s: Inflate(Size * (s - 1) * 0.5).
    void Scale(float s);
};

inline constexpr LBoundBox LBoundBox::Empty{LVector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f),
                                            LVector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f)};

struct LBoundSphere
{
    LVector3 Center;
    float Radius = 0.0f;

    constexpr LBoundSphere() = default;
    constexpr LBoundSphere(const LVector3& center, float radius) : Center(center), Radius(radius) {}

    // The box that bounds the sphere: the cube of edge 2 * Radius around Center.
    LBoundBox GetBox() const;
};

}  // namespace OstrelLib
