// A member of the corps "1ALPHA0001" in the opened lobby (account "ME00000000", US, arena 1) holding ten
// copies of the common "US_Rifleman" and the rare "US_Tank" at level 3; the give-and-take row of the
// arena (20 daily points; take limits 10, 5, 1; give limits 4, 2, 1), rewards of 10 gold, 2 experience
// and 1 point per copy, a request term of 480 min and a join delay of 60 min; a chat content whose
// board makes request items on a test view, and handlers of "SupportCard" and "RefreshCorpsSupport"
// answering what the test sets.
#pragma once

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
#include "Scripts/UI/Social/CorpsChat/ChatPostTarget.h"
#include "Scripts/UI/Social/CorpsChat/ChatRequestCard.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

// Sets up a lobby, a chat content and a fake server with which card requests can be shown,
// supported and refreshed. A test describes the open requests, Show turns them into a board and
// feeds it to the content, and the content's factory makes one item per request and files it under
// its account. A gift sent by an item is counted when it leaves, recorded when the handler runs,
// and answered with a board built at that moment from the same requests. The error fields make
// either handler refuse. SetUp has to finish before the host and the target can be used, as their
// pointers are null until then.
inline constexpr const char* kMe = "ME00000000";
inline constexpr const char* kCard = "US_Rifleman";

class TestSupportHost : public Torka::CardSupportHost
{
public:
    Torka::ChatContent* content = nullptr;
    Host::Component* behaviour = nullptr;
    Torka::ChatContent* SupportContent() override { return content; }
    Host::Component* SupportRoutineHost() override { return behaviour; }
};

// The chat view as the posting screens see it: the echoes it was given and those it removed.
class TestChatTarget : public Torka::ChatPostTarget
{
public:
    Torka::ChatContent* content = nullptr;
    Torka::ChatItemView* view = nullptr;
    Torka::CardSupportHost* host = nullptr;
    std::vector<std::shared_ptr<Torka::ChatItem>> echoes;
    std::vector<std::pair<Torka::CorpsChatType2, std::string>> lines;
    std::vector<Torka::ChatItem*> removed;
    // The kinds' echoes are stand-in items (no template).
    std::vector<std::unique_ptr<Torka::ChatItem>> lineItems;

    Torka::ChatContent* PostContent() override { return content; }
    Torka::ChatItem* AddLocalChatItem(Torka::CorpsChatType2 kind, const std::string& message) override
    {
        lines.emplace_back(kind, message);
        // The list owns the blank item. The returned pointer stays valid while the list grows,
        // because only the unique_ptr moves and not the item.
        lineItems.push_back(std::make_unique<Torka::ChatItem>());
        return lineItems.back().get();
    }
    Torka::ChatItem* AddLocalChatItem(std::shared_ptr<Torka::ChatItem> item) override
    {
        echoes.push_back(std::move(item));
        // The parameter was moved from and is null by now, so the pointer has to come from the
        // stored element.
        return echoes.back().get();
    }
    // Only the pointer is noted. The item stays in its list, so a test can still compare the
    // pointer with a living echo.
    void RemoveLocalChatItem(Torka::ChatItem* item) override { removed.push_back(item); }
    Torka::ChatItemView& EchoItemView() override { return *view; }
    Torka::CardSupportHost& EchoSupportHost() override { return *host; }
};

class CardSupportFixture : public CorpsTabFixture
{
public:
    void SetUp() override
    {
        CorpsTabFixture::SetUp();
        // This is the account that ChatTestView takes for the player's own, and the key under
        // which Board enters the player's gifts; the three have to agree.
        Torka::GetAccount()->Id = kMe;
        auto& data = *Torka::GetGameData();
        for (const auto& [id, rarity] :
             {std::pair{kCard, Torka::CardRarity::common}, std::pair{"US_Tank", Torka::CardRarity::rare}}) {
            auto card = std::make_shared<Torka::CardData>();
            card->id = id;
            card->rarity = rarity;
            card->image = std::string(id) + "_img";
            card->showInDeck = true;
            // Taken before the card is inserted, so it equals the number of cards already there:
            // with n cards present the two get n and n + 1.
            card->_index = static_cast<int32_t>(data.BattleDatasheet->CardData.size());
            data.BattleDatasheet->CardData[id] = card;
        }
        // Ten rows, keyed by rarity and level: "rare_3", for example, needs 3 * 2 = 6 cards.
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
        // Level 3 with ten copies. The cards, the gold and the tables above are set before
        // OpenLobby, so the lobby opens with them in place.
        Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(3, 10));
        Us().SetCardInvenInfo("US_Tank", Torka::CardInvenInfo(3, 10));
        Torka::GetAccount()->TotalGold = 100;
        OpenLobby();  // the lobby's faction and corps, and its point motions
        RunUntilIdle();
        // Added only after the lobby has gone idle, so requests sent while it opened are not
        // counted.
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
        // Called by the content for a support it has to show. The item gets its data before it is
        // handed back, and the map keeps a second reference so that tests can find it by account.
        content->SupportItemFactory =
            [this](const std::string& accountId,
                   const std::shared_ptr<Torka::CorpsSupportInfo::ActiveSupport>& s) {
                auto item = std::make_shared<Torka::ChatRequestCard>(view, host);
                item->SetSupportData(accountId, s);
                items[accountId] = item;
                return item;
            };
        host.content = content.get();
        host.behaviour = scroll;
        target.content = content.get();
        target.view = &view;
        target.host = &host;

        server->SetHandler("SupportCard",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               const auto sent = TorkaServer::ReadRecord<Torka::C_SupportCard>(request);
                               // Recorded before the error check, so refused gifts are in the list
                               // too.
                               supports.push_back(sent);
                               if (supportError != 0)
                                   return TorkaServer::ErrorCodeReply(400, supportError);
                               Torka::S_SupportCard reply;
                               // The reply starts from a copy of the account as it stands when the
                               // handler runs; only the gold is replaced.
                               reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                               // A receiver for whom the test set no amount gets 0 gold, as the
                               // lookup inserts a zero entry. Giving each receiver its own amount
                               // shows whose reply was applied.
                               reply.Account->TotalGold = goldFor[sent.ReceiverId];
                               // The handler does not add the gift to the board. A test that wants
                               // the new counts in the reply has to change requests before the
                               // handler runs.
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
                               // Differs from the 100 gold of SetUp, so a test can tell that the
                               // refreshed account was taken over.
                               reply.Account->TotalGold = 42;
                               reply.SupportInfo = std::make_shared<Torka::CorpsSupportInfo>(Board());
                               return TorkaServer::RecordReply(reply);
                           });
    }
    void TearDown() override
    {
        // The listener captures this fixture and hangs on an event reached through a static call,
        // so it has to go before the fixture does.
        Torka::ServerComm::OnSending().Remove(sending);
        // Pending support is kept by the class and not by an item, so without the reset it could
        // carry over into the next test.
        Torka::ChatRequestCard::ResetPendingSupport();
        // The items and the content go before the base tears down, because the view they were
        // built on points into its scene.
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
            // The name takes the account id from its ninth character on: "B000000001" gives
            // "Name01". An id shorter than eight characters would make substr throw.
            member->ActiveSupport->UserName = "Name" + r.account.substr(8);
            member->ActiveSupport->CardId = r.card;
            member->ActiveSupport->TakeCount = r.taken;
            member->ActiveSupport->MaxTakeCount = 10;
            // Requested a minute ago, well within the term of 480 minutes.
            member->ActiveSupport->RequestCardTime = Now() - 60;
            // Without gifts of the player's own there is no entry at all, rather than one of zero.
            if (r.mine > 0)
                member->ActiveSupport->CardGiver[kMe] = r.mine;
        }
        board.LastChatTime = 5;
        return board;
    }
    // Needs at least one request, because the item of the first one is returned. The board is a
    // local that lives only for this call, and at() throws if the factory made no item for that
    // account.
    Torka::ChatRequestCard& Show(std::vector<Request> open)
    {
        requests = std::move(open);
        const auto board = Board();
        content->AddContents(&board, nullptr);
        return *items.at(requests.front().account);
    }
    Nimbra::NimbraValue::Storage ItemValue(const Torka::ChatRequestCard& item, const char* key) const
    {
        return Of(item.Datayard()->Get(key));
    }
    int32_t Copies() const { return Torka::GetAccount()->GetCardInfo(kCard).CardCount; }
    // True from the first support sent onwards; the counter is not lowered when the reply arrives.
    bool InFlight() const { return supportsSent > 0; }
    // Runs frames of 0.05 seconds, rounded to the nearest whole frame: 1 second gives 20 frames
    // and 0.12 seconds gives 2. Without the added half, a quotient just below a whole number would
    // lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.05f + 0.5f), 0.05f); }

    ChatTestView view;
    Host::ScrollArea* scroll = nullptr;
    TestSupportHost host;
    TestChatTarget target;
    std::unique_ptr<Torka::ChatContent> content;
    std::map<std::string, std::shared_ptr<Torka::ChatRequestCard>> items;
    std::vector<Request> requests;
    std::vector<Torka::C_SupportCard> supports;
    std::map<std::string, int32_t> goldFor;
    int32_t supportError = 0;
    int32_t refreshError = 0;
    int refreshes = 0;
    int chatRequests = 0;
    int supportsSent = 0;
    // Takes the type of the handle that Add returns. The operand of decltype is not evaluated, so
    // no listener is added here.
    decltype(Torka::ServerComm::OnSending().Add({})) sending{};
};

}  // namespace TorkaTest
