// Card requests, donations and shares on the server's stores: a request and a three-copy donation with
// what each side gets, every refused donation leaving accounts, board and pushes as they were, the rules
// of asking, and the share lines in their formats with '|' taken out of descriptions.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/ShopInfo.h"
#include "Server/CorpsService.h"
#include "Server/CorpsSupportService.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <optional>

namespace TorkaServer {
namespace {

using namespace Torka;

// The first four characters of each id have to differ, because AddAccount builds the user name
// from them: CSRQ000001 becomes NameCSRQ.
const std::string kAsker = "CSRQ000001";
const std::string kGiver = "CSGV000002";
const std::string kPoorGiver = "CSPG000003";
const std::string kStranger = "CSST000004";
const std::string kCard = "US_Rifleman";  // common

// The services are called directly on stores held by the fixture, with no network between, and the
// listener notes the time of each push so that tests can count and compare them.
class CorpsSupportTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // CardInvenInfo takes the level and then the copies. The poor giver has two copies at
        // level 1, so one can be given and the last must stay. The stranger holds the same as the
        // giver, so what sets it apart is that it never joins the corps.
        AddAccount(kAsker, CardInvenInfo(1, 1));
        AddAccount(kGiver, CardInvenInfo(3, 10));
        AddAccount(kPoorGiver, CardInvenInfo(1, 2));
        AddAccount(kStranger, CardInvenInfo(3, 10));
        C_CreateCorps create;
        create.Faction = Faction::US;
        create.Name = "Givers";
        create.BadgeId = 1;
        create.Region = "EU";
        // The id is known only once the corps is created, and the joins, gifts and listener all
        // use it, so the creation comes first.
        corpsId = service.Create(kAsker, create, Now()).Corps->Id;
        for (const std::string& id : {kGiver, kPoorGiver})
            service.Join(id, C_RequestJoinCorps{corpsId, "", false}, Now());
        support.SetListener([this](const std::string& corps, double time) {
            EXPECT_EQ(corps, corpsId);
            pushes.push_back(time);
        });
    }
    // The account is filled in completely before it is saved. Level 5 and arena_4 set the limits
    // that the tests count on, and the 5000 gold is the base for the sums after a donation.
    void AddAccount(const std::string& id, CardInvenInfo copies)
    {
        Account account;
        account.Id = id;
        account.UserName = "Name" + id.substr(0, 4);
        account.TotalGold = 5000;
        AccountFaction& part = account.GetOrCreateFactionData(Faction::US);
        part.FactionLevel.Level = 5;
        part.ArenaNum = ArenaType::arena_4;  // common: take 20, give 6; 150 give points a day
        part.SetCardInvenInfo(kCard, copies);
        accounts.Save(account);
    }
    // Gives the refusal code of a call, or nullopt when the call went through. A RequestError
    // without a code becomes -1, which matches none of the expected refusals, and another kind of
    // exception passes through and fails the test.
    static std::optional<E_Corps> Refusal(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const RequestError& e) {
            return static_cast<E_Corps>(e.Code.value_or(-1));
        }
        return std::nullopt;
    }
    C_SupportCard Gift(int32_t count, const std::string& receiver = kAsker) const
    {
        return C_SupportCard{corpsId, receiver, kCard, count, ArenaType::arena_4};
    }
    // Everything a donation may change.
    std::string State() const
    {
        // The stored corps and the four accounts become one text, so a single comparison also
        // notices a change in an account that took no part in the donation.
        std::string text = OstrelLib::LJson::ToJson(*corpsStore.Find(corpsId), false, true);
        for (const std::string& id : {kAsker, kGiver, kPoorGiver, kStranger})
            text += OstrelLib::LJson::ToJson(*accounts.Find(id), false, true);
        return text;
    }
    std::shared_ptr<CorpsSupportInfo> Board() const { return corpsStore.Find(corpsId)->Corps->SupportInfo; }
    CardInvenInfo Copies(const std::string& id) const { return accounts.Find(id)->GetCardInfo(kCard); }
    // Changes the stored board behind the service's back, to set up states that would otherwise
    // take many calls. The board is dereferenced unchecked, so a request must have been made
    // before.
    void EditBoard(const std::function<void(CorpsSupportInfo&)>& edit)
    {
        auto stored = corpsStore.Find(corpsId);
        edit(*stored->Corps->SupportInfo);
        corpsStore.Save(*stored);
    }

    // Members are built in this order: the stores and chat come before the services that receive
    // them, and the corps service before support, which takes its lock.
    AccountStore accounts;
    CorpsStore corpsStore;
    CorpsChat chat{[] { return static_cast<double>(OstrelLib::LDateTime::Now()); }};
    CorpsService service{accounts, corpsStore};
    // The extra quarter second makes this clock differ from the plain Now(), so a test can tell
    // which of the two a stored time came from.
    CorpsSupportService support{accounts, corpsStore, chat, service.Lock(),
                                [] { return OstrelLib::LDateTime::Now() + 0.25; }};
    std::string corpsId;
    std::vector<double> pushes;
};

TEST_F(CorpsSupportTest, ARequestTakesThreeCopiesInOneDonationAndTheRefreshShowsThem)
{
    const auto asked = support.Request(kAsker, C_RequestCard{kCard, corpsId, ArenaType::arena_4});
    ASSERT_TRUE(asked.SupportInfo && asked.Account);
    const auto open = asked.SupportInfo->Get(kAsker)->ActiveSupport;
    ASSERT_TRUE(open);
    EXPECT_EQ(open->UserName, "NameCSRQ");
    EXPECT_EQ(open->MaxTakeCount, 20);
    EXPECT_EQ(open->TakeCount, 0);
    // The board keeps the time of the support clock with its fraction, while the account below
    // keeps the whole second.
    EXPECT_EQ(open->RequestCardTime, Now() + 0.25);
    EXPECT_EQ(asked.Account->GetFactionData(Faction::US)->RequestCardTime, Now());
    ASSERT_EQ(pushes.size(), 1u);
    // The listener and the reply must carry the same time, as members compare the pushed one with
    // the board they hold.
    EXPECT_EQ(pushes[0], asked.SupportInfo->LastChatTime);

    const auto given = support.Support(kGiver, Gift(3));
    // Per copy of a common card 5 gold and 1 experience for the giver; 1 give point of today's 150.
    EXPECT_EQ(given.Gold, 15);
    EXPECT_EQ(given.Exp, 3);
    // Three copies at 5 gold each make 15, on top of the 5000 the account began with.
    EXPECT_EQ(given.Account->TotalGold, 5015);
    EXPECT_EQ(given.Account->GetFactionData(Faction::US)->FactionLevel.CurrentExp, 3);
    EXPECT_EQ(given.Account->GetFactionData(Faction::US)->TotalSupportAmount, 3);
    // The copies move at once: 10 - 3 = 7 for the giver and 1 + 3 = 4 for the asker, before the
    // asker has refreshed anything.
    EXPECT_EQ(Copies(kGiver).CardCount, 7);
    EXPECT_EQ(Copies(kAsker).CardCount, 4);
    const auto giverRecord = given.SupportInfo->Get(kGiver);
    ASSERT_TRUE(giverRecord);
    // The stored daily and weekly amounts also carry their date, so they are read through the
    // Extract methods and not compared raw.
    EXPECT_EQ(giverRecord->ExtractSupportAmountDaily(), 3);
    EXPECT_EQ(giverRecord->ExtractSupportAmountWeekly(), 3);
    ASSERT_EQ(pushes.size(), 2u);
    // The test does not advance the clock between the request and the donation, yet the second
    // push must be strictly later than the first.
    EXPECT_GT(pushes[1], pushes[0]);

    const auto refreshed = support.Refresh(kAsker, C_RefreshCorpsSupport{corpsId});
    const auto mine = refreshed.SupportInfo->Get(kAsker);
    EXPECT_EQ(mine->ActiveSupport->TakeCount, 3);
    EXPECT_EQ(mine->ActiveSupport->CardGiver.at(kGiver), 3);
    // The asker's history is what the donation notices read: one entry with the giver's name.
    ASSERT_EQ(mine->History.size(), 1u);
    EXPECT_EQ(mine->History[0].CardId, kCard);
    EXPECT_EQ(mine->History[0].GiverName, "NameCSGV");
    EXPECT_EQ(mine->History[0].Amount, 3);
    EXPECT_EQ(refreshed.Account->GetCardInfo(kCard).CardCount, 4);
    // Refreshing only reads: the board still has the time of the donation, and no newer one.
    EXPECT_EQ(refreshed.SupportInfo->LastChatTime, pushes[1]);

    // A level-1 card of two copies gives one, and then none.
    support.Support(kPoorGiver, Gift(1));
    // The asker has now taken 4 of 20, so the refusal that follows comes from the giver's last
    // copy and not from the take limit.
    EXPECT_EQ(Copies(kPoorGiver).CardCount, 1);
    EXPECT_EQ(Refusal([&] { support.Support(kPoorGiver, Gift(1)); }), E_Corps::NotEnoughCardCount);
}

TEST_F(CorpsSupportTest, ARefusedDonationChangesNothing)
{
    // This open request is the common start of the cases; without it those meant to reach the
    // later rules would stop at InvalidState.
    support.Request(kAsker, C_RequestCard{kCard, corpsId, ArenaType::arena_4});
    // The day is cut down to the form in which the daily counter stores it, for the case that
    // fills in today's points.
    const int32_t today = OstrelLib::LDateTime::DateNum() % DailyCounter::DateNumMax;
    const auto noGiveRows = [this] { data->CardGiveAndTakeData.clear(); };
    // Each row breaks one rule and names the code expected. Gift(7) is within the ten copies held
    // but over the limit of 6, and Gift(3) on top of 18 taken would make 21 of 20. Gift(11) breaks
    // both the holding and the give limit, so its code also fixes that the copies are checked
    // first.
    const struct
    {
        const char* what;
        std::string giver;
        C_SupportCard gift;
        // Runs before the state is noted; an empty one means that the case needs no setup.
        std::function<void()> prepare;
        E_Corps refusal;
    } cases[] = {
        {"stranger", kStranger, Gift(1), {}, E_Corps::NotFound},
        {"no corps", kGiver, C_SupportCard{"1999999999", kAsker, kCard, 1}, {}, E_Corps::NotFound},
        {"no count", kGiver, Gift(0), {}, E_Corps::InvalidArgument},
        {"no request", kGiver, Gift(1, kPoorGiver), {}, E_Corps::InvalidState},
        {"other card", kGiver, C_SupportCard{corpsId, kAsker, "US_Gunner", 1}, {}, E_Corps::InvalidState},
        {"past its term", kGiver, Gift(1),
         [this] {
             // The term is kept in minutes and the request time in seconds. Moving the request
             // back by the term plus one second puts it just past its end.
             const int32_t term = data->CorpsCommonData->requestCardTermMin * 60;
             EditBoard(
                 [term](CorpsSupportInfo& b) { b.Get(kAsker)->ActiveSupport->RequestCardTime -= term + 1; });
         },
         E_Corps::InvalidState},
        {"no give row", kGiver, Gift(1), noGiveRows, E_Corps::Invalid},
        {"own request", kAsker, Gift(1), {}, E_Corps::CantGiveToMe},
        {"last level-1 copy", kPoorGiver, Gift(2), {}, E_Corps::NotEnoughCardCount},
        {"more than held", kGiver, Gift(11), {}, E_Corps::NotEnoughCardCount},
        {"past the give limit", kGiver, Gift(7), {}, E_Corps::GiveLimit},
        {"past the take limit", kGiver, Gift(3),
         [this] { EditBoard([](CorpsSupportInfo& b) { b.Get(kAsker)->ActiveSupport->TakeCount = 18; }); },
         E_Corps::TakeLimit},
        {"past today's points", kGiver, Gift(2),
         [this, today] {
             EditBoard([today](CorpsSupportInfo& b) {
                 // The day sits above the last four digits and the amount in them. With 149 of 150
                 // points used, a gift of 2 would reach 151.
                 b.GetOrAdd(kGiver)->SupportAmountDaily = today * 10000 + 149;
             });
         },
         E_Corps::DailyGiveLimit},
        {"just left a corps", kGiver, Gift(1),
         [this] {
             // The giver is still a member, but left a corps a minute ago, which is within the
             // waiting time for giving.
             accounts.Update(kGiver,
                             [](Account& a) { a.GetFactionData(Faction::US)->CorpsExitTime = Now() - 60; });
         },
         E_Corps::GiveDelay},
    };
    // The copies to restore from are taken after the request, so that each case starts with it
    // open.
    const auto tables = data->CardGiveAndTakeData;
    const StoredCorps cleanCorps = *corpsStore.Find(corpsId);
    std::vector<Account> cleanAccounts;
    for (const std::string& id : {kAsker, kGiver, kPoorGiver, kStranger})
        cleanAccounts.push_back(*accounts.Find(id));
    for (const auto& c : cases) {
        if (c.prepare)
            c.prepare();
        // Noted after the preparation, so the case's own edits do not count as changes made by the
        // refused donation.
        const std::string before = State();
        const std::size_t pushed = pushes.size();
        // An accepted donation gives nullopt here and fails under the name of its case.
        EXPECT_EQ(Refusal([&] { support.Support(c.giver, c.gift); }), c.refusal) << c.what;
        EXPECT_EQ(State(), before) << c.what;
        EXPECT_EQ(pushes.size(), pushed) << c.what;
        // Back to the open request for the next case.
        data->CardGiveAndTakeData = tables;
        // The corps and accounts are put back along with the tables, since a preparation may have
        // touched any of the three; a leftover would make a later case fail for the wrong reason.
        corpsStore.Save(cleanCorps);
        for (const Account& account : cleanAccounts)
            accounts.Save(account);
    }
    // After all of them the giver still gives.
    EXPECT_EQ(support.Support(kGiver, Gift(6)).Gold, 30);
}

TEST_F(CorpsSupportTest, TheRulesOfAsking)
{
    // Gives nullopt when the request is accepted, and then the request is really open and the wait
    // for the next one has begun.
    const auto ask = [this](const std::string& card) {
        return Refusal([&] { support.Request(kAsker, C_RequestCard{card, corpsId, ArenaType::arena_4}); });
    };
    // The asker gets a copy of both cards, so that a refusal comes from their rarity and not from
    // a missing card.
    accounts.Update(kAsker, [](Account& a) {
        AccountFaction& part = *a.GetFactionData(Faction::US);
        part.SetCardInvenInfo("US_Bulwark", CardInvenInfo(1, 1));
        part.SetCardInvenInfo("US_Howitzer", CardInvenInfo(1, 1));
    });
    EXPECT_EQ(ask("US_Bulwark"), E_Corps::InvalidArgument);  // epic
    EXPECT_EQ(ask("US_Sniper"), E_Corps::InvalidArgument);   // not owned
    EXPECT_EQ(ask("GE_Grenadier"), E_Corps::InvalidArgument);
    // The stranger owns the card, so what is refused is asking in a corps it does not belong to.
    EXPECT_EQ(Refusal([&] { support.Request(kStranger, C_RequestCard{kCard, corpsId}); }), E_Corps::NotFound);
    // Elite cards only on the elite day (in UTC), once that day; the fixture's day is a Friday.
    data->CorpsCommonData->requestEliteCardDay = OstrelLib::DayOfWeek::Thursday;
    EXPECT_EQ(ask("US_Howitzer"), E_Corps::CantRequestEliteCard);
    data->CorpsCommonData->requestEliteCardDay = OstrelLib::DayOfWeek::Friday;
    // Accepted straight after the refusals above, so a refused request does not start the wait.
    EXPECT_EQ(ask("US_Howitzer"), std::nullopt);
    // The stored day is what later stops a second elite request on the same date.
    EXPECT_EQ(accounts.Find(kAsker)->GetFactionData(Faction::US)->RequestEliteCardDateNum,
              OstrelLib::LDateTime::DateNum());
    // An elite card takes one copy, where a common one takes 20 in the same arena.
    EXPECT_EQ(Board()->Get(kAsker)->ActiveSupport->MaxTakeCount, 1);
    // The next request waits requestCardTermMin minutes, to the second.
    const int32_t term = data->CorpsCommonData->requestCardTermMin * 60;
    // One second short of the term is still refused, and the single second added next makes it
    // exactly the term, which is enough.
    Advance(term - 1);
    EXPECT_EQ(ask(kCard), E_Corps::RequestCardCooltime);
    Advance(1);
    // The wait is over by now, so the elite rule alone refuses. The common card is accepted at the
    // same moment and takes the place of the earlier request.
    EXPECT_EQ(ask("US_Howitzer"), E_Corps::CantRequestEliteCard);  // the same elite day
    EXPECT_EQ(ask(kCard), std::nullopt);
    EXPECT_EQ(Board()->Get(kAsker)->ActiveSupport->CardId, kCard);
}

TEST_F(CorpsSupportTest, SharesWriteTheirLinesWithoutTheSeparatorInTheDescription)
{
    // The word is listed with a capital and used below in small letters, so the check has to
    // ignore case.
    data->ForbiddenWords = {"Grumble"};
    DeckData deck;
    deck.Category = "US_Hartley";
    deck.Cards = BattleUtil::GetDefaultCardSet(Faction::US);
    const std::string deckCode = DeckDataSerializer::ToBase64(*data->BattleDatasheet, deck);
    const auto& decks = data->AIPredefinedDeckList;
    // A real match between two predefined decks gives a replay that can be decoded. No moves are
    // recorded; the final tick has to be set before the bytes are taken.
    const MatchInfoData info = Simulator::AIDeckMatchInfo(*data, {decks.at(0), decks.at(1)}, 3);
    ReplayWriter writer(*data->BattleDatasheet, info, data->BattleDatasheet->Hash,
                        BattleModeHelper::GetModeHash(info));
    writer.SetFinalTick(100);
    ReplayData replay;
    replay.OriginalData = writer.ToBytes();
    const std::string replayCode = replay.ToBase64();

    // The first field is the time of the last line the caller has seen. With 0 the reply would
    // hold the whole chat, so one item means that the chat was empty before.
    const auto items = support.ShareDeck(kGiver, C_ShareDeck{0, deckCode, "best|deck | ever", corpsId}).Items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ChatType, CorpsChatType2::DeckShare);
    EXPECT_EQ(items[0].AccountId, kGiver);
    // The line is name, description and code with bars between them. A bar left in the description
    // would shift the code into a later field.
    EXPECT_EQ(items[0].Message, "NameCSGV|bestdeck ever|" + deckCode);
    const double first = items[0].SendTime;
    // Passing the time of the deck line leaves it out of the reply, so just the new replay line
    // comes back.
    const auto shared = support.ShareReplay(kGiver, C_ShareReplay{first, replayCode, "|won|", corpsId}).Items;
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].ChatType, CorpsChatType2::ReplayShare);
    EXPECT_EQ(shared[0].Message, "NameCSGV|won|" + replayCode);
    const auto featured =
        support
            .ShareFeaturedReplay(kGiver,
                                 C_ShareFeaturedReplay{shared[0].SendTime, replayCode, corpsId, 1, "a|b"})
            .Items;
    ASSERT_EQ(featured.size(), 1u);
    EXPECT_EQ(featured[0].ChatType, CorpsChatType2::FeaturedReplayShare);
    // Here the code comes second and the description last, after the number: "a|b" is written as
    // "ab".
    EXPECT_EQ(featured[0].Message, "NameCSGV|" + replayCode + "|1|ab");
    // Sixty characters are cut to fifty.
    EXPECT_EQ(CorpsSupportService::ShareDescription(std::string(60, 'x')).size(), 50u);

    // Counted after the accepted shares, to compare with at the end: a refused share must not
    // leave a line in the chat.
    const std::size_t lines = chat.Since(corpsId, 0).size();
    const std::function<void()> refused[] = {
        [&] {
            support.ShareDeck(kGiver, C_ShareDeck{0, "not a deck!", "", corpsId});
        },
        [&] {
            support.ShareDeck(kGiver, C_ShareDeck{0, deckCode, "you grumble", corpsId});
        },
        [&] {
            // The bar in the code would split the line, and the rest is a deck's code and not a
            // replay's.
            support.ShareReplay(kGiver, C_ShareReplay{0, deckCode + "|x", "", corpsId});
        },
        [&] {
            // Four valid base64 characters, so the refusal has to come from the decoded content,
            // which is too short for a replay.
            support.ShareReplay(kGiver, C_ShareReplay{0, "AAAA", "", corpsId});
        },
        [&] {
            // The number 1 was accepted above; 2 and, in the next call, -1 are out of range, with
            // the replay code itself valid.
            support.ShareFeaturedReplay(kGiver, C_ShareFeaturedReplay{0, replayCode, corpsId, 2, ""});
        },
        [&] {
            support.ShareFeaturedReplay(kGiver, C_ShareFeaturedReplay{0, replayCode, corpsId, -1, ""});
        },
    };
    // The calls have no names, so the index tells which one failed, counting from 0 for the
    // unreadable deck.
    for (std::size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(Refusal(refused[i]), E_Corps::InvalidArgument) << i;
    // The deck is valid and the description empty, so it is the missing membership that gives
    // NotFound.
    EXPECT_EQ(Refusal([&] {
                  support.ShareDeck(kStranger, C_ShareDeck{0, deckCode, "", corpsId});
              }),
              E_Corps::NotFound);
    EXPECT_EQ(chat.Since(corpsId, 0).size(), lines);
}

}  // namespace
}  // namespace TorkaServer
