// The lobby of the deck-card fixture on a fixed clock (Saturday 2 March 2024 12:00 UTC, zone 0) with the
// shop tab's card shop: a US card shop of today, the card-shop prices, a crate of each grade at arena 1,
// 100 gold per gem, and the test's own "RefreshShopList", "BuyCardShop" and "ConfirmReward" answers.
#pragma once

#include "UI/Deck/DeckCardFixture.h"
#include "UI/ScriptedAds.h"

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Shop/ShopCardPanel.h"
#include "Scripts/UI/Shop/ShopUI.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

// Prepares a repeatable card shop on top of the deck-card lobby: SetUp fixes clock and random
// seed, fills the global price and crate tables and registers one server handler for the three
// shop commands. OpenShop then puts the slots into the account, opens the lobby and returns the
// panel. Each request body is recorded before it is answered; purchases are answered by buyReply,
// which tests usually build with SoldReply. Helpers read the results back from the request log,
// the sounds, the flights and the queued crates. TearDown must undo the global clock and the event
// subscription.
class ShopCardFixture : public DeckCardFixture
{
protected:
    using Slot = Torka::CardShopInfo::Slot;
    using Type = Torka::CardShopType;

    // The fixed clock's day written as a yyyymmdd number, so it must change together with the date
    // set in SetUp.
    static constexpr int32_t Today = 20240302;

    void SetUp() override
    {
        DeckCardFixture::SetUp();
        Torka::LogoUI::RelayAccountUpdates();  // a received account reaches the lobby
        // The source is installed before the sync below, so that LocalNow already gives the fixed
        // time.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 2, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        // A fixed seed makes random choices the same on each run.
        OstrelLib::LRandom::Seed(7, 11);
        Torka::Advertisement::Reset();
        ScriptedAds::Start();
        UseProjectStrings();

        auto& data = *Torka::GetGameData();
        auto exchange = std::make_shared<Torka::GemExchangeData>();
        exchange->goldPerGem = 100;
        data.GemExchangeData = exchange;
        // Prices are for one card or one crate: two commons cost 2 * 20 = 40 gold or 2 * 2 = 4
        // gems.
        for (auto [kind, grade, gold, gem] :
             {std::tuple{"card", "common", 20, 2.0f}, std::tuple{"card", "rare", 200, 5.0f},
              std::tuple{"box", "normal", 300, 30.0f}}) {
            auto row = std::make_shared<Torka::PriceData>();
            row->kind = kind;
            row->grade = grade;
            row->gold = gold;
            row->gem = gem;
            // The key is built from the row's own fields, so they have to be filled in before
            // KeySelect is called.
            data.PriceData[row->KeySelect()] = row;
        }
        auto grade = std::make_shared<Torka::BoxGradeData>();
        grade->grade = "normal";
        grade->nameString = "Box.Name.normal";
        data.BoxGradeData[grade->grade] = grade;
        auto crate = std::make_shared<Torka::RewardBoxData>();
        crate->arena = Torka::ArenaType::arena_1;
        crate->grade = "normal";
        crate->gold = {50, 50};
        crate->totalCardCount = 12;
        // Arena and grade form the key, here "arena_1_normal", under which the tests look the
        // crate up.
        data.RewardBoxList[crate->KeySelect()] = crate;

        auto shop = std::make_shared<Torka::CardShopInfo>();
        shop->DateNum = Today;
        // The day before, so today's refresh by the button still counts as unused. The handler
        // below sets it to the current day once that refresh is requested.
        shop->ADDateNum = Today - 1;
        Us().CardShopInfo = shop;
        for (const char* command : {"RefreshShopList", "BuyCardShop", "ConfirmReward"})
            server->SetHandler(command, [this, command](const TorkaServer::ServedRequest& request,
                                                        const TorkaServer::Session*) {
                // Recorded before the failure check, so the body of a refused request can be
                // examined too.
                bodies.emplace_back(command, request.Json);
                if (failReplies)
                    return TorkaServer::ErrorCodeReply(400, 3);
                if (std::string(command) == "RefreshShopList") {
                    Torka::S_RefreshShop reply;
                    reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                    const auto sent = OstrelLib::LJson::FromJson<Torka::C_RefreshShop>(request.Json);
                    reply.Faction = sent.Faction;
                    reply.Reason = sent.Reason;
                    // The shop is copied because the account holds it by pointer; changing the
                    // dates on the original would alter the client's state before the reply
                    // arrives.
                    reply.CardShopInfo = std::make_shared<Torka::CardShopInfo>(*Us().CardShopInfo);
                    reply.CardShopInfo->DateNum = OstrelLib::LDateTime::TimeZoneDateNum(0);
                    if (sent.Reason == Torka::ReasonRefresh::Button)
                        reply.CardShopInfo->ADDateNum = reply.CardShopInfo->DateNum;
                    return TorkaServer::RecordReply(reply);
                }
                // Called when the request is served and not when the test sets it, so the reply
                // can use the account as it is at that moment.
                if (std::string(command) == "BuyCardShop")
                    return TorkaServer::RecordReply(buyReply());
                return TorkaServer::RecordReply(Torka::S_ConfirmReward{});
            });
        // Some tests run TearDown and SetUp again for each case on the same object, so entries of
        // the last case must go.
        queued.clear();
        queuedToken = Torka::RewardPanel::OnTakeResultQueued().Add(
            [this](const Torka::RewardBoxTakeResult& result) { queued.push_back(result.Key); });
    }
    void TearDown() override
    {
        // The listener captures this fixture, so it must be removed before the object goes away.
        Torka::RewardPanel::OnTakeResultQueued().Remove(queuedToken);
        Torka::Advertisement::Reset();
        // With the fixed source removed, the second sync brings the clock back to real time for
        // the tests that follow.
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        DeckCardFixture::TearDown();
    }

    // The lobby open on the shop tab with the slots given.
    Torka::ShopCardPanel& OpenShop(std::vector<Slot> slots, Torka::LobbyTab tab = Torka::LobbyTab::Shop)
    {
        // The slots go into the account before the lobby opens, so the panel is first built with
        // them.
        Us().CardShopInfo->Slots = std::move(slots);
        OpenLobby();
        shop = lobby->GetTab<Torka::ShopUI>();
        EXPECT_NE(shop, nullptr);
        EXPECT_TRUE(lobby->ChangeTab(tab));
        Torka::ShopCardPanel* panel = shop != nullptr ? shop->CardShop() : nullptr;
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // A reply of the current account whose card shop has the slot sold, plus the crate when given.
    Torka::S_BuyCardShop SoldReply(int32_t index, int32_t gold, const std::string& boxId = {}) const
    {
        Torka::S_BuyCardShop reply;
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        reply.Account->TotalGold = gold;
        // Copying the account copies only the pointers to its factions. The faction and its card
        // shop are therefore cloned as well, otherwise marking the slot sold would also change the
        // live account.
        auto faction = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
        faction->CardShopInfo = std::make_shared<Torka::CardShopInfo>(*faction->CardShopInfo);
        // A count of 0 marks a slot as sold. An index outside the list throws here.
        faction->CardShopInfo->Slots.at(static_cast<size_t>(index)).Count = 0;
        reply.Account->Factions[Torka::Faction::US] = faction;
        // Without a box id the take result stays null, as for a bought card.
        if (!boxId.empty()) {
            reply.BoxTakeResult = std::make_shared<Torka::RewardBoxTakeResult>();
            reply.BoxTakeResult->Key = boxId;
            reply.BoxTakeResult->Faction = Torka::Faction::US;
        }
        return reply;
    }
    void Press(Nimbra::NimbraDatayard& node, const std::string& key,
               std::vector<Nimbra::NimbraValue> args = {})
    {
        const Nimbra::NimbraValue action = node.Get(key);
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    // Raises the lobby's heartbeat by hand. Advance moves only the clock, so a test that wants the
    // panel to notice the new time calls both.
    void Beat() { lobby->OnHeartBeat().Raise(1); }
    void Advance(int32_t seconds)
    {
        // Widened to 64 bits before multiplying, since tick counts soon exceed an int32.
        time->SetUtcNowTicks(time->UtcNowTicks() + int64_t{seconds} * OstrelLib::DateTime::TicksPerSecond);
    }
    int64_t Count(const std::string& path) const
    {
        // The paths are compared exactly and are in lower case, such as "buycardshop".
        const auto paths = Requests();
        return std::count(paths.begin(), paths.end(), path);
    }
    bool Played(const std::string& id) const
    {
        return std::find(sounds.begin(), sounds.end(), id) != sounds.end();
    }
    int64_t PlayCount(const std::string& id) const { return std::count(sounds.begin(), sounds.end(), id); }
    // The last request body of the command.
    std::string Body(const std::string& command) const
    {
        // Searched from the end, so a repeated command gives its latest body. An empty string
        // means it was not sent.
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it)
            if (it->first == command)
                return it->second;
        return {};
    }
    // The node holds the key itself (a lookup would go on to its ancestors and the texts).
    static bool Has(const Nimbra::NimbraDatayard* node, const std::string& key)
    {
        return node != nullptr && node->Data() != nullptr && node->Data()->GetItems().contains(key);
    }
    static std::shared_ptr<Torka::PointMotion::PlayInst> Flight(Torka::PointMotionType type)
    {
        // Null means that no flight of this type was started or that it has no handler. The shared
        // pointer keeps the flight readable for the caller.
        Torka::PointMotion::Handler* handler = Torka::GetLobbyMotion()->GetPointMotion().GetHandler(type);
        return handler != nullptr ? handler->LastInst : nullptr;
    }
    static Nimbra::NimbraValue::Storage Of(const Nimbra::NimbraDatayard* node, const char* key)
    {
        // A null node gives an empty value, so a comparison fails with a message instead of
        // crashing the test.
        return node != nullptr ? node->Get(key).Value() : Nimbra::NimbraValue::Storage{};
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    Torka::ShopUI* shop = nullptr;
    std::vector<std::pair<std::string, std::string>> bodies;  // command, body
    std::vector<std::string> queued;
    OstrelLib::LEvent<const Torka::RewardBoxTakeResult&>::Token queuedToken = 0;
    // When set, all three commands are answered with an error, whatever buyReply holds.
    bool failReplies = false;
    // The default reply carries no account, enough for tests that look only at the request.
    std::function<Torka::S_BuyCardShop()> buyReply = [] { return Torka::S_BuyCardShop{}; };
};

}  // namespace TorkaTest
