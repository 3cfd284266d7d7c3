// A number that converts to the uniform vector (v, v, v).
#pragma once

#include "Host/HostMath.h"

namespace OstrelLib::Engine {

struct ScalarVector3
{
    float Value = 0;

    constexpr ScalarVector3() = default;
    constexpr ScalarVector3(float value) : Value(value) {}  // NOLINT: converts like the number
    constexpr explicit ScalarVector3(double value) : Value(static_cast<float>(value)) {}
    constexpr operator Host::Vector3() const { return {Value, Value, Value}; }  // NOLINT
};

}  // namespace OstrelLib::Engine
