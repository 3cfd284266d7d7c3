#include "Externals/OstrelLib/LLocaleDB.h"

#include <string>
#include <unordered_map>

namespace OstrelLib {

namespace {

struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The four tables, filled once: codes to languages and countries to codes from the listings, the
// other two by walking those (every code and every member occurs once).
struct Tables
{
    std::unordered_map<LLanguages, std::string> mLanguageToCode;
    std::unordered_map<std::string, LLanguages, TextHash, std::equal_to<>> mCodeToLanguage;
    std::unordered_map<std::string, LCountries, TextHash, std::equal_to<>> mCodeToCountry;
    std::unordered_map<LCountries, std::string> mCountryToCode;

    Tables()
    {
#define OSTREL_LOCALE_LANGUAGE_CODE_(X, member, value, code)                                                 \
    mCodeToLanguage.emplace(code, LLanguages::member);
#define OSTREL_LOCALE_COUNTRY_CODE_(X, member, value, code) mCountryToCode.emplace(LCountries::member, code);
        OSTREL_LANGUAGE_TABLE(OSTREL_LOCALE_LANGUAGE_CODE_, _)
        OSTREL_COUNTRY_TABLE(OSTREL_LOCALE_COUNTRY_CODE_, _)
#undef OSTREL_LOCALE_LANGUAGE_CODE_
#undef OSTREL_LOCALE_COUNTRY_CODE_
        for (const auto& [code, language] : mCodeToLanguage)
            mLanguageToCode.emplace(language, code);
        for (const auto& [country, code] : mCountryToCode)
            mCodeToCountry.emplace(code, country);
    }
};

const Tables& GetTables()
{
    static const Tables tables;
    return tables;
}

}  // namespace

LLanguages LLocaleDB::GetLanguageFromCode(std::string_view langCode)
{
    const auto& map = GetTables().mCodeToLanguage;
    auto it = map.find(langCode);
    return it == map.end() ? LLanguages::Invalid : it->second;
}

LCountries LLocaleDB::GetCountryFromCode(std::string_view countryCode)
{
    std::string upper(countryCode);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const auto& map = GetTables().mCodeToCountry;
    auto it = map.find(upper);
    return it == map.end() ? LCountries::Invalid : it->second;
}

}  // namespace OstrelLib
