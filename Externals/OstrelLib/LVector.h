// Float vectors of two, three and four components.
#pragma once

namespace OstrelLib {

struct LVector2
{
    float X = 0;
    float Y = 0;

    constexpr LVector2() = default;
    constexpr LVector2(float x, float y) : X(x), Y(y) {}
};

}  // namespace OstrelLib
