// A colour packed as 0xRRGGBBAA: red in the top byte, alpha in the low byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "Externals/OstrelLib/LUtil.h"
#include "Host/HostMath.h"

namespace OstrelLib::Engine {

struct IntColor
{
    uint32_t Value = 0;

    constexpr IntColor() = default;
    // value is 0xRRGGBB; alpha 0xFF is appended (the top byte of value is shifted out).
    constexpr IntColor(uint32_t value) : Value(value * 256u + 255u) {}             // NOLINT
    constexpr IntColor(int32_t value) : IntColor(static_cast<uint32_t>(value)) {}  // NOLINT
    constexpr IntColor(uint32_t value, uint32_t alpha) : Value((value << 8) | (alpha & 0xFFu)) {}
    constexpr IntColor(int32_t value, int32_t alpha)
        : IntColor(static_cast<uint32_t>(value), static_cast<uint32_t>(alpha))
    {
    }
    // Six hexadecimal digits RRGGBB (alpha FF) or eight RRGGBBAA; another length is an ArgumentError, a
    // character that is not a hexadecimal digit a FormatError.
    explicit IntColor(std::string_view text);

    // The bytes red, green, blue, alpha.
    LColor32 GetColor32() const;
    // Each byte / 255.
    Host::Color GetColor() const;
    operator LColor32() const { return GetColor32(); }   // NOLINT
    operator Host::Color() const { return GetColor(); }  // NOLINT
};

}  // namespace OstrelLib::Engine
