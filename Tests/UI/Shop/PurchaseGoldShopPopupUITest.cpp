// The shop's gold popup: the pack it shows, the gem check, the purchase and its gold flight, its errors.
#include "UI/BattleTabFixture.h"
#include "UI/CrateAnswers.h"

#include "Host/PlatformSdk.h"
#include "Scripts/Platform/PushMessaging.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Shop/PurchaseGoldShopPopupUI.h"

#include <algorithm>
#include <optional>
#include <string>

namespace TorkaTest {
namespace {

using Torka::PurchaseGoldShopPopupUI;

// Opens the gold popup directly over the lobby with one fixed pack of 800 gold for 40 gems, then
// follows a purchase from the button to the account, the flight and the notices. The server
// handler answers with a changed copy of the account, and the account listener passes each update
// on to the UI layers. Open must run before Key, since both work through the popup pointer it
// sets. Logs are cleared after Open, so they hold only what the purchase caused.
class PurchaseGoldShopPopupUITest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        pack.id = "gold_2";
        pack.image = "Shop_Gold_2";
        pack.needGem = 40;
        pack.gold = 800;
        auto sound = std::make_shared<Torka::UISoundData>();
        sound->id = sound->sound = "buyGold";
        Torka::GetGameData()->UISoundData[sound->id] = sound;
        // Stands in the test for the wiring that tells the layers about a new account. The manager
        // is checked because an update can also arrive while there is no UI.
        accountListener = Torka::AccountEvents::Subscribe([] {
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
        // The account is deep-copied so that the live one changes only when the client takes in
        // the reply. The 40 and 800 repeat the pack's values and must be changed together with
        // them.
        server->SetHandler("BuyGold", [](const auto&, const auto*) {
            Torka::S_BuyGold reply;
            reply.Account =
                std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
            reply.Account->TotalGem -= 40;
            reply.Account->TotalGold += 800;
            reply.BuyGold = 800;
            return TorkaServer::RecordReply(reply);
        });
        OpenLobby();
    }
    void TearDown() override
    {
        // Removed before the base class tears down, so no account change during the teardown
        // reaches this listener.
        Torka::AccountEvents::Unsubscribe(accountListener);
        BattleTabFixture::TearDown();
    }
    PurchaseGoldShopPopupUI& Open()
    {
        popup = manager->AddLayer<PurchaseGoldShopPopupUI>();
        popup->Init(lobby->Datayard());
        // The position is where the gold flight starts. Its uneven values make it distinguishable
        // from a default position.
        popup->RefreshGoldData(pack, {12, -30, 0});
        return *popup;
    }
    bool IsOpen() const { return manager->GetLayer<PurchaseGoldShopPopupUI>() != nullptr; }
    Nimbra::NimbraValue::Storage Key(const char* key) const { return popup->Datayard()->Get(key).Value(); }

    Torka::GoldShopData pack;
    PurchaseGoldShopPopupUI* popup = nullptr;
    Torka::AccountEvents::Token accountListener{};
};

TEST_F(PurchaseGoldShopPopupUITest, ItShowsThePacksIdPriceAndGold)
{
    Open();
    EXPECT_EQ(Key("PopupGoldKey"), Of(std::string("gold_2")));
    EXPECT_EQ(Key("PopupGoldPrice"), Of(40));
    EXPECT_EQ(Key("RewardGold"), Of(800));
    EXPECT_EQ(popup->GoldMotionPos(), (Host::Vector3{12, -30, 0}));
}

TEST_F(PurchaseGoldShopPopupUITest, GemsEqualToThePriceBuyThePackAndTheGoldFliesFromIt)
{
    struct Case
    {
        int32_t gems;
        bool sent;
    };
    // Analytics records only once the dependency check answered (on the next frame).
    Torka::PushMessaging::Init("PLAYERA001");
    Frames(1);
    // The two sides of the price of 40: 39 gems must send nothing, 40 must buy.
    for (const Case c : {Case{39, false}, Case{40, true}}) {
        SCOPED_TRACE(c.gems);
        Torka::GetAccount()->TotalGem = c.gems;
        Torka::GetAccount()->TotalGold = 100;
        Open();
        Torka::LobbyShell::Reset();
        Host::PlatformSdk::Reset();
        sounds.clear();
        const std::size_t before = server->Requests().size();
        popup->OnPurchaseButton();
        EXPECT_FALSE(IsOpen()) << "closed at once";
        RunUntilIdle();
        if (!c.sent) {
            // Without enough gems no request goes out at all. The player is taken to the shop tab
            // with a notice instead.
            EXPECT_EQ(server->Requests().size(), before);
            EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Shop));
            EXPECT_TRUE(Recorded("ShowNotify: You do not have enough gems. [fail]"));
            continue;
        }
        ASSERT_EQ(server->Requests().size(), before + 1);
        EXPECT_EQ(server->Requests().back().Path, "buygold");
        EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_BuyGold>(server->Requests().back().Json).GoldId,
                  "gold_2");
        // 100 gold before the purchase plus the pack's 800, which shows that the reply's account
        // was taken over.
        EXPECT_EQ(Torka::GetAccount()->TotalGold, 900);
        EXPECT_TRUE(Torka::GetLobbyMotion()->GetPointMotion().HavePlayingMotions()) << "the gold flight";
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "buyGold"), sounds.end());
        const auto& calls = Host::PlatformSdk::Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            "Analytics.LogEvent: Shop Category=\"BuyGold\" GoodsId=\"gold_2\""),
                  calls.end());
    }
}

TEST_F(PurchaseGoldShopPopupUITest, ARefusalShowsTheGenericErrorAndANegativeCodeAddsNothing)
{
    struct Case
    {
        const char* name;
        TorkaServer::Fault fault;
    };
    // A refusal's notice is the popup's; a negative code's is the server client's own, and the popup
    // adds none.
    const Case cases[] = {{"refused", Refusal(4)}, {"negative code", Refusal(-5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Torka::GetAccount()->TotalGem = 100;
        // The injected fault replaces the handler's answer for this purchase, so the 40 gems are
        // not taken off and the account must still hold 100 at the end.
        server->InjectFault("BuyGold", c.fault);
        Open();
        Torka::LobbyShell::Reset();
        popup->OnPurchaseButton();
        RunUntilIdle();
        // A few more frames give a second, late notice the chance to appear before the count.
        Frames(5);
        const auto& calls = Torka::LobbyShell::Calls();
        // Exactly one in both cases: none would leave the player without an explanation, two would
        // mean the popup repeated the client's own notice.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& s) { return s.starts_with("ShowGenericError"); }),
                  1);
        EXPECT_EQ(Torka::GetAccount()->TotalGem, 100);
    }
}

}  // namespace
}  // namespace TorkaTest
