/*
 * Checks how badge rows from the game data turn into counts per path. The fixture installs a US
 * account, local data and a new UIHighlight; a test then adds rows and mail, calls Refresh and
 * looks the result up through Item. Refresh works from the faction data that the LobbySources
 * callback returns, so a test that builds its own UIHighlight and refreshes it must hand the
 * sources over again. AddSubCount can be used without sources or rows.
 */
#include "Scripts/UI/UIHighlight.h"

#include "Battle/LobbyTestFixture.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Torka::Faction;
using Torka::UIHighlight;
using Torka::UIHighlightCondition;

class UIHighlightTest : public Torka::Test::LobbyTest
{
protected:
    // The base SetUp comes first and the highlight last, after the account and local data are
    // installed. Tests change the account, us and local afterwards through the members kept here.
    void SetUp() override
    {
        LobbyTest::SetUp();
        account = std::make_shared<Torka::Account>();
        account->MailBox = std::make_shared<Torka::MailBox>();
        us = std::make_shared<Torka::AccountFaction>();
        us->Faction = Faction::US;
        us->ArenaNum = Torka::ArenaType::arena_2;
        account->Factions[Faction::US] = us;
        Torka::SetAccount(account);
        local = std::make_shared<Torka::LocalData>();
        local->BitFlags = ~uint64_t{0};  // every one-time badge seen
        Torka::SetLocalData(local);
        highlight = std::make_unique<UIHighlight>(nullptr);
        UIHighlight::LobbySources sources;
        // The callback reads us at each call, so a change to the faction data is seen by the next
        // Refresh.
        sources.CurrentFactData = [this] { return us; };
        highlight->SetSources(sources);
    }
    // Runs against the order of SetUp: the highlight goes while the account and local data are
    // still installed, and the base comes last.
    void TearDown() override
    {
        highlight.reset();
        Torka::SetAccount(nullptr);
        Torka::SetLocalData(nullptr);
        LobbyTest::TearDown();
    }

    // A row with both tab and sub counts under "tab" and under "tab.sub"; with one of them empty
    // it has a single path, the other name. Rows are read by Refresh, so add them before calling
    // it.
    void AddRow(const std::string& tab, const std::string& sub, UIHighlightCondition condition,
                int32_t priority, const std::string& effect = "", const std::string& desc = "")
    {
        auto row = std::make_shared<Torka::UIHighlightData>();
        row->tab = tab;
        row->sub = sub;
        row->condition = condition;
        row->priority = priority;
        row->effect = effect;
        row->desc = desc;
        gameData->UIHighlightData.push_back(row);
    }
    // A path without an entry gives -1 and "absent", which no published item equals. A test can
    // thus tell a missing path from one published with a count of zero.
    UIHighlight::CountItem Item(const std::string& path) const
    {
        const auto& counts = highlight->CollectedCounts();
        const auto it = counts.find(path);
        return it != counts.end() ? it->second : UIHighlight::CountItem{-1, -1, "absent", "absent"};
    }
    // Mail is keyed by its id, so adding the same id twice replaces the first one. Faction::none
    // makes a mail for every faction.
    void AddMail(int32_t id, Faction faction)
    {
        Torka::MailItem mail;
        mail.Id = id;
        mail.Faction = faction;
        account->MailBox->Items[id] = mail;
    }

    std::shared_ptr<Torka::Account> account;
    std::shared_ptr<Torka::AccountFaction> us;
    std::shared_ptr<Torka::LocalData> local;
    std::unique_ptr<UIHighlight> highlight;
};

// A CountItem lists the rank, the count, the effect and the hint, in that order. The calls add 3
// and then 5 to one path: ranks 2 then 1 leave 5, ranks 1 then 2 leave 3, and equal ranks give 3 +
// 5 = 8. The lower number is the higher rank.
TEST_F(UIHighlightTest, AHigherRankReplacesALowerOneAndEqualRanksAddUp)
{
    struct Case
    {
        int32_t first, second;
        UIHighlight::CountItem expected;
    };
    const Case cases[] = {
        {2, 1, {1, 5, "second", "desc.second"}},  // the 1 row only
        {1, 2, {1, 3, "first", "desc.first"}},    // a lower rank changes nothing
        {2, 2, {2, 8, "second", "desc.second"}},  // counts add, the later effect and hint win
    };
    for (const Case& c : cases) {
        // AddSubCount accumulates, so each case needs its own instance or the counts of the case
        // before would leak in.
        highlight = std::make_unique<UIHighlight>(nullptr);
        highlight->AddSubCount("Shop", c.first, 3, "first", "desc.first");
        highlight->AddSubCount("Shop", c.second, 5, "second", "desc.second");
        EXPECT_EQ(Item("Shop"), c.expected) << c.first << " then " << c.second;
    }
}

TEST_F(UIHighlightTest, ARowWithTabAndSubWritesBothPathsAndNothingForNoCount)
{
    AddMail(1, Faction::none);
    AddMail(2, Faction::none);
    AddRow("Battle", "Mail", UIHighlightCondition::newMail, 1, "Count", "");
    AddRow("", "Mail2", UIHighlightCondition::newMail, 1);
    AddRow("Deck", "Card", UIHighlightCondition::newCard, 1);  // no new card: no entry
    highlight->Refresh();
    EXPECT_EQ(Item("Battle"), (UIHighlight::CountItem{1, 2, "Count", ""}));
    EXPECT_EQ(Item("Battle.Mail"), (UIHighlight::CountItem{1, 2, "Count", ""}));
    EXPECT_EQ(Item("Mail2").Count, 2);
    EXPECT_EQ(highlight->CollectedCounts().count("Deck"), 0u);
    // The first row gives Battle and Battle.Mail, the second gives Mail2. The size also proves
    // that the Deck row left no "Deck.Card" behind.
    EXPECT_EQ(highlight->CollectedCounts().size(), 3u);
}

// The first Refresh makes the paths known, and the one in the tutorial then overwrites them with
// zeros and empty texts. The entries are not removed: Item would give -1 for a removed path, and
// the comparison would fail.
TEST_F(UIHighlightTest, DuringTheTutorialEveryKnownPathPublishesZero)
{
    AddMail(1, Faction::none);
    AddRow("Battle", "Mail", UIHighlightCondition::newMail, 1, "Count", "x");
    highlight->Refresh();
    ASSERT_EQ(Item("Battle.Mail").Count, 1);
    us->TutorialPhaseStep = 201;
    highlight->Refresh();
    EXPECT_EQ(Item("Battle"), (UIHighlight::CountItem{0, 0, "", ""}));
    EXPECT_EQ(Item("Battle.Mail"), (UIHighlight::CountItem{0, 0, "", ""}));
    // The refresh that only publishes zeros counts as a refresh too.
    EXPECT_EQ(highlight->RefreshCount(), 2);
}

TEST_F(UIHighlightTest, WithoutFactionDataNothingIsRecounted)
{
    AddMail(1, Faction::none);
    AddRow("Battle", "", UIHighlightCondition::newMail, 1);
    // Default sources carry no faction callback. Refresh then stops before it touches the counts
    // or its own counter, even though a row and a new mail are waiting.
    UIHighlight::LobbySources none;
    highlight->SetSources(none);
    highlight->Refresh();
    EXPECT_TRUE(highlight->CollectedCounts().empty());
    EXPECT_EQ(highlight->RefreshCount(), 0);
}

TEST_F(UIHighlightTest, OtherFactionsRewardsCountWithTheirNotiPath)
{
    auto basic = std::make_shared<Torka::BasicRewardData>();
    basic->cooltimeMin = 60;
    basic->keepCount = 3;
    gameData->BasicRewardData = basic;
    auto ge = std::make_shared<Torka::AccountFaction>();
    ge->Faction = Faction::GE;
    ge->ArenaNum = Torka::ArenaType::arena_3;
    ge->FreeBoxInfo = std::make_shared<Torka::FreeBoxInfo>();
    // 121 minutes at 60 per crate make two crates, below the keepCount of 3. The extra minute
    // keeps the result clear of the boundary, and a third crate is still 59 minutes away.
    ge->FreeBoxInfo->FreeBoxPivotTime = OstrelLib::LDateTime::Now() - 2 * 3600 - 60;  // two crates ready
    account->Factions[Faction::GE] = ge;
    auto su = std::make_shared<Torka::AccountFaction>();
    su->Faction = Faction::SU;
    // The pivot three hours back would be enough for crates, so it is the arena that keeps this
    // faction out of the count.
    su->ArenaNum = Torka::ArenaType::arena_0;
    su->FreeBoxInfo = std::make_shared<Torka::FreeBoxInfo>();
    su->FreeBoxInfo->FreeBoxPivotTime = OstrelLib::LDateTime::Now() - 3 * 3600;
    account->Factions[Faction::SU] = su;
    AddRow("Battle", "Faction", UIHighlightCondition::anotherFactionReward, 3, "Reward", "");
    highlight->Refresh();
    EXPECT_EQ(Item("Battle.Faction").Count, 2);
    // The faction's own path carries the same count of 2 but not the row's priority 3 or its
    // "Reward" effect. The current faction, US, gets no such path.
    EXPECT_EQ(Item("NotiGE"), (UIHighlight::CountItem{0, 2, "", ""}));
    EXPECT_EQ(highlight->CollectedCounts().count("NotiSU"), 0u);
    EXPECT_EQ(highlight->CollectedCounts().count("NotiUS"), 0u);
}

TEST_F(UIHighlightTest, MailOfAnotherFactionDoesNotCountAFactionlessOneDoes)
{
    // Only ids above 10 are new. Of the four mails 9 is too old and 11 belongs to GE, which leaves
    // 12 and 13, a count of 2.
    local->FactionData[Faction::US].LastCheckMailId = 10;
    AddMail(9, Faction::none);   // already seen
    AddMail(11, Faction::GE);    // another faction's
    AddMail(12, Faction::none);  // every faction's
    AddMail(13, Faction::US);
    // Asked directly with a default row, before any Refresh, the mails already in the box do not
    // matter.
    EXPECT_EQ(highlight->CountConditionValue(Torka::UIHighlightData{}), 0);
    AddRow("Battle", "", UIHighlightCondition::newMail, 1);
    highlight->Refresh();
    EXPECT_EQ(Item("Battle").Count, 2);
}

TEST_F(UIHighlightTest, OpenActiveSkillSlotsOfTheFirstCommander)
{
    for (const auto& [category, faction] : {std::pair{std::string("us_cmdr_a"), Faction::US},
                                            std::pair{std::string("us_cmdr_b"), Faction::US}}) {
        auto row = std::make_shared<Torka::CmdrCategoryData>();
        // The index is the map's size before the insert, so us_cmdr_a comes before us_cmdr_b. That
        // order decides which commander the Cmdr1 and Cmdr2 conditions mean.
        row->_index = static_cast<int32_t>(Sheet().CmdrCategoryData.size());
        row->category = category;
        row->faction = faction;
        Sheet().CmdrCategoryData[category] = row;
    }
    for (const auto& [id, kind] : {std::pair{std::string("act1"), Torka::CmdrSkillKind::active},
                                   std::pair{std::string("act2"), Torka::CmdrSkillKind::active},
                                   std::pair{std::string("act3"), Torka::CmdrSkillKind::active},
                                   std::pair{std::string("pas1"), Torka::CmdrSkillKind::passive}}) {
        auto skill = std::make_shared<Torka::CmdrSkillData>();
        skill->_index = static_cast<int32_t>(Sheet().CmdrSkillData.size());
        skill->id = id;
        skill->category = "us_cmdr_a";
        skill->kind = kind;
        Sheet().CmdrSkillData[id] = skill;
    }
    // The indices are built from the rows, so this has to follow both loops.
    Sheet().BuildIndices();
    us->ActiveSkillSlotCount = 2;
    // The deck pointer is kept so that each case below can swap the skills of the owned commander.
    auto deck = std::make_shared<Torka::DeckData>();
    deck->Category = "us_cmdr_a";
    us->CmdrData["us_cmdr_a"] = std::make_shared<Torka::CmdrData>(deck);
    AddRow("Deck", "Cmdr1", UIHighlightCondition::getCmdrActiveSlot1, 1);
    highlight = std::make_unique<UIHighlight>(nullptr);  // the categories are read at construction
    UIHighlight::LobbySources sources;
    sources.CurrentFactData = [this] { return us; };
    // The new instance does not have the sources given in SetUp. Without this call Refresh would
    // count nothing.
    highlight->SetSources(sources);

    struct Case
    {
        std::vector<std::string> skills;
        int32_t expected;
    };
    // Open slots are the 2 slots less the active skills: 2 - 1 = 1 with the passive one ignored, 2
    // - 3 held at 0, and 2 - 0 = 2. Keep the zero case behind one with a count: a row that has
    // never counted anything gets no entry, and Item would then return -1.
    const Case cases[] = {
        {{"act1", "pas1"}, 1},          // two slots, one active skill
        {{"act1", "act2", "act3"}, 0},  // more active skills than slots
        {{}, 2},
    };
    for (const Case& c : cases) {
        deck->Skills = c.skills;
        highlight->Refresh();
        EXPECT_EQ(Item("Deck.Cmdr1").Count, c.expected) << c.skills.size() << " skills";
        EXPECT_EQ(highlight->CountCmdrActiveSlot(0), 0);  // outside a refresh nothing is counted
    }
    // The second commander is not owned, the third does not exist.
    AddRow("Deck", "Cmdr2", UIHighlightCondition::getCmdrActiveSlot2, 1);
    AddRow("Deck", "Cmdr3", UIHighlightCondition::getCmdrActiveSlot3, 1);
    highlight->Refresh();
    EXPECT_EQ(highlight->CollectedCounts().count("Deck.Cmdr2"), 0u);
    EXPECT_EQ(highlight->CollectedCounts().count("Deck.Cmdr3"), 0u);
}

}  // namespace
