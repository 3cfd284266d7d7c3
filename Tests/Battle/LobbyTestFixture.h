// A lobby world for the lobby rule tests: process game data that each test fills, a clock fixed by
// hand, and builders for the rows and the account parts the rules read.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Torka::Test {

// The game data and the clock are process-wide, so SetUp installs new ones for each test and
// TearDown removes them; otherwise one test's rows or time would reach the next. The builders
// check nothing and fill in only the fields they are given. Those that return the row hand back
// the stored pointer, so a test can set further fields on it.
class LobbyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gameData = std::make_shared<TorkaGameData>();
        // Sheet() dereferences this pointer unchecked, so it has to be set before a builder for a
        // battle table runs.
        gameData->BattleDatasheet = std::make_shared<BattleDatasheet>();
        SetGameData(gameData);
        // A fixed moment keeps results that depend on the time equal from run to run. A test that
        // needs another moment calls SetClock again.
        SetClock(OstrelLib::DateTime(2024, 1, 10, 12, 0, 0, OstrelLib::DateTimeKind::Utc));
    }
    void TearDown() override
    {
        SetGameData(nullptr);
        // The fixed source is dropped before the sync. In the other order LocalNow() would still
        // give the test's moment, and the game time would be synced to that.
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
    }

    // The game time becomes this UTC moment.
    void SetClock(OstrelLib::DateTime utcNow)
    {
        // The source is replaced first because the sync takes its moment from LocalNow().
        OstrelLib::LDateTime::SetTimeSource(std::make_shared<OstrelLib::LFixedTimeSource>(utcNow));
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
    }

    BattleDatasheet& Sheet() { return *gameData->BattleDatasheet; }

    void AddContentsRule(ContentsOpenCategory category, const std::string& value,
                         ContentsOpenCondition condition, int32_t conditionValue)
    {
        auto row = std::make_shared<ContentsOpenData>();
        row->category = category;
        row->categoryValue = value;
        row->openCondition = condition;
        row->openConditionValue = conditionValue;
        // The key is computed from the row itself, so the fields are filled in before this line.
        gameData->ContentsOpenData[row->KeySelect()] = row;
    }

    std::shared_ptr<EventData> AddEvent(const std::string& id, EventModeType type,
                                        const std::string& startTime, int32_t hours,
                                        const std::string& value = "")
    {
        auto row = std::make_shared<EventData>();
        row->id = id;
        row->type = type;
        // The text is stored unparsed, so a malformed start time does not show up here.
        row->startTime = startTime;
        row->durationTime = hours;
        row->value = value;
        // An event with an id already in the table replaces the earlier row.
        gameData->EventData[id] = row;
        return row;
    }

    std::shared_ptr<CmdrCategoryData> AddCategory(const std::string& category, Faction faction, int32_t index)
    {
        auto row = std::make_shared<CmdrCategoryData>();
        row->category = category;
        row->faction = faction;
        row->_index = index;
        Sheet().CmdrCategoryData[category] = row;
        return row;
    }

    // The category is not looked up, so a test that needs its row adds it with AddCategory.
    std::shared_ptr<CmdrSkillData> AddSkill(const std::string& id, const std::string& category,
                                            CmdrSkillKind kind, int32_t line, int32_t depth)
    {
        auto row = std::make_shared<CmdrSkillData>();
        row->id = id;
        row->category = category;
        row->kind = kind;
        row->line = line;
        row->depth = depth;
        Sheet().CmdrSkillData[id] = row;
        return row;
    }

    std::shared_ptr<CardData> AddCard(const std::string& id, CardRarity rarity,
                                      ArenaType arena = ArenaType::arena_0, bool showInDeck = true)
    {
        auto row = std::make_shared<CardData>();
        // The index is the table's size before the insertion: 0, 1, 2 and so on. Ids must differ:
        // adding A, B and A again gives the last row index 2 without growing the table, and the
        // next new card gets 2 as well.
        row->_index = static_cast<int32_t>(Sheet().CardData.size());
        row->id = id;
        row->rarity = rarity;
        row->arena = arena;
        row->showInDeck = showInDeck;
        Sheet().CardData[id] = row;
        return row;
    }

    void AddCardLevel(CardRarity rarity, int32_t level, int32_t needCard)
    {
        auto row = std::make_shared<CardLevelData>();
        // The key joins the enumerator's name and the level, so level 3 ends in "_3". The rarity
        // must be a named enumerator, as the result of NameOf is dereferenced unchecked.
        row->rarityLevel =
            std::string(*OstrelLib::LEnum<CardRarity>::NameOf(rarity)) + "_" + std::to_string(level);
        row->needCard = needCard;
        gameData->CardLevelData[row->rarityLevel] = row;
    }

    std::shared_ptr<AIDeckData> AddAIDeck(const std::string& name, const std::string& category,
                                          int32_t factionLevel, int32_t minPoint, int32_t maxPoint)
    {
        auto row = std::make_shared<AIDeckData>();
        row->name = name;
        row->category = category;
        row->factionLevel = factionLevel;
        row->matchRankPointRange = {minPoint, maxPoint};
        // This table is a list: decks keep the order of the calls, and two with the same name both
        // stay.
        gameData->AIPredefinedDeckList.push_back(row);
        return row;
    }

    std::shared_ptr<TorkaGameData> gameData;
};

// Sets just these three values and leaves the rest at their defaults. The part is returned by
// value and not entered in the game data; the caller puts it into an account.
inline AccountFaction MakeFaction(Faction faction, ArenaType arena, int32_t level)
{
    AccountFaction part;
    part.Faction = faction;
    part.ArenaNum = arena;
    part.FactionLevel.Level = level;
    return part;
}

}  // namespace Torka::Test
