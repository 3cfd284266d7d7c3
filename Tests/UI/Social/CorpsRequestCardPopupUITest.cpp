// Asking the corps for a card: the cool-down, the elite day in UTC, the amounts a request collects, the
// cards listed, and "RequestCard" with its echo in the chat.
#include "UI/Social/CorpsChat/CardSupportFixture.h"

#include "Host/Transform.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/UI/Social/CorpsRequestCardPopupUI.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsRequestCardPopupUI;
using Torka::E_Corps;

// Checks the rules for requesting a card, which are static functions over the account, the game
// data and the clock, and then the popup that uses them. SetUp makes Sunday the elite day, the
// fixture clock's own day, and installs a server that logs requests and answers or refuses them.
// Selecting a card adds an echo to the target at once and sends the request; the reply or the
// refusal then decides what becomes of the echo. The tests change account and clock directly, so
// the order of those changes matters.
class CorpsRequestCardPopupUITest : public CardSupportFixture
{
public:
    // The base fixture goes first because the game data and the server used below come from it.
    void SetUp() override
    {
        CardSupportFixture::SetUp();
        // The fixture's clock stands on Sunday 2025-06-01 12:00 UTC.
        Torka::GetGameData()->CorpsCommonData->requestEliteCardDay = OstrelLib::DayOfWeek::Sunday;
        server->SetHandler("RequestCard",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               // Logged before the error check, so a refused request is recorded
                               // too.
                               cardRequests.push_back(TorkaServer::ReadRecord<Torka::C_RequestCard>(request));
                               if (requestError != 0)
                                   return TorkaServer::ErrorCodeReply(400, requestError);
                               Torka::S_RequestCard reply;
                               reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                               reply.Account->Factions[Torka::Faction::US]->RequestCardTime = Now();
                               requests = {{kMe}};
                               reply.SupportInfo = std::make_shared<Torka::CorpsSupportInfo>(Board());
                               return TorkaServer::RecordReply(reply);
                           });
    }
    // Sets both halves of a working pass: the rate in the game data and a pass on the player that
    // runs for another hour. The amounts are scaled by the first while the second is running.
    void SetPass(float rate)
    {
        auto pass = std::make_shared<Torka::CommanderPassData>();
        pass->giveUnitCountAdjustRate = rate;
        Torka::GetGameData()->CommanderPassData = pass;
        Us().CommanderPass = std::make_shared<Torka::CommanderPass>();
        Us().CommanderPass->EndSec = Now() + 3600;
    }

    std::vector<Torka::C_RequestCard> cardRequests;
    int32_t requestError = 0;
};

TEST_F(CorpsRequestCardPopupUITest, TheRequestButtonReturnsExactlyOneTermAfterTheRequest)
{
    // 480 minutes, which is 28800 s.
    const int32_t term = 480 * 60;
    struct Case
    {
        int32_t ago;
        int32_t remain;
        E_Corps check;
    };
    // After 28799 s one second remains and the request is still refused; at 28800 s exactly it is
    // allowed. Three terms later the remaining time is 0 and not negative.
    for (const Case& c :
         {Case{0, term, E_Corps::RequestCardCooltime}, Case{term - 1, 1, E_Corps::RequestCardCooltime},
          Case{term, 0, E_Corps::None}, Case{term * 3, 0, E_Corps::None}}) {
        SCOPED_TRACE(c.ago);
        Us().RequestCardTime = Now() - c.ago;
        EXPECT_EQ(CorpsRequestCardPopupUI::GetRequestRemainSec(), c.remain);
        EXPECT_EQ(CorpsRequestCardPopupUI::CheckRequestCard(), c.check);
        // The button's state is compared with the same check, so it can't be enabled while a press
        // would be refused.
        CorpsRequestCardPopupUI::UpdateRequestCardInfo(view.node);
        EXPECT_EQ(Of(view.node->Get("EnableRequestSupport")),
                  Nimbra::NimbraValue::Storage(c.check == E_Corps::None));
    }
    // Without a corps, and with corps content closed.
    Us().RequestCardTime = 0;
    Us().CorpsId.clear();
    EXPECT_EQ(CorpsRequestCardPopupUI::CheckRequestCard(), E_Corps::Invalid);
    // The player still has no corps here, yet the result changes, which shows that the content
    // lock is tested before the missing corps.
    SetCorpsOpen(false);
    EXPECT_EQ(CorpsRequestCardPopupUI::CheckRequestCard(), E_Corps::UnableToJoinLevel);
}

TEST_F(CorpsRequestCardPopupUITest, TheEliteDayIsTakenInUtcAndOnceThatDay)
{
    struct Case
    {
        const char* name;
        int hour;
        int64_t localOffset;
        int32_t lastElite;
        bool allowed;
    };
    // Days are kept as one number, year, month and day in a row; 20250525 is the Sunday before.
    const int32_t sunday = 20250601;
    // With the device two hours ahead, Sunday 23:30 UTC is Monday 01:30 there and still allowed,
    // while Saturday 23:30 UTC is Sunday 01:30 there and refused. A check on local time would get
    // both wrong.
    for (const Case& c :
         {Case{"Sunday noon", 12, 0, 0, true}, Case{"already asked today", 12, 0, sunday, false},
          Case{"asked last week", 12, 0, 20250525, true},
          Case{"Sunday 23:30 UTC, Monday on the device", 23, 2 * 3600, 0, true},
          Case{"Saturday 23:30 UTC, Sunday on the device", -1, 2 * 3600, 0, false}}) {
        SCOPED_TRACE(c.name);
        // A negative hour selects the Saturday before. The minutes are 30 in every case, so the
        // noon cases run at 12:30.
        clockSource->SetUtcNow(c.hour >= 0 ? OstrelLib::DateTime(2025, 6, 1, c.hour, 30, 0)
                                           : OstrelLib::DateTime(2025, 5, 31, 23, 30, 0));
        clockSource->SetLocalOffsetSeconds(c.localOffset);
        Us().RequestEliteCardDateNum = c.lastElite;
        EXPECT_EQ(CorpsRequestCardPopupUI::CanRequestEliteCard(), c.allowed);
    }
}

TEST_F(CorpsRequestCardPopupUITest, TheCommanderPassScalesTheAmountsRoundingHalvesToEven)
{
    auto& row = *Torka::GetGameData()->CardGiveAndTakeData.at(Torka::ArenaType::arena_1);
    // The three places are common, rare and elite, the order in which the popup prints them.
    row.takeLimit = {5, 3, 1};
    EXPECT_EQ(CorpsRequestCardPopupUI::RequestAmounts(Us()), (std::array<int32_t, 3>{5, 3, 1}));
    SetPass(1.5f);
    // 5 x 1.5 = 7.5 becomes 8, 3 x 1.5 = 4.5 becomes 4 and 1 x 1.5 = 1.5 becomes 2. Rounding
    // halves up would give 5 in the middle, so that place tells the two ways apart.
    EXPECT_EQ(CorpsRequestCardPopupUI::RequestAmounts(Us()), (std::array<int32_t, 3>{8, 4, 2}));
}

TEST_F(CorpsRequestCardPopupUITest, TheListHoldsOwnedCardsHighestRarityFirstWithSharedFactionCards)
{
    auto& data = *Torka::GetGameData();
    const struct
    {
        const char* id;
        Torka::CardRarity rarity;
    } cards[] = {{"US_Jeep", Torka::CardRarity::common},  {"US_Elite", Torka::CardRarity::elite},
                 {"US_Epic", Torka::CardRarity::epic},    {"UK_Scout", Torka::CardRarity::rare},
                 {"UK_Unowned", Torka::CardRarity::rare}, {"US_Unowned", Torka::CardRarity::common}};
    for (const auto& c : cards) {
        auto card = std::make_shared<Torka::CardData>();
        card->id = c.id;
        card->rarity = c.rarity;
        card->showInDeck = true;
        // Taken before the card is inserted, so the index is the next free position.
        card->_index = static_cast<int32_t>(data.BattleDatasheet->CardData.size());
        data.BattleDatasheet->CardData[c.id] = card;
        Us().SetCardInvenInfo(c.id, Torka::CardInvenInfo(1, 1));
    }
    // The loop gave the player a copy of every card. Taking these back leaves two cards that
    // nobody owns and UK_Scout, which is owned through the shared UK faction alone.
    Us().CardInven.erase("US_Unowned");
    Us().CardInven.erase("UK_Unowned");
    Us().CardInven.erase("UK_Scout");
    auto sharedRow = std::make_shared<Torka::SharedUnitFactionData>();
    sharedRow->faction = Torka::Faction::US;
    sharedRow->sharedFactions = "UK";
    // A shared card needs two things: this row, which opens the UK to the US, and a copy in the
    // account's UK inventory, added below.
    data.SharedUnitFactionData[Torka::Faction::US] = sharedRow;
    auto uk = std::make_shared<Torka::SharedCardUnitFaction>();
    uk->UnitFaction = Torka::UnitFaction::UK;
    uk->CardInven["UK_Scout"] = 0x101;  // level 1, one copy
    Torka::GetAccount()->SharedUnitFactions[Torka::UnitFaction::UK] = uk;
    // The indices are built after the last card is in, or the new cards would be missing from
    // them.
    data.BattleDatasheet->BuildIndices();

    // US_Epic is owned but absent from both lists, so epic cards can't be requested. The flag
    // decides whether elite cards are included: with false, US_Elite drops out and the order of
    // the rest stays.
    EXPECT_EQ(CorpsRequestCardPopupUI::RequestableCards(Us(), true),
              (std::vector<std::string>{"US_Elite", "US_Tank", "UK_Scout", kCard, "US_Jeep"}));
    EXPECT_EQ(CorpsRequestCardPopupUI::RequestableCards(Us(), false),
              (std::vector<std::string>{"US_Tank", "UK_Scout", kCard, "US_Jeep"}));
}

TEST_F(CorpsRequestCardPopupUITest, ARequestEchoesWithTheTakeLimitAndTheReplyReplacesIt)
{
    Us().RequestCardTime = 0;
    CorpsRequestCardPopupUI* popup = CorpsRequestCardPopupUI::OnRequestCardButton(&target, view.node);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Of(popup->Datayard()->Get("IsRequestCardPopupUI")), Nimbra::NimbraValue::Storage(true));
    // Sunday is the elite day.
    EXPECT_EQ(Of(popup->Datayard()->Get("RequestAmount")),
              Nimbra::NimbraValue::Storage(std::string("Common 10 / Rare 5 / Elite 1")));
    // The cards are listed in the popup's grid.
    const Host::Transform* grid = popup->Owner().GetTransform().Find(CorpsRequestCardPopupUI::CardGridPath);
    ASSERT_NE(grid, nullptr);
    // The grid is compared with the function's own list, so the popup can neither leave out a card
    // nor add one.
    EXPECT_EQ(static_cast<std::size_t>(grid->ChildCount()),
              CorpsRequestCardPopupUI::RequestableCards(Us(), true).size());
    popup->OnCardSelected(kCard);
    // Checked before RunUntilIdle: the echo appears on selection and doesn't wait for the server.
    ASSERT_EQ(target.echoes.size(), 1u);
    const auto& echo = static_cast<Torka::ChatRequestCard&>(*target.echoes[0]);
    // The take limit a request collects (10), not the give limit of one member (4).
    EXPECT_EQ(echo.SupportData()->MaxTakeCount, 10);
    EXPECT_EQ(echo.AccountId(), kMe);
    RunUntilIdle();
    ASSERT_EQ(cardRequests.size(), 1u);
    EXPECT_EQ(cardRequests[0].CardId, kCard);
    EXPECT_EQ(cardRequests[0].CorpsId, kCorps);
    EXPECT_EQ(cardRequests[0].Arena, Torka::ArenaType::arena_1);
    EXPECT_EQ(Us().RequestCardTime, Now());
    EXPECT_EQ(content->SupportItems().count(kMe), 1u);
    // On success nothing is taken back through the target; removal belongs to a refused request.
    EXPECT_TRUE(target.removed.empty());
    // The new request time starts the cool-down, so a second request is refused.
    EXPECT_FALSE(CorpsRequestCardPopupUI::CanRequestCard());
}

TEST_F(CorpsRequestCardPopupUITest, RefusalsShowTheirNoticesAndARefusedRequestRemovesItsEcho)
{
    Us().RequestCardTime = Now();
    auto mark = Mark();
    // During the cool-down no popup is opened; the caller gets null and the player a notice.
    EXPECT_EQ(CorpsRequestCardPopupUI::OnRequestCardButton(&target, view.node), nullptr);
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Text.CardTakeCoolTime"))), 1);

    Us().RequestCardTime = 0;
    CorpsRequestCardPopupUI* popup = CorpsRequestCardPopupUI::OnRequestCardButton(&target, view.node);
    ASSERT_NE(popup, nullptr);
    // A card whose next level has no row is maxed: refused here, nothing sent.
    Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(5, 10));
    mark = Mark();
    popup->OnCardSelected(kCard);
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.CantRequestMaxLevelCard"))), 1);
    // The refusal comes before the echo is made, so there is nothing to remove.
    EXPECT_TRUE(target.echoes.empty());

    requestError = static_cast<int32_t>(E_Corps::NotFound);
    mark = Mark();
    // The popup is still usable after the local refusal, so a second card can be picked in it.
    popup->OnCardSelected("US_Tank");
    RunUntilIdle();
    ASSERT_EQ(target.echoes.size(), 1u);
    ASSERT_EQ(target.removed.size(), 1u);
    // Compares addresses: the object removed must be the very echo that this request added, not
    // another one with the same content.
    EXPECT_EQ(target.removed[0], target.echoes[0].get());
    // The server's NotFound is shown to the player as not being a member of the corps.
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.NotCorpsMember"))), 1);
}

}  // namespace
}  // namespace TorkaTest
