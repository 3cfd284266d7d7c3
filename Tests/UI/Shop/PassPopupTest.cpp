// The pass offers: the shop panels, the offer popups in their full and deal forms, the remaining time of a
// held pass, the first pick-up card, and a refused pick-up choice.
#include "UI/Shop/ShopCardFixture.h"

#include "Host/SceneObject.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/Shop/CommanderPassPickUpPopUpUI.h"
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"
#include "Scripts/UI/Shop/TorkaPassPopupUI.h"

#include <memory>
#include <string>

namespace TorkaTest {
namespace {

using Torka::CommanderPassPopupUI;
using Torka::TorkaPassPopupUI;

// Puts a 30-day offer of both passes into the game data and answers the pick-up request from the
// test's own handler. Tests set the account's pass first and open a popup afterwards, because the
// popup publishes the pass state on its datayard while it opens; the checks then read those keys
// back.
class PassPopupTest : public ShopCardFixture
{
protected:
    void SetUp() override
    {
        ShopCardFixture::SetUp();
        auto& data = *Torka::GetGameData();
        auto torka = std::make_shared<Torka::TorkaPassData>();
        torka->durationDays = 30;
        data.TorkaPassData = torka;
        auto cmdr = std::make_shared<Torka::CommanderPassData>();
        cmdr->durationDays = 30;
        cmdr->dailyChestKey = 1;
        cmdr->pickUpCardCount = 3;
        data.CommanderPassData = cmdr;
        // The body is stored before the answer is chosen, so a refused request is recorded too.
        // failReplies is read when the request arrives, which lets a test open its popups first
        // and switch to refusals later.
        server->SetHandler("PickupCardSetting",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               bodies.emplace_back("PickupCardSetting", request.Json);
                               if (failReplies)
                                   return TorkaServer::ErrorCodeReply(400, 3);
                               return TorkaServer::RecordReply(Torka::S_PickupCard{});
                           });
    }
    // The current faction holds the commander pass for `seconds` more, with the stored choice.
    void HoldCommanderPass(int32_t seconds, const std::string& pickupIds = {})
    {
        auto pass = std::make_shared<Torka::CommanderPass>();
        // The record holds an absolute end time: 59 passed here means the pass ends 59 seconds
        // from now.
        pass->EndSec = OstrelLib::LDateTime::Now() + seconds;
        pass->PickupCardIds = pickupIds;
        Us().CommanderPass = pass;
    }
    CommanderPassPopupUI* OpenCommanderPass()
    {
        auto* popup = manager->AddLayer<CommanderPassPopupUI>(CommanderPassPopupUI::TemplateName);
        popup->Init(lobby->Datayard());
        return popup;
    }
    static std::string Text(const Nimbra::NimbraDatayard* node, const char* key)
    {
        const auto value = Of(node, key);
        const std::string* text = std::get_if<std::string>(&value);
        return text != nullptr ? *text : std::string("<none>");
    }
};

TEST_F(PassPopupTest, TorkaPassGuideIsTenPerDayOfThePassOrOfTheDeal)
{
    OpenLobby();
    struct Case
    {
        int32_t deal;  // 0: the full offer
        const char* guide;
        const char* duration;
    };
    // The full offer takes its length from the game data, 30 days * 10 = 300 gems. The deal brings
    // its own 7 days, so 7 * 10 = 70, although the data still says 30.
    for (const Case& c : {Case{0, "300 gems over the pass", "Lasts 30 days"},
                          Case{7, "70 gems over the pass", "Lasts 7 days"}}) {
        SCOPED_TRACE(c.deal);
        auto* popup = manager->AddLayer<TorkaPassPopupUI>(TorkaPassPopupUI::TemplateName);
        if (c.deal == 0)
            popup->Init(lobby->Datayard());
        else
            popup->InitSpecialDeal(lobby->Datayard(), c.deal);
        EXPECT_EQ(Text(popup->Datayard(), "EffectGuide_01"), c.guide);
        EXPECT_EQ(Text(popup->Datayard(), "RemainTimeHaveNotTorkaPass"), c.duration);
        // The two keys exclude each other: the deal mark belongs to the deal form and the
        // held-pass time to the full form.
        EXPECT_EQ(Has(popup->Datayard(), "SpecialDealInfo"), c.deal != 0);
        EXPECT_EQ(Has(popup->Datayard(), "RemainTimeHaveTorkaPass"), c.deal == 0);
        popup->Close(true);
    }
}

TEST_F(PassPopupTest, HeldPassShowsSecondsLeftAndClosesItselfAtTheEnd)
{
    // Set before the lobby and popup open. 59 stays under a minute, so the text counts in seconds.
    HoldCommanderPass(59);
    OpenLobby();
    int32_t updates = 0;
    const auto token = Torka::AccountEvents::Subscribe([&updates] { ++updates; });
    CommanderPassPopupUI* popup = OpenCommanderPass();
    EXPECT_EQ(Text(popup->Datayard(), "RemainTimeHaveCommanderPass"), "More ads in 59s");
    EXPECT_FALSE(popup->IsClosing());
    // The popup may be destroyed while the frames below run. The reference then reads as null,
    // where the raw pointer would dangle.
    const Host::Ref<CommanderPassPopupUI> held(popup);
    Advance(59);
    Frames(25);  // the routine's next step, a second later
    EXPECT_TRUE(held.Get() == nullptr || held->IsClosing()) << "closed, or closing";
    // Exactly one account update: the end of the pass is announced once, not again on later steps
    // of the routine.
    EXPECT_EQ(updates, 1);
    // The callback refers to the local counter, so it has to be removed before the test returns.
    Torka::AccountEvents::Unsubscribe(token);
}

TEST_F(PassPopupTest, FirstPickUpCardOrTheRandomCard)
{
    struct Case
    {
        const char* name;
        bool held;
        const char* stored;
        const char* passed;
        const char* image;
        int32_t grade;
    };
    // US_Decoy is elite (grade 2); its image is left empty by the fixture, so its id stands in.
    Torka::GetGameData()->BattleDatasheet->CardData["US_Decoy"]->image = "Card_US_Decoy";
    // The first id that is not empty decides: "US_Decoy,US_Rifle" shows the decoy, and ",US_Decoy"
    // skips its empty first piece. An id without a card row, or no held pass, gives the random
    // card with grade 0.
    const Case cases[] = {
        {"held, no choice", true, "", "", "Card_Random", 0},
        {"held, elite chosen", true, "", "US_Decoy,US_Rifle", "Card_US_Decoy", 2},
        {"held, stored choice", true, ",US_Decoy", "", "Card_US_Decoy", 2},
        {"held, unknown card", true, "", "US_Nothing", "Card_Random", 0},
        {"no pass, ids passed", false, "", "US_Decoy", "Card_Random", 0},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.held)
            HoldCommanderPass(3600, c.stored);
        else
            Us().CommanderPass = nullptr;
        CommanderPassPopupUI* popup = OpenCommanderPass();
        // An empty argument falls back to the choice stored in the pass, as the third case shows.
        popup->PickUpCardSetting(c.passed);
        EXPECT_EQ(Text(popup->Datayard(), "PickupImage"), c.image);
        EXPECT_EQ(Of(popup->Datayard(), "PickupGrade"), Nimbra::NimbraValue::Storage{c.grade});
        popup->Close(true);
    }
}

TEST_F(PassPopupTest, DealFormPublishesNoChoiceAndNoRemainingTime)
{
    // The pass is held on purpose: the missing keys below then come from the deal form and not
    // from a missing pass.
    HoldCommanderPass(3600);
    OpenLobby();
    auto* popup = manager->AddLayer<CommanderPassPopupUI>(CommanderPassPopupUI::TemplateName);
    popup->InitSpecialDeal(lobby->Datayard(), 7);
    EXPECT_FALSE(Has(popup->Datayard(), "OnClickSelect"));
    EXPECT_FALSE(Has(popup->Datayard(), "RemainTimeHaveCommanderPass"));
    EXPECT_FALSE(Has(popup->Datayard(), "PickupImage"));
    EXPECT_EQ(Text(popup->Datayard(), "RemainTimeHaveNotCommanderPass"), "Lasts 7 days");
    EXPECT_EQ(Of(popup->Datayard(), "SpecialDealInfo"), Nimbra::NimbraValue::Storage{true});
    // The template shows the deal mark instead of the choice button (a true value is not the text "true").
    Frames(1);
    // A path that finds no widget fails here and returns false, so the EXPECT_FALSE below cannot
    // pass merely because the widget is gone.
    const auto shown = [&](const char* path) {
        const Host::SceneObject* widget = popup->Owner().Find(path);
        EXPECT_NE(widget, nullptr) << path;
        return widget != nullptr && widget->ActiveInHierarchy();
    };
    EXPECT_FALSE(shown("Frame/Select"));
    EXPECT_TRUE(shown("Frame/DealMark"));
}

// A refused choice shows the generic error, keeps the record, and the offer popup shows the earlier choice
// again (it showed the sent one before the answer).
TEST_F(PassPopupTest, RefusedChoiceShowsGenericErrorAndThePreviousChoice)
{
    // Different images for the two cards make the sent choice and the earlier one distinguishable.
    Torka::GetGameData()->BattleDatasheet->CardData["US_Decoy"]->image = "Card_US_Decoy";
    Torka::GetGameData()->BattleDatasheet->CardData["US_Tank"]->image = "Card_US_Tank";
    HoldCommanderPass(3600, "US_Decoy");
    OpenLobby();
    CommanderPassPopupUI* offer = OpenCommanderPass();
    ASSERT_EQ(Text(offer->Datayard(), "PickupImage"), "Card_US_Decoy");
    failReplies = true;
    auto* pickUp = manager->AddLayer<Torka::CommanderPassPickUpPopUpUI>();
    // This callback links the two popups: it runs with the sent ids at once and brings the earlier
    // choice back after the refusal. It keeps a raw pointer, so the offer must stay open
    // meanwhile.
    pickUp->Init2([offer](const std::string& ids) { offer->PickUpCardSetting(ids); });
    pickUp->OnClickPickUp("US_Tank,US_Rifle,UK_Tank");
    // Has to be checked before RunUntilIdle, which delivers the refusal and turns the image back.
    EXPECT_EQ(Text(offer->Datayard(), "PickupImage"), "Card_US_Tank") << "shown before the answer";
    RunUntilIdle();  // the refusal arrives
    EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
    EXPECT_EQ(Us().CommanderPass->PickupCardIds, "US_Decoy");
    EXPECT_EQ(Text(offer->Datayard(), "PickupImage"), "Card_US_Decoy");
}

}  // namespace
}  // namespace TorkaTest
