#include "Externals/OstrelLib/DVector.h"

#include <fmt/core.h>

namespace OstrelLib {

namespace {

[[noreturn]] void ThrowIndex(const char* type, int32_t i, int32_t last)
{
    throw OutOfRangeError(fmt::format("{} index {} is outside 0..{}", type, i, last));
}

}  // namespace

fixfloat& DVector2::operator[](int32_t i)
{
    switch (i) {
    case 0:
        return X;
    case 1:
        return Y;
    default:
        ThrowIndex("DVector2", i, 1);
    }
}

std::string DVector2::ToString() const
{
    return fmt::format("({:F2}, {:F2})", X, Y);
}

fixfloat& DVector3::operator[](int32_t i)
{
    switch (i) {
    case 0:
        return X;
    case 1:
        return Y;
    case 2:
        return Z;
    default:
        ThrowIndex("DVector3", i, 2);
    }
}

std::string DVector3::ToString() const
{
    return fmt::format("({:F2}, {:F2}, {:F2})", X, Y, Z);
}

fixfloat& DVector4::operator[](int32_t i)
{
    switch (i) {
    case 0:
        return X;
    case 1:
        return Y;
    case 2:
        return Z;
    case 3:
        return W;
    default:
        ThrowIndex("DVector4", i, 3);
    }
}

std::string DVector4::ToString() const
{
    return fmt::format("({:F2}, {:F2}, {:F2}, {:F2})", X, Y, Z, W);
}

}  // namespace OstrelLib
