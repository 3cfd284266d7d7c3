/*
 * Builds, measures and grows boxes by plain arithmetic on their Min and Max corners. The Inflate
 * overloads end in the vector one, which Scale also uses, and a sphere's box comes from
 * FromCenterSize.
 */
#include "Externals/OstrelLib/LBoundBox.h"

#include "Externals/OstrelLib/LErrors.h"

#include <string>

namespace OstrelLib {

LBoundBox LBoundBox::FromCenterSize(const LVector3& center, const LVector3& size)
{
    const LVector3 h = size * 0.5f;
    return LBoundBox(center - h, center + h);
}

LBoundBox LBoundBox::FromCenterSize(const LVector3& center, float size)
{
    return FromCenterSize(center, LVector3(size, size, size));
}

LVector3 LBoundBox::Center() const
{
    return (Min + Max) * 0.5f;
}

LVector3 LBoundBox::Size() const
{
    return Max - Min;
}

LVector3 LBoundBox::Corner(int32_t index) const
{
    if (index < 0 || index > 7) {
        throw OutOfRangeError("LBoundBox::Corner: index " + std::to_string(index) + " is not 0 to 7");
    }
    // Index 5 is binary 101 and gives (Max.X, Min.Y, Max.Z).
    return LVector3((index & 1) ? Max.X : Min.X, (index & 2) ? Max.Y : Min.Y, (index & 4) ? Max.Z : Min.Z);
}

void LBoundBox::Add(const LVector3& p)
{
    Min.TakeMin(p);
    Max.TakeMax(p);
}

void LBoundBox::Add(const LBoundBox& bb)
{
    Min.TakeMin(bb.Min);
    Max.TakeMax(bb.Max);
}

void LBoundBox::Inflate(const LVector3& dt)
{
    Min = Min - dt;
    Max = Max + dt;
}

void LBoundBox::Inflate(float dx, float dy, float dz)
{
    Inflate(LVector3(dx, dy, dz));
}

void LBoundBox::Inflate(float d)
{
    Inflate(LVector3(d, d, d));
}

// Each side moves by half the change in size: an edge of 4 with s = 2 moves 2 outwards at both
// ends and becomes 8. With s below 1 the amount is negative and the box shrinks.
void LBoundBox::Scale(float s)
{
    Inflate(Size() * (s - 1.0f) * 0.5f);
}

LBoundBox LBoundSphere::GetBox() const
{
    // Edge 2 * Radius, so that the box holds the sphere.
    return LBoundBox::FromCenterSize(Center, Radius * 2.0f);
}

}  // namespace OstrelLib
