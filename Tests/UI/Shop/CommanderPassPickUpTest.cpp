// The commander-pass pick-up: the list's filter and order, marking up to the pass's count with the check
// popup, unmarking, the ids sent in marking order, the empty list, and the faction's one-time flag.
#include "UI/Shop/ShopCardFixture.h"

#include "BattleRender/RecordedFrame.h"
#include "Host/Rasterizer.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/Shop/CommanderPassCheckPopupUI.h"
#include "Scripts/UI/Shop/CommanderPassPickUpPopUpUI.h"
#include "Scripts/UI/UIHighlight.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ArenaType;
using Torka::CardRarity;
using Torka::CommanderPassCheckPopupUI;
using Torka::CommanderPassPickUpPopUpUI;

// Sets up a commander pass that lets three cards be marked, and seven cards of which each tests a
// rule of the list: rarity, arena or faction. The popup's confirm callback and the server's
// handler both record what they receive, so a test can compare the ids at each stage.
class CommanderPassPickUpTest : public ShopCardFixture
{
protected:
    void SetUp() override
    {
        ShopCardFixture::SetUp();
        auto& data = *Torka::GetGameData();
        auto cmdr = std::make_shared<Torka::CommanderPassData>();
        // The third mark is the one that opens the check popup.
        cmdr->pickUpCardCount = 3;
        data.CommanderPassData = cmdr;
        // Emptied so that the list can hold only the seven cards added below.
        data.BattleDatasheet->CardData.clear();
        // Card-data order, which equal rarities keep.
        for (auto [id, rarity, arena] : {std::tuple{"US_Tank", CardRarity::rare, ArenaType::arena_0},
                                         std::tuple{"US_Rifle", CardRarity::common, ArenaType::arena_0},
                                         std::tuple{"UK_Tank", CardRarity::rare, ArenaType::arena_1},
                                         std::tuple{"US_Decoy", CardRarity::elite, ArenaType::arena_0},
                                         std::tuple{"US_Epic", CardRarity::epic, ArenaType::arena_0},
                                         std::tuple{"US_Late", CardRarity::common, ArenaType::arena_5},
                                         std::tuple{"US_Scout", CardRarity::common, ArenaType::arena_1}}) {
            AddCard(id, rarity, 3);
            data.BattleDatasheet->CardData[id]->arena = arena;
        }
        auto pass = std::make_shared<Torka::CommanderPass>();
        // One hour ahead of now, so the pass is still running during the test.
        pass->EndSec = OstrelLib::LDateTime::Now() + 3600;
        Us().CommanderPass = pass;
        server->SetHandler("PickupCardSetting",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               bodies.emplace_back("PickupCardSetting", request.Json);
                               // The answer is left at its defaults, so the ids found in the pass
                               // afterwards are those the client itself sent.
                               return TorkaServer::RecordReply(Torka::S_PickupCard{});
                           });
    }
    CommanderPassPickUpPopUpUI* Open()
    {
        auto* popup = manager->AddLayer<CommanderPassPickUpPopUpUI>();
        popup->Init2([this](const std::string& ids) { picked.push_back(ids); });
        return popup;
    }
    // The check popup open now, or none.
    CommanderPassCheckPopupUI* Check() const
    {
        auto* check = manager->GetLayer<CommanderPassCheckPopupUI>();
        // A closing layer is still found by the manager for some frames, so it counts as no popup
        // here.
        return check != nullptr && !check->IsClosing() ? check : nullptr;
    }
    std::vector<std::string> picked;
};

// At arena_1, US_Epic drops out by rarity and US_Late by its arena_5. The rest go common, rare,
// elite. Among the rares US_Tank stays before UK_Tank, as in the card data; sorting by name would
// swap them.
TEST_F(CommanderPassPickUpTest, ListKeepsNonEpicCardsOfTheFactionWithinItsArenaByRarity)
{
    Torka::AccountFaction* us = Torka::GetAccount()->GetFactionData(Torka::Faction::US);
    ASSERT_NE(us, nullptr);
    us->ArenaNum = ArenaType::arena_1;
    EXPECT_EQ(CommanderPassPickUpPopUpUI::SelectPickUpCards(Torka::Faction::US),
              (std::vector<std::string>{"US_Rifle", "US_Scout", "US_Tank", "UK_Tank", "US_Decoy"}));
    // Without the shared unit faction the UK card drops out.
    Torka::GetAccount()->SharedUnitFactions.clear();
    // Going down to arena_0 also drops US_Scout, an arena_1 card, and leaves three.
    us->ArenaNum = ArenaType::arena_0;
    EXPECT_EQ(CommanderPassPickUpPopUpUI::SelectPickUpCards(Torka::Faction::US),
              (std::vector<std::string>{"US_Rifle", "US_Tank", "US_Decoy"}));
}

// Marks three cards, takes one back and marks another, so the count of three is reached twice and
// the check popup has to open each time.
TEST_F(CommanderPassPickUpTest, TheCountsMarkOpensTheCheckPopupAgainAfterAChange)
{
    OpenLobby();
    CommanderPassPickUpPopUpUI* popup = Open();
    ASSERT_EQ(popup->PickUpCardList().size(), 5u);
    popup->SelectPickUpCard("US_Decoy");
    popup->SelectPickUpCard("US_Rifle");
    // Two of three marks: not yet.
    EXPECT_EQ(Check(), nullptr);
    popup->SelectPickUpCard("US_Tank");
    CommanderPassCheckPopupUI* check = Check();
    ASSERT_NE(check, nullptr);
    // The back key closes the check popup without the no action: the marks stay.
    check->OnBackButton();
    Frames(20);
    // The order of marking, not of the list, where US_Decoy as the elite card would come last.
    EXPECT_EQ(popup->PickUpIds(), (std::vector<std::string>{"US_Decoy", "US_Rifle", "US_Tank"}));
    // Selecting a marked card unmarks it, which brings the count back to two.
    popup->SelectPickUpCard("US_Rifle");
    EXPECT_EQ(Check(), nullptr);
    EXPECT_EQ(Of(popup->PickUpCardList().at("US_Rifle")->Datayard(), "PickUp"),
              Nimbra::NimbraValue::Storage{false});
    // Third mark again, after US_Decoy and US_Tank.
    popup->SelectPickUpCard("UK_Tank");
    ASSERT_NE(Check(), nullptr);
    // Its close unmarks every card.
    Press(*Check()->Datayard(), "PopupClose");
    EXPECT_TRUE(popup->PickUpIds().empty());
    // The id list and each card's own mark are kept apart, so emptying one does not prove the
    // other.
    for (const auto& [id, card] : popup->PickUpCardList())
        EXPECT_FALSE(card->PickedUp()) << id;
}

// The marking order Decoy, Scout, Rifle differs from the list's order Rifle, Scout, Decoy, so a
// joined string built from the list would fail.
TEST_F(CommanderPassPickUpTest, ConfirmSendsTheIdsInMarkingOrderAndStoresThem)
{
    OpenLobby();
    CommanderPassPickUpPopUpUI* popup = Open();
    for (const char* id : {"US_Decoy", "US_Scout", "US_Rifle"})
        popup->SelectPickUpCard(id);
    ASSERT_NE(Check(), nullptr);
    Press(*Check()->Datayard(), "Confirm");
    // Checked before RunUntilIdle(): the callback gets the ids, joined by commas without spaces,
    // as soon as the button is pressed.
    EXPECT_EQ(picked, (std::vector<std::string>{"US_Decoy,US_Scout,US_Rifle"}));
    EXPECT_TRUE(popup->IsClosing());
    RunUntilIdle();  // the request and its answer
    Frames(10);
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_PickupCard>(Body("PickupCardSetting")).PickupCardIds,
              "US_Decoy,US_Scout,US_Rifle");
    EXPECT_EQ(Us().CommanderPass->PickupCardIds, "US_Decoy,US_Scout,US_Rifle");
    // With the ids stored in the pass, the lobby has nothing left to remind the player of.
    EXPECT_EQ(Of(lobby->Datayard(), "CommanderPassRedDot"), Nimbra::NimbraValue::Storage{false});
}

// Every card needs arena_5 while the account is at arena_1, so none passes the filter. The data is
// changed before Open(), because the popup builds its list while opening.
TEST_F(CommanderPassPickUpTest, AnArenaBelowEveryCardEmptiesTheListAndClosesThePopup)
{
    for (auto& [id, card] : Torka::GetGameData()->BattleDatasheet->CardData)
        card->arena = ArenaType::arena_5;
    Us().ArenaNum = ArenaType::arena_1;
    Torka::GetGameData()->BattleDatasheet->CardData["US_Late"]->rarity = CardRarity::epic;
    OpenLobby();
    CommanderPassPickUpPopUpUI* popup = Open();
    EXPECT_TRUE(popup->PickUpCardList().empty());
    // The popup closed by itself; nothing here asked it to.
    EXPECT_TRUE(popup->IsClosing());
}

// Closing the popup sets the flag even with no card picked. The first close takes the badge from 1
// to 0 with one recount; the second finds the flag set and must not recount.
TEST_F(CommanderPassPickUpTest, TheFactionsFlagIsSetOnceAndRecountsTheBadgesOnce)
{
    OpenLobby();
    auto& local = *Torka::GetLocalData();
    Torka::LocalBitFlagsExt::Set(local, Torka::LocalBitFlags::Complete_CommanderPickup_US, false);
    // The numbers are pinned because the flags are kept in the saved local data: a shifted value
    // would make an existing save read as a different flag.
    EXPECT_EQ(static_cast<int32_t>(Torka::LocalBitFlags::Complete_CommanderPickup_US), 47);
    EXPECT_EQ(static_cast<int32_t>(Torka::LocalBitFlags::Complete_CommanderPickup_GO), 50);
    Torka::UIHighlight* highlight = lobby->GetUIHighlight();
    ASSERT_NE(highlight, nullptr);
    auto row = std::make_shared<Torka::UIHighlightData>();
    row->tab = "Battle";
    row->sub = "CommanderPickup";
    row->condition = Torka::UIHighlightCondition::newcommanderPickup;
    row->priority = 2;
    // The only highlight row, so the badge count depends on nothing but this condition.
    Torka::GetGameData()->UIHighlightData = {row};
    highlight->Refresh();
    EXPECT_EQ(Of(lobby->Datayard(), "UIHL.Battle.CommanderPickup.Count"), Nimbra::NimbraValue::Storage{1});
    const int32_t before = highlight->RefreshCount();
    Open()->Close(true);
    EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOn(local, Torka::LocalBitFlags::Complete_CommanderPickup_US));
    EXPECT_EQ(highlight->RefreshCount(), before + 1);
    EXPECT_EQ(Of(lobby->Datayard(), "UIHL.Battle.CommanderPickup.Count"), Nimbra::NimbraValue::Storage{0});
    Open()->Close(true);
    EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOn(local, Torka::LocalBitFlags::Complete_CommanderPickup_US));
    EXPECT_EQ(highlight->RefreshCount(), before + 1);
}

// The list of the US pass at arena 1 with two cards marked, as drawn.
TEST_F(CommanderPassPickUpTest, TheListWithTwoMarksMatchesTheRecordedFrame)
{
    Us().ArenaNum = ArenaType::arena_1;
    OpenLobby();
    CommanderPassPickUpPopUpUI* popup = Open();
    // Two marks stay below the pass's three, so no check popup covers the list in the picture.
    popup->SelectPickUpCard("US_Scout");
    popup->SelectPickUpCard("US_Tank");
    Frames(20);  // the popup's opening
    // The size has to match the recorded picture, so changing it means recording that picture
    // anew.
    Host::RenderTarget target(160, 90);
    Host::Rasterizer::RenderAll(world->GetScene(), target);
    Torka::Test::ExpectRecordedFrame(target.ColorBuffer(), "pickup_list");
}

}  // namespace
}  // namespace TorkaTest
