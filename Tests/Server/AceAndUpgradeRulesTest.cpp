// The loopback server's skill-line unlocks, Ace purchases and card upgrades applied to an account: the
// order of unlocks, the faction level, gold or gems at the exchange rate, the season, the recomputed
// prices, the day's ad reselects, the copies taken and the faction experience.
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/ExpectRefused.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <optional>

namespace TorkaServer {
namespace {

using namespace Torka;

// 2024-03-01 12:00 UTC is 4.5 days into Ace season 4 (14-day seasons from 2024-01-01): prices have fallen
// 4 daily steps, to 10/14 of the table's.
constexpr int32_t kSeason = 4;

// Fixture holding one US account that each test edits in place and passes to the rules. A test
// that runs a table of cases reuses that account, so its loop writes back the fields the rule
// reads or changes before every case.
class AceAndUpgradeRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        // The stored Ace season must equal the current one, or the Ace rules refuse the account
        // before they reach the check a test is aimed at.
        LobbyRulesTest::SetUp();
        account.Id = "acc";
        AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
        us.CreateCmdrData("US_Hartley");
        // CardInvenInfo takes the level, then the copies: US_Rifleman is level 1 and the other two
        // level 9, with one copy each. The rotation Aces set below stay out of the inventory,
        // which a later case relies on to get "does not own".
        for (const char* card : {"US_Rifleman", "US_Jeep", "US_Howitzer"})
            us.SetCardInvenInfo(card, CardInvenInfo(card == std::string("US_Rifleman") ? 1 : 9, 1));
        us.AceInfo.Season = kSeason;
        us.AceInfo.RotationCards = {"US_Gunner", "US_Ranger"};
        // Held by pointer, and the ticket cases write AceTicket through it, so it has to exist
        // before they run.
        account.AccountResource = std::make_shared<AccountResource>();
    }
    // Dereferences without a check, so it is usable only after SetUp has created the US data; the
    // same goes for the commander below.
    AccountFaction& Us() { return *account.GetFactionData(Faction::US); }
    CmdrData& Hartley() { return *Us().GetCmdr("US_Hartley"); }
    // The refusal code of a rule: none when it passed.
    template <class Rule> static std::optional<int32_t> CodeOf(Rule rule)
    {
        // Only a RequestError counts as a refusal. Another exception type passes through and fails
        // the test instead of being read as a code.
        try {
            rule();
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            // A refusal without a code becomes -1, which keeps it apart both from a pass (no
            // value) and from the codes 0 to 4 the table expects.
            return e.Code.value_or(-1);
        }
        return std::nullopt;
    }

    Account account;
};

// Codes expected here: 0 for a name that is no line or depth, 1 for one opened out of order, 2 for
// one already open, 3 for too little money, 4 for too low a faction level.
TEST_F(AceAndUpgradeRulesTest, OpenCmdrOpensInOrderAtTheLevelForGoldOrGems)
{
    // CmdrOpenData: activeLine_2 level 3 for 500 gold, activeLine_3 level 6 for 1500, passiveDepth_1 level 2
    // for 300; GemExchangeData 20 gold a gem.
    struct Case
    {
        const char* condition;
        // Bit n - 1 stands for line n, so 1 means the first line is open and 3 means the first two
        // are. The passive depths use the same layout.
        int32_t activeBits;
        int32_t passiveBits;
        int32_t level;
        int32_t gold;
        int32_t gems;
        bool useGem;
        // No value means the unlock must pass.
        std::optional<int32_t> code;
        int32_t goldAfter;
        int32_t gemsAfter;
    };
    // Gold is spent first and gems cover the rest. With 499 of 500 gold, one gem is worth 20, but
    // the 19 left over is not credited: gold ends at 0. With no gold, 500 needs 25 gems, so 24 are
    // refused. The activeLine_9 row has eight bits set and level 15, so neither order nor level
    // can explain its refusal.
    const Case cases[] = {
        {"activeLine_2", 1, 0, 5, 1000, 100, false, std::nullopt, 500, 100},
        {"activeLine_2", 1, 0, 5, 500, 100, true, std::nullopt, 0, 100},  // enough gold: no gems
        {"activeLine_1", 0, 0, 1, 0, 0, false, std::nullopt, 0, 0},       // the free first line
        {"passiveDepth_1", 1, 0, 2, 300, 0, false, std::nullopt, 0, 0},
        {"activeLine_1", 1, 0, 5, 1000, 100, false, 2, 1000, 100},
        {"activeLine_3", 1, 0, 9, 5000, 100, false, 1, 5000, 100},
        {"passiveDepth_2", 0, 0, 9, 5000, 100, false, 1, 5000, 100},
        {"passiveDepth_2", 0, 1, 3, 5000, 100, false, 4, 5000, 100},
        {"activeLine_3", 3, 0, 5, 5000, 100, false, 4, 5000, 100},
        {"activeLine_2", 1, 0, 3, 499, 100, false, 3, 499, 100},
        // 1 gold short buys 1 gem; 1001 short 51 (50.05 rounded up); 1 gem too few refuses.
        {"activeLine_2", 1, 0, 3, 499, 100, true, std::nullopt, 0, 99},
        {"activeLine_3", 3, 0, 6, 499, 51, true, std::nullopt, 0, 0},
        {"activeLine_3", 3, 0, 6, 499, 50, true, 3, 499, 50},
        {"activeLine_2", 1, 0, 3, 0, 24, true, 3, 0, 24},
        // Not lines or depths: code 0.
        {"cmdr_1", 1, 0, 9, 5000, 100, false, 0, 5000, 100},
        {"activeSlot_2", 1, 0, 9, 5000, 100, false, 0, 5000, 100},
        {"activeLine_9", 255, 0, 15, 5000, 100, false, 0, 5000, 100},
        {"activeLine_02", 1, 0, 9, 5000, 100, false, 0, 5000, 100},
        {"activeLine_", 1, 0, 9, 5000, 100, false, 0, 5000, 100},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.condition) + " level " + std::to_string(c.level) + " gold " +
                                 std::to_string(c.gold) + " gems " + std::to_string(c.gems);
        // An unlock that passed has changed the masks and the money, so all five inputs are
        // written again for every case.
        Hartley().OpenedActiveLine = c.activeBits;
        Hartley().OpenedPassiveDepth = c.passiveBits;
        Us().FactionLevel.Level = c.level;
        account.TotalGold = c.gold;
        account.TotalGem = c.gems;
        std::optional<S_OpenCmdr> reply;
        // CodeOf discards what the rule returns, so the lambda stores the reply in a variable
        // outside it. It stays empty when the rule throws.
        const std::optional<int32_t> code = CodeOf([&] {
            reply = LobbyRules::OpenCmdr(account, C_OpenCmdr{"US_Hartley", c.condition, c.useGem});
        });
        EXPECT_EQ(code, c.code) << what;
        // Checked for refusals too: their expected amounts equal the starting ones, so a rule that
        // charged before refusing would fail here.
        EXPECT_EQ(account.TotalGold, c.goldAfter) << what;
        EXPECT_EQ(account.TotalGem, c.gemsAfter) << what;
        const std::string_view condition = c.condition;
        if (!c.code) {
            ASSERT_TRUE(reply && reply->Account) << what;
            const bool active = condition.starts_with("active");
            // Reads the number from the last character, which works for one digit only. That is
            // enough because this branch sees passing cases alone, and those end in 1 or 2 or 3.
            const int32_t n = condition.back() - '0';
            // IsOpenedSkill counts from zero, hence n - 1. This looks at the account in the reply,
            // while the next checks look at the stored one; both must show the unlock.
            EXPECT_TRUE(reply->Account->GetCmdrData("US_Hartley")->IsOpenedSkill(n - 1, active)) << what;
            // Exactly one bit is added to the mask the name selects, and the other mask keeps its
            // value.
            EXPECT_EQ(Hartley().OpenedActiveLine, active ? c.activeBits | (1 << (n - 1)) : c.activeBits)
                << what;
            EXPECT_EQ(Hartley().OpenedPassiveDepth, active ? c.passiveBits : c.passiveBits | (1 << (n - 1)))
                << what;
        } else {
            EXPECT_EQ(Hartley().OpenedActiveLine, c.activeBits) << what;
            EXPECT_EQ(Hartley().OpenedPassiveDepth, c.passiveBits) << what;
        }
    }
    // A commander the account does not hold, or none at all.
    for (const char* category : {"GE_Vossberg", "US_Nobody", ""})
        ExpectRefused(
            [&] {
                LobbyRules::OpenCmdr(account, C_OpenCmdr{category, "activeLine_1", false});
            },
            category, "no commander");
}

// The next slot follows from how many additional cards are held: none means slot 0, one means slot
// 1. The price and its currency come from the table, scaled by the season's age.
TEST_F(AceAndUpgradeRulesTest, AnAdditionalSlotIsTheNextOnePaidAtTheFallenPriceNotTheRequests)
{
    // AceAdditionalData US: slot 0 for 300 gems, slot 1 for 20000 gold, each at 10/14 now.
    account.TotalGem = 1000;
    account.TotalGold = 50000;
    // Every request names gold and 0, yet slot 0 is paid in gems and slot 1 at the full current
    // price, which shows that neither field is believed.
    const auto buy = [&](int32_t slot, int32_t season = kSeason) {
        return LobbyRules::BuyAdditionalAceCard(
            account, C_BuyAdditionalAceCard{Faction::US, slot, season, ResourceType::gold, 0});
    };
    ExpectRefused([&] { buy(1); }, "slot 1 before slot 0", "not the next slot");
    const auto first = buy(0);
    ASSERT_TRUE(first.Account);
    // 300 * 10 / 14 is 214.29, charged as 214.
    EXPECT_EQ(account.TotalGem, 1000 - 214);
    EXPECT_EQ(account.TotalGold, 50000);
    ASSERT_EQ(Us().AceInfo.AdditionalCards.size(), 1u);
    buy(1);
    // 20000 * 10 / 14 is 14285.71, charged as 14286. Together with the 214 above this pins
    // rounding to the nearest, since cutting off or rounding up would break one of the two.
    EXPECT_EQ(account.TotalGold, 50000 - 14286);
    ASSERT_EQ(Us().AceInfo.AdditionalCards.size(), 2u);
    ExpectRefused([&] { buy(2); }, "past the slot count", "all bought");

    // Emptying the list makes slot 0 the next one again, so the refusals below cannot come from
    // the slot order.
    Us().AceInfo.AdditionalCards.clear();
    account.TotalGem = 213;
    ExpectRefused([&] { buy(0); }, "one gem short", "214 gem needed, 213 held");
    EXPECT_TRUE(Us().AceInfo.AdditionalCards.empty());
    account.TotalGem = 1000;
    ExpectRefused([&] { buy(0, kSeason - 1); }, "the request names another season", "Season 3");
    // Request and account now agree on season 3, so comparing them with each other would let this
    // pass. The season has to be compared with the clock's as well.
    Us().AceInfo.Season = kSeason - 1;
    ExpectRefused([&] { buy(0, kSeason - 1); }, "a stored season behind", "not the current season 4");
    ExpectRefused(
        [&] {
            LobbyRules::BuyAdditionalAceCard(account, C_BuyAdditionalAceCard{Faction::GE, 0, kSeason});
        },
        "a faction not opened");
    // None of the three refusals since the gems were set to 1000 may have charged any.
    EXPECT_EQ(account.TotalGem, 1000);
}

TEST_F(AceAndUpgradeRulesTest, AdditionalCardsAreFactionCardsThatAreNoAceYetNorIgnored)
{
    // AceIgnoreData keeps US_Bulwark out of additional slots; the rotation cards are Aces already.
    for (int32_t seed = 0; seed < 40; ++seed) {
        // The draw is random, so it is repeated under 40 fixed seeds. A failure on a taken card
        // prints its seed and can be replayed.
        OstrelLib::LRandom::Seed(seed, 3);
        Us().AceInfo.AdditionalCards = {"US_Sniper"};
        const std::string card = LobbyRules::DrawAdditionalCard(Us(), 1);
        ASSERT_FALSE(card.empty());
        for (const char* taken : {"US_Bulwark", "US_Gunner", "US_Ranger", "US_Sniper"})
            EXPECT_NE(card, taken) << seed;
        bool faction = false;
        // Membership is looked up in the faction's card list rather than by the US_ prefix,
        // because a US draw can return a UK_ card, as the one below does.
        for (const auto& row : BattleUtil::GetFactionCards(Faction::US))
            faction = faction || row->id == card;
        EXPECT_TRUE(faction) << card;
    }
    // The slot's AceSlotData chances pick the rarity (common, rare, elite, epic): only epic leaves
    // UK_Churchill, the one epic card not ignored; with it an Ace already, any rarity.
    data->AceSlotData["slot_b"] =
        std::make_shared<AceSlotData>(AceSlotData{"slot_b", {0.0f, 0.0f, 0.0f, 1.0f}});
    // A chance of 1 for a single rarity leaves one candidate, so the result does not depend on the
    // random state and needs no seed.
    EXPECT_EQ(LobbyRules::DrawAdditionalCard(Us(), 1), "UK_Churchill");
    // Chosen cards count as Aces too, which empties the epic group. The draw must then fall back
    // to other rarities instead of returning an empty name.
    Us().AceInfo.ChoiceCards = {"UK_Churchill"};
    const std::string other = LobbyRules::DrawAdditionalCard(Us(), 1);
    EXPECT_FALSE(other.empty());
    EXPECT_NE(other, "UK_Churchill");
}

// The rarity fixes both the amount and whether it is gold or gems. From the request only the wish
// to pay in tickets has an effect.
TEST_F(AceAndUpgradeRulesTest, AChoiceIsAnOwnedChoosableCardPaidByItsRarityOrInTickets)
{
    // AceChoiceData: common 5000 gold, rare 20000 gold, elite 500 gems, at 10/14 now; tickets common 1,
    // rare 2, elite 3. One chosen card at most.
    struct Case
    {
        const char* card;
        ResourceType kind;
        // Text expected in the refusal, so a case cannot pass by being refused for a different
        // reason.
        const char* refusal;  // none: chosen
        int32_t goldAfter;
        int32_t gemsAfter;
        int32_t ticketsAfter;
    };
    // Prices at 10/14: 5000 gives 3571, 20000 gives 14286 and 500 gives 357. Tickets do not fall
    // with the season: US_Howitzer still takes 3 of the 5. US_Gunner is an Ace but not owned, and
    // "does not own" shows that ownership is checked first.
    const Case cases[] = {
        {"US_Rifleman", ResourceType::gold, nullptr, 20000 - 3571, 1000, 5},
        {"US_Jeep", ResourceType::gem, nullptr, 20000 - 14286, 1000, 5},  // rare: gold whatever was said
        {"US_Howitzer", ResourceType::gold, nullptr, 20000, 1000 - 357, 5},
        {"US_Howitzer", ResourceType::ticket, nullptr, 20000, 1000, 2},
        {"US_Rifleman", ResourceType::ticket, nullptr, 20000, 1000, 4},
        {"US_Sniper", ResourceType::gold, "does not own", 20000, 1000, 5},
        {"US_Gunner", ResourceType::gold, "does not own", 20000, 1000, 5},
        {"US_Ranger", ResourceType::gold, "an Ace already", 20000, 1000, 5},
        {"US_Bulwark", ResourceType::gold, "cannot be chosen", 20000, 1000, 5},
        {"GE_Puma", ResourceType::gold, "no card of US", 20000, 1000, 5},
        {"US_Rifleman_Ace", ResourceType::gold, "no card of US", 20000, 1000, 5},
    };
    for (const Case& c : cases) {
        // These two are owned so that their cases get past the ownership check and reach the Ace
        // and ignore checks. GE_Puma is owned by GE for a similar reason: it must fail on its
        // faction.
        for (const char* owned : {"US_Ranger", "US_Bulwark"})
            Us().SetCardInvenInfo(owned, CardInvenInfo(1, 1));
        account.GetOrCreateFactionData(Faction::GE).SetCardInvenInfo("GE_Puma", CardInvenInfo(1, 1));
        Us().AceInfo.ChoiceCards.clear();
        account.TotalGold = 20000;
        account.TotalGem = 1000;
        account.AccountResource->AceTicket = 5;
        // The final 1 is ignored as well: the cases are charged the table's amounts, such as 3
        // tickets for US_Howitzer.
        const C_ChoiceAce request{Faction::US, c.card, kSeason, c.kind, 1};
        if (c.refusal) {
            ExpectRefused([&] { LobbyRules::ChoiceAceCard(account, request); }, c.card, c.refusal);
            EXPECT_TRUE(Us().AceInfo.ChoiceCards.empty()) << c.card;
        } else {
            ASSERT_TRUE(LobbyRules::ChoiceAceCard(account, request).Account) << c.card;
            EXPECT_EQ(Us().AceInfo.ChoiceCards, (std::vector<std::string>{c.card})) << c.card;
        }
        EXPECT_EQ(account.TotalGold, c.goldAfter) << c.card;
        EXPECT_EQ(account.TotalGem, c.gemsAfter) << c.card;
        EXPECT_EQ(account.AccountResource->AceTicket, c.ticketsAfter) << c.card;
    }
    // After US_Rifleman 16429 gold is left, more than the 14286 US_Jeep costs, so the second
    // choice can only fail on the limit of one.
    account.TotalGold = 20000;
    LobbyRules::ChoiceAceCard(account, C_ChoiceAce{Faction::US, "US_Rifleman", kSeason, ResourceType::gold});
    ExpectRefused(
        [&] {
            LobbyRules::ChoiceAceCard(account,
                                      C_ChoiceAce{Faction::US, "US_Jeep", kSeason, ResourceType::gold});
        },
        "a second choice", "1 chosen cards already");
    Us().AceInfo.ChoiceCards.clear();
    // The request names 2 and 2 are held, but the rarity asks for 3. The 1000 gems still on the
    // account would cover the gem price of 357, yet they do not stand in for missing tickets.
    account.AccountResource->AceTicket = 2;
    ExpectRefused(
        [&] {
            LobbyRules::ChoiceAceCard(
                account, C_ChoiceAce{Faction::US, "US_Howitzer", kSeason, ResourceType::ticket, 2});
        },
        "too few tickets", "3 ticket needed, 2 held");
    account.TotalGold = 3570;
    ExpectRefused(
        [&] {
            LobbyRules::ChoiceAceCard(
                account, C_ChoiceAce{Faction::US, "US_Rifleman", kSeason, ResourceType::gold, 0});
        },
        "one gold short");
    // Gold is still one short here, so the expected text also shows that the season is checked
    // before the price.
    ExpectRefused(
        [&] {
            LobbyRules::ChoiceAceCard(account,
                                      C_ChoiceAce{Faction::US, "US_Rifleman", 0, ResourceType::gold});
        },
        "another season", "Season 0");
}

// An ad counts towards both daily counters, a gem reselect only towards the total. The counters
// belong to the stored date and start again once that date is past.
TEST_F(AceAndUpgradeRulesTest, AReselectRedrawsForGemsOrAnAdWithinTheDaysLimits)
{
    // AceReselectData: 3 ads a day, 5 reselects a day, 50 gems. Today is 20240301.
    struct Case
    {
        const char* what;
        bool ads;
        int32_t dateNum;
        int32_t adsDone;
        int32_t reselectsDone;
        int32_t gems;
        const char* refusal;  // none: reselected
        int32_t adsAfter;
        int32_t reselectsAfter;
        int32_t gemsAfter;
    };
    // With yesterday's date, 3 ads and 5 reselects are dropped and the new one makes both 1. A
    // date of tomorrow keeps its counters, so moving the clock back does not win more ads.
    const Case cases[] = {
        {"by gems", false, 20240301, 0, 0, 60, nullptr, 0, 1, 10},
        {"by gems, too few", false, 20240301, 0, 0, 49, "50 gem needed, 49 held", 0, 0, 49},
        {"by ad", true, 20240301, 2, 2, 0, nullptr, 3, 3, 0},
        {"by ad, limit reached today", true, 20240301, 3, 3, 100, "3 reselects by ad today", 3, 3, 100},
        {"by ad, limit reached yesterday", true, 20240229, 3, 5, 0, nullptr, 1, 1, 0},
        {"by ad, last dated tomorrow (a clock set back)", true, 20240302, 3, 3, 0, "3 reselects by ad today",
         3, 3, 0},
        {"by gems after the day's ads", false, 20240301, 3, 3, 50, nullptr, 3, 4, 0},
        {"the day's reselects done", false, 20240301, 0, 5, 100, "5 reselects today", 0, 5, 100},
    };
    for (const Case& c : cases) {
        AceInfo& ace = Us().AceInfo;
        // A successful reselect replaces these cards, so both are put back for every case.
        ace.AdditionalCards = {"US_Sniper", "US_Priest"};
        ace.ReselectDateNum = c.dateNum;
        ace.AdReselectCount = c.adsDone;
        ace.ReselectCount = c.reselectsDone;
        account.TotalGem = c.gems;
        const C_ReselectAceCard request{Faction::US, kSeason, c.ads};
        if (c.refusal) {
            ExpectRefused([&] { LobbyRules::ReselectAceCard(account, request); }, c.what, c.refusal);
            // A refusal leaves the stored date and cards as they were; the counters and gems are
            // compared below for both outcomes.
            EXPECT_EQ(ace.ReselectDateNum, c.dateNum) << c.what;
            EXPECT_EQ(ace.AdditionalCards, (std::vector<std::string>{"US_Sniper", "US_Priest"})) << c.what;
        } else {
            ASSERT_TRUE(LobbyRules::ReselectAceCard(account, request).Account) << c.what;
            EXPECT_EQ(ace.ReselectDateNum, 20240301) << c.what;
            EXPECT_EQ(ace.AdditionalCards.size(), 2u) << c.what;
            // Rotation and ignored cards stay excluded from the redraw. Whether the previous
            // additional cards may come back is left open here.
            for (const std::string& card : ace.AdditionalCards)
                EXPECT_FALSE(card == "US_Gunner" || card == "US_Ranger" || card == "US_Bulwark") << c.what;
        }
        EXPECT_EQ(ace.AdReselectCount, c.adsAfter) << c.what;
        EXPECT_EQ(ace.ReselectCount, c.reselectsAfter) << c.what;
        EXPECT_EQ(account.TotalGem, c.gemsAfter) << c.what;
    }
    // adCount 0: no limit on ads.
    data->AceReselectData->adCount = 0;
    Us().AceInfo.ReselectDateNum = 20240301;
    Us().AceInfo.AdReselectCount = 40;
    // The limit of 5 reselects a day still applies to ads, so its counter is cleared to leave the
    // ad limit as the thing under test.
    Us().AceInfo.ReselectCount = 0;
    LobbyRules::ReselectAceCard(account, C_ReselectAceCard{Faction::US, kSeason, true});
    EXPECT_EQ(Us().AceInfo.AdReselectCount, 41);

    Us().AceInfo.AdditionalCards.clear();
    ExpectRefused(
        [&] {
            LobbyRules::ReselectAceCard(account, C_ReselectAceCard{Faction::US, kSeason, true});
        },
        "no additional card", "no additional card");
    // With a card to redraw again, the season is the remaining reason to refuse. Here it lies
    // ahead of the current one, where the other tests name an earlier one.
    Us().AceInfo.AdditionalCards = {"US_Sniper"};
    ExpectRefused(
        [&] {
            LobbyRules::ReselectAceCard(account, C_ReselectAceCard{Faction::US, 5, true});
        },
        "another season", "Season 5");
}

// Cards of the faction itself add experience to its level and are not held back by it. Shared
// cards are capped at the faction level, add no experience to it, and can earn gems through the
// shared faction's own reward.
TEST_F(AceAndUpgradeRulesTest, AnUpgradeTakesTheCopiesAndGoldOfTheNextLevelAndAddsItsExperience)
{
    // CardLevelData common_2: 4 copies, 10 gold, 4 experience; common_13 is the last common row.
    // FactionLevelData: level 2 at 20 experience. SharedFactionLevelUpReward: 5 gems for level 2.
    struct Case
    {
        const char* what;
        const char* card;
        int32_t level;
        int32_t copies;
        int32_t gold;
        int32_t gems;
        bool useGem;
        int32_t exp;
        const char* refusal;  // none: upgraded
        int32_t goldAfter;
        int32_t gemsAfter;
        int32_t expAfter;
        int32_t factionLevelAfter;
        bool changed;
    };
    // Crossing: 18 + 4 is 22, and level 2 takes 20, leaving 2. That row earns no gems, whereas the
    // UK_Tommy row gains 5. One gold short costs 1 gem, from 3 to 2. US_Rifleman rises to card
    // level 2 at faction level 1, but UK_Tommy at 3 is stopped by faction level 3.
    const Case cases[] = {
        {"upgrade", "US_Rifleman", 1, 5, 100, 0, false, 0, nullptr, 90, 0, 4, 1, false},
        {"crossing level 2", "US_Rifleman", 1, 4, 10, 0, false, 18, nullptr, 0, 0, 2, 2, true},
        {"gold short, with gems", "US_Rifleman", 1, 4, 9, 3, true, 0, nullptr, 0, 2, 4, 1, false},
        {"gold short", "US_Rifleman", 1, 4, 9, 3, false, 0, "10 gold needed, 9 held", 9, 3, 0, 1, false},
        {"copies short", "US_Rifleman", 1, 3, 100, 0, false, 0, "4 copies of US_Rifleman needed, 3 held", 100,
         0, 0, 1, false},
        {"at the maximum", "US_Rifleman", 13, 9999, 100000, 0, false, 0, "maximum level 13", 100000, 0, 0, 1,
         false},
        {"shared card", "UK_Tommy", 1, 4, 10, 0, false, 0, nullptr, 0, 5, 0, 3, false},
        {"shared card at the faction level", "UK_Tommy", 3, 99, 1000, 0, false, 0, "at the faction level 3",
         1000, 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        const bool shared = std::string_view(c.card).starts_with("UK_");
        AccountFaction& us = Us();
        // Shared cases start at faction level 3, so that a level 1 card has room below the cap and
        // a level 3 card sits right on it.
        us.FactionLevel = FactionLevel{shared ? 3 : 1, c.exp};
        auto& uk = account.SharedUnitFactions[UnitFaction::UK];
        // A new object for every case, so progress from an earlier shared upgrade cannot carry
        // over into the next.
        uk = std::make_shared<SharedCardUnitFaction>(UnitFaction::UK);
        // Both branches are maps of the same type, so this binds to the account's real inventory
        // and the write below reaches it. Entries are stored packed into an integer, hence ToUInt
        // here and FromUInt when reading back.
        auto& inven = shared ? uk->CardInven : us.CardInven;
        inven[c.card] = CardInvenInfo(c.level, c.copies).ToUInt();
        account.TotalGold = c.gold;
        account.TotalGem = c.gems;
        const C_UpgradeCard request{c.card, c.useGem, Faction::US};
        if (c.refusal) {
            ExpectRefused([&] { LobbyRules::UpgradeCard(account, request); }, c.what, c.refusal);
            EXPECT_EQ(CardInvenInfo::FromUInt(inven[c.card]), CardInvenInfo(c.level, c.copies)) << c.what;
        } else {
            const S_UpgradeCard reply = LobbyRules::UpgradeCard(account, request);
            ASSERT_TRUE(reply.Account) << c.what;
            EXPECT_EQ(reply.FactionLevelChanged, c.changed) << c.what;
            // The fixed 4 holds because every upgrade that passes in the table goes from level 1
            // to 2.
            EXPECT_EQ(reply.Account->GetCardInfo(c.card), CardInvenInfo(c.level + 1, c.copies - 4)) << c.what;
        }
        EXPECT_EQ(account.TotalGold, c.goldAfter) << c.what;
        EXPECT_EQ(account.TotalGem, c.gemsAfter) << c.what;
        EXPECT_EQ(us.FactionLevel.CurrentExp, c.expAfter) << c.what;
        EXPECT_EQ(us.FactionLevel.Level, c.factionLevelAfter) << c.what;
    }
    // Owned by GE with ample copies, and the gold is ample too, so the refusal below has to come
    // from the card's faction.
    account.GetOrCreateFactionData(Faction::GE).SetCardInvenInfo("GE_Puma", CardInvenInfo(1, 10));
    account.TotalGold = 1000;
    for (const auto& [card, why] :
         {std::pair{"GE_Puma", "no card of US"}, std::pair{"US_Sniper", "does not own"},
          std::pair{"US_Rifleman_Ace", "no card of the inventory"},
          std::pair{"US_Nobody", "no card of the inventory"}})
        ExpectRefused(
            [&] {
                LobbyRules::UpgradeCard(account, C_UpgradeCard{card, false, Faction::US});
            },
            card, why);
    ExpectRefused(
        [&] {
            LobbyRules::UpgradeCard(account, C_UpgradeCard{"GE_Puma", false, Faction::GO});
        },
        "a faction not opened");
}

}  // namespace
}  // namespace TorkaServer
