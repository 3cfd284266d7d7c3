/*
 * Turns string ids into text of the active language and fills placeholders, with the battle data
 * sheets as the default source. Init picks a language, takes its table from the store that Depot()
 * loads on demand, then refreshes what is already on screen; the Get overloads and the helpers
 * built on them read that table. A language change and downloaded strings both go through Init,
 * which swaps the data inside one table object. The joined-id overloads share one buffer, so they
 * are not const. The free functions at the end add fallbacks for a missing table or an empty text.
 */
#include "Scripts/System/TorkaString.h"

#include "Externals/OstrelLib/Engine/Android/LSystemInfo.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/TorkaServices.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <type_traits>

namespace Torka {

namespace {

using OstrelLib::LStringValue;

// FieldValue branches on this at compile time: a vector field is read by element, any other field
// as one scalar.
template <class T> struct IsVector : std::false_type
{
};
template <class T> struct IsVector<std::vector<T>> : std::true_type
{
};

// The text of one scalar field value; none for a type that has no plain text.
template <class T> std::optional<std::string> ScalarText(const T& value)
{
    // An unsupported type gives nullopt, not an empty string, because RefDataSheetParam::Get takes
    // an empty string as a found value and stops there.
    if constexpr (std::is_same_v<T, std::string>)
        return value;
    else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>)
        return LStringValue(value).ToString();
    else if constexpr (std::is_same_v<T, OstrelLib::fixfloat>)
        return value.ToString();
    else if constexpr (OstrelLib::ListedEnum<T>)
        return OstrelLib::LEnum<T>::ToString(value);
    else
        return std::nullopt;
}

// An array element as a float, when it is a number.
template <class T> std::optional<float> ElementFloat(const T& value)
{
    // bool is tested first because it also counts as arithmetic and would otherwise read as 1 or
    // 0.
    if constexpr (std::is_same_v<T, bool>)
        return std::nullopt;
    else if constexpr (std::is_arithmetic_v<T>)
        return static_cast<float>(value);
    else if constexpr (std::is_same_v<T, OstrelLib::fixfloat>)
        return static_cast<float>(value);
    else
        return std::nullopt;
}

// The value of field `field` of `row` (element `element`, counted from 1, of an array field).
template <class Row>
std::optional<std::string> FieldValue(const Row& row, std::string_view field, int32_t element)
{
    std::optional<std::string> result;
    OstrelLib::LRecord<Row>::ForEachMember([&](auto member) {
        // The callback cannot end the walk over the members, so after a hit the remaining ones are
        // skipped here.
        if (result || member.name != field)
            return;
        const auto& value = member.Get(row);
        using T = std::decay_t<decltype(value)>;
        if constexpr (IsVector<T>::value) {
            // With 3 elements, 1 to 3 are read, while 0 or 4 gives an empty text. That still
            // counts as a result, so the placeholder goes blank and the parent is not asked.
            if (element < 1 || static_cast<std::size_t>(element) > value.size()) {
                result = std::string();
                return;
            }
            // Array numbers lose their sign, so -15 reads as 15; scalar fields do not pass through
            // this fabs. An element that is not a number leaves the result unset.
            if (const auto number = ElementFloat(value[static_cast<std::size_t>(element) - 1]))
                result = LStringValue(std::fabs(*number)).ToString();
        } else {
            result = ScalarText(value);
        }
    });
    return result;
}

template <class Table>
std::optional<std::string> TableValue(const Table& table, std::string_view id, std::string_view field,
                                      int32_t element)
{
    const auto found = table.find(std::string(id));
    // A null row counts as a missing one; nullopt lets the caller go on to the parent source.
    if (found == table.end() || found->second == nullptr)
        return std::nullopt;
    return FieldValue(*found->second, field, element);
}

std::string Lower(std::string text)
{
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A value that reads as a float (the parse's failure marker is the float minimum).
std::optional<float> ReadNumber(const std::string& value)
{
    const std::optional<float> number = OstrelLib::LNumberParse::ParseFloat(value);
    if (!number || *number == std::numeric_limits<float>::lowest())
        return std::nullopt;
    return number;
}

}  // namespace

// "$UnitData.tank.hp#2" loses its "$" and splits into table "UnitData", id "tank" and "hp#2",
// which then becomes field "hp" and element 2. Parts after the third are ignored, so an id must
// not contain a dot. Too few parts, absent game data, an unknown table, row or field all end at
// the parent.
LStringValue RefDataSheetParam::Get(std::string_view name) const
{
    std::string_view rest = name;
    if (!rest.empty() && rest.front() == '$') {
        rest.remove_prefix(1);
        const std::vector<std::string_view> parts = OstrelLib::LExtenstion::Split(rest, '.');
        const auto& gameData = GameData();
        if (parts.size() >= 3 && gameData && gameData->BattleDatasheet) {
            const BattleDatasheet& sheet = *gameData->BattleDatasheet;
            std::string_view field = parts[2];
            // mFieldValueIndex counts from 0 and elements from 1. It applies only without a "#",
            // and only array fields use it.
            int32_t element = mFieldValueIndex + 1;
            if (const std::size_t hash = field.find('#'); hash != std::string_view::npos) {
                const std::string number(field.substr(hash + 1));
                element = 1;
                // The whole suffix must be a number: "2x" parses as 2 but uses one of two
                // characters, so element 1 stays. Text without digits and numbers beyond int make
                // stoi throw, which also leaves 1.
                try {
                    std::size_t used = 0;
                    const int parsed = std::stoi(number, &used);
                    if (used == number.size())
                        element = parsed;
                } catch (const std::exception&) {
                }
                field = field.substr(0, hash);
            }
            const std::string_view table = parts[0];
            const std::string_view id = parts[1];
            std::optional<std::string> value;
            if (table == "CardData")
                value = TableValue(sheet.CardData, id, field, element);
            else if (table == "UnitData")
                value = TableValue(sheet.UnitData, id, field, element);
            else if (table == "WeaponData")
                value = TableValue(sheet.WeaponData, id, field, element);
            else if (table == "CmdrSkillData")
                value = TableValue(sheet.CmdrSkillData, id, field, element);
            else if (table == "EffectData")
                value = TableValue(sheet.EffectData, id, field, element);
            else if (table == "BattlePlayData")
                value = TableValue(sheet.BattlePlayStyle, id, field, element);
            if (value)
                return LStringValue(std::move(*value));
        }
    }
    return mParent != nullptr ? mParent->Get(rest) : LStringValue();
}

TorkaString::TorkaString() : mStrTable(std::make_shared<OstrelLib::LStringTable>())
{
    mIdBuilder.reserve(64);
    // "{x:UnitName}": the unit's name, x itself without one, "(Unknown)" for a value that is no text.
    mStrTable->Formatter().Add("UnitName", [this](const LStringValue& value, int32_t) {
        const std::string* id = value.Text();
        if (id == nullptr)
            return std::string("(Unknown)");
        // This runs through the captured this, so the table must not format texts after this
        // object is gone, although others may share the table.
        std::string text = UnitName(*id);
        return text.empty() ? *id : text;
    });
}

StringTableDepot& TorkaString::Depot()
{
    // Loaded on first use and again after ApplyChanges has dropped it, so a returned reference
    // must not be kept across that call. The check rejects a depot without tables.
    if (!mDepot) {
        TorkaAssets* assets = Assets();
        mDepot = TorkaUtil::Load<StringTableDepot>(
            TorkaUtil::StringTableFile, assets ? &assets->CookedStringTable : nullptr, "CookedStringTable",
            [](const StringTableDepot& d) { return !d.Tables.empty(); });
    }
    return *mDepot;
}

std::string TorkaString::LangCodeOf(std::string_view systemLanguage)
{
    static const std::pair<std::string_view, std::string_view> kCodes[] = {
        {"Chinese", "CHN_S"},
        {"ChineseSimplified", "CHN_S"},
        {"ChineseTraditional", "CHN_T"},
        {"French", "FRA"},
        {"German", "DEU"},
        {"Italian", "ITA"},
        {"Japanese", "JPN"},
        {"Korean", "KOR"},
        {"Portuguese", "PRT"},
        {"Russian", "RUS"},
        {"Spanish", "ESP"},
    };
    // The match is exact and case-sensitive; any name not listed, "English" included, becomes
    // "ENG".
    for (const auto& [language, code] : kCodes)
        if (language == systemLanguage)
            return std::string(code);
    return "ENG";
}

void TorkaString::Init()
{
    const StringTableDepot& depot = Depot();
    mValidLanguages = depot.GetAllLanguages();
    const auto& local = GetLocalData();
    std::string lang =
        local && !local->Language.empty() ? local->Language : LangCodeOf(OstrelLib::LSystemInfo::Language());
    // Covers a saved or device language that the store has no table for.
    if (std::find(mValidLanguages.begin(), mValidLanguages.end(), lang) == mValidLanguages.end())
        lang = "ENG";
    mActiveLangCode = lang;
    // The same call supplies the hash of the chosen language. The table object is refilled, not
    // replaced, so whoever already holds the shared pointer sees the new language.
    mStrTable->SetData(depot.GetStringTable(lang, mActiveLangHash));
    // The share-level string hook answers from this table from now on.
    SetStringTable(mStrTable);
    // Tips and open layers are refreshed last, once the new table is in place; earlier they would
    // pick up the old language.
    ScreenHooks::Run(ScreenHooks::Hook::RefreshTips);
    if (OstrelLib::Engine::LUILayerManager* ui = UIManager())
        ui->ApplyLocalization();
}

std::string TorkaString::Get(std::string_view id, const OstrelLib::IStringParam* param) const
{
    // A caller's own param replaces the data-sheet source. To keep "$" references working, wrap
    // that param as the parent of a RefDataSheetParam.
    return mStrTable->GetString(id, param != nullptr ? param : &mRefDataSheetParam);
}

std::string TorkaString::Get(std::string_view id1, std::string_view id2, const OstrelLib::IStringParam* param)
{
    // "Unit.Name" and "tank" give "Unit.Name.tank". The arguments must not view mIdBuilder itself,
    // as assign overwrites it before id2 is read.
    mIdBuilder.assign(id1).append(".").append(id2);
    return Get(std::string_view(mIdBuilder), param);
}

std::string TorkaString::Get(std::string_view id1, std::string_view id2, std::string_view id3,
                             const OstrelLib::IStringParam* param)
{
    mIdBuilder.assign(id1).append(".").append(id2).append(".").append(id3);
    return Get(std::string_view(mIdBuilder), param);
}

std::string TorkaString::GenericErrorMessage() const
{
    // The built-in English sentence keeps a message from being blank when the table has no text
    // for it.
    std::string text = Get("System.Message.GenericError");
    return text.empty() ? "An error has occurred while processing the request." : text;
}

std::string TorkaString::WaitMessage() const
{
    std::string text = Get("System.Message.SystemWaiting");
    return text.empty() ? "Processing... Please wait." : text;
}

std::string TorkaString::GetForFaction(std::string_view key) const
{
    if (key.empty())
        return std::string();
    // The id with the lobby's faction name after it ("Key" + "US"); the plain id without a faction or
    // when the faction's text is empty.
    const ILobbyUI* lobby = Lobby();
    const Faction faction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    if (faction != Faction::none) {
        std::string text = Get(std::string(key) + OstrelLib::LEnum<Faction>::ToString(faction));
        if (!text.empty())
            return text;
    }
    return Get(key);
}

std::string TorkaString::AddUnitOfValue(std::string_view value, std::string_view unit)
{
    return std::string(value) + StatValue(unit);
}

// Picks the coarsest fitting pattern and drops a small remainder: 7230 s is 2 h and 30 s, so hours
// only, while 7260 s shows hours and minutes. Likewise 89999 s shows days only and 90000 s days
// and hours. isNotShowSec matters only from 60 to 179 s; below 60 the seconds pattern is used
// regardless.
std::string TorkaString::RemainTimeStr(int32_t remainSec, bool isNotShowSec)
{
    using OstrelLib::LDateTime;
    const char* key = nullptr;
    if (remainSec < 60)
        key = "SecondAfterOpen";
    else if (remainSec < 180)
        key = isNotShowSec ? "MinAfterOpen" : "MinSecAfterOpen";
    else if (remainSec < LDateTime::SecondsInHour)
        key = "MinAfterOpen";
    else if (remainSec < LDateTime::SecondsInDay)
        key = remainSec % LDateTime::SecondsInHour < 60 ? "HourAfterOpen" : "HourMinAfterOpen";
    else
        key = remainSec % LDateTime::SecondsInDay < LDateTime::SecondsInHour ? "DayAfterOpen"
                                                                             : "DayHourAfterOpen";
    return LDateTime::TimeStr(remainSec, SystemMessage(key));
}

// Up to 600 s counts as online; 601 to 3599 s uses "1HBelow", up to 86399 s hours, and below
// 2592000 s (30 days) days. Only the hour and day texts get the "Prev" suffix.
std::string TorkaString::SessionTimeStr(int32_t elapsedSec, bool& isOnline)
{
    using OstrelLib::LDateTime;
    if (elapsedSec <= 600) {
        isOnline = true;
        return SystemMessage("Online");
    }
    isOnline = false;
    if (elapsedSec < LDateTime::SecondsInHour)
        return LDateTime::TimeStr(elapsedSec, SystemMessage("1HBelow"));
    const char* key = nullptr;
    if (elapsedSec <= 86399)
        key = "HourAfterOpen";
    else if (elapsedSec < 2592000)
        key = "DayAfterOpen";
    else
        return SystemMessage("LongTime");
    return LDateTime::TimeStr(elapsedSec, SystemMessage(key)) + " " + SystemMessage("Prev");
}

std::string TorkaString::CheckConvertToValue(std::string_view tableName, const std::string& value)
{
    const auto& gameData = GameData();
    if (tableName != "ConvertDeployTimeData" || !gameData)
        return value;
    const std::optional<float> t = ReadNumber(value);
    if (!t)
        return value;
    const ConvertDeployTimeData* match = nullptr;
    // Floats are compared with a small tolerance. The loop does not stop at a hit, so the last
    // matching row wins; without one the parsed number itself is returned.
    for (const auto& row : gameData->ConvertDeployTimeData)
        if (row && std::fabs(row->deployTimeValue - *t) <= 0.000001f)
            match = row.get();
    return match ? Get(match->stingId) : LStringValue(*t).ToString();
}

std::string TorkaString::CheckRangeConvertToValue(std::string_view tableName, const std::string& value)
{
    const auto& gameData = GameData();
    const std::optional<float> v = ReadNumber(value);
    if (!v || !gameData)
        return value;
    // The last row whose minimum is not above the value wins, so the rows must be in ascending
    // order: with minimums 0, 5 and 10, a value of 7 takes the row of 5. A value below every
    // minimum stays a number.
    const std::string* stingId = nullptr;
    if (tableName == "ConvertMoveSpeedData") {
        for (const auto& row : gameData->ConvertMoveSpeedData)
            if (row && row->moveSpeedValueMin <= *v)
                stingId = &row->stingId;
    } else if (tableName == "ConvertSplashRangeData") {
        for (const auto& row : gameData->ConvertSplashRangeData)
            if (row && row->splashRangeValueMin <= *v)
                stingId = &row->stingId;
    } else {
        return value;
    }
    return stingId ? Get(*stingId) : LStringValue(*v).ToString();
}

bool TorkaString::CommaIsDecimalSeparator() const
{
    return Lower(Get("_Internal.Setting.DecimalSeparator")) == "comma";
}

std::string TorkaString::ApplyDecimalSeparator(std::string value) const
{
    const bool comma = CommaIsDecimalSeparator();
    // Replaces every occurrence, "1.5" becoming "1,5" in a comma language, so the value should
    // carry no grouping marks.
    std::replace(value.begin(), value.end(), comma ? '.' : ',', comma ? ',' : '.');
    return value;
}

std::string TorkaString::NewsLangCode() const
{
    return Lower(mActiveLangCode);
}

bool TorkaString::TextFilled() const
{
    return mStrTable->Data() && !mStrTable->Data()->empty();
}

std::vector<std::string> TorkaString::GetAvailableLanguages() const
{
    // This list comes from the game data, not from the store; a language that only appears here
    // ends up as "ENG" in Init.
    const auto& gameData = GameData();
    return gameData ? gameData->LanguageList : std::vector<std::string>();
}

std::string TorkaString::GetLangHash(std::string_view lang)
{
    // May load the store, which then stays in memory until the next ApplyChanges.
    return Depot().GetLangHash(lang);
}

bool TorkaString::ChangeLanguage(const std::string& lang)
{
    // Stored before Init runs, because Init reads the language back from the local data.
    if (const auto& local = GetLocalData(); local && local->Language != lang) {
        local->Language = lang;
        local->Save();
    }
    if (lang == mActiveLangCode)
        return false;
    Init();
    return true;
}

void TorkaString::ApplyChanges(const std::vector<std::string>* values)
{
    if (values != nullptr && !values->empty()) {
        StringTableDepot& depot = Depot();
        // Saved before the store is dropped below, since the next Depot() loads it afresh. Init
        // runs even when nothing was applied, and must come before the reset to use the updated
        // store.
        if (depot.ApplyLangValues(*values))
            TorkaUtil::Save(TorkaUtil::StringTableFile, depot);
        Init();
    }
    mDepot.reset();
}

std::string TextOrId(const std::string& id, const OstrelLib::IStringParam* param)
{
    const TorkaString* strings = String();
    std::string text = strings != nullptr ? strings->Get(id, param) : std::string();
    return !text.empty() ? text : id;
}

std::string TextOrEmpty(std::string_view id, const OstrelLib::IStringParam* param)
{
    const TorkaString* strings = String();
    return strings != nullptr ? strings->Get(id, param) : std::string();
}

std::string TextOrFallback(std::string_view key, std::string_view fallback)
{
    // TextOrEmpty already covers a missing table, so one emptiness test handles both cases.
    std::string text = TextOrEmpty(key);
    return !text.empty() ? text : std::string(fallback.empty() ? key : fallback);
}

std::string TextOrShellText(const std::string& id, std::string_view fallback)
{
    std::string text = TextOrEmpty(id);
    return !text.empty() ? text : LobbyShell::Text(id, fallback);
}

std::string TableTextOrId(std::string_view id)
{
    const TorkaString* strings = String();
    return strings != nullptr ? strings->Get(id) : std::string(id);
}

std::string SystemTextOrId(std::string_view key, const OstrelLib::IStringParam* param)
{
    return TextOrId("System.Text." + std::string(key), param);
}

std::string SystemTextOrEmpty(std::string_view key, const OstrelLib::IStringParam* param)
{
    return TextOrEmpty("System.Text." + std::string(key), param);
}

std::string SystemMessageOrId(std::string_view key, const OstrelLib::IStringParam* param)
{
    return TextOrId("System.Message." + std::string(key), param);
}

std::string TextOrIdUnlessEmpty(const std::string& key)
{
    return key.empty() ? std::string() : TextOrId(key);
}

std::string CmdrSkillNameOrId(const std::string& skillId)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->CmdrSkillName(skillId) : skillId;
}

std::string RemainTimeText(int32_t seconds)
{
    TorkaString* strings = String();
    // Only the table path clamps: -5 is formatted as 0 s, but without a table it comes out as
    // "-5".
    return strings != nullptr ? strings->RemainTimeStr(std::max(seconds, 0), false) : std::to_string(seconds);
}

}  // namespace Torka
