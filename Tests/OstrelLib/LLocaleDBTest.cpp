/*
 * Checks the language and country listings and the lookups from code to enum value. The listings
 * must be numbered without gaps from zero, so that a value equals its position. The two lookups
 * treat case differently, and both answer Invalid for a code they don't know.
 */
#include "Externals/OstrelLib/LLocaleDB.h"

#include <gtest/gtest.h>

namespace {

using OstrelLib::LCountries;
using OstrelLib::LEnum;
using OstrelLib::LLanguages;
using OstrelLib::LLocaleDB;

TEST(LLocaleDB, ListingsAreNumberedInOrder)
{
    // A changed number of entries stops the build here, before the loops below run.
    static_assert(LEnum<LLanguages>::Size() == 185);
    static_assert(LEnum<LCountries>::Size() == 250);
    for (std::size_t i = 0; i < LEnum<LLanguages>::Size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(LEnum<LLanguages>::Entries()[i].value), i);
    for (std::size_t i = 0; i < LEnum<LCountries>::Size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(LEnum<LCountries>::Entries()[i].value), i);
    // The last value is the size less one, 184 of 185 and 249 of 250. English pins a place in the
    // middle, so an entry added or removed before it shows up.
    EXPECT_EQ(static_cast<int>(LLanguages::English), 42);
    EXPECT_EQ(static_cast<int>(LLanguages::Zulu), 184);
    EXPECT_EQ(static_cast<int>(LCountries::ZIMBABWE), 249);
}

TEST(LLocaleDB, LanguageCodesAreExact)
{
    // Case matters in the whole code, the script part included: "zh-Hans" is found and "zh-hans"
    // isn't.
    const std::pair<const char*, LLanguages> rows[] = {
        {"en", LLanguages::English},
        {"EN", LLanguages::Invalid},
        {"aa", LLanguages::Afar},
        {"zu", LLanguages::Zulu},
        {"zh-Hans", LLanguages::Chinese_Simplified},
        {"zh-hans", LLanguages::Invalid},
        {"zh-Hant", LLanguages::Chinese_Traditional},
        {"or", LLanguages::Oriya},
        {"no", LLanguages::Norwegian},
        {"ko", LLanguages::Korean},
        {"", LLanguages::Invalid},
        {"xx", LLanguages::Invalid},
    };
    for (const auto& [code, language] : rows)
        EXPECT_EQ(LLocaleDB::GetLanguageFromCode(code), language) << code;
}

TEST(LLocaleDB, CountryCodesIgnoreCase)
{
    // Two-letter codes match in upper, lower or mixed case; the three-letter "USA" is refused.
    const std::pair<const char*, LCountries> rows[] = {
        {"us", LCountries::UNITED_STATES}, {"US", LCountries::UNITED_STATES}, {"kr", LCountries::KOREA},
        {"KP", LCountries::KOREA_NORTH},   {"af", LCountries::AFGHANISTAN},   {"Zw", LCountries::ZIMBABWE},
        {"XX", LCountries::Invalid},       {"", LCountries::Invalid},         {"USA", LCountries::Invalid},
    };
    for (const auto& [code, country] : rows)
        EXPECT_EQ(LLocaleDB::GetCountryFromCode(code), country) << code;
}

}  // namespace
