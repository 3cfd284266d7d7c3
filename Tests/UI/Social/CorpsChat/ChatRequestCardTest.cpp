// Card requests in the chat over the test's own server: the gift rules, the local gift, the batching of
// taps into one "SupportCard", and settling the batches (the richest answer, or a refresh after a failure).
#include "UI/Social/ChatItemFixture.h"
#include "UI/Social/CorpsTabFixture.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"
#include "Scripts/UI/Social/CorpsChat/ChatRequestCard.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ChatRequestCard;
using Torka::E_Corps;

constexpr const char* kMe = "ME00000000";
constexpr const char* kCard = "US_Rifleman";

class TestSupportHost : public Torka::CardSupportHost
{
public:
    Torka::ChatContent* content = nullptr;
    Host::Component* behaviour = nullptr;
    Torka::ChatContent* SupportContent() override { return content; }
    Host::Component* SupportRoutineHost() override { return behaviour; }
};

class ChatRequestCardTest : public CorpsTabFixture
{
public:
    void SetUp() override
    {
        CorpsTabFixture::SetUp();
        Torka::GetAccount()->Id = kMe;
        auto& data = *Torka::GetGameData();
        for (const auto& [id, rarity] :
             {std::pair{kCard, Torka::CardRarity::common}, std::pair{"US_Tank", Torka::CardRarity::rare}}) {
            auto card = std::make_shared<Torka::CardData>();
            card->id = id;
            card->rarity = rarity;
            card->image = std::string(id) + "_img";
            data.BattleDatasheet->CardData[id] = card;
        }
        for (int32_t level = 1; level <= 5; ++level)
            for (const char* rarity : {"common", "rare"}) {
                auto row = std::make_shared<Torka::CardLevelData>();
                row->rarityLevel = std::string(rarity) + "_" + std::to_string(level);
                row->needCard = level * 2;
                data.CardLevelData[row->rarityLevel] = row;
            }
        auto giveAndTake = std::make_shared<Torka::CardGiveAndTakeData>();
        giveAndTake->arena = Torka::ArenaType::arena_1;
        giveAndTake->dailyGiveMaxPoint = 20;
        giveAndTake->takeLimit = {10, 5, 1};
        giveAndTake->giveLimit = {4, 2, 1};
        data.CardGiveAndTakeData[giveAndTake->arena] = giveAndTake;
        for (const auto rarity : {Torka::CardRarity::common, Torka::CardRarity::rare}) {
            auto reward = std::make_shared<Torka::CardTakeRewardData>();
            reward->cardGrade = rarity;
            reward->gold = 10;
            reward->factionLevelExp = 2;
            reward->givePoint = 1;
            data.CardTakeRewardData[rarity] = reward;
        }
        auto common = std::make_shared<Torka::CorpsCommonDataT>();
        common->requestCardTermMin = 480;
        common->newCorpsGiveCardDelayMin = 60;
        data.CorpsCommonData = common;
        Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(3, 10));
        Us().SetCardInvenInfo("US_Tank", Torka::CardInvenInfo(3, 10));
        Torka::GetAccount()->TotalGold = 100;
        OpenLobby();  // the lobby's faction and corps, and its point motions
        RunUntilIdle();
        sending = Torka::ServerComm::OnSending().Add([this](const std::string& path, const std::any&) {
            if (path == "SupportCard")
                ++supportsSent;
            if (path == "GetCorpsChat")
                ++chatRequests;
        });

        Host::SceneObject& scrollObject = world->GetScene().CreateObject("ChatScroll");
        scroll = &scrollObject.AddComponent<Host::ScrollArea>();
        scroll->ClipRegion = {0, 0, 400, 200};
        Host::SceneObject& anchor = world->GetScene().CreateObject("Anchor", &scrollObject);
        Host::SceneObject& nodeObject = world->GetScene().CreateObject("ChatNode", &scrollObject);
        view.node = &Nimbra::NimbraDatayard::Install(nodeObject, Torka::NimbraRoot());
        view.container = &anchor.GetTransform();

        content = std::make_unique<Torka::ChatContent>(nullptr, nullptr);
        content->SupportItemFactory =
            [this](const std::string& accountId,
                   const std::shared_ptr<Torka::CorpsSupportInfo::ActiveSupport>& s) {
                auto item = std::make_shared<ChatRequestCard>(view, host);
                item->SetSupportData(accountId, s);
                items[accountId] = item;
                return item;
            };
        host.content = content.get();
        host.behaviour = scroll;

        server->SetHandler("SupportCard",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               const auto sent = TorkaServer::ReadRecord<Torka::C_SupportCard>(request);
                               supports.push_back(sent);
                               if (supportError != 0)
                                   return TorkaServer::ErrorCodeReply(400, supportError);
                               Torka::S_SupportCard reply;
                               reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                               reply.Account->TotalGold = goldFor[sent.ReceiverId];
                               reply.SupportInfo = std::make_shared<Torka::CorpsSupportInfo>(Board());
                               return TorkaServer::RecordReply(reply);
                           });
        server->SetHandler("RefreshCorpsSupport",
                           [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               ++refreshes;
                               if (refreshError != 0)
                                   return TorkaServer::ErrorCodeReply(400, refreshError);
                               Torka::S_RefreshCorpsSupport reply;
                               reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                               reply.Account->TotalGold = 42;
                               reply.SupportInfo = std::make_shared<Torka::CorpsSupportInfo>(Board());
                               return TorkaServer::RecordReply(reply);
                           });
    }
    void TearDown() override
    {
        Torka::ServerComm::OnSending().Remove(sending);
        ChatRequestCard::ResetPendingSupport();
        items.clear();
        content.reset();
        CorpsTabFixture::TearDown();
    }

    // The board with an open request of each account (card, copies taken, own gifts so far).
    struct Request
    {
        std::string account;
        std::string card = kCard;
        int32_t taken = 0;
        int32_t mine = 0;
    };
    Torka::CorpsSupportInfo Board() const
    {
        Torka::CorpsSupportInfo board;
        for (const Request& r : requests) {
            auto member = board.GetOrAdd(r.account);
            member->ActiveSupport = std::make_shared<Torka::CorpsSupportInfo::ActiveSupport>();
            member->ActiveSupport->UserName = "Name" + r.account.substr(8);
            member->ActiveSupport->CardId = r.card;
            member->ActiveSupport->TakeCount = r.taken;
            member->ActiveSupport->MaxTakeCount = 10;
            member->ActiveSupport->RequestCardTime = Now() - 60;
            if (r.mine > 0)
                member->ActiveSupport->CardGiver[kMe] = r.mine;
        }
        board.LastChatTime = 5;
        return board;
    }
    ChatRequestCard& Show(std::vector<Request> open)
    {
        requests = std::move(open);
        const auto board = Board();
        content->AddContents(&board, nullptr);
        return *items.at(requests.front().account);
    }
    Nimbra::NimbraValue::Storage ItemValue(const ChatRequestCard& item, const char* key) const
    {
        return Of(item.Datayard()->Get(key));
    }
    int32_t Copies() const { return Torka::GetAccount()->GetCardInfo(kCard).CardCount; }
    bool InFlight() const { return supportsSent > 0; }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.05f + 0.5f), 0.05f); }

    ChatTestView view;
    Host::ScrollArea* scroll = nullptr;
    TestSupportHost host;
    std::unique_ptr<Torka::ChatContent> content;
    std::map<std::string, std::shared_ptr<ChatRequestCard>> items;
    std::vector<Request> requests;
    std::vector<Torka::C_SupportCard> supports;
    std::map<std::string, int32_t> goldFor;
    int32_t supportError = 0;
    int32_t refreshError = 0;
    int refreshes = 0;
    int chatRequests = 0;
    int supportsSent = 0;
    decltype(Torka::ServerComm::OnSending().Add({})) sending{};
};

TEST_F(ChatRequestCardTest, TheGiftChecksApplyInOrderTheFirstHitWinning)
{
    struct Case
    {
        const char* name;
        std::function<void(ChatRequestCardTest&)> setup;
        Request request;
        E_Corps withDelay;
        E_Corps withoutDelay;
    };
    const std::vector<Case> cases = {
        {"no give-and-take row for the arena",
         [](ChatRequestCardTest& t) {
             t.Us().ArenaNum = Torka::ArenaType::arena_2;
             t.Us().SetCardInvenInfo(kCard, {});
         },
         {"MEMBER0001"},
         E_Corps::Invalid,
         E_Corps::Invalid},
        {"own request before missing copies",
         [](ChatRequestCardTest& t) { t.Us().SetCardInvenInfo(kCard, {}); },
         {kMe},
         E_Corps::CantGiveToMe,
         E_Corps::CantGiveToMe},
        {"no copy",
         [](ChatRequestCardTest& t) { t.Us().SetCardInvenInfo(kCard, {}); },
         {"MEMBER0001"},
         E_Corps::NotEnoughCardCount,
         E_Corps::NotEnoughCardCount},
        {"one copy at level 1",
         [](ChatRequestCardTest& t) { t.Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(1, 1)); },
         {"MEMBER0001"},
         E_Corps::NotEnoughCardCount,
         E_Corps::NotEnoughCardCount},
        {"two copies at level 1",
         [](ChatRequestCardTest& t) { t.Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(1, 2)); },
         {"MEMBER0001"},
         E_Corps::None,
         E_Corps::None},
        {"own gifts at the give limit before a full request",
         [](ChatRequestCardTest&) {},
         {"MEMBER0001", kCard, 10, 4},
         E_Corps::GiveLimit,
         E_Corps::GiveLimit},
        {"the rare give limit",
         [](ChatRequestCardTest&) {},
         {"MEMBER0001", "US_Tank", 0, 2},
         E_Corps::GiveLimit,
         E_Corps::GiveLimit},
        {"the request full",
         [](ChatRequestCardTest&) {},
         {"MEMBER0001", kCard, 10, 3},
         E_Corps::TakeLimit,
         E_Corps::TakeLimit},
        {"today's points spent before the join delay",
         [](ChatRequestCardTest& t) {
             t.Us().CorpsExitTime = t.Now();
             t.content->MySupportInfo()->SupportAmountDaily =
                 (OstrelLib::LDateTime::DateNum() % 10000) * 10000 + 20;
         },
         {"MEMBER0001"},
         E_Corps::DailyGiveLimit,
         E_Corps::DailyGiveLimit},
        {"points of another day do not count",
         [](ChatRequestCardTest& t) { t.content->MySupportInfo()->SupportAmountDaily = 1010000 + 20; },
         {"MEMBER0001"},
         E_Corps::None,
         E_Corps::None},
        {"a recent corps change",
         [](ChatRequestCardTest& t) { t.Us().CorpsExitTime = t.Now() - 60; },
         {"MEMBER0001"},
         E_Corps::GiveDelay,
         E_Corps::None},
        {"the delay over",
         [](ChatRequestCardTest& t) { t.Us().CorpsExitTime = t.Now() - 3600; },
         {"MEMBER0001"},
         E_Corps::None,
         E_Corps::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Us().ArenaNum = Torka::ArenaType::arena_1;
        Us().CorpsExitTime = 0;
        Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(3, 10));
        items.clear();
        content->Clear();
        ChatRequestCard& item = Show({c.request});
        c.setup(*this);
        EXPECT_EQ(item.CheckSupportCard(true), c.withDelay);
        EXPECT_EQ(item.CheckSupportCard(false), c.withoutDelay);
        item.UpdateContent();
        EXPECT_EQ(ItemValue(item, "EnableSupportCard"),
                  Nimbra::NimbraValue::Storage(c.withoutDelay == E_Corps::None));
    }
}

TEST_F(ChatRequestCardTest, ThreeTapsHalfASecondApartSendOneBatchOfThreeASecondAfterTheLast)
{
    ChatRequestCard& item = Show({{"MEMBER0001"}});
    item.OnSupportCardButton();
    // The gift shows at once on the local account and the request.
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 110);
    EXPECT_EQ(Copies(), 9);
    EXPECT_EQ(item.SupportData()->TakeCount, 1);
    EXPECT_EQ(item.GetMyGiveCount(), 1);
    EXPECT_EQ(content->MySupportInfo()->ExtractSupportAmountDaily(), 1);
    EXPECT_TRUE(ChatRequestCard::HavePendingSupport());
    Seconds(0.5f);
    item.OnSupportCardButton();
    Seconds(0.5f);
    item.OnSupportCardButton();
    Seconds(0.9f);
    EXPECT_FALSE(InFlight());
    EXPECT_TRUE(supports.empty());
    // A support push meanwhile does not ask for the board.
    content->OnSupportTime(99);
    goldFor["MEMBER0001"] = 130;
    Seconds(0.15f);
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_EQ(supports[0].CardCount, 3);
    EXPECT_EQ(supports[0].ReceiverId, "MEMBER0001");
    EXPECT_EQ(supports[0].CardId, kCard);
    EXPECT_EQ(supports[0].CorpsId, kCorps);
    EXPECT_EQ(supports[0].Arena, Torka::ArenaType::arena_1);
    EXPECT_EQ(chatRequests, 0);
    Seconds(0.1f);
    // Settled: the answer's account is the current one, and pushes are heard again.
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 130);
    EXPECT_TRUE(host.CurrentSupportCardId.empty());
    content->OnSupportTime(99);
    RunUntilIdle();
    EXPECT_EQ(chatRequests, 1);
}

TEST_F(ChatRequestCardTest, ATapAfterWhichNoGiftIsPossibleSendsTheBatchAtOnce)
{
    // Two own gifts of four already: the second tap reaches the give limit.
    ChatRequestCard& item = Show({{"MEMBER0001", kCard, 0, 2}});
    item.OnSupportCardButton();
    Seconds(0.2f);
    EXPECT_FALSE(InFlight());
    item.OnSupportCardButton();
    Frames(1);
    EXPECT_TRUE(InFlight());
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_EQ(supports[0].CardCount, 2);
    EXPECT_EQ(Copies(), 8);
}

TEST_F(ChatRequestCardTest, TheOwnRequestRefusesWithItsNoticeAndGivesNothing)
{
    ChatRequestCard& item = Show({{kMe}});
    item.UpdateContent();
    EXPECT_EQ(ItemValue(item, "EnableSupportCard"), Nimbra::NimbraValue::Storage(false));
    const auto mark = Mark();
    item.OnSupportCardButton();
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.CantSupportMe"))), 1);
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    EXPECT_EQ(Copies(), 10);
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 100);
}

TEST_F(ChatRequestCardTest, WhileOneBatchIsUnderWayOtherRequestsTakeNoTaps)
{
    Show({{"MEMBER0001"}, {"MEMBER0002"}});
    ChatRequestCard& first = *items.at("MEMBER0001");
    ChatRequestCard& second = *items.at("MEMBER0002");
    first.OnSupportCardButton();
    second.OnSupportCardButton();
    EXPECT_EQ(second.SupportData()->TakeCount, 0);
    EXPECT_EQ(second.Pending(), nullptr);
    Seconds(1.05f);
    EXPECT_TRUE(InFlight());
    // Sent and unanswered: its own item takes no taps either.
    first.OnSupportCardButton();
    EXPECT_EQ(first.SupportData()->TakeCount, 1);
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_EQ(supports[0].CardCount, 1);
}

TEST_F(ChatRequestCardTest, AFailedBatchAsksForTheTrueStateAndAFailedRefreshStillSettles)
{
    ChatRequestCard& item = Show({{"MEMBER0001"}});
    supportError = static_cast<int32_t>(E_Corps::GiveLimit);
    item.OnSupportCardButton();
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 110);
    Seconds(1.05f);
    RunUntilIdle();
    Seconds(0.1f);
    RunUntilIdle();
    EXPECT_EQ(refreshes, 1);
    // The refresh's account undoes the local gift.
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 42);
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());

    refreshError = static_cast<int32_t>(E_Corps::Invalid);
    ChatRequestCard& again = *items.at("MEMBER0001");
    again.OnSupportCardButton();
    Seconds(1.05f);
    RunUntilIdle();
    Seconds(0.1f);
    RunUntilIdle();
    EXPECT_EQ(refreshes, 2);
    // Left pending, every later support push would be ignored.
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    content->OnSupportTime(99);
    RunUntilIdle();
    EXPECT_EQ(chatRequests, 1);
}

}  // namespace
}  // namespace TorkaTest

namespace TorkaTest {
namespace {

TEST_F(ChatRequestCardTest, OfTwoAnsweredBatchesTheAnswerWithMoreGoldIsApplied)
{
    // One gift left to each request: every tap sends at once.
    Show({{"MEMBER0001", kCard, 0, 3}, {"MEMBER0002", kCard, 0, 3}});
    goldFor = {{"MEMBER0001", 500}, {"MEMBER0002", 400}};
    items.at("MEMBER0001")->OnSupportCardButton();
    RunUntilIdle();
    // Answered, but its point motions still fly: the batch has not settled, and other requests take taps.
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_TRUE(host.CurrentSupportCardId.empty());
    ASSERT_TRUE(ChatRequestCard::HavePendingSupport());
    items.at("MEMBER0002")->OnSupportCardButton();
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 2u);
    Seconds(5);
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 500);
}

}  // namespace
}  // namespace TorkaTest
