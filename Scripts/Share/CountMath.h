// Counts from the server are summed and scaled in 64 bits, then clamped back to 32, so that large or
// negative values cannot overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Torka {

constexpr int32_t ClampToInt32(int64_t x)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace Torka
