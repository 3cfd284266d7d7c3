// The processing after every application of the bag, its refusals with their texts, the composite keys
// and the battle data hash.
#include "Scripts/Share/TorkaGameDataProcess.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Share/MakeRow.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

namespace P = TorkaGameDataProcess;

// Game data with a battle sheet of one card and one unit group, and one row in each processed table.
std::shared_ptr<TorkaGameData> Fixture()
{
    auto data = std::make_shared<TorkaGameData>();
    data->BattleDatasheet = std::make_shared<BattleDatasheet>();
    auto& battle = *data->BattleDatasheet;
    UnitData unit;
    unit.id = "US_Rifle";
    // The row is filed under its own id; the card below refers to it by that same text.
    battle.UnitData["US_Rifle"] = Make(unit);
    CardData card;
    card.id = "US_RifleCard";
    card.unit = "US_Rifle";
    battle.CardData["US_RifleCard"] = Make(card);
    UnitGroupData group;
    group.id = "grp";
    group.unitId = "US_Rifle, US_Tank";
    battle.UnitGroupData["grp"] = Make(group);
    // Infantry and building both get damage values, but building is also ignored. The damage mask
    // therefore keeps both bits (1 + 8 = 9), while the target mask keeps only infantry (1).
    WeaponData weapon;
    weapon.id = "w";
    weapon.infantry = {1};
    weapon.building = {2};
    weapon.ignore = UnitTypeBits::building;
    // The zero in third place ends the list, so the 2.0 behind it goes too, and splashAtkRate is
    // cut to the same two entries although none of its values is zero.
    weapon.splashRange = {1.0f, 0.5f, 0.0f, 2.0f};
    weapon.splashAtkRate = {1.0f, 0.8f, 0.6f, 0.4f};
    battle.WeaponData["w"] = Make(weapon);

    AIConditionActionData action;
    action.id = "a1";
    // Only the first name yields a parsed condition; the blank and the unitCount behind it add
    // none.
    action.conditionType = {"unitHp", "", "unitCount"};
    action.conditionRelationType = {"enemy"};
    // The value names a unit group, not a unit. Processing resolves it through UnitGroupData to
    // the two ids listed there, US_Rifle and US_Tank.
    action.value1 = {"grp"};
    data->AIConditionActionData["a1"] = Make(action);
    AIConditionMappingData mapping;
    mapping.id = "m1";
    mapping.conditionActionId = "a1";
    data->AIConditionMappingData["m1"] = Make(mapping);

    // The needed cards add up per rarity: common gives 1, 1 + 2 = 3 and 3 + 4 = 7, then rare
    // starts again with 1 and 3.
    for (const auto& [key, card, gold] : std::vector<std::tuple<std::string, int, int>>{
             {"common_1", 1, 0}, {"common_2", 2, 5}, {"common_3", 4, 20}, {"rare_1", 1, 0}, {"rare_2", 2, 5}})
        data->CardLevelData[key] = Make(CardLevelData{key, card, gold, 0, 0});

    WeaponFXData fx;
    fx.id = "w";
    // Padding, a blank part and a trailing comma are all present on purpose: the parts are trimmed
    // and the blank ones dropped, leaving a and b.
    fx.muzzle = " a, ,b ,";
    data->WeaponFXData["w"] = Make(fx);
    WeaponFXData plain;
    plain.id = "p";
    data->WeaponFXData["p"] = Make(plain);
    AnimationMapping anim;
    anim.id = "m";
    // The entry without a clip name is removed by processing, which leaves idle and die.
    anim.anim = {{"idle", "Idle01"}, {"run", ""}, {"die", "Die"}};
    data->AnimationMapping["m"] = Make(anim);

    NewsData news;
    news.idx = 7;
    news.date = "2024-03-05 14:30";
    data->NewsData.push_back(Make(news));
    BanCardData ban;
    ban.id = "b";
    ban.cardList = "US_RifleCard";
    ban.startDate = 20240101;
    data->BanCardData["b"] = Make(ban);
    ArcadeRoundData round;
    round.id = "r";
    // The list must hold an even number of values; the refusal test below spoils it with a third
    // one.
    round.deployLoc = "1,2";
    data->ArcadeRoundData.push_back(Make(round));
    BonusBoxCycleData bonus;
    bonus.id = "c";
    // A term without a factor counts once, so this parses to silver 2 and gold 1.
    bonus.gradeExpr = "silver*2+gold";
    data->BonusBoxCycle["c"] = Make(bonus);
    return data;
}

// What processing derives, as text, to compare two runs.
std::string Derived(const TorkaGameData& data)
{
    // The JSON alone is not enough for the comparison, because a derived member such as gradeParam
    // is never written to it. The loops below append derived members by hand; a newly derived
    // field needs its own entry here to be covered.
    std::string out = OstrelLib::LJson::ToJson(DatasheetCook::MakeBag(data));
    // The count is enough to catch a second run that appends to the list instead of rebuilding it:
    // the size would go from 1 to 2.
    for (const auto& [id, row] : data.AIConditionActionData)
        out += fmt::format("|{}:{}", id, row->parsedCondition.size());
    for (const auto& [id, row] : data.AIConditionMappingData)
        out += fmt::format("|{}:{}", id, row->conditionActions.size());
    for (const auto& [id, row] : data.CardLevelData)
        out += fmt::format("|{}:{}", id, row->accumulatedNeedCard);
    for (const auto& [id, row] : data.WeaponFXData)
        out += fmt::format("|{}:{}", id, fmt::join(row->muzzles, "+"));
    for (const auto& row : data.NewsData)
        out += fmt::format("|{}", row->showTS);
    for (const auto& [id, row] : data.BanCardData)
        out += fmt::format("|{}:{}:{}", id, fmt::join(row->cards, "+"), row->startDateToSec);
    // A row whose expression has not been parsed has no items, hence the empty list as fallback.
    // value_or returns a list by value, and the range loop keeps that temporary alive until it
    // ends.
    for (const auto& [id, row] : data.BonusBoxCycle)
        for (const auto& item :
             row->gradeParam.Items().value_or(OstrelLib::LTupleList<std::string, int32_t>{}))
            out += fmt::format("|{}:{}*{}", id, item.Item1, item.Item2);
    return out;
}

// Fixes the clock and the zone offset for tests that turn local dates into timestamps, so their
// results do not depend on the machine's time zone.
class GameDataProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The second argument is the offset from UTC in seconds: 9 * 3600 = 32400, nine hours
        // ahead.
        OstrelLib::LDateTime::SetTimeSource(
            std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 1, 1), 9 * 3600));
    }
    // The time source is shared by the whole process, so the fixed one is taken out after each
    // test and does not leak into the tests that follow.
    void TearDown() override { OstrelLib::LDateTime::SetTimeSource(nullptr); }
};

// Process has to be repeatable, since it runs again on rows it has already changed. The first half
// checks each derived value, the second runs it again and expects identical text.
TEST_F(GameDataProcess, DerivesEveryFieldAndTwiceIsOnce)
{
    const auto data = Fixture();
    P::Process(*data);
    const WeaponData& weapon = *data->BattleDatasheet->WeaponData.at("w");
    EXPECT_EQ(static_cast<int>(weapon.damageTypes), 9);
    EXPECT_EQ(static_cast<int>(weapon.targetTypes), 1);
    EXPECT_EQ(weapon.splashRange, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(weapon.splashAtkRate, (std::vector<float>{1.0f, 0.8f}));
    // Processing also builds the battle sheet's indices, which the fixture never does itself.
    EXPECT_TRUE(data->BattleDatasheet->Indices);

    const auto& action = *data->AIConditionActionData.at("a1");
    ASSERT_EQ(action.parsedCondition.size(), 1u);
    EXPECT_EQ(action.parsedCondition[0].conditionType, AIConditionType::unitHp);
    EXPECT_EQ(action.parsedCondition[0].conditionRelationType, TargetTeam::enemy);
    // Stops here when the group was not resolved, because the next line dereferences the optional
    // id list.
    ASSERT_TRUE(action.parsedCondition[0].unitFilter.UnitIds);
    EXPECT_EQ(action.parsedCondition[0].unitFilter.UnitIds->size(), 2u);
    // Compares addresses, not contents: the mapping has to point to the very row in
    // AIConditionActionData, not to a copy of it.
    EXPECT_EQ(data->AIConditionMappingData.at("m1")->conditionActions.at(0).get(), &action);

    std::vector<int> sums;
    // The expected sums follow the iteration order of the table: the three common rows, then the
    // two rare ones.
    for (const auto& [key, row] : data->CardLevelData)
        sums.push_back(row->accumulatedNeedCard);
    EXPECT_EQ(sums, (std::vector<int>{1, 3, 7, 1, 3}));

    EXPECT_EQ(data->WeaponFXData.at("w")->muzzles, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(data->WeaponFXData.at("p")->muzzles.empty());
    const auto& anim = data->AnimationMapping.at("m")->anim;
    EXPECT_EQ(anim.size(), 2u);
    EXPECT_FALSE(anim.contains("run"));

    // Device-local time (9 hours ahead of UTC here).
    EXPECT_EQ(data->NewsData[0]->showTS,
              OstrelLib::LDateTime::DateTotalSec(OstrelLib::DateTime(2024, 3, 5, 14, 30)) - 9 * 3600);
    EXPECT_EQ(data->BanCardData.at("b")->cards, std::vector<std::string>{"US_RifleCard"});
    // The number 20240101 is read as year, month and day. Unlike the news time above, it is not
    // shifted by the nine hours.
    EXPECT_EQ(data->BanCardData.at("b")->startDateToSec,
              OstrelLib::LDateTime::DateTotalSec(OstrelLib::DateTime(2024, 1, 1)));
    // The server's bonus-box grades, parsed from their expression and never written out.
    const auto& bonus = *data->BonusBoxCycle.at("c");
    ASSERT_TRUE(bonus.gradeParam.Items());
    EXPECT_EQ(*bonus.gradeParam.Items(),
              (OstrelLib::LTupleList<std::string, int32_t>{{"silver", 2}, {"gold", 1}}));
    EXPECT_EQ(OstrelLib::LJson::ToJson(bonus).find("gradeParam"), std::string::npos);

    // The snapshot must be taken between the two runs; both sides of the comparison come from the
    // same bag.
    const std::string once = Derived(*data);
    P::Process(*data);
    EXPECT_EQ(Derived(*data), once);
}

// Each case spoils one field of an otherwise valid fixture and expects the complete message, so
// rewording a text in the processing code means changing it here as well.
TEST_F(GameDataProcess, MalformedRowsStopWithTheirTexts)
{
    struct Case
    {
        const char* name;
        std::function<void(TorkaGameData&)> spoil;
        std::string message;
    };
    // The messages carry the row's own fields: the first shows round 0 and an empty unitId because
    // the fixture leaves both at their defaults. One missing id is enough to refuse a list, even
    // beside the valid a1, and a list of blanks gets the same text. The name unitHP differs from
    // unitHp only in case, so condition names are matched case-sensitively.
    const std::vector<Case> cases = {
        {"odd deployLoc", [](TorkaGameData& d) { d.ArcadeRoundData[0]->deployLoc = "1,2,3"; },
         "id : r, round : 0, unitId :  의 deployLoc가 홀수개 입니다. 1,2,3 짝수개를 입력해야 합니다."},
        {"missing AI rule",
         [](TorkaGameData& d) { d.AIConditionMappingData.at("m1")->conditionActionId = "a1,zz"; },
         "AIConditionalMappingData m1에 지정된 행동이 존재하지 않습니다."},
        {"no AI rule", [](TorkaGameData& d) { d.AIConditionMappingData.at("m1")->conditionActionId = " , "; },
         "AIConditionalMappingData m1에 지정된 행동이 존재하지 않습니다."},
        {"unknown banned card",
         [](TorkaGameData& d) { d.BanCardData.at("b")->cardList = "US_RifleCard, XX"; },
         "BanCardData b의 cardList에 잘못된 카드 아이디(XX)가 있습니다."},
        {"bad news date", [](TorkaGameData& d) { d.NewsData[0]->date = "next tuesday"; },
         "7번 뉴스를 표시할 시각(showFrom 및 date) 입력이 잘못되었습니다"},
        {"condition name",
         [](TorkaGameData& d) { d.AIConditionActionData.at("a1")->conditionType[0] = "unitHP"; },
         "AIConditionActionData a1: conditionType[0] \"unitHP\" is not a value of AIConditionType"},
    };
    for (const Case& c : cases) {
        // A new bag for each case, because both the spoiling and the processing write into the
        // rows.
        const auto data = Fixture();
        c.spoil(*data);
        try {
            P::Process(*data);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(TrimExcess, DropsTrailingDefaults)
{
    // Only the trailing zeros go. The zero between 1.5 and 2 has to stay, since removing it would
    // move the 2 to another index.
    std::optional<std::vector<float>> values = std::vector<float>{1.5f, 0, 2, 0, 0};
    P::TrimExcess(values, true);
    EXPECT_EQ(values, (std::vector<float>{1.5f, 0, 2}));
    // The flag matters only when trimming is what empties the list: two zeros become no list with
    // true and an empty list with false. A list that was empty from the start stays present either
    // way.
    for (const bool nullIfEmpty : {true, false}) {
        std::optional<std::vector<float>> zeros = std::vector<float>{0, 0};
        P::TrimExcess(zeros, nullIfEmpty);
        EXPECT_EQ(zeros.has_value(), !nullIfEmpty);
        std::optional<std::vector<float>> empty = std::vector<float>{};
        P::TrimExcess(empty, nullIfEmpty);
        EXPECT_TRUE(empty && empty->empty());
    }
    // A plain vector can be trimmed too; for strings the default is the empty text, and the inner
    // blank again keeps its place.
    std::vector<std::string> cards = {"a", "", "b", "", ""};
    P::TrimExcess(cards, false);
    EXPECT_EQ(cards, (std::vector<std::string>{"a", "", "b"}));
}

TEST(GameDataKeys, CompositeKeysUseValueNamesAndDecimals)
{
    EXPECT_EQ(RewardBoxData::Key(ArenaType::arena_3, "normal"), "arena_3_normal");
    EXPECT_EQ(BoxShopData::Key(ArenaType::arena_3, "normal"), "arena_3_normal");
    // An empty second part still leaves its underscore, so the key ends in one.
    EXPECT_EQ(ContentsOpenData::Key(ContentsOpenCategory::cmdrPreset, ""), "cmdrPreset_");
    EXPECT_EQ(BoxEventRewardData::Key("e1", 2, 0, 5), "e1_2_0_5");
    EXPECT_EQ(ChallengeDeckModeData::Key("s1", 10), "s1_10");
    // The event comes before the arena here, whereas the box keys above begin with the arena.
    EXPECT_EQ(RushEventSettingData::Key("gold", ArenaType::arena_12), "gold_arena_12");
    BoxEventRewardData reward;
    reward.eventId = "e1";
    reward.rewardStep = 2;
    reward.arena = {0, 5};
    // The row builds the same text from its own fields as the static Key does from its arguments,
    // with the two arena entries as the last two parts.
    EXPECT_EQ(reward.KeySelect(), "e1_2_0_5");
}

TEST(GameDataTables, ServerOnlyTablesAreMarked)
{
    // The exact count makes adding or removing a server-only table a deliberate change, as this
    // number has to follow.
    EXPECT_EQ(HideOnClientTables().size(), 17u);
    EXPECT_TRUE(IsHideOnClient("DefaultAccountSetData"));
    EXPECT_TRUE(IsHideOnClient("NoticeMail"));
    EXPECT_FALSE(IsHideOnClient("CardLevelData"));
}

TEST(BattleDataHash, FirstEightMd5BytesLittleEndianOfTheTablesWithHashZero)
{
    BattleDatasheet sheet;
    UnitData unit;
    unit.id = "u";
    sheet.UnitData["u"] = Make(unit);
    // A leftover hash must not influence the new one. The expected digest is taken from a copy
    // whose Hash is 0, so this value would show if it were hashed along.
    sheet.Hash = 12345;
    BattleDatasheet zero = sheet;
    zero.Hash = 0;
    const auto digest = OstrelLib::LUtil::MD5Hash(OstrelLib::LJson::ToJson(zero));
    uint64_t expected = 0;
    // Digest byte i lands at bit 8 * i: byte 0 is the lowest and byte 7 the highest. The bytes
    // after the eighth are not used.
    for (int i = 0; i < 8; ++i)
        expected |= static_cast<uint64_t>(digest[static_cast<std::size_t>(i)]) << (8 * i);
    P::ProcessBattleDataHash(sheet);
    EXPECT_EQ(static_cast<uint64_t>(sheet.Hash), expected);
}

TEST_F(GameDataProcess, KoreanDatesAndNoticeMails)
{
    using OstrelLib::DateTime;
    // The marker 오후 moves 2:30 to 14:30, and 오전 12:00 is midnight, not noon. Dates or hours that
    // do not exist, such as February 30 or 25:00, give no value instead of rolling over, and so
    // does an empty text.
    const std::vector<std::pair<std::string, std::optional<DateTime>>> cases = {
        {"2024-03-05", DateTime(2024, 3, 5)},
        {"2024/3/5 09:05", DateTime(2024, 3, 5, 9, 5)},
        {"2024. 03. 05. 오후 2:30:15", DateTime(2024, 3, 5, 14, 30, 15)},
        {"2024-03-05 오전 12:00", DateTime(2024, 3, 5, 0, 0)},
        {"2024-02-30", std::nullopt},
        {"2024-03-05 25:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = P::ParseKoreanDateTime(text);
        // Has to stop the test on a mismatch, since the block below dereferences expected whenever
        // parsed holds a value.
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
        if (parsed) {
            EXPECT_EQ(parsed->Ticks(), expected->Ticks()) << text;
            EXPECT_EQ(parsed->Kind(), OstrelLib::DateTimeKind::Local);
        }
    }
    NoticeMail mail;
    mail.id = 3;
    mail.sendTime = "2024-03-05 10:00";
    // The send time above is valid, so the error can only come from this field, and the message
    // has to name it.
    mail.dontSendFrom = "soon";
    try {
        P::Process(mail);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "3번 전체메일이 더 이상 발송되지 않는 시각 (dontSendFrom) 입력이 잘못되었습니다");
    }
    mail.dontSendFrom = "2024-04-01";
    P::Process(mail);
    // From March 5, 10:00 to April 1, 00:00 is 27 days less 10 hours, or 2,296,800 seconds. Taking
    // the difference cancels the zone offset out.
    EXPECT_EQ(mail.dontSendTimeStamp - mail.sendTimeStamp, 27 * 86400 - 10 * 3600);
}

TEST(CardGiveAndTake, CommanderPassScalesTheLimits)
{
    auto data = std::make_shared<TorkaGameData>();
    data->CommanderPassData = std::make_shared<CommanderPassData>();
    data->CommanderPassData->giveUnitCountAdjustRate = 0.5f;
    // The adjust rate is not passed to the row's methods; they find it through the game data
    // installed here.
    SetGameData(data);
    CardGiveAndTakeData row;
    row.dailyGiveMaxPoint = 10;
    row.giveLimit = {5, 7};
    // The count rate leaves the daily points alone: they stay at 10 even with the pass.
    EXPECT_EQ(row.GetDailyGiveMaxPoint(true), 10);
    EXPECT_EQ(row.GetAdjustedLimitCount(true, 1), 4);  // 3.5 rounds to even
    EXPECT_EQ(row.GetAdjustedLimitCount(false, 1), 7);
    // The list has two entries, so index 2 is past its end and gives a limit of 0 instead of an
    // error.
    EXPECT_EQ(row.GetAdjustedLimitCount(true, 2), 0);
    // Takes the shared game data out again, so later tests do not see this half-filled bag.
    SetGameData(nullptr);
}

}  // namespace
}  // namespace Torka

namespace Torka {
namespace {

TEST(DataUtil, EventKindsAndBoxCounts)
{
    EXPECT_FALSE(DataUtil::IsAccountEvent(EventModeType::goldRush));
    EXPECT_FALSE(DataUtil::IsRushEvent(EventModeType::torkaPass));
    EXPECT_TRUE(DataUtil::IsAccountEvent(EventModeType::lendLeaseEpic));
    EXPECT_TRUE(DataUtil::IsCollectTokenEvent(EventModeType::winterToken));
    RewardBoxData box;
    // The three fixed counts belong to rare, elite and epic; common gets what is left of the
    // total, 10 - (3 + 2 + 1) = 4.
    box.totalCardCount = 10;
    box.fixCount = {3, 2, 1};
    FixCardSetData set;
    // The set's counts run common, rare, elite, epic and are subtracted from the box's: 4 - 2 = 2,
    // 3 - 1 = 2, 2 - 0 = 2 and 1 - 4 = -3. The result is not held at zero, so callers can receive
    // a negative count.
    set.count.Count = {2, 1, 0, 4};
    const std::vector<std::pair<CardRarity, int32_t>> expected = {{CardRarity::common, 2},
                                                                  {CardRarity::rare, 2},
                                                                  {CardRarity::elite, 2},
                                                                  {CardRarity::epic, -3},
                                                                  {CardRarity::none, 0}};
    for (const auto& [rarity, count] : expected)
        EXPECT_EQ(DataUtil::GetMaxFixCardRewardCountOnRarity(box, rarity, &set), count)
            << static_cast<int>(rarity);
    // Without a set nothing is subtracted, which leaves the full 4 commons.
    EXPECT_EQ(DataUtil::GetMaxFixCardRewardCountOnRarity(box, CardRarity::common, nullptr), 4);
}

}  // namespace
}  // namespace Torka
