// The shop's crate popup: what it shows of a crate, the gem purchase and its errors, the crate ad with its
// cool-down, and an ad that ends after the session expired.
#include "UI/BattleTabFixture.h"
#include "UI/CrateAnswers.h"
#include "UI/ScriptedAds.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Platform/PushMessaging.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::PurchaseBoxShopPopupUI;
using Torka::ShopBoxViewAds;

// Cool-downs are given in hours in the shop row, while view times are compared in seconds.
constexpr int32_t kHourSeconds = 3600;
// Must equal what KeySelect() builds from arena_1 and "normal" in SetUp; otherwise the at()
// lookups with this key throw.
constexpr const char* kKey = "arena_1_normal";

// The image is derived from the id, so a published "Img_US_Tank" tells which card was picked.
std::shared_ptr<Torka::CardData> Card(const std::string& id, Torka::CardRarity rarity)
{
    auto card = std::make_shared<Torka::CardData>();
    card->id = id;
    card->rarity = rarity;
    card->image = "Img_" + id;
    return card;
}

// Builds one complete crate (reward row, grade row, shop row and three US cards) and opens the
// lobby over it. A test changes those rows, opens the popup with Open(), presses a button and lets
// Settle() or RunUntilIdle() carry the answers through. It then checks the published keys, the
// request log and the recorded lobby calls. Pending ads and ad state are static and outlive a
// test, so they are cleared on both sides or at the end.
class PurchaseBoxShopPopupUITest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        auto row = std::make_shared<Torka::RewardBoxData>();
        row->arena = Torka::ArenaType::arena_1;
        row->grade = "normal";
        // Equal ends are shown as one number, "20"; different ends give a range such as "20 - 40".
        row->gold = {20, 20};
        row->totalCardCount = 5;
        // This list starts at rare, so the 1 in second place is one elite card. That is why the
        // popup shows "x1" for elite and no rare card.
        row->fixCountInUI = {0, 1, 0};
        data.RewardBoxList[row->KeySelect()] = row;
        auto grade = std::make_shared<Torka::BoxGradeData>();
        grade->grade = "normal";
        grade->nameString = "RewardBox.BoxName.normal";
        grade->boxAsset = "normal";
        data.BoxGradeData[grade->grade] = grade;
        auto shop = std::make_shared<Torka::BoxShopData>();
        shop->arena = Torka::ArenaType::arena_1;
        shop->grade = "normal";
        // Same as the default price of Open(), so 51 gems are just enough for the crate.
        shop->needGem = 51;
        shop->buyToAdCoolTime = 4;
        data.BoxShopData[shop->KeySelect()] = shop;
        for (const auto& card :
             {Card("US_Rifle", Torka::CardRarity::rare), Card("US_Tank", Torka::CardRarity::elite),
              Card("US_Ace", Torka::CardRarity::epic)})
            data.BattleDatasheet->CardData[card->id] = card;
        // Passes account changes on to the open layers. The manager is looked up at each event and
        // may be null then.
        accountListener = Torka::AccountEvents::Subscribe([] {
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
        Torka::Session()->SetLogin(true, nullptr);
        ShopBoxViewAds::Clear();
        server->SetHandler("ConfirmReward", [](const auto&, const auto*) {
            return TorkaServer::RecordReply(Torka::S_ConfirmReward{});
        });
        // The default reload returns an unchanged copy of the account; tests that need a crate in
        // the reloaded account replace this handler.
        server->SetHandler("LoadAccount", [](const auto&, const auto*) {
            return Changed<Torka::S_LoadAccount>([](Torka::Account&) {});
        });
        // Opened last, when rows, listener, login state and handlers are in place.
        OpenLobby();
    }
    void TearDown() override
    {
        // The listener goes before the base fixture is taken down, so no account event of the
        // teardown reaches it.
        Torka::AccountEvents::Unsubscribe(accountListener);
        ShopBoxViewAds::Clear();
        Torka::Advertisement::Clear();
        BattleTabFixture::TearDown();
    }

    // A reference into the live game data: edits take effect at the next Open(). Changing the
    // grade here does not move the row, which stays under kKey.
    Torka::RewardBoxData& Row() { return *Torka::GetGameData()->RewardBoxList.at(kKey); }
    // The popup as the shop tab opens it.
    PurchaseBoxShopPopupUI& Open(int32_t price = 51, bool showButton = true, const std::string& key = kKey,
                                 const std::function<void(PurchaseBoxShopPopupUI&)>& beforeFill = {})
    {
        // The member is replaced by each call, so a test that opens several popups closes the
        // previous one or has let its button close it.
        popup = manager->AddLayer<PurchaseBoxShopPopupUI>();
        popup->Init(lobby->Datayard(), showButton);
        // Runs between Init and the fill, the one moment at which a test can change a widget that
        // RefreshBoxData then reads.
        if (beforeFill)
            beforeFill(*popup);
        popup->RefreshBoxData(Torka::Faction::US, key, price);
        return *popup;
    }
    // Reads through to the lobby and the texts when the popup lacks the key, so it cannot prove
    // that a key is absent. Use Has() for that.
    NimbraValue::Storage Key(const std::string& key) const { return popup->Datayard()->Get(key).Value(); }
    // The popup's node itself holds the key (a missing key reads through to the lobby and the texts).
    static bool Holds(const Nimbra::NimbraDatayard& node, const std::string& key)
    {
        const auto& items = node.Data()->GetItems();
        return items.find(key) != items.end();
    }
    bool Has(const std::string& key) const { return Holds(*popup->Datayard(), key); }
    // Asks the manager instead of the stored pointer, which may no longer be valid once a button
    // has closed the popup.
    bool IsOpen() const { return manager->GetLayer<PurchaseBoxShopPopupUI>() != nullptr; }
    // A reply carrying a copy of the account changed by `change`.
    template <class S>
    static TorkaServer::Reply Changed(const std::function<void(Torka::Account&)>& change,
                                      std::shared_ptr<Torka::RewardBoxTakeResult> takeResult = nullptr)
    {
        S reply;
        // The change is made on a deep copy. The client's own account stays as it was until the
        // reply is applied, as with a real server.
        reply.Account = std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
        change(*reply.Account);
        // Reply types without a TakeResult member, such as the account reload, compile too and
        // leave the argument unused.
        if constexpr (requires { reply.TakeResult; })
            reply.TakeResult = std::move(takeResult);
        return TorkaServer::RecordReply(reply);
    }
    std::vector<std::string> RequestsSince(std::size_t before) const
    {
        const auto all = Requests();
        // The start is clamped to the size of the log, so a mark beyond its end gives an empty
        // list and not an invalid range.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }
    template <class C> C RequestAt(std::size_t at) const
    {
        // The index counts from the start of the whole log, unlike the positions in the result of
        // RequestsSince; at() throws when no such request was made.
        return OstrelLib::LJson::FromJson<C>(server->Requests().at(at).Json);
    }
    // The ad's answer and what follows it.
    void Settle()
    {
        // The ad has to end first, since its result is what sends the request. The rounds after it
        // alternate answers and frames, because an answer can start a step that sends the next
        // request, such as the confirmation after the crate.
        Frames(ScriptedAds::AdFrames);
        for (int i = 0; i < 10; ++i) {
            RunUntilIdle();
            Frames(5, 0.1f);
        }
    }
    void ServeViewAds(uint32_t grantedId)
    {
        // The same id goes into the account's last result and into the reply, so the id in the
        // recorded crate show tells which grant was displayed. The view time moves to now, as it
        // would after a real ad.
        server->SetHandler("ViewAdsShopBox", [grantedId](const auto&, const auto*) {
            return Changed<Torka::S_ViewAdsShopBox>(
                [grantedId](Torka::Account& a) {
                    a.LastBoxResult = Granted(grantedId, kKey);
                    a.Factions[Torka::Faction::US]->ShopBoxAdsViewTime = OstrelLib::LDateTime::Now();
                },
                Granted(grantedId, kKey));
        });
    }

    // Points to the popup opened last. After a button that closes it, tests go through IsOpen()
    // instead.
    PurchaseBoxShopPopupUI* popup = nullptr;
    Torka::AccountEvents::Token accountListener{};
};

TEST_F(PurchaseBoxShopPopupUITest, ItShowsTheCratesContentsPriceAndModelAsOpened)
{
    struct Case
    {
        Torka::MinMaxRange gold;
        Torka::MinMaxRange medal;
        std::vector<float> skinProb;
        const char* rewardGold;
        bool showMedal, showSkin;
    };
    // The third case is the edge for medals: a range of 0 to 1 still shows the medal, because the
    // upper end counts. A skin shows as soon as the list of probabilities is not empty.
    const Case cases[] = {
        {{20, 20}, {0, 0}, {}, "20", false, false},
        {{20, 40}, {3, 6}, {0.5f, 1.0f}, "20 - 40", true, true},
        {{5, 9}, {0, 1}, {1.0f}, "5 - 9", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardGold);
        // The rows are changed before Open(), since the popup takes its values from them while it
        // is filled.
        Row().gold = c.gold;
        Row().challengeMedal = c.medal;
        Row().skinProb = c.skinProb;
        Open();
        EXPECT_EQ(Key("PopupBoxKey"), Of(std::string(kKey)));
        EXPECT_EQ(Key("PopupBoxArena"), Of(1));
        EXPECT_EQ(Key("PopupBoxPrice"), Of(51));
        EXPECT_EQ(Key("IsShowPurchaseButton"), Of(true));
        EXPECT_EQ(Key("RewardGold"), Of(std::string(c.rewardGold)));
        EXPECT_EQ(Key("RewardCardCount"), Of(std::string("x5")));
        EXPECT_EQ(Key("ShowChallengeMedal"), Of(c.showMedal));
        EXPECT_EQ(Key("ChallengeMedalMax"), Of(c.medal.max));
        EXPECT_EQ(Key("ShowSkin"), Of(c.showSkin));
        EXPECT_EQ(Key("ShowEliteCard"), Of(true));
        EXPECT_EQ(Key("ShowRareCard"), Of(false));
        EXPECT_EQ(Key("EliteCard"), Of(std::string("x1")));
        EXPECT_EQ(Key("HaveHighCards"), Of(true));
        ASSERT_NE(popup->BoxModel(), nullptr);
        EXPECT_EQ(popup->BoxModel()->OpenStatus(), "Opened");
        popup->Close(true);
        // Lets the closed popup go before the next case opens its own.
        Frames(2);
    }
}

TEST_F(PurchaseBoxShopPopupUITest, AChallengeMedalTitleOf17CharactersGetsFont15AndOf18Font12)
{
    // The last title has 17 Hangul characters but 51 bytes in UTF-8. It must get the larger font
    // like the 17 letters, so the length is counted in characters and not in bytes.
    for (const auto& [title, font] :
         {std::pair{std::string(17, 'M'), 15.0f}, std::pair{std::string(18, 'M'), 12.0f},
          std::pair{std::string("메달메달메달메달메달메달메달메달메"), 15.0f}}) {
        SCOPED_TRACE(title);
        Host::Label* label = nullptr;
        // The title has to be in the label before the fill, which picks the font size from its
        // length.
        Open(51, true, kKey, [&](PurchaseBoxShopPopupUI& p) {
            label = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Label>(p, "ChallengeMedalTitle");
            ASSERT_NE(label, nullptr);
            label->Text = title;
        });
        // Checked again because an ASSERT inside the lambda leaves only the lambda; Open() goes on
        // and the test would read a null label.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->FontSize, font);
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(PurchaseBoxShopPopupUITest, ACrateWithoutGradeRowShowsNoNameNorShowcaseAndTheRestStillFills)
{
    auto& data = *Torka::GetGameData();
    // The lists stand for rare, elite and epic in this order. In the first one GE_X comes first
    // and has no card row, so nothing is shown for rare; the popup does not go on to US_Rifle.
    data.BoxGradeData.at("normal")->cardAsset = {"GE_X,US_Rifle", ",US_Tank", "US_Ace"};
    Open();
    EXPECT_EQ(Key("PopupBoxName"), Of(std::string("Field Crate")));
    // The US card is the first of each list once empty pieces are dropped; an id without a card row
    // shows nothing.
    EXPECT_FALSE(Has("FixedCardRare"));
    EXPECT_FALSE(Has("FixedRare"));
    EXPECT_EQ(Key("FixedCardElite"), Of(std::string("Img_US_Tank")));
    EXPECT_EQ(Key("FixedCardEpic"), Of(std::string("Img_US_Ace")));
    popup->Close(true);
    Frames(2);

    // With a known card in first place the rare slot fills, and the foreign id at the end of the
    // second list changes nothing.
    data.BoxGradeData.at("normal")->cardAsset = {"US_Rifle", "US_Tank,GE_X", "US_Ace"};
    Open();
    EXPECT_EQ(Key("FixedCardRare"), Of(std::string("Img_US_Rifle")));
    EXPECT_EQ(Key("FixedCardElite"), Of(std::string("Img_US_Tank")));
    EXPECT_EQ(Key("FixedCardEpic"), Of(std::string("Img_US_Ace")));
    popup->Close(true);
    Frames(2);

    // Name and showcase come from the grade row, while gold and card counts come from the crate
    // row, so those still appear.
    data.BoxGradeData.clear();
    Open();
    EXPECT_EQ(Key("PopupBoxName"), Of(std::string()));
    EXPECT_FALSE(Has("FixedCardRare"));
    EXPECT_EQ(Key("RewardGold"), Of(std::string("20")));
    EXPECT_EQ(Key("HaveHighCards"), Of(true));
}

TEST_F(PurchaseBoxShopPopupUITest, AKeyWithoutCrateRowLeavesThePopupUnfilled)
{
    Open(51, true, "arena_9_none");
    // Has() is needed here: Key() would read through to the lobby and could find a value that this
    // popup did not publish.
    EXPECT_FALSE(Has("PopupBoxKey"));
    EXPECT_FALSE(Has("AdsEnable")) << "no ad routine";
    // The button flag is passed to Init and not to RefreshBoxData, so it is there even though the
    // fill stopped at the missing row.
    EXPECT_EQ(Key("IsShowPurchaseButton"), Of(true));
}

TEST_F(PurchaseBoxShopPopupUITest, TheSpecialInfoBlockFollowsTheGradeAChoiceGradeInAnyCaseAndTheForeseenCrate)
{
    struct Case
    {
        const char* grade;
        bool haveSpecial;
        bool foreseen;
    };
    // "ChoIce" and "bigCHOICE" show that the word may stand anywhere near the end and in mixed
    // case. The foreseen grade is special without containing it.
    const Case cases[] = {{"ChoIce", true, false},
                          {"bigCHOICE", true, false},
                          {"elite1of3", true, true},
                          {"normal", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        // The popup still finds the row by kKey, so the changed grade is the one thing that
        // differs between the cases.
        Row().grade = c.grade;
        // The number in the title comes from here: 2 gives "Swap up to 2 cards".
        Row().choiceCount = 2;
        Open();
        EXPECT_EQ(Key("HaveSpecialInfo"), Of(c.haveSpecial));
        if (c.haveSpecial) {
            EXPECT_EQ(Key("IsForeseenBox"), Of(c.foreseen));
            EXPECT_EQ(Key("IsChoiceBox"), Of(true));
            EXPECT_EQ(Key("ChoiceTitle"), Of(std::string("Swap up to 2 cards")));
            // No nominee pool or foreseen cards are set in this test, so even the foreseen grade
            // has no cards to list.
            EXPECT_EQ(Key("HaveForeseen"), Of(false));
        } else {
            // For a plain grade the key is not published at all, which differs from publishing
            // false.
            EXPECT_FALSE(Has("IsForeseenBox"));
        }
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(PurchaseBoxShopPopupUITest, TheForeseenCardsOfTheNomineePoolShowTheirCountImageAndRarity)
{
    auto& data = *Torka::GetGameData();
    Row().grade = "elite1of3";
    Row().nomineeId = "pool_1";
    // Both pools share one id, and the one for arena_2 comes first with 7 everywhere. A lookup by
    // id alone would show "x7"; the right counts prove that the arena is matched too.
    for (const auto arena : {Torka::ArenaType::arena_2, Torka::ArenaType::arena_1}) {
        auto pool = std::make_shared<Torka::NomineeData>();
        pool->id = "pool_1";
        pool->arena = arena;
        // The position is the rarity's number, with rare at 1 and elite at 2. So the elite tank
        // gets 1 and the rare rifle gets 4.
        pool->count.Count = arena == Torka::ArenaType::arena_1 ? std::vector<int32_t>{9, 4, 1, 0}
                                                               : std::vector<int32_t>{7, 7, 7, 7};
        data.NomineeData.push_back(pool);
    }
    Us().CardShopInfo = std::make_shared<Torka::CardShopInfo>();
    // The list is stored under the pool's id. The unknown card in the middle keeps its place, so
    // the rifle is published with index 2 and not 1.
    Us().CardShopInfo->ForeseenBox["pool_1"] = {"US_Tank", "Unknown", "US_Rifle"};
    Open();
    EXPECT_EQ(Key("HaveForeseen"), Of(true));
    EXPECT_EQ(Key("IsForeseenBox"), Of(true));
    EXPECT_EQ(Key("ForeseenCardCount_0"), Of(std::string("x1")));
    EXPECT_EQ(Key("Image_0"), Of(std::string("Img_US_Tank")));
    EXPECT_EQ(Key("Grade_0"), Of(std::string("elite")));
    EXPECT_FALSE(Has("Image_1")) << "an id without a card row leaves its index unpublished";
    EXPECT_EQ(Key("ForeseenCardCount_2"), Of(std::string("x4")));
    EXPECT_EQ(Key("Grade_2"), Of(std::string("rare")));
}

TEST_F(PurchaseBoxShopPopupUITest, TheFixedCardListShowsEachCardByRarity)
{
    auto& data = *Torka::GetGameData();
    auto set = std::make_shared<Torka::FixCardSetData>();
    set->id = "set_1";
    set->isShowCard = true;
    // Four pieces give three items: the empty one is dropped, while "Nope" stays as an item
    // without card keys.
    set->cardList = "US_Ace,,US_Rifle,Nope";
    // Indexed by rarity and not by place in the list: the epic ace, first in the list, reads the
    // last entry and shows "X 4"; the rare rifle reads the second and shows "X 2".
    set->count.Count = {1, 2, 3, 4};
    data.FixCardSetData[set->id] = set;
    Row().fixCardSet = "set_1";
    Open();
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(*popup->Datayard(), "FixCardSet");
    ASSERT_NE(grid, nullptr);
    // Must stop the test on a mismatch, because the lambda below indexes the items without a
    // check.
    ASSERT_EQ(grid->AddedItems().size(), 3u) << "empty ids dropped; an unknown card keeps an empty item";
    const auto item = [&](std::size_t i, const char* key) { return grid->AddedItems()[i]->Get(key).Value(); };
    EXPECT_EQ(item(0, "FixedColor"), Of(std::string("8854C9")));
    EXPECT_EQ(item(0, "FixedRareGradeText"), Of(std::string("Epic")));
    EXPECT_EQ(item(0, "FixedCount"), Of(std::string("X 4")));
    EXPECT_EQ(item(1, "FixedColor"), Of(std::string("97D5F4")));
    EXPECT_EQ(item(1, "FixedCardIcon"), Of(std::string("Img_US_Rifle")));
    EXPECT_EQ(item(1, "FixedCount"), Of(std::string("X 2")));
    // Asks the item's own node, since Get() would read through to its parents for a missing key.
    EXPECT_FALSE(Holds(*grid->AddedItems()[2].Get(), "FixedColor"));
}

TEST_F(PurchaseBoxShopPopupUITest, TooFewGemsLeadToTheShopsGemsAndEnoughBuyTheCrateAtOnce)
{
    struct Case
    {
        int32_t gems;
        bool sent;
    };
    // Analytics records only once the dependency check answered (on the next frame).
    Torka::PushMessaging::Init("PLAYERA001");
    Frames(1);
    // The two sides of the price of 51: 50 gems are refused, and exactly 51 are enough.
    for (const Case c : {Case{50, false}, Case{51, true}}) {
        SCOPED_TRACE(c.gems);
        Torka::GetAccount()->TotalGem = c.gems;
        server->SetHandler("BuyBox", [](const auto&, const auto*) {
            return Changed<Torka::S_BuyBox>([](Torka::Account& a) { a.LastBoxResult = Granted(41, kKey); },
                                            Granted(41, kKey));
        });
        Open();
        // Both recordings are emptied after Open(), so what they hold later comes from the
        // purchase button.
        Torka::LobbyShell::Reset();
        Host::PlatformSdk::Reset();
        const std::size_t before = server->Requests().size();
        // The popup closes within this call in both cases, before any answer from the server.
        popup->OnPurchaseButton();
        EXPECT_FALSE(IsOpen()) << "closed at once";
        // The frames between the two runs let the lobby act on the first answer, which leads to
        // the confirmation that the second run completes.
        RunUntilIdle();
        Frames(10);
        RunUntilIdle();
        if (!c.sent) {
            // The shortage is found on the client: no request goes out, and the player lands on
            // the shop tab with a notice.
            EXPECT_EQ(server->Requests().size(), before);
            EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Shop));
            EXPECT_TRUE(Recorded("ShowNotify: You do not have enough gems. [fail]"));
            continue;
        }
        // The exact list also proves that the crate is bought once and confirmed after the
        // purchase.
        ASSERT_EQ(RequestsSince(before), (std::vector<std::string>{"buybox", "confirmreward"}));
        const auto request = RequestAt<Torka::C_BuyBox>(before);
        EXPECT_EQ(request.BoxKey, kKey);
        EXPECT_EQ(request.Faction, Torka::Faction::US);
        // 41 is the id granted by the handler above, so the crate shown is the one that was
        // bought.
        EXPECT_TRUE(RecordedPrefix("RewardBoxEnvironment.Init: 41"));
        const auto& calls = Host::PlatformSdk::Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            "Analytics.LogEvent: Shop Category=\"Box\" GoodsId=\"arena_1_normal\""),
                  calls.end());
    }
}

TEST_F(PurchaseBoxShopPopupUITest, BuyBoxErrorsReloadOnTransportFailuresAndShowTheGenericErrorForRefusals)
{
    struct Case
    {
        const char* name;
        TorkaServer::Fault fault;
        bool reloaded;
        bool genericError;
    };
    const Case cases[] = {
        // The server client shows its own notice for a server error.
        {"server error", Refusal(std::nullopt), true, true},
        {"refused", Refusal(5), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Well above the price, so the gem check lets the request go out and the fault decides the
        // result.
        Torka::GetAccount()->TotalGem = 100;
        // The server granted the crate, but its answer was lost: the reloaded account holds it.
        server->SetHandler("LoadAccount", [](const auto&, const auto*) {
            return Changed<Torka::S_LoadAccount>(
                [](Torka::Account& a) { a.LastBoxResult = Granted(52, kKey); });
        });
        // Grants no crate, so id 52 can only come from the reloaded account.
        server->SetHandler("BuyBox", [](const auto&, const auto*) {
            return Changed<Torka::S_BuyBox>([](Torka::Account&) {});
        });
        server->InjectFault("BuyBox", c.fault);
        Open();
        Torka::LobbyShell::Reset();
        // Taken after Open(), so requests made while opening do not count as a reload.
        const std::size_t before = server->Requests().size();
        popup->OnPurchaseButton();
        Settle();
        const auto sent = RequestsSince(before);
        EXPECT_EQ(std::find(sent.begin(), sent.end(), "loadaccount") != sent.end(), c.reloaded);
        // The reload handler offers crate 52 in both cases. A refusal does not reload, so the
        // crate must stay unseen there.
        EXPECT_EQ(RecordedPrefix("RewardBoxEnvironment.Init: 52"), c.reloaded);
        EXPECT_EQ(RecordedPrefix("ShowGenericError"), c.genericError);
    }
}

TEST_F(PurchaseBoxShopPopupUITest, TheAdKeysFollowTheShopRowsCoolDown)
{
    struct Case
    {
        int32_t hours;
        int32_t lastAgo;  // seconds since the last crate ad
        bool enable;
        std::optional<bool> available;
        const char* text;  // the start of "AdsText"
    };
    // With 4 hours and an ad 1 hour ago, 3 hours remain. An ad exactly 4 hours ago is already free
    // again, so the limit is inclusive. A cool-down of 0 means that the crate has no ad, however
    // long ago the last one was.
    const Case cases[] = {
        {0, 10 * kHourSeconds, false, std::nullopt, nullptr},
        {4, kHourSeconds, true, false, "More ads in 3h"},
        {4, 4 * kHourSeconds, true, true, nullptr},
    };
    for (const Case& c : cases) {
        // Puts both inputs into one number: 4 hours with an ad 1 hour ago is traced as 401.
        SCOPED_TRACE(c.hours * 100 + c.lastAgo / kHourSeconds);
        Torka::GetGameData()->BoxShopData.at(kKey)->buyToAdCoolTime = c.hours;
        Us().ShopBoxAdsViewTime = OstrelLib::LDateTime::Now() - c.lastAgo;
        Open();
        EXPECT_EQ(Key("AdsEnable"), Of(c.enable));
        if (c.available)
            EXPECT_EQ(Key("AdsAvailable"), Of(*c.available));
        else
            EXPECT_FALSE(Has("AdsAvailable"));
        if (c.text) {
            // Only the start is compared, because what follows the hours is not fixed by the case;
            // std::get throws if the key holds no string.
            const std::string text = std::get<std::string>(Key("AdsText"));
            EXPECT_TRUE(text.starts_with(c.text)) << text;
        }
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(PurchaseBoxShopPopupUITest, TheAdButtonWithoutCoolDownOrBeforeItEndsShowsTheGenericErrorAndStartsNoAd)
{
    // No cool-down is refused even 10 hours after the last ad, and 4 hours are refused after just
    // 1.
    for (const auto& [hours, lastAgo] : {std::pair{0, 10 * kHourSeconds}, std::pair{4, kHourSeconds}}) {
        SCOPED_TRACE(hours);
        Torka::GetGameData()->BoxShopData.at(kKey)->buyToAdCoolTime = hours;
        Us().ShopBoxAdsViewTime = OstrelLib::LDateTime::Now() - lastAgo;
        Open();
        Torka::LobbyShell::Reset();
        Host::PlatformSdk::Reset();
        const std::size_t before = server->Requests().size();
        popup->OnViewAdsButton();
        // Waits as long as a real ad and its answers would take, so a request or an ad started
        // late would still be noticed.
        Settle();
        EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
        // Unlike a successful press, a refused one leaves the popup open.
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(server->Requests().size(), before);
        const auto& calls = Host::PlatformSdk::Calls();
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& s) { return s.starts_with("Advertisement.StartAds"); }),
                  0);
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(PurchaseBoxShopPopupUITest, AWatchedAdTakesTheCrateConfirmsItAndLetsTheShopsAdBadgeCountAgain)
{
    // 5 hours ago is past the cool-down of 4, so the button may start the ad.
    Us().ShopBoxAdsViewTime = OstrelLib::LDateTime::Now() - 5 * kHourSeconds;
    Torka::LocalData& local = *Torka::GetLocalData();
    local.EnsurePerFactionData();
    // Set beforehand, so that the check at the end shows the delivery clearing it.
    local.CurrFactData(Torka::Faction::US)->CheckShopBuyToAds = true;
    ServeViewAds(63);
    Open();
    const std::size_t before = server->Requests().size();
    // The ad's result has to be scripted before the button is pressed, since the press starts the
    // ad.
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_shop_box, true);
    popup->OnViewAdsButton();
    EXPECT_FALSE(IsOpen()) << "closed as the ad starts";
    Settle();
    // The crate is requested after the ad and confirmed after its grant; a second view request
    // would break the exact list.
    ASSERT_EQ(RequestsSince(before), (std::vector<std::string>{"viewadsshopbox", "confirmreward"}));
    const auto request = RequestAt<Torka::C_ViewAdsShopBox>(before);
    EXPECT_EQ(request.BoxKey, kKey);
    EXPECT_EQ(request.Faction, Torka::Faction::US);
    EXPECT_TRUE(RecordedPrefix("RewardBoxEnvironment.Init: 63"));
    EXPECT_FALSE(local.CurrFactData(Torka::Faction::US)->CheckShopBuyToAds);
}

TEST_F(PurchaseBoxShopPopupUITest, AnAdEndingAfterTheSessionExpiredIsSentAfterTheNextLoginFirstInTheQueue)
{
    Us().ShopBoxAdsViewTime = OstrelLib::LDateTime::Now() - 5 * kHourSeconds;
    // Ended before the ad starts, so the finished ad finds no login and is kept as pending instead
    // of being sent.
    Torka::Session()->SetLogin(false, nullptr);
    const std::size_t before = server->Requests().size();
    Open();
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_shop_box, true);
    popup->OnViewAdsButton();
    Settle();
    // A second ad before the next login replaces the first.
    Torka::GetGameData()->BoxShopData["arena_1_big"] = Torka::GetGameData()->BoxShopData.at(kKey);
    // A copy of the row: renaming its grade must not change the normal crate that Row() refers to.
    auto big = std::make_shared<Torka::RewardBoxData>(Row());
    big->grade = "big";
    Torka::GetGameData()->RewardBoxList["arena_1_big"] = big;
    Open(51, true, "arena_1_big");
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_shop_box, true);
    popup->OnViewAdsButton();
    Settle();
    // Two ads were watched, yet the log has not grown: both were held back.
    EXPECT_EQ(server->Requests().size(), before) << "nothing is sent at once";
    ASSERT_TRUE(ShopBoxViewAds::HavePendingAds());
    EXPECT_EQ(ShopBoxViewAds::PendingBoxKey(), "arena_1_big");
    EXPECT_EQ(ShopBoxViewAds::PendingFaction(), Torka::Faction::US);

    // The answer is set up before the login, because the login state is what allows the pending ad
    // to be delivered.
    ServeViewAds(74);
    Torka::Session()->SetLogin(true, nullptr);
    Torka::LobbyShell::Reset();
    Torka::LobbyMotion& motion = *Torka::GetLobbyMotion();
    // An action already queued before the delivery's answer comes after the delivered crate's show.
    motion.CheckOnLobbyEnter(Torka::LobbyEnterReason::Login, nullptr);
    // The action has to call Done(), which tells the queue that it has finished.
    motion.QueueAction([](std::shared_ptr<Torka::LobbyMotion::Context> ctx) {
        Torka::LobbyShell::Record("later action");
        ctx->Done();
    });
    Settle();
    const auto sent = RequestsSince(before);
    // Two ads were watched, but the single pending place held the second, so one request goes out.
    ASSERT_EQ(std::count(sent.begin(), sent.end(), "viewadsshopbox"), 1);
    const auto at =
        static_cast<std::size_t>(std::find(sent.begin(), sent.end(), "viewadsshopbox") - sent.begin());
    // The position found counts from the mark, so the mark is added to get the index in the whole
    // log.
    EXPECT_EQ(RequestAt<Torka::C_ViewAdsShopBox>(before + at).BoxKey, "arena_1_big");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "confirmreward"), 1);
    EXPECT_FALSE(ShopBoxViewAds::HavePendingAds());
    const auto& calls = Torka::LobbyShell::Calls();
    const auto shown = std::find_if(calls.begin(), calls.end(), [](const std::string& s) {
        return s.starts_with("RewardBoxEnvironment.Init: 74");
    });
    ASSERT_NE(shown, calls.end());
    const auto later = std::find(calls.begin(), calls.end(), "later action");
    // The action may still be waiting behind the crate's show when Settle() ends, so its absence
    // is accepted; having run before the show is not.
    EXPECT_TRUE(later == calls.end() || shown < later) << "the delivered crate is shown first";
}

TEST_F(PurchaseBoxShopPopupUITest, APendingAdOfAnotherAccountIsDropped)
{
    // The pending ad is tied to the account that is current now. Changing the account's id below
    // is enough to make it count as gone.
    ShopBoxViewAds::SetPending(Torka::Faction::US, kKey);
    ASSERT_TRUE(ShopBoxViewAds::HavePendingAds());
    Torka::GetAccount()->Id = "PLAYERB002";
    EXPECT_FALSE(ShopBoxViewAds::HavePendingAds());
    // The getters must agree with HavePendingAds(), so that a caller that skips the check does not
    // get the other account's faction or crate.
    EXPECT_EQ(ShopBoxViewAds::PendingFaction(), Torka::Faction::none);
    EXPECT_EQ(ShopBoxViewAds::PendingBoxKey(), "");
}

TEST_F(PurchaseBoxShopPopupUITest, TheInformationViewOfASpecialDealHasNoButtonAndPriceZero)
{
    // The zero price is published as given and the contents still fill from the crate row; the
    // missing button is what makes this a plain view.
    Open(0, false);
    EXPECT_EQ(Key("IsShowPurchaseButton"), Of(false));
    EXPECT_EQ(Key("PopupBoxPrice"), Of(0));
    EXPECT_EQ(Key("RewardGold"), Of(std::string("20")));
}

}  // namespace
}  // namespace TorkaTest
