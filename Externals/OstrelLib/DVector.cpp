/*
 * Turns text into fixed-point vectors and back, and gives checked access to components by index.
 * Both parsers read each part through ReadComponent, and the const index operators in the header
 * forward to the ones here, so the range check exists once per type.
 */
#include "Externals/OstrelLib/DVector.h"

#include <fmt/core.h>

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtil.h"

namespace OstrelLib {

namespace {

// Goes through float and then truncates: "0.1" becomes raw 6553, not 6554.
fixfloat ReadComponent(std::string_view part)
{
    return fixfloat::FromFloat(LUtil::ParseFloat(part, 0.0f));
}

}  // namespace

DVector2 DVector2::Parse(std::string_view str)
{
    if (str.empty())
        return Zero;
    std::string first;
    std::string second;
    LExtenstion::SplitWord(str, ',', first, second, true);
    return {ReadComponent(first), ReadComponent(second)};
}

DVector3 DVector3::Parse(std::string_view str)
{
    const std::vector<std::string> parts = LExtenstion::ParseCSV(str, false);
    DVector3 result;
    // The limit of 3 keeps the index operator from throwing on longer text: "1,2,3,4" drops the 4,
    // and "1,2" leaves Z at 0.
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
        result[static_cast<int32_t>(i)] = ReadComponent(parts[i]);
    return result;
}

fixfloat& DVector2::operator[](int32_t i)
{
    switch (i) {
    case 0:
        return X;
    case 1:
        return Y;
    default:
        // ThrowIndex must not return, since no return statement follows the switch.
        ThrowIndex("DVector2", i, 2);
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
        ThrowIndex("DVector3", i, 3);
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
        ThrowIndex("DVector4", i, 4);
    }
}

// Two decimals hide small differences, so unequal vectors can print alike.
std::string DVector4::ToString() const
{
    return fmt::format("({:F2}, {:F2}, {:F2}, {:F2})", X, Y, Z, W);
}

}  // namespace OstrelLib
