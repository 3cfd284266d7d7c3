// The application's four-part version value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OstrelLib {

struct LVersion
{
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Build = 0;
    int32_t Revision = 0;

    constexpr LVersion() = default;
    constexpr LVersion(int32_t major, int32_t minor, int32_t build, int32_t revision)
        : Major(major), Minor(minor), Build(build), Revision(revision)
    {
    }

    // Splits at '.', trims each part and reads the first four as decimal int32 in order; an
    // unreadable or missing part is 0, parts after the fourth are ignored.
    static LVersion Parse(std::string_view fullName);

    std::string MainName() const;  // "Major.Minor"
    std::string Name() const;      // "Major.Minor.Build"
    std::string ToString() const { return Name(); }
    std::string FullName() const;  // with ".Revision" when Revision > 0
    // True when any of Major, Minor, Build is nonzero.
    bool Valid() const { return Major != 0 || Minor != 0 || Build != 0; }

    friend bool operator==(const LVersion&, const LVersion&) = default;
};

}  // namespace OstrelLib
