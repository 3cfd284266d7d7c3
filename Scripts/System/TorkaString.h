// Localisation (slot Torka::String()): the active language's text table, answered by id with
// placeholders filled from a parameter source that by default resolves data-sheet references
// (RefDataSheetParam). The texts of every language are cached in data6.dat as a StringTableDepot; the
// cooked string asset serves until the first download. The login sends the active table's hash and gets
// the language's array back only when it changed (ApplyChanges).
#pragma once

#include "Externals/OstrelLib/LStringParam.h"
#include "Externals/OstrelLib/LStringTable.h"
#include "Scripts/Share/StringTableDepot.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// Data-sheet references in texts: "$Sheet.id.field" (with "#n" after the field for element n of an
// array) reads the battle tables CardData, UnitData, WeaponData, CmdrSkillData, EffectData or
// BattlePlayData (the play styles). Anything else goes to the parent, without its "$".
class RefDataSheetParam : public OstrelLib::IStringParam
{
public:
    explicit RefDataSheetParam(const OstrelLib::IStringParam* parent = nullptr) : mParent(parent) {}
    OstrelLib::LStringValue Get(std::string_view name) const override;

    const OstrelLib::IStringParam* mParent = nullptr;
    int32_t mFieldValueIndex = 0;
};

class TorkaString
{
public:
    TorkaString();

    // Loads the store when needed and activates LocalData.Language (else the device's language; "ENG"
    // when the store lacks it). The active table becomes the share-level string hook's table; then the
    // tips of the day are rebuilt and the open layers re-localised.
    void Init();

    std::string Get(std::string_view id, const OstrelLib::IStringParam* param = nullptr) const;
    std::string Get(std::string_view id1, std::string_view id2,
                    const OstrelLib::IStringParam* param = nullptr);
    std::string Get(std::string_view id1, std::string_view id2, std::string_view id3,
                    const OstrelLib::IStringParam* param = nullptr);

    std::string UnitName(std::string_view unitId) { return Get("Unit.Name", unitId); }
    std::string UnitDesc(std::string_view unitId, const OstrelLib::IStringParam* param)
    {
        return Get("Unit.Desc", unitId, param);
    }
    std::string UnitType(std::string_view typeName) { return Get("Card.Type", typeName); }
    std::string WeaponName(std::string_view weaponId) { return Get("Unit.Weapon", weaponId); }
    std::string StatName(std::string_view stat) { return Get("Card.Stat", stat); }
    std::string StatValue(std::string_view unit) { return Get("Card.StatValue", unit); }
    std::string KeyPoint(std::string_view keyPoint) { return Get("Card.KeyPoint", keyPoint); }
    std::string Rarity(std::string_view rarityName) { return Get("Card.Rarity", rarityName); }
    std::string CmdrCategoryName(std::string_view category)
    {
        return Get("Commander.CategoryName", category);
    }
    std::string CmdrSkillName(std::string_view skillId) { return Get("Commander.SkillName", skillId); }
    std::string CmdrSkillDesc(std::string_view skillId, const OstrelLib::IStringParam* param)
    {
        return Get("Commander.SkillDesc", skillId, param);
    }
    std::string ProfileStatName(std::string_view stat) { return Get("Profile.StatName", stat); }
    std::string EffectText(std::string_view textId) { return Get("Effect.FXText", textId); }
    std::string SystemMessage(std::string_view key, const OstrelLib::IStringParam* param = nullptr)
    {
        return Get("System.Message", key, param);
    }
    std::string SystemText(std::string_view key, const OstrelLib::IStringParam* param = nullptr)
    {
        return Get("System.Text", key, param);
    }

    std::string GenericErrorMessage() const;
    std::string WaitMessage() const;
    // The text of `key` followed by the lobby's current faction name ("US", ...); the text of `key` alone
    // without a lobby faction or when that text is empty; empty for an empty key.
    std::string GetForFaction(std::string_view key) const;
    std::string AddUnitOfValue(std::string_view value, std::string_view unit);
    std::string RemainTimeStr(int32_t remainSec, bool isNotShowSec);
    std::string SessionTimeStr(int32_t elapsedSec, bool& isOnline);
    std::string CheckConvertToValue(std::string_view tableName, const std::string& value);
    std::string CheckRangeConvertToValue(std::string_view tableName, const std::string& value);
    bool CommaIsDecimalSeparator() const;
    std::string ApplyDecimalSeparator(std::string value) const;

    const std::string& LangCode() const { return mActiveLangCode; }
    const std::string& LangHash() const { return mActiveLangHash; }
    const std::shared_ptr<OstrelLib::LStringTable>& Table() const { return mStrTable; }
    std::string NewsLangCode() const;
    bool TextFilled() const;
    std::vector<std::string> GetAvailableLanguages() const;
    const std::vector<std::string>& ValidLanguages() const { return mValidLanguages; }
    std::string GetLangHash(std::string_view lang);
    // Keeps `lang` in the local data (saved when it changed); re-initialises and answers true when it
    // differs from the active language.
    bool ChangeLanguage(const std::string& lang);
    // The string delta of the login or the "StringTable" request: the array replaces its language's in
    // the store, data6.dat is written and the table re-activated; in every case the store is dropped.
    void ApplyChanges(const std::vector<std::string>* values);
    // True while the store is held in memory.
    bool DepotLoaded() const { return mDepot.has_value(); }

    // The language code of the engine's system-language name.
    static std::string LangCodeOf(std::string_view systemLanguage);

private:
    StringTableDepot& Depot();

    std::optional<StringTableDepot> mDepot;
    std::shared_ptr<OstrelLib::LStringTable> mStrTable;
    std::string mActiveLangCode;
    std::string mActiveLangHash;
    std::vector<std::string> mValidLanguages;
    std::string mIdBuilder;
    RefDataSheetParam mRefDataSheetParam;
};

// The text of the string id in the active table (String()), its placeholders filled from param; the id
// itself when there is no table or the table's text is empty.
std::string TextOrId(const std::string& id, const OstrelLib::IStringParam* param = nullptr);
// The table's text of the id, its placeholders filled from param; empty when there is no table or text.
std::string TextOrEmpty(std::string_view id, const OstrelLib::IStringParam* param = nullptr);
// The table's text of the key; else the fallback, the key itself when the fallback is empty.
std::string TextOrFallback(std::string_view key, std::string_view fallback = {});
// The table's text of the id; else the lobby shell's text of it (LobbyShell::Text), else the fallback.
std::string TextOrShellText(const std::string& id, std::string_view fallback);
// The table's text of the id, empty when the table has none; the id itself when there is no table (a
// headless run).
std::string TableTextOrId(std::string_view id);
// The text "System.Text.<key>", its placeholders filled from param; that id when there is no text.
std::string SystemTextOrId(std::string_view key, const OstrelLib::IStringParam* param = nullptr);
// The text "System.Text.<key>"; empty when there is no table or text.
std::string SystemTextOrEmpty(std::string_view key, const OstrelLib::IStringParam* param = nullptr);
// The text "System.Message.<key>", its placeholders filled from param; that id when there is no text.
std::string SystemMessageOrId(std::string_view key, const OstrelLib::IStringParam* param = nullptr);
// Empty for an empty key, else TextOrId(key).
std::string TextOrIdUnlessEmpty(const std::string& key);
// The commander skill's name ("Commander.SkillName.<id>"); the id itself when there is no table.
std::string CmdrSkillNameOrId(const std::string& skillId);
// The time left as RemainTimeStr shows it (seconds below 0 as 0); the plain number without a table.
std::string RemainTimeText(int32_t seconds);

}  // namespace Torka
