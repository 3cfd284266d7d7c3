// The public profile: one entry per faction part, the battle statistics with favourite and recent
// commander, the deck cards' packed entries (own, else the ally's, else 0) and the display-only faction
// part read back from a profile.
#include "Scripts/Share/ProfileInfo.h"
#include "Share/LobbyRulesFixture.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// Makes a part with nothing set but its faction, so each test adds just what it checks.
std::shared_ptr<AccountFaction> Part(Faction faction)
{
    auto part = std::make_shared<AccountFaction>();
    part->Faction = faction;
    return part;
}

// Adds a deck under a commander category. Passing nullopt makes a deck that has no card list at
// all, which is not the same as an empty list.
void AddDeck(AccountFaction& part, const std::string& category, std::optional<std::vector<std::string>> cards)
{
    auto deck = std::make_shared<DeckData>();
    deck->Category = category;
    deck->Cards = std::move(cards);
    // The lookup inserts a null entry for a new category. It is filled on the first deck, and
    // later decks of that category join the same commander.
    auto& cmdr = part.CmdrData[category];
    if (!cmdr)
        cmdr = std::make_shared<CmdrData>();
    cmdr->DeckData.push_back(deck);
}

TEST(ProfileInfoTest, AFactionWithoutBattleStatGivesZerosAndNoCommanders)
{
    AccountFaction part = *Part(Faction::US);
    part.ArenaNum = ArenaType::arena_4;
    part.FactionLevel.Level = 6;
    part.SkillScore = 1100;
    part.HighestScore = 1300;
    part.TotalSupportAmount = 40;
    // The found-card count is the number of entries, here 2, whatever their packed values are.
    part.CardInven = {{"US_Rifleman", 0x301}, {"US_Jeep", 0x102}};
    const auto fact = ProfileInfo::GatherFactData(part, nullptr, {});
    EXPECT_EQ(fact->Faction, Faction::US);
    EXPECT_EQ(fact->Arena, ArenaType::arena_4);
    EXPECT_EQ(fact->Level, 6);
    EXPECT_EQ(fact->SkillScore, 1100);
    EXPECT_EQ(fact->HighestScore, 1300);
    EXPECT_EQ(fact->TotalSupportAmount, 40);
    EXPECT_EQ(fact->FoundCardCount, 2);
    EXPECT_EQ(fact->WinCount, 0);
    EXPECT_EQ(fact->PerfectCount, 0);
    EXPECT_EQ(fact->FavoriteCmdr, "");
    EXPECT_EQ(fact->RecentCmdr, "");
    // A part without a pass object counts as having no pass.
    EXPECT_FALSE(fact->HaveTorkaPass);
}

TEST(ProfileInfoTest, FavouriteIsTheMostFrequentCategoryRecentTheLatestEntry)
{
    AccountFaction part = *Part(Faction::US);
    part.BattleStat = std::make_shared<BattleStat>();
    part.BattleStat->WinCount = 12;
    part.BattleStat->PerfectCount = 3;
    // The ending after the last underscore is dropped when categories are counted: US_Hartley
    // occurs twice and US_Baker once. The recent commander is the first entry, taken whole with
    // its ending.
    part.BattleStat->RecentCmdrCategory = {"US_Hartley_0", "US_Baker_1", "US_Hartley_2", "", ""};
    const auto fact = ProfileInfo::GatherFactData(part, nullptr, {});
    EXPECT_EQ(fact->FavoriteCmdr, "US_Hartley");
    EXPECT_EQ(fact->RecentCmdr, "US_Hartley_0");
    EXPECT_EQ(fact->WinCount, 12);
    EXPECT_EQ(fact->PerfectCount, 3);

    // A tie goes to the category that reached the count first.
    part.BattleStat->RecentCmdrCategory = {"US_Baker_1", "US_Hartley_0", "US_Hartley_1", "US_Baker_0"};
    EXPECT_EQ(ProfileInfo::GatherFactData(part, nullptr, {})->FavoriteCmdr, "US_Hartley");
}

TEST(ProfileInfoTest, DeckCardsTakeTheOwnEntryElseTheAllysElseZero)
{
    auto us = Part(Faction::US);
    auto su = Part(Faction::SU);
    // Each card takes a different path: US_Rifleman has an own entry, UK_Commando has none
    // anywhere, SU_Tank is found only with the ally. US_Jeep has an own entry of 0, which counts
    // as missing, so the ally's 0x102 is used.
    AddDeck(*us, "US_Hartley", std::vector<std::string>{"US_Rifleman", "UK_Commando", "SU_Tank", "US_Jeep"});
    // A deck without a card list must be passed over and not read.
    AddDeck(*us, "US_Hartley", std::nullopt);
    AddDeck(*us, "US_Baker", std::vector<std::string>{"US_Rifleman", "GE_Flak"});
    // US_Unused is in no deck, so it must not appear in the result even though the part owns it.
    us->CardInven = {{"US_Rifleman", 0x305}, {"US_Jeep", 0}, {"US_Unused", 0x101}};
    su->CardInven = {{"SU_Tank", 0x207}, {"US_Jeep", 0x102}};

    const tsl::ordered_map<std::string, uint32_t> expected = {
        {"US_Rifleman", 0x305}, {"UK_Commando", 0}, {"SU_Tank", 0x207}, {"US_Jeep", 0x102}, {"GE_Flak", 0}};
    const auto cards = ProfileInfo::GatherCardInven(*us, su.get());
    using Entries = std::vector<std::pair<std::string, uint32_t>>;
    // As lists, the entries are compared in order too. Cards stand where they first occur in the
    // decks, and US_Rifleman, used in two decks, is listed once.
    EXPECT_EQ(Entries(cards.begin(), cards.end()), Entries(expected.begin(), expected.end()));

    const auto alone = ProfileInfo::GatherCardInven(*us, nullptr);  // no ally part: 0
    EXPECT_EQ(alone.at("SU_Tank"), 0u);
    EXPECT_EQ(alone.at("US_Rifleman"), 0x305u);
    // Cards with no entry stay in the result with 0, so the count is still five without the ally.
    EXPECT_EQ(alone.size(), 5u);
}

TEST(ProfileInfoTest, ExtractedPartMakesTheFavouriteTheMostFrequentAgain)
{
    ProfileInfo::FactData data;
    data.Faction = Faction::GE;
    data.Arena = ArenaType::arena_7;
    data.Level = 9;
    data.SkillScore = 2100;
    data.WinCount = 30;
    data.PerfectCount = 4;
    data.FavoriteCmdr = "A";
    data.RecentCmdr = "A_0";
    data.LeagueInfo = std::make_shared<LeagueInfo>();
    const auto part = ProfileInfo::ExtractFactData(data);
    EXPECT_EQ(part->Faction, Faction::GE);
    EXPECT_EQ(part->ArenaNum, ArenaType::arena_7);
    EXPECT_EQ(part->FactionLevel.Level, 9);
    // The profile data has no experience value, so the rebuilt part starts at 0.
    EXPECT_EQ(part->FactionLevel.CurrentExp, 0);
    EXPECT_EQ(part->SkillScore, 2100);
    // Equal pointers: the part refers to the same league object as the profile data and does not
    // copy it.
    EXPECT_EQ(part->LeagueInfo, data.LeagueInfo);
    ASSERT_NE(part->BattleStat, nullptr);
    EXPECT_EQ(part->BattleStat->WinCount, 30);
    EXPECT_EQ(part->BattleStat->PerfectCount, 4);
    // A part has no field for the favourite, so it is expressed through the recent list. The
    // recent commander stands first, and the favourite follows twice to outnumber it.
    EXPECT_EQ(part->BattleStat->RecentCmdrCategory, (std::vector<std::string>{"A_0", "A", "A"}));

    // When recent and favourite are the same text, a single entry answers both questions.
    data.RecentCmdr = "A";
    EXPECT_EQ(ProfileInfo::ExtractFactData(data)->BattleStat->RecentCmdrCategory,
              std::vector<std::string>{"A"});
}

// The pass check compares with the game clock, so this test needs the fixture's fixed time.
class ProfileGatherTest : public LobbyRulesTest
{
};

TEST_F(ProfileGatherTest, OneEntryPerFactionPartWithTheAccountsIdentity)
{
    Account account;
    account.Id = "ACC0000001";
    account.UserName = "Ann";
    account.Ribbons = static_cast<Ribbon>(static_cast<int32_t>(Ribbon::BronzeStar) |
                                          static_cast<int32_t>(Ribbon::GoldStar));
    account.Factions[Faction::SU] = Part(Faction::SU);
    account.Factions[Faction::US] = Part(Faction::US);
    account.Factions[Faction::US]->TorkaPass = std::make_shared<TorkaPass>();
    // The pass ends in the very second the clock shows and is still expected to count, so the end
    // second is included.
    account.Factions[Faction::US]->TorkaPass->EndSec = Now();
    // The US part uses this card but has no entry for it. Its value can only come from the SU part
    // of the same account, which GatherProfile has to find as the ally.
    AddDeck(*account.Factions[Faction::US], "US_Hartley", std::vector<std::string>{"SU_Tank"});
    account.Factions[Faction::SU]->CardInven["SU_Tank"] = 0x209;

    const ProfileInfo profile = ProfileInfo::GatherProfile(account);
    EXPECT_EQ(profile.AccountId, "ACC0000001");
    EXPECT_EQ(profile.UserName, "Ann");
    ASSERT_EQ(profile.Factions.size(), 2u);
    EXPECT_EQ(profile.Factions.begin()->first, Faction::SU);
    const auto us = profile.GetFactionData(Faction::US);
    ASSERT_NE(us, nullptr);
    EXPECT_TRUE(us->HaveTorkaPass);
    EXPECT_EQ(us->CardInven.at("SU_Tank"), 0x209u);  // from the ally part
    // The commander data is shared with the account and not copied, so a later change to it shows
    // in both.
    EXPECT_EQ(us->CmdrData.at("US_Hartley"), account.Factions[Faction::US]->CmdrData.at("US_Hartley"));
    EXPECT_EQ(profile.GetFactionData(Faction::GE), nullptr);
    EXPECT_EQ(profile.GetFactionData(""), nullptr);
    // Ribbon::None asks for no ribbon, so the answer is true even for an account that has some.
    EXPECT_TRUE(profile.HaveRibbon(Ribbon::None));
    EXPECT_TRUE(profile.HaveRibbon(Ribbon::GoldStar));
    EXPECT_FALSE(profile.HaveRibbon(Ribbon::SilverStar));
}

}  // namespace
}  // namespace Torka::Test
