// The shop tab's special-deal panels: the keys of a deal and its places, the request for the slot's next
// deal and its one-minute wait while the deal stays expired.
#include "UI/Shop/ShopCardFixture.h"

#include "BattleRender/RecordedFrame.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Host/PlatformSdk.h"
#include "Host/Rasterizer.h"
#include "Host/SceneObject.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Shop/ShopSpecialDealPanel.h"
#include "Scripts/UI/Shop/SpecialDealLayout.h"
#include "Scripts/UI/Shop/SpecialDealSlot.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"

#include <functional>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::SpecialDealData;

// Checks how deal slot 0 of the shop tab is published and when it asks the server for another
// deal. SetUp gives the account five empty deal slots and a handler that answers with nextDeal.
// Deal writes the row into the data sheet, Show makes slot 0 display it, Panel opens the tab and
// Place finds one reward place of the layout in use. Deal and Show must come before whatever reads
// them, be it the opening in Panel or a later Refresh.
class ShopSpecialDealTest : public ShopCardFixture
{
protected:
    void SetUp() override
    {
        // Comes first, because the account and the server used below belong to the base fixture.
        ShopCardFixture::SetUp();
        Us().ArenaNum = Torka::ArenaType::arena_1;
        // Show writes straight into element 0, so the list and its entries must exist before any
        // case calls it.
        Us().SpecialDealInfo4.emplace();
        for (int32_t slot = 0; slot < 5; ++slot)
            Us().SpecialDealInfo4->push_back(std::make_shared<Torka::SpecialDealInfo>());
        server->SetHandler("RefreshSpecialDeal",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               bodies.emplace_back("RefreshSpecialDeal", request.Json);
                               Torka::S_RefreshSpecialDeal reply;
                               reply.Faction = Torka::Faction::US;
                               // Copies nextDeal when the request is served, so a case can set it
                               // at any time before that, and no two replies share an object.
                               reply.SpecialDealInfo = std::make_shared<Torka::SpecialDealInfo>(nextDeal);
                               return TorkaServer::RecordReply(reply);
                           });
        Host::StoreCatalogue::SetPriceTexts({{"torka.deal", "$4.99"}});
    }
    void TearDown() override
    {
        // The price texts are static state of the catalogue and would otherwise reach the tests
        // that follow.
        Host::StoreCatalogue::SetPriceTexts({});
        ShopCardFixture::TearDown();
    }

    // A deal row of the layout and rewards, 24 h, one purchase; stored in the data sheet.
    std::shared_ptr<SpecialDealData> Deal(const std::string& layoutType, const std::string& layoutValue)
    {
        // A fresh row on each call, so edits made to an earlier row under the same id do not carry
        // over.
        auto row = std::make_shared<SpecialDealData>();
        row->id = "deal";
        row->layoutType = layoutType;
        row->layoutValue = layoutValue;
        row->duration = 24;
        row->buyableCount = 1;
        row->storeProductId = "torka.deal";
        row->titleString = "Deal.Title";
        row->lowArenaString = "Deal.LowArena";
        // The account plays in arena_1, so a crate deal counts as one of another arena unless a
        // case changes this.
        row->boxArena = Torka::ArenaType::arena_2;
        // The sheet and the caller share the row: a case can edit the returned row afterwards and
        // only has to call Refresh for the panel to see it.
        Torka::GetGameData()->SpecialDealData[row->id] = row;
        return row;
    }
    // Slot 0 shows the deal since `ago` seconds, with the packed status.
    void Show(int32_t ago, int32_t status = 0)
    {
        // Looked up anew on each call, because a server answer may have put another object into
        // the slot since the last one.
        auto& info = *(*Us().SpecialDealInfo4)[0];
        info.DisplayDeal = "deal";
        info.DisplayStartTime = OstrelLib::LDateTime::Now() - ago;
        info.Deals2["deal"] = status;
    }
    Torka::ShopSpecialDealPanel& Panel()
    {
        OpenShop({});
        Torka::ShopSpecialDealPanel* panel = shop != nullptr ? shop->SpecialDeal(0) : nullptr;
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Places count from 1, as in the key HaveSlot3, while the layout's slots count from 0. The
    // layout is the one in use at the time of the call, so look a place up again after a Refresh
    // that changes the layout type. Null when the layout has no such place.
    static Nimbra::NimbraDatayard* Place(const Torka::ShopSpecialDealPanel& panel, int32_t n)
    {
        const Torka::SpecialDealLayout* layout = panel.Layout(panel.CurrentLayoutType());
        const Torka::SpecialDealSlot* slot = layout != nullptr ? layout->Slot(n - 1) : nullptr;
        return slot != nullptr ? slot->Datayard() : nullptr;
    }

    // Left untouched it names no deal, so the answer to an expired deal empties the slot.
    Torka::SpecialDealInfo nextDeal;
};

TEST_F(ShopSpecialDealTest, TheDealsEdgeCases)
{
    using Storage = NimbraValue::Storage;
    int64_t asked = 0;  // requests before the case's refresh
    // One deal and the state it is shown in. edit changes the row before the panel reads it and
    // may be empty; check runs once the requests are answered.
    struct Case
    {
        const char* name;
        std::string layoutType;
        std::string layoutValue;
        std::function<void(SpecialDealData&)> edit;
        int32_t ago;
        int32_t status;
        std::function<void(Torka::ShopSpecialDealPanel&)> check;
    };
    const auto key = [](Nimbra::NimbraDatayard* node, const char* name) { return Of(node, name); };
    // The checks capture by reference, so they see the value that asked has when they run, not the
    // 0 it has here. In the first case one allowed purchase less two made would give -1, which has
    // to be published as 0.
    const Case cases[] = {
        {"status 2003 bought twice leaves no purchase, not -1",
         "type_1A",
         "gold",
         {},
         0,
         2003,
         [&](auto& p) { EXPECT_EQ(key(p.Datayard(), "BuyRemainCount"), Storage{int32_t{0}}); }},
        {"24 h at 86,399 s shows 1 s and asks nothing",
         "type_1A",
         "gold",
         {},
         86399,
         0,
         [&](auto& p) {
             // 86,400 s of duration less 86,399 s passed leaves 1 s. Together with the next case
             // this fixes the limit: the deal is over once the time left reaches 0.
             EXPECT_EQ(key(p.Datayard(), "RemainTime"), Storage{Torka::String()->RemainTimeStr(1, false)});
             EXPECT_EQ(Count("refreshspecialdeal"), asked);
         }},
        {"24 h at 86,400 s asks once",
         "type_1A",
         "gold",
         {},
         86400,
         0,
         [&](auto&) { EXPECT_EQ(Count("refreshspecialdeal"), asked + 1); }},
        {"a newAccount deal counts from 00:00 UTC of its date", "type_1A", "gold",
         [](SpecialDealData& d) {
             // The condition moves the start from the display time to the date in conditionValue.
             // 12 of 24 hours are then gone and 43,200 s remain; counted from the display time 1 s
             // ago it would be 86,399 s.
             d.condition = Torka::SpecialDealCondition::newAccount;
             d.conditionValue = std::to_string(Today);  // 12 h before the fixture's noon
         },
         1, 0,
         [&](auto& p) {
             EXPECT_EQ(key(p.Datayard(), "RemainTime"),
                       Storage{Torka::String()->RemainTimeStr(12 * 3600, false)});
         }},
        {"type_3A of two rewards: place 3 empty but present",
         "type_3A",
         "gold, gem",
         {},
         0,
         0,
         [&](auto& p) {
             // The place is marked as present although the list has no third reward, and each
             // reward flag is published as false, not left out. The blank after the comma in the
             // list does not keep the second part from being read as gem.
             EXPECT_EQ(key(Place(p, 3), "HaveSlot3"), Storage{true});
             for (const char* flag : {"HaveBox", "HaveGold", "HaveGem", "HaveTicket", "HaveToken"})
                 EXPECT_EQ(key(Place(p, 3), flag), Storage{false}) << flag;
             EXPECT_EQ(key(Place(p, 2), "HaveGem"), Storage{true});
         }},
        {"the last part keeps its commas",
         "type_2A",
         "gold,gem,ticket",
         {},
         0,
         0,
         [&](auto& p) {
             // The layout has two places, so the list is split into two parts at most: "gold" and
             // "gem,ticket". The second matches no reward type and sets neither flag.
             EXPECT_EQ(key(Place(p, 2), "HaveGem"), Storage{false}) << "\"gem,ticket\" is no reward type";
             EXPECT_EQ(key(Place(p, 2), "HaveTicket"), Storage{false});
         }},
        {"boxArena now shows the player's arena and titleString", "type_1A", "box",
         [](SpecialDealData& d) {
             // now stands for the arena the player is in, here arena_1. The crate then counts as
             // one of the player's own arena, so the ordinary title is used and BoxArenaNum is 1.
             d.boxArena = Torka::ArenaType::now;
             d.boxGrade = "normal";
         },
         0, 0,
         [&](auto& p) {
             EXPECT_EQ(key(Place(p, 1), "BoxArenaNum"), Storage{int32_t{1}});
             EXPECT_EQ(key(p.Datayard(), "Title"), Storage{std::string("Deal.Title")});
         }},
        {"a crate of another arena shows lowArenaString", "type_1A", "box",
         [](SpecialDealData& d) { d.boxGrade = "normal"; }, 0, 0,
         [&](auto& p) { EXPECT_EQ(key(p.Datayard(), "Title"), Storage{std::string("Deal.LowArena")}); }},
        {"a pass gain x*7*y gives 7 days", "type_1A", "torkaPass",
         [](SpecialDealData& d) { d.gainTorkaPass = "x*7*y"; }, 0, 0,
         [&](auto& p) {
             // The number of days is the middle one of the three parts between the asterisks.
             EXPECT_EQ(Torka::SpecialDealSlot::PassDays("x*7*y"), 7);
             EXPECT_EQ(key(Place(p, 1), "HaveTorkaPass"), Storage{true});
             EXPECT_EQ(key(Place(p, 1), "TorkaPassImg"), Storage{std::string("Icon_TorkaPass")});
         }},
        {"the store's price text",
         "type_1A",
         "gold",
         {},
         0,
         0,
         [&](auto& p) { EXPECT_EQ(key(p.Datayard(), "DealPrice"), Storage{std::string("$4.99")}); }},
        {"no price on an offline device", "type_1A", "gold",
         [](SpecialDealData&) { Host::StoreCatalogue::SetPriceTexts({}); }, 0, 0,
         [&](auto& p) { EXPECT_EQ(key(p.Datayard(), "DealPrice"), Storage{std::string("---")}); }},
    };
    // One lobby for all cases: each case replaces the deal row and refreshes the panel. Only the 86,400 s
    // case may ask, so the one-minute wait after its answer holds back no other case.
    Torka::ShopSpecialDealPanel& panel = Panel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = Deal(c.layoutType, c.layoutValue);
        // Most rows need no edit, and calling an empty std::function would throw.
        if (c.edit)
            c.edit(*row);
        Show(c.ago, c.status);
        // The count runs on over all cases, so it is taken right before the refresh and the checks
        // compare against it.
        asked = Count("refreshspecialdeal");
        panel.Refresh();
        // Published at once; an expired deal's answer (no deal) replaces it once the request is answered.
        EXPECT_EQ(Of(panel.Datayard(), "HaveSpecialDeal"), Storage{true});
        EXPECT_EQ(Of(panel.Datayard(), "LayoutType"), Storage{c.layoutType});
        RunUntilIdle();
        c.check(panel);
        // Undoes the offline case's cleared prices; SetUp does not run again between cases.
        Host::StoreCatalogue::SetPriceTexts({{"torka.deal", "$4.99"}});
    }
}

TEST_F(ShopSpecialDealTest, APlaceThatShowedATokenAndThenGoldShowsOnlyGold)
{
    auto row = Deal("type_1A", "token");
    Show(0);
    Torka::ShopSpecialDealPanel& panel = Panel();
    EXPECT_EQ(Of(Place(panel, 1), "HaveToken"), NimbraValue::Storage{true});
    // The layout stays the same, so the same place is filled again: the flag of the former reward
    // has to be set to false, or token and gold would both show.
    row->layoutValue = "gold";
    panel.Refresh();
    EXPECT_EQ(Of(Place(panel, 1), "HaveToken"), NimbraValue::Storage{false});
    EXPECT_EQ(Of(Place(panel, 1), "HaveGold"), NimbraValue::Storage{true});
}

TEST_F(ShopSpecialDealTest, ACrateModelOfAnInactiveObjectGetsNoCrateButThePlaceItsKeys)
{
    auto row = Deal("type_1A", "box");
    row->boxGrade = "normal";
    row->boxArena = Torka::ArenaType::arena_1;
    Show(0);
    Torka::ShopSpecialDealPanel& panel = Panel();
    Nimbra::NimbraDatayard* place = Place(panel, 1);
    ASSERT_NE(place, nullptr);
    auto* model = Nimbra::NimbraTagFindExt::FindNimbraTag<Torka::RewardBoxUI>(place->Owner(), "RewardBoxUI");
    ASSERT_NE(model, nullptr);
    // Only the model's object is switched off. The place itself goes on publishing, which is why
    // BoxGrade changes below while the model's asset does not.
    model->Owner().SetActive(false);
    const std::string before = model->BoxAsset();
    row->boxGrade = "rare";
    panel.Refresh();
    EXPECT_EQ(Of(place, "BoxGrade"), NimbraValue::Storage{std::string("rare")});
    EXPECT_EQ(model->BoxAsset(), before) << "an inactive model is left as it was";
}

// While the slot's deal stays expired, the panel asks once, then again no sooner than 60 s after the answer.
TEST_F(ShopSpecialDealTest, AnExpiredDealIsAskedForAgainNoSoonerThanAMinuteAfterTheAnswer)
{
    Deal("type_1A", "gold");
    // 86,400 s is exactly the row's 24 hours, so the deal is already over when the tab opens and
    // the opening itself asks.
    Show(86400);
    nextDeal.DisplayDeal = "deal";  // the server answers with a deal whose time is up too
    // The start time is fixed here and the clock only moves on, so the answered deal stays expired
    // for the whole test and just the waiting time can hold a request back.
    nextDeal.DisplayStartTime = OstrelLib::LDateTime::Now() - 86400;
    Panel();
    RunUntilIdle();
    EXPECT_EQ(Count("refreshspecialdeal"), 1) << "the answer's own refresh does not ask at once";
    // Steps through seconds 1 to 59 with a beat in each, so a request that came too early at any
    // second would raise the count.
    for (int32_t second = 1; second < Torka::ShopSpecialDealPanel::RetryAfterSec; ++second) {
        Advance(1);
        Beat();
        RunUntilIdle();
    }
    EXPECT_EQ(Count("refreshspecialdeal"), 1) << "59 s after the answer";
    Advance(1);
    Beat();
    RunUntilIdle();
    EXPECT_EQ(Count("refreshspecialdeal"), 2) << "60 s after the answer";
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_RefreshSpecialDeal>(Body("RefreshSpecialDeal"));
    EXPECT_EQ(sent.Faction, Torka::Faction::US);
    EXPECT_EQ(sent.Slot, 0);
}

TEST_F(ShopSpecialDealTest, TheGuidePressTogglesTheGuideTooltipWithTheInfoText)
{
    auto row = Deal("type_1A", "gold");
    row->infoString = "Gold";
    Show(0);
    Torka::ShopSpecialDealPanel& panel = Panel();
    // The previous tooltip is remembered outside the fixture; one left from another test could
    // make the first press count as a second one.
    Torka::Tooltip::ForgetPrevTooltip();
    // The deal's guide button, as the binding names it when it is pressed.
    Nimbra::NimbraWidget* guide = nullptr;
    for (Nimbra::NimbraWidget* w :
         panel.Datayard()->Owner().GetComponentsInChildren<Nimbra::NimbraWidget>(true))
        if (w->Owner().Name() == "Guide")
            guide = w;
    ASSERT_NE(guide, nullptr);
    // Press calls the action directly and passes no widget, so the context has to be told which
    // one is being evaluated; the tooltip takes its parent from there.
    Torka::NimbraRoot()->Context()->StartEvaluate({}, guide);
    Press(*panel.Datayard(), "ClickGuidePopup");
    const Torka::Tooltip_GuideUI* tooltip = manager->GetLayer<Torka::Tooltip_GuideUI>();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->ParentObj(), &guide->Owner());
    // The tooltip remembers the pressed widget as its parent object but hangs below that widget's
    // anchor in the scene, so the two are checked apart.
    EXPECT_EQ(tooltip->Owner().Parent(), guide->Owner().Find("Anchor_TooltipGuide"));
    EXPECT_EQ(tooltip->Text(), Torka::TextOrId("SpecialDeal.Info.Gold"));
    // A second press on the same widget closes instead of opening a second one.
    Press(*panel.Datayard(), "ClickGuidePopup");
    EXPECT_EQ(Torka::Tooltip::PrevTooltipParentObj(), nullptr);
    int32_t guides = 0;
    for (const auto* layer : manager->NormalLayers())
        guides += dynamic_cast<const Torka::Tooltip_GuideUI*>(layer) != nullptr ? 1 : 0;
    // The closed tooltip is still in the layer list, as no frame has run since, so a count of 1
    // shows that the second press opened no other.
    EXPECT_EQ(guides, 1);
}

// A five-place deal (crate, gold, gems, tickets, a pass) in slot 0, the page scrolled to the deals, as drawn.
TEST_F(ShopSpecialDealTest, AFivePlaceDealMatchesTheRecordedFrame)
{
    // One reward type per place, so the picture covers five different ways of drawing a place at
    // once.
    Deal("type_5A", "box,gold,gem,ticket,torkaPass");
    Show(0);
    Panel();
    Frames(30);  // the tab's glide
    OstrelLib::Engine::LSwipeFramePage* page = shop->SwipePage();
    ASSERT_NE(page, nullptr);
    // The page's end shows the pass offers; 105 above it the deals' two rows fill the screen.
    page->SetScrollY(page->ScrollRange() - 105, true, 0);
    // Lets the page settle at its new scroll position before it is drawn.
    Frames(5);
    // The size is part of the comparison: the recorded picture fits only a target of the same
    // width and height.
    Host::RenderTarget target(160, 90);
    Host::Rasterizer::RenderAll(world->GetScene(), target);
    Torka::Test::ExpectRecordedFrame(target.ColorBuffer(), "special_deal_five");
}

}  // namespace
}  // namespace TorkaTest
