// Text builders lent to text code so that building a text reuses memory instead of allocating.
#pragma once

#include <cstddef>
#include <string>

namespace OstrelLib {

// Each thread has its own pool, without upper bound; pooled builders keep their room.
class LStringBuilderPool
{
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 4000;

    // A builder from the pool, or a new one with room for DEFAULT_CAPACITY characters.
    static std::string Acquire();
    // Empties the builder and returns it to the pool.
    static void Release(std::string&& sb);
    // The builder's text; the builder goes back to the pool.
    static std::string GetStringAndRelease(std::string&& sb);
};

}  // namespace OstrelLib
