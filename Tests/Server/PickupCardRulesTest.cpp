// The commander pass's pick-up choice on the server: exactly pickUpCardCount distinct cards that the
// pick-up popup offers (not epic, of the faction or a unit faction it shares, within its arena), stored
// in marking order for a valid pass only; and the list that popup offers.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/PickUpCardFilter.h"
#include "Server/ExpectRefused.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace TorkaServer {
namespace {

using namespace Torka;

// Checks the pick-up choice from both ends: what LobbyRules::PickupCardSetting stores or refuses,
// and what PickUpCardFilter::Cards offers. Both work on the one in-memory `account`, with no
// server or request transport between. SetUp gives it a US faction at arena 2, a running pass with
// an earlier choice, and a shared UK. The table of cases restores that state before each entry and
// then breaks one condition at a time.
class PickupCardRulesTest : public Test::LobbyRulesTest
{
public:  // the cases' set-ups reach the account
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // The cases are written for three ids, with two and four as the wrong counts; another
        // count in the data would make their expectations meaningless, so set-up stops here.
        ASSERT_EQ(data->CommanderPassData->pickUpCardCount, 3);
        Us().ArenaNum = ArenaType::arena_2;
        Us().CommanderPass = std::make_shared<CommanderPass>();
        Us().CommanderPass->EndSec = Now() + 3600;
        // The earlier choice differs from the one the accepted case sends, so a setting that
        // stored nothing would be noticed.
        Us().CommanderPass->PickupCardIds = "US_Jeep,US_Rifleman,US_Howitzer";
        account.SharedUnitFactions[UnitFaction::UK] =
            std::make_shared<SharedCardUnitFaction>(UnitFaction::UK);
    }
    // Creates the faction when it is missing, so calling this after a refusal would bring back a
    // US faction that a case had removed. It looks the faction up anew each time because the test
    // replaces the whole `account`, which would leave a kept reference dangling.
    AccountFaction& Us() { return account.GetOrCreateFactionData(Faction::US); }

    Account account;
};

TEST_F(PickupCardRulesTest, OnlyAFullChoiceOfOfferedCardsIsStoredForAValidPass)
{
    struct Case
    {
        const char* what;
        std::function<void(PickupCardRulesTest&)> before;
        Faction faction;
        const char* ids;
        const char* refusal;  // nullptr: stored as `stored`
        const char* stored;
    };
    const auto none = [](PickupCardRulesTest&) {};
    // Refusal texts count ids from 1: in "US_Rifleman,US_Bulwark,US_Jeep" the epic card is id 2,
    // and in the duplicate case the repeat is reported as id 3, not the first use. The accepted
    // case has blanks around its ids, which must be gone from the stored text while the order
    // stays.
    const Case cases[] = {
        {"three offered cards, kept in marking order", none, Faction::US, " US_Howitzer,UK_Tommy , US_Scout",
         nullptr, "US_Howitzer,UK_Tommy,US_Scout"},
        {"two ids when three are needed", none, Faction::US, "US_Howitzer,UK_Tommy", "2 ids", nullptr},
        {"four ids", none, Faction::US, "US_Howitzer,UK_Tommy,US_Scout,US_Jeep", "4 ids", nullptr},
        {"an epic id", none, Faction::US, "US_Rifleman,US_Bulwark,US_Jeep", "id 2 \"US_Bulwark\" is epic",
         nullptr},
        {"a card of another faction", none, Faction::US, "US_Rifleman,US_Jeep,GE_Puma",
         "id 3 \"GE_Puma\" is no card of US", nullptr},
        {"a card of a unit faction the account does not share",
         [](PickupCardRulesTest& t) { t.account.SharedUnitFactions.clear(); }, Faction::US,
         "UK_Tommy,US_Rifleman,US_Jeep", "id 1 \"UK_Tommy\" is no card of US", nullptr},
        {"a card above the faction's arena", none, Faction::US, "US_Rifleman,US_Greyhound,US_Jeep",
         "\"US_Greyhound\" is of arena_3, above US's arena arena_2", nullptr},
        {"a card that decks do not show", none, Faction::US, "US_Rifleman,US_Bazooka_Direct,US_Jeep",
         "is not shown in decks", nullptr},
        {"duplicate ids", none, Faction::US, "US_Rifleman,US_Jeep,US_Rifleman",
         "id 3 \"US_Rifleman\" is chosen twice", nullptr},
        {"an empty id", none, Faction::US, "US_Rifleman,,US_Jeep", "id 2 \"\" is empty", nullptr},
        {"no card", none, Faction::US, "US_Rifleman,US_Jeep,US_Nobody", "\"US_Nobody\" is no card", nullptr},
        {"a choice without the pass", [](PickupCardRulesTest& t) { t.Us().CommanderPass.reset(); },
         Faction::US, "US_Howitzer,UK_Tommy,US_Scout", "US has no valid commander pass", nullptr},
        {"a choice once the pass has ended",
         [](PickupCardRulesTest& t) { t.Us().CommanderPass->EndSec = PickupCardRulesTest::Now() - 1; },
         Faction::US, "US_Howitzer,UK_Tommy,US_Scout", "US has no valid commander pass", nullptr},
        {"a faction the account has not opened", [](PickupCardRulesTest& t) { t.account.Factions.clear(); },
         Faction::US, "US_Howitzer,UK_Tommy,US_Scout", "the account has no faction US", nullptr},
    };
    // Taken once after SetUp and read back for each case, so a pass or faction removed by one case
    // is there again for the next.
    const std::string fresh = OstrelLib::LJson::ToJson(account);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account = OstrelLib::LJson::FromJson<Account>(fresh);
        c.before(*this);
        const C_PickupCard request{c.faction, c.ids};
        if (c.refusal) {
            // Taken after the case's own change, so the comparison shows only what the refused
            // call did.
            const std::string before = OstrelLib::LJson::ToJson(account);
            ExpectRefused([&] { LobbyRules::PickupCardSetting(account, request); }, c.what, c.refusal);
            EXPECT_EQ(OstrelLib::LJson::ToJson(account), before) << "a refusal stores nothing";
            // Refused cases have a null `stored`, so they must not reach the comparison below.
            continue;
        }
        LobbyRules::PickupCardSetting(account, request);
        EXPECT_EQ(Us().CommanderPass->PickupCardIds, c.stored);
    }
}

// US at arena 2 sharing UK: the non-epic cards of both up to arena 2, commons, rares, elites, each rarity
// in card-table order; without the shared record the UK cards go.
TEST_F(PickupCardRulesTest, ThePopupOffersTheFactionsNonEpicCardsWithinItsArenaByRarity)
{
    // Captures the account by reference, so the second call sees the sharing record removed in
    // between.
    const auto ids = [&] {
        std::vector<std::string> list;
        for (const auto& card : PickUpCardFilter::Cards(account, Faction::US))
            list.push_back(card->id);
        return list;
    };
    // The whole list is compared, order included. UK cards stand among the US ones because rarity
    // sorts before faction. US_Bulwark is missing as epic, US_Greyhound as a card of arena 3 and
    // US_Bazooka_Direct as one that decks do not show.
    EXPECT_EQ(ids(), (std::vector<std::string>{"US_Rifleman", "US_Gunner", "US_Ranger", "US_Engineer",
                                               "US_Scout", "UK_Tommy", "UK_Bren", "US_Bazooka", "US_Jeep",
                                               "US_Halftrack", "US_Sniper", "US_Mortar", "UK_PIAT",
                                               "UK_Carrier", "US_Decoy", "US_Howitzer"}));
    account.SharedUnitFactions.clear();
    // The four UK cards drop out, 16 becoming 12, and the US cards keep their relative order.
    EXPECT_EQ(ids(), (std::vector<std::string>{"US_Rifleman", "US_Gunner", "US_Ranger", "US_Engineer",
                                               "US_Scout", "US_Bazooka", "US_Jeep", "US_Halftrack",
                                               "US_Sniper", "US_Mortar", "US_Decoy", "US_Howitzer"}));
}

}  // namespace
}  // namespace TorkaServer
