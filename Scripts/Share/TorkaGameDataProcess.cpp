/*
 * Turns loaded game tables into the parsed lists, timestamps, hashes and links stored beside their
 * raw fields. Process goes through TorkaGameData table by table and changes rows in place; the
 * battle tables come first because later steps look up unit groups and check card ids in them.
 * Input that a step refuses is thrown as std::runtime_error through Fail, which abandons the
 * remaining steps and leaves the changes made so far. News and mail times share one path, from
 * Korean-style text through ParseKoreanDateTime to game seconds. The battle hash is a separate
 * call that Process does not make.
 */
#include "Scripts/Share/TorkaGameDataProcess.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Externals/OstrelLib/LUtilHash.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Torka::TorkaGameDataProcess {

namespace {

namespace Ext = OstrelLib::LExtenstion;

[[noreturn]] void Fail(std::string message)
{
    throw std::runtime_error(std::move(message));
}

// The enum value of a condition part; empty reads as none, a name outside the enum stops the processing.
template <class E>
E ConditionPart(const AIConditionActionData& row, std::string_view field, std::size_t i,
                const std::vector<std::string>& names)
{
    // The parallel columns may be shorter than conditionType; an index past the end reads as empty
    // and so gives E{}, not an error.
    const std::string_view name = i < names.size() ? Ext::TrimAsciiBlanks(names[i]) : std::string_view();
    if (name.empty())
        return E{};
    if (const auto value = OstrelLib::LEnum<E>::TryParse(name))
        return *value;
    Fail(fmt::format("AIConditionActionData {}: {}[{}] \"{}\" is not a value of {}", row.id, field, i, name,
                     OstrelLib::LEnum<E>::TypeName()));
}

void ProcessConditions(AIConditionActionData& row, const DataTable<UnitGroupData>& groups)
{
    // Cleared first so that processing a row twice does not double its conditions.
    row.parsedCondition.clear();
    for (std::size_t i = 0; i < row.conditionType.size(); ++i) {
        // The first blank type ends the list, so types "A", "", "B" give one condition and B is
        // not read.
        if (Ext::TrimAsciiBlanks(row.conditionType[i]).empty())
            break;
        AIConditionActionData::Condition cond;
        cond.conditionType = ConditionPart<AIConditionType>(row, "conditionType", i, row.conditionType);
        cond.conditionLocType =
            ConditionPart<AIConditionLocType>(row, "conditionLocType", i, row.conditionLocType);
        cond.conditionRelationType =
            ConditionPart<TargetTeam>(row, "conditionRelationType", i, row.conditionRelationType);
        cond.value1 = i < row.value1.size() ? row.value1[i] : std::string();
        cond.value2 = i < row.value2.size() ? row.value2[i] : 0.0f;
        cond.value3 = ConditionPart<AIUpDownType>(row, "value3", i, row.value3);
        // The filter is built from value1 and the unit groups, so value1 must be set before this
        // call.
        cond.unitFilter.Parse(cond.value1, groups);
        row.parsedCondition.push_back(std::move(cond));
    }
}

void ProcessMapping(AIConditionMappingData& row, const DataTable<AIConditionActionData>& actions)
{
    row.conditionActions.clear();
    bool missing = false;
    for (const std::string& id : Ext::ParseCSV(row.conditionActionId)) {
        const auto found = actions.find(id);
        // Stores the pointer held by the action table. Process parses the actions' conditions
        // after the mappings, and those results are seen through this same pointer.
        row.conditionActions.push_back(found == actions.end() ? nullptr : found->second);
        missing = missing || found == actions.end() || !found->second;
    }
    // A mapping needs at least one action: an empty list fails just like an unknown id or an id
    // whose row is null.
    if (row.conditionActions.empty() || missing)
        Fail(fmt::format("AIConditionalMappingData {}에 지정된 행동이 존재하지 않습니다.", row.id));
}

void TrimDeck(AIDeckData& deck)
{
    TrimExcess(deck.cmdrActive, false);
    TrimExcess(deck.cmdrPassive, false);
    TrimExcess(deck.card, false);
}

// The comma list of `text` checked against the battle cards; `fail(id)` for a card that is not there.
template <class OnMissing>
std::vector<std::string> CardList(const std::string& text, const BattleDatasheet* battle, OnMissing fail)
{
    // Without a battle sheet any id counts as missing. The callback is expected to throw; if it
    // returned, the unknown id would stay in the result.
    std::vector<std::string> ids = Ext::ParseCSV(text);
    for (const std::string& id : ids)
        if (!battle || !battle->CardData.contains(id))
            fail(id);
    return ids;
}

// Fills the three ignore lists, then bans the cards that appear in all of them. Rotation "a,b",
// additional "b,c" and choice "b" ban only b. The banned ids keep the order of the rotation list,
// including any repeats there.
void ProcessAceIgnore(AceIgnoreData& row, const BattleDatasheet* battle)
{
    const auto list = [&](const std::string& text, std::vector<std::string>& out, std::string_view field) {
        // Clearing before the empty check keeps ids from an earlier run out of a list whose text
        // is now empty. The false result tells the caller that this list was not given.
        out.clear();
        if (text.empty())
            return false;
        out = CardList(text, battle, [&](const std::string& id) {
            Fail(fmt::format("AceIgnoreData의 {}에 잘못된 카드 아이디({})가 있습니다.", field, id));
        });
        return true;
    };
    // The three results are taken separately, not chained with &&, so that an empty list does not
    // stop the later ones from being filled and checked. This also happens when disableBan is set.
    const bool rotation = list(row.ignoreRotationCard, row.ignoreRotationCardIds, "ignoreRotationCard");
    const bool additional =
        list(row.ignoreAdditionalCard, row.ignoreAdditionalCardIds, "ignoreAdditionalCard");
    const bool choice = list(row.ignoreChoiceCard, row.ignoreChoiceCardIds, "ignoreChoiceCard");
    row.banCardDataIds.clear();
    if (row.disableBan || !rotation || !additional || !choice)
        return;
    const auto has = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (const std::string& id : row.ignoreRotationCardIds)
        if (has(row.ignoreAdditionalCardIds, id) && has(row.ignoreChoiceCardIds, id))
            row.banCardDataIds.push_back(id);
}

// Game seconds of a "ko-KR" time read as device-local time.
std::optional<int32_t> LocalSeconds(std::string_view text)
{
    const auto time = ParseKoreanDateTime(text);
    if (!time)
        return std::nullopt;
    return OstrelLib::LDateTime::DateTimeToSec(*time);
}

// Reads `digits` decimal digits (1 to `maxDigits`) from the front of `text`.
std::optional<int32_t> Number(std::string_view& text, std::size_t minDigits, std::size_t maxDigits)
{
    // Digits beyond maxDigits stay in the text for the next step to reject: "20245-1-1" reads 2024
    // and then finds '5' where a separator is due. When there are too few digits, the text is left
    // unchanged.
    std::size_t n = 0;
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9')
        ++n;
    if (n < minDigits)
        return std::nullopt;
    const auto value = OstrelLib::LNumberParse::ParseInt<int32_t>(text.substr(0, n));
    text.remove_prefix(n);
    return value;
}

// Consumes the prefix only on a match, so callers can ignore the result for an optional part.
bool Take(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
}

}  // namespace

// Reads a date with an optional time and returns nullopt for anything else, including trailing
// text. "2024. 3. 5. 오후 2:30" gives 2024, 3 and 5, drops the last dot, then turns hour 2 into 2 %
// 12 + 12 = 14, so the result is 14:30:00 local time. A date alone means midnight.
std::optional<OstrelLib::DateTime> ParseKoreanDateTime(std::string_view text)
{
    text = Ext::TrimAsciiBlanks(text);
    const auto year = Number(text, 4, 4);
    if (!year || text.empty())
        return std::nullopt;
    // Copied because the text moves on; the same character must also stand between month and day,
    // so "2024-3/5" is refused.
    const char sep = text.front();
    if (sep != '-' && sep != '/' && sep != '.')
        return std::nullopt;
    text.remove_prefix(1);
    SkipBlanks(text);
    const auto month = Number(text, 1, 2);
    if (!month || !Take(text, std::string_view(&sep, 1)))
        return std::nullopt;
    SkipBlanks(text);
    const auto day = Number(text, 1, 2);
    if (!day)
        return std::nullopt;
    if (sep == '.')
        Take(text, ".");
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    SkipBlanks(text);
    if (!text.empty()) {
        const bool am = Take(text, "오전");
        const bool pm = !am && Take(text, "오후");
        SkipBlanks(text);
        const auto h = Number(text, 1, 2);
        if (!h || !Take(text, ":"))
            return std::nullopt;
        const auto m = Number(text, 2, 2);
        if (!m)
            return std::nullopt;
        // Seconds default to 0 when there is no second colon, but once the colon is there two
        // digits must follow.
        std::optional<int32_t> s = 0;
        if (Take(text, ":"))
            s = Number(text, 2, 2);
        if (!s || !text.empty())
            return std::nullopt;
        // A 12-hour marker allows only 1 to 12; without one, the range check below admits 0 to 23.
        if ((am || pm) && (*h < 1 || *h > 12))
            return std::nullopt;
        // The remainder handles twelve o'clock: 오전 12 becomes 0, 오후 12 becomes 12 and 오후 3 becomes
        // 15.
        hour = am ? *h % 12 : pm ? *h % 12 + 12 : *h;
        minute = *m;
        second = *s;
    }
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    try {
        return OstrelLib::DateTime(*year, *month, *day, hour, minute, second, OstrelLib::DateTimeKind::Local);
    } catch (const std::exception&) {
        return std::nullopt;  // a day past the month's end
    }
}

// Keeps a running total of needCard that starts again at a row whose needGold is 0. Rows with
// needCard 1, 2, 4 and needGold 0, 50, 100 get 1, 3, 7; a following row with needGold 0 and
// needCard 1 gets 1. The result depends on the table's iteration order, so the levels of one card
// must be adjacent and ascending.
void ProcessTotalNeedCount(DataTable<Torka::CardLevelData>& cardLevelData)
{
    int32_t sum = 0;
    for (auto& [key, row] : cardLevelData) {
        if (!row)
            continue;
        sum = row->needCard + (row->needGold != 0 ? sum : 0);
        row->accumulatedNeedCard = sum;
    }
}

void ProcessBattleDataHash(BattleDatasheet& battleData)
{
    // Zeroed before serialising so that the previous hash cannot influence the new one.
    battleData.Hash = 0;
    const OstrelLib::LUtil::MD5Digest digest =
        OstrelLib::LUtil::MD5Hash(OstrelLib::LJson::ToJson(battleData));
    // Packs the first eight digest bytes with digest[0] lowest, by shifts, so the value does not
    // depend on the machine's byte order. The index is signed because the loop ends at -1.
    uint64_t hash = 0;
    for (int i = 7; i >= 0; --i)
        hash = (hash << 8) | digest[static_cast<std::size_t>(i)];
    battleData.Hash = static_cast<int64_t>(hash);
}

// Both times are required, and empty text fails as well. They are parsed before either stamp is
// written, so a refused mail keeps its old stamps.
void Process(NoticeMail& data)
{
    const auto send = LocalSeconds(data.sendTime);
    if (!send)
        Fail(fmt::format("{}번 전체메일이 발송될 시각 (sendTime) 입력이 잘못되었습니다", data.id));
    const auto stop = LocalSeconds(data.dontSendFrom);
    if (!stop)
        Fail(fmt::format("{}번 전체메일이 더 이상 발송되지 않는 시각 (dontSendFrom) 입력이 잘못되었습니다",
                         data.id));
    data.sendTimeStamp = *send;
    data.dontSendTimeStamp = *stop;
}

void Process(TorkaGameData& data)
{
    BattleDatasheet* battle = data.BattleDatasheet.get();
    // With no battle sheet, conditions are parsed against this empty group table; it is static so
    // that the reference stays valid.
    static const DataTable<UnitGroupData> noGroups;
    const DataTable<UnitGroupData>& groups = battle ? battle->UnitGroupData : noGroups;
    // 1 to 7: the battle tables' indices and derived fields.
    if (battle) {
        battle->BuildIndices();
        battle->ProcessDerivedFields();
    }
    // 8: nothing is derived for UnitRenderData.
    for (auto& [id, row] : data.WeaponFXData) {
        if (!row)
            continue;
        row->muzzles = row->muzzle.empty() ? std::vector<std::string>() : Ext::ParseCSV(row->muzzle);
        row->prepares = row->prepare.empty() ? std::vector<std::string>() : Ext::ParseCSV(row->prepare);
    }
    ProcessTotalNeedCount(data.CardLevelData);
    // Drops animation entries with an empty value. Erasing invalidates the current iterator, so
    // the loop continues from the one erase returns.
    for (auto& [id, row] : data.AnimationMapping)
        if (row)
            for (auto it = row->anim.begin(); it != row->anim.end();)
                it = it->second.empty() ? row->anim.erase(it) : std::next(it);
    for (auto& [faction, row] : data.DefaultCardSetData)
        if (row)
            TrimExcess(row->cardId, false);
    for (auto& deck : data.AIPredefinedDeckList)
        if (deck)
            TrimDeck(*deck);
    for (auto& [id, row] : data.AIConditionMappingData)
        if (row)
            ProcessMapping(*row, data.AIConditionActionData);
    for (auto& [id, row] : data.AIConditionActionData)
        if (row)
            ProcessConditions(*row, groups);
    for (auto& row : data.NewsData) {
        if (!row)
            continue;
        // The fallback to date applies only when showFrom is empty; a malformed showFrom fails
        // even if date is good.
        const auto shown = LocalSeconds(row->showFrom.empty() ? row->date : row->showFrom);
        if (!shown)
            Fail(fmt::format("{}번 뉴스를 표시할 시각(showFrom 및 date) 입력이 잘못되었습니다", row->idx));
        row->showTS = *shown;
    }
    for (auto& [id, row] : data.SpecialDealData) {
        if (!row || row->showFaction.empty())
            continue;
        row->showFactions.clear();
        // Unlike condition parts, an unknown faction name does not throw; it is stored as none and
        // keeps its place in the list.
        for (const std::string& name : Ext::ParseCSV(row->showFaction))
            row->showFactions.push_back(OstrelLib::LEnum<Faction>::TryParse(name).value_or(Faction::none));
    }
    for (auto& [id, row] : data.BonusBoxCycle)
        if (row)
            row->gradeParam = ShopItemParam(row->gradeExpr);
    for (auto& [name, deck] : data.ChallengeDeckList)
        if (deck)
            TrimDeck(*deck);
    // The pointer has an empty owner and a use count of 0, so contextData is valid only while the
    // row lives. An owning pointer would form a cycle between row and sequence, and neither would
    // be freed.
    for (auto& row : data.ChallengeDefenseSequenceData)
        if (row && row->sequence)
            // Not owning: the row owns its sequence.
            row->sequence->contextData = std::shared_ptr<const void>(std::shared_ptr<void>(), row.get());
    // Hashes the JSON of the sequence rows that share the mode's setId, in table order, so
    // reordering those rows can change the hash too. A mode without rows hashes an empty list.
    for (auto& [setId, mode] : data.ChallengeDefenseModeData) {
        if (!mode)
            continue;
        std::vector<std::shared_ptr<ChallengeDefenseSequenceData>> steps;
        for (const auto& row : data.ChallengeDefenseSequenceData)
            if (row && row->setId == mode->setId)
                steps.push_back(row);
        mode->sequenceHash = OstrelLib::LUtil::Hash(OstrelLib::LJson::ToJson(steps));
    }
    for (auto& [id, row] : data.ChallengeRewardData)
        if (row)
            TrimExcess(row->rewardValue, false);
    // Only checks the entry count and stores nothing: "1,2,3" has 3 entries and fails, while an
    // empty deployLoc is accepted.
    for (const auto& row : data.ArcadeRoundData) {
        if (!row || row->deployLoc.empty())
            continue;
        if (Ext::ParseCSV(row->deployLoc).size() % 2 != 0)
            Fail(fmt::format(
                "id : {}, round : {}, unitId : {} 의 deployLoc가 홀수개 입니다. {} 짝수개를 입력해야 "
                "합니다.",
                row->id, row->round, row->unitId, row->deployLoc));
    }
    for (auto& entry : data.BanCardData) {
        const std::shared_ptr<BanCardData>& row = entry.second;
        if (!row)
            continue;
        // An empty cardList leaves cards as it was, whereas the ace ignore lists are cleared.
        if (!row->cardList.empty())
            row->cards = CardList(row->cardList, battle, [&](const std::string& card) {
                Fail(fmt::format("BanCardData {}의 cardList에 잘못된 카드 아이디({})가 있습니다.", row->id,
                                 card));
            });
        // An unset date (0) stays 0.
        row->startDateToSec = row->startDate != 0 ? OstrelLib::LDateTime::DateNumToSec(row->startDate, 0) : 0;
        row->endDateToSec = row->endDate != 0 ? OstrelLib::LDateTime::DateNumToSec(row->endDate, 0) : 0;
    }
    if (data.AceIgnoreData)
        ProcessAceIgnore(*data.AceIgnoreData, battle);
}

}  // namespace Torka::TorkaGameDataProcess
