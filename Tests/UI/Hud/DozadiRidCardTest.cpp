// The tank-ace upgrade shop in a running tank-ace run: the first offer and its prices, purchases (exact
// price, too little MP, a dead ace), the cards that wait for or are barred by an upgrade, the draw when
// the table cannot fill the offer, and the MP display.
#include "Tests/UI/Hud/ShellHudFixture.h"
#include "UI/LobbyShellFixture.h"

#include "Tests/Room/RoomTestFixture.h"

#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/DamageText.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/DozadiRidCard.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/HudDozadiRidCardDeck.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/TooltipSetting.h"
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ArcadeCardData;
using Torka::DozadiRidCard;

// Plays the tank-ace upgrade shop in a headless run and checks its offers, purchases and display.
// Each Card is one row of the upgrade table a test wants; StartRun writes the rows into a copy of
// the game data, starts the run, waits for the ace and puts the shop on a HUD object built by
// hand. Tests then set the MP pool, tap slots and compare the offer, the published keys, the ace's
// effects and the save data. EndRun has to come before a second StartRun in the same test.
struct Card
{
    const char* effectId;
    const char* iconAsset;
    int32_t mp;
    // Rows have equal chances unless a test sets a weight; a weight of 0 keeps a row out of the
    // draw.
    int32_t weight = 10;
    // Both conditions are effect ids: owning the notAppear effect bars the row, and the appear
    // effect must be owned before the row can be drawn.
    const char* notAppear = "";
    const char* appear = "";
};

// Six plain cards of distinct effects (the project's upgrade effects and texts), enough for any refill.
std::vector<Card> PlainCards()
{
    // With four on offer two are left for a refill, and the dearest costs 6, within the 10 points
    // some tests put in the pool.
    return {{"GO_Baluarte_Repair", "Upgrade_Repair", 5},   {"SU_Shturm_Fury", "Upgrade_Fury", 4},
            {"SU_Desant_Trophy", "Upgrade_Trophy", 3},     {"GO_Medico_Rally", "Upgrade_Rally", 5},
            {"SU_Vozrozhdenie_Mark", "Upgrade_Gunner", 4}, {"GO_Veterano_Grit", "Upgrade_Grit", 6}};
}

// The pointers host, hudObj and card and the list of scalers do not own what they point at; they
// are valid between StartRun and EndRun. The unique pointers hud and comps hold the HUD and the
// shop's container.
class DozadiRidCardTest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        // Labels, notices and tooltips are compared with looked-up texts, so the project's strings
        // have to be there.
        ASSERT_TRUE(UseProjectStrings());
        screens = std::make_shared<Torka::HeadlessMatchScreens>();
        Torka::MatchUIHandler::SetScreens(screens);
        Torka::Test::SetCurrentAccount(Torka::Test::MakeAccount());
        Torka::Tooltip::ForgetPrevTooltip();
    }
    void TearDown() override
    {
        // The run goes first, while the account, the game data and the world it was started with
        // are still in place.
        EndRun();
        Torka::Test::SetCurrentAccount(nullptr);
        // StartRun installed a changed copy of the data; the project's own comes back for the
        // tests that follow.
        Torka::SetGameData(Torka::Test::ProjectGameData());
        LobbyShellFixture::TearDown();
    }
    // The shop and the run gone, back to the lobby.
    void EndRun()
    {
        // The shop's container was built on the HUD and the HUD on the object's transform, so they
        // go in the reverse order: container, HUD, scene object.
        comps.reset();
        hud.reset();
        if (hudObj != nullptr)
            world->GetScene().Destroy(*hudObj);
        hudObj = nullptr;
        scalers.clear();
        card = nullptr;
        if (Torka::ClientDozadiRid* running = Torka::GetClientDozadiRid())
            running->Clear();
        host = nullptr;
        world->Frame(0);
        Torka::Tooltip::ForgetPrevTooltip();
    }
    Host::SceneObject& Child(Host::SceneObject& parent, const std::string& name)
    {
        return world->GetScene().CreateObject(name, &parent);
    }

    // The run with these upgrade rows, started and played until the ace is on the field; then the shop on
    // a HUD object carrying the objects it looks for, begun.
    void StartRun(const std::vector<Card>& cards)
    {
        auto data = Torka::Test::GameDataCopy();
        data->ArcadeCardData.clear();
        for (const Card& c : cards) {
            auto row = std::make_shared<ArcadeCardData>();
            // The id comes from the icon and not the effect, because one table has two rows of the
            // same effect and must tell them apart.
            row->id = std::string("card_") + c.iconAsset;
            row->effectId = c.effectId;
            row->iconAsset = c.iconAsset;
            row->MP = c.mp;
            row->weight = c.weight;
            row->notAppearEffectId = c.notAppear;
            row->appearEffectId = c.appear;
            data->ArcadeCardData.push_back(row);
        }
        // Installed before the start, so that the run and the shop find these rows.
        Torka::SetGameData(data);
        host = Torka::ClientDozadiRid::StartDozadiRid(data->ArcadePlayerData.at("arcade_US_1"), 3,
                                                      Torka::Faction::US, "dozadiRid", false);
        ASSERT_NE(host, nullptr);
        // At most 600 frames of 0.05 s, that is 30 s of play, for the start and the ace, which
        // purchases need.
        for (int32_t i = 0; i < 600 && (!host->GameStarted() || !host->Manager()->PlayerActor()); ++i)
            world->Frame(0.05f);
        ASSERT_NE(host->Manager()->PlayerActor(), nullptr);

        // The object names and tags below are the ones the shop looks up, so renaming one here
        // cuts the shop off from that part.
        Host::SceneObject& root = world->GetScene().CreateObject("Hud_DozadiRid");
        Host::SceneObject& ally = Child(root, "Ally");
        ally.AddComponent<Nimbra::NimbraTag>().Name = "Ally";
        Host::SceneObject& unit = Child(ally, "Unit");
        Child(unit, "Next_Label").AddComponent<Host::Label>();
        Host::SceneObject& manPower = Child(unit, "ManPower");
        Child(Child(manPower, "Icon"), "Label").AddComponent<Host::Label>();
        Child(manPower, "Max_Label").AddComponent<Host::Label>();
        Host::SceneObject& gauge = Child(manPower, "Gauge");
        gauge.AddComponent<Host::Sprite>();
        Child(gauge, "Shadow").AddComponent<Host::Sprite>();
        Child(manPower, "DeckCost").AddComponent<Host::Sprite>();
        Host::SceneObject& list = Child(root, "UpgradeList");
        list.AddComponent<Nimbra::NimbraTag>().Name = "UpgradeList";
        for (int32_t i = 0; i < DozadiRidCard::SlotCount; ++i) {
            // Slot objects count from 0, while the published keys count from 1: UpgradeSlot_0 goes
            // with DemandMP1.
            Host::SceneObject& slot = Child(list, "UpgradeSlot_" + std::to_string(i));
            Child(slot, "Anchor_TooltipGuide").AddComponent<Torka::TooltipSetting>();
            auto& scaler = slot.AddComponent<OstrelLib::Engine::LTickScaler>();
            // Off at the start, so that an enabled scaler later shows which slot pulsed.
            scaler.SetEnabled(false);
            scalers.push_back(&scaler);
        }
        hudObj = &root;

        hud = std::make_unique<Torka::RecordingBattleHud>(Torka::RecordingBattleHud::Kind::dozadiRid,
                                                          &root.GetTransform());
        hud->StartBattle(host->Renderer());
        comps = std::make_unique<Torka::HudComponentContainer>(hud.get());
        // A copy of the host's generator taken before the shop exists; comparing it later shows
        // whether the shop drew from it.
        hostDrawsBefore = host->Random();
        card = &comps->Add<DozadiRidCard>();
        comps->Begin();
    }

    Nimbra::NimbraValue Key(const std::string& key) const
    {
        return hudObj->GetComponent<Nimbra::NimbraDatayard>()->Get(key);
    }
    int32_t IntKey(const std::string& key) const
    {
        // The value is held in a local because Get returns a pointer into it.
        const Nimbra::NimbraValue held = Key(key);
        const int32_t* value = held.Get<int32_t>();
        // -1 stands for a key that is unset or holds no int32_t, and matches no price in these
        // tables.
        return value != nullptr ? *value : -1;
    }
    // A tap on the slot, through the key its button calls.
    void Tap(int32_t slot) const
    {
        std::vector<Nimbra::NimbraValue> args{Nimbra::NimbraValue(slot)};
        Key("OnUpgrade").AsCallable()->Invoke(args);
    }
    Torka::PointCooltime& MP() const { return host->Player()->CardDeck().MP(); }
    std::set<std::string> OfferedEffects() const
    {
        // A set drops repeats, so its size equals the list's only when the offered effects are all
        // distinct.
        std::set<std::string> effects;
        for (const ArcadeCardData& c : card->UpgradeList())
            effects.insert(c.effectId);
        return effects;
    }
    bool AceHas(const std::string& effectId) const
    {
        for (const Torka::EffectInst* e : host->Manager()->PlayerActor()->EffectComp()->GetAttachedEffects())
            if (e->Data().id == effectId)
                return true;
        return false;
    }
    // May return the same text twice, once as published and once from a label, so callers look for
    // a text or for an empty list and do not count.
    std::vector<std::string> UpgradeLabels() const
    {
        std::vector<std::string> texts;
        // What each label shows, or binds at its next frame.
        for (const auto* text : world->GetScene().FindComponents<Torka::UpgradeText>()) {
            if (text->Datayard() != nullptr) {
                // The published value is kept alive while its text is read.
                const auto published = text->Datayard()->Get("UpgradeText");
                if (const std::string* value = published.Text())
                    texts.push_back(*value);
            }
            for (const Host::Label* label : text->Owner().GetComponentsInChildren<Host::Label>(true))
                texts.push_back(label->Text);
        }
        return texts;
    }

    std::shared_ptr<Torka::HeadlessMatchScreens> screens;
    Torka::ClientDozadiRid* host = nullptr;
    Host::SceneObject* hudObj = nullptr;
    std::vector<OstrelLib::Engine::LTickScaler*> scalers;
    std::unique_ptr<Torka::RecordingBattleHud> hud;
    std::unique_ptr<Torka::HudComponentContainer> comps;
    DozadiRidCard* card = nullptr;
    OstrelLib::LRandom::Inst hostDrawsBefore{0, 0};
};

TEST_F(DozadiRidCardTest, TheFirstOfferHoldsFourDistinctEffectsWithTheirPrices)
{
    StartRun(PlainCards());
    ASSERT_EQ(card->UpgradeList().size(), 4u);
    EXPECT_EQ(OfferedEffects().size(), 4u);
    const std::vector<Card> rows = PlainCards();
    for (int32_t slot = 0; slot < 4; ++slot) {
        const ArcadeCardData& offered = card->UpgradeList()[static_cast<std::size_t>(slot)];
        // The draw's order is random, so the row is found by its effect before price and icon are
        // compared.
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const Card& c) { return offered.effectId == c.effectId; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(IntKey("DemandMP" + std::to_string(slot + 1)), row->mp) << slot;
        EXPECT_EQ(*Key("UpgradeIcon" + std::to_string(slot + 1)).Text(), row->iconAsset) << slot;
    }
    EXPECT_TRUE(*Key("RoundClear").Get<bool>());
}

// The renderer's notices in this run (its HUD records them).
std::vector<std::string> Notices(Torka::ClientDozadiRid* host)
{
    std::vector<std::string> notices;
    // A HUD of another kind makes the cast null, and the list stays empty.
    if (auto* recording = dynamic_cast<Torka::RecordingBattleHud*>(host->Renderer()->Hud()))
        for (const std::string& call : recording->Calls)
            if (call.starts_with("ShowNotify"))
                notices.push_back(call);
    return notices;
}

TEST_F(DozadiRidCardTest, BuyingAtTheExactPriceLeavesNoMPShowsTheLabelAndRefillsWithANewEffect)
{
    StartRun(PlainCards());
    const std::set<std::string> before = OfferedEffects();
    // Copied, because the refill writes a new card into this slot.
    const ArcadeCardData bought = card->UpgradeList()[2];
    MP().SetPoint(bought.MP);
    Tap(2);
    EXPECT_EQ(MP().Point(), 0);
    EXPECT_TRUE(AceHas(bought.effectId));
    EXPECT_TRUE(card->SaveData().HaveUpgrade(bought.effectId));
    const std::vector<std::string> labels = UpgradeLabels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), Torka::TextOrId("Effect.FXText." + bought.iconAsset)),
              labels.end());
    // None of the four offered before may return at once, the bought one included, so the refill
    // is one of the two effects left over.
    EXPECT_EQ(before.count(card->UpgradeList()[2].effectId), 0u);
    EXPECT_EQ(IntKey("DemandMP3"), card->UpgradeList()[2].MP);
    EXPECT_EQ(*Key("UpgradeIcon3").Text(), card->UpgradeList()[2].iconAsset);
    EXPECT_TRUE(scalers[2]->Enabled());  // the refilled slot pulses
    EXPECT_FALSE(scalers[0]->Enabled());
    EXPECT_TRUE(Notices(host).empty());
}

TEST_F(DozadiRidCardTest, TooLittleMPChangesNothingAndADeadAcePaysNothingButIsRefilled)
{
    struct Case
    {
        const char* name;
        int32_t shortBy;  // the pool holds the price less this
        bool aceDead;
        bool refilled;
        bool notice;
    };
    // With a price of 5 the pools are 4, 0 and 5: the first two are refused with a notice, while a
    // dead ace keeps the whole pool, gains nothing and still gets another card in the slot.
    const Case cases[] = {
        {"one point short", 1, false, false, true},
        {"nothing at all", 1000, false, false, true},
        {"dead ace with the price", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun(PlainCards());
        const std::vector<ArcadeCardData> before = card->UpgradeList();
        const int32_t pool = std::max(0, before[1].MP - c.shortBy);
        MP().SetPoint(pool);
        Torka::ActorComp* ace = host->Manager()->PlayerActor();
        if (c.aceDead)
            ace->MakeDeath(false);
        Tap(1);
        EXPECT_EQ(MP().Point(), pool);
        EXPECT_TRUE(card->SaveData().Upgrades.empty());
        EXPECT_FALSE(AceHas(before[1].effectId));
        EXPECT_TRUE(UpgradeLabels().empty());
        EXPECT_EQ(card->UpgradeList()[1].effectId != before[1].effectId, c.refilled);
        for (int32_t slot : {0, 2, 3})
            EXPECT_EQ(card->UpgradeList()[static_cast<std::size_t>(slot)].effectId,
                      before[static_cast<std::size_t>(slot)].effectId);
        const std::vector<std::string> notices = Notices(host);
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_TRUE(notices[0].find("(0, 0)") != std::string::npos) << notices[0];
        }
        EndRun();
    }
}

// "Patch" is barred once "Repair" was bought; "Bastion" waits for "Plate". Buying "Repair" or "Plate"
// whenever offered, else the first slot: no card drawn after "Repair" is "Patch", none drawn before "Plate"
// is "Bastion", and "Bastion" comes once "Plate" was bought.
TEST_F(DozadiRidCardTest, CardsBarredByOrWaitingForAnUpgradeFollowThePurchases)
{
    std::vector<Card> cards = PlainCards();
    // Weight 40 against 10 brings the barred and the waiting card up often, so a broken rule would
    // show within the 60 purchases.
    cards.push_back({"SU_Desant_Bandage", "Upgrade_Patch", 2, 40, "GO_Baluarte_Repair", ""});
    cards.push_back({"SU_Vyuchka_Guard", "Upgrade_Plate", 3, 10});
    cards.push_back({"GO_Bastion_Guard", "Upgrade_Bastion", 8, 40, "", "SU_Vyuchka_Guard"});
    cards.push_back({"SU_Bratstvo_Atk", "Upgrade_Drill", 2, 10});
    StartRun(cards);
    EXPECT_EQ(OfferedEffects().count("GO_Bastion_Guard"), 0u);
    bool bastionDrawn = false;
    for (int32_t purchase = 0; purchase < 60; ++purchase) {
        int32_t slot = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const std::string& effect = card->UpgradeList()[static_cast<std::size_t>(i)].effectId;
            // When both are on offer the later slot wins; the other can be bought on a following
            // round.
            if (effect == "GO_Baluarte_Repair" || effect == "SU_Vyuchka_Guard")
                slot = i;
        }
        // Refilled each time, as 10 covers the dearest card, Bastion at 8.
        MP().SetPoint(10);
        Tap(slot);
        // Only the newly drawn card is checked; a Patch offered before Repair was bought may still
        // lie in another slot.
        const std::string drawn = card->UpgradeList()[static_cast<std::size_t>(slot)].effectId;
        // The purchase is recorded before its refill is drawn, so the card drawn by buying Repair
        // is already held to the rule.
        if (card->SaveData().HaveUpgrade("GO_Baluarte_Repair")) {
            EXPECT_NE(drawn, "SU_Desant_Bandage") << purchase;
        }
        if (!card->SaveData().HaveUpgrade("SU_Vyuchka_Guard")) {
            EXPECT_NE(drawn, "GO_Bastion_Guard") << purchase;
        }
        bastionDrawn = bastionDrawn || drawn == "GO_Bastion_Guard";
        EXPECT_EQ(OfferedEffects().size(), 4u);
    }
    // Make sure both conditions really came up, as the checks in the loop say little when neither
    // card was bought.
    EXPECT_TRUE(card->SaveData().HaveUpgrade("GO_Baluarte_Repair"));
    EXPECT_TRUE(card->SaveData().HaveUpgrade("SU_Vyuchka_Guard"));
    EXPECT_TRUE(bastionDrawn);
}

// The table cannot fill the offer: the draw takes what is allowed and a refill with nothing allowed keeps
// the slot's card, instead of drawing for ever.
TEST_F(DozadiRidCardTest, ATableThatCannotFillTheOfferFillsWhatItCanAndKeepsTheSlotWhenNothingIsAllowed)
{
    struct Case
    {
        const char* name;
        std::vector<Card> cards;
        std::size_t offered;
    };
    // One effect twice leaves one card, as the second row repeats an offered effect and the third
    // has weight 0. Four effects with one waiting leave three, since the Plate that Bastion needs
    // is not in the table.
    const std::vector<Case> cases = {
        {"three effects",
         {{"GO_Baluarte_Repair", "Upgrade_Repair", 1},
          {"SU_Shturm_Fury", "Upgrade_Fury", 1},
          {"SU_Desant_Trophy", "Upgrade_Trophy", 1}},
         3},
        {"one effect twice",
         {{"GO_Baluarte_Repair", "Upgrade_Repair", 1},
          {"GO_Baluarte_Repair", "Upgrade_Patch", 1},
          {"SU_Shturm_Fury", "Upgrade_Fury", 1, 0}},
         1},
        {"four effects, one waiting",
         {{"GO_Baluarte_Repair", "Upgrade_Repair", 1},
          {"SU_Shturm_Fury", "Upgrade_Fury", 1},
          {"SU_Desant_Trophy", "Upgrade_Trophy", 1},
          {"GO_Bastion_Guard", "Upgrade_Bastion", 1, 10, "", "SU_Vyuchka_Guard"}},
         3},
        {"no rows", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun(c.cards);
        ASSERT_EQ(card->UpgradeList().size(), c.offered);
        EXPECT_EQ(OfferedEffects().size(), c.offered);
        if (c.offered > 0) {
            const ArcadeCardData kept = card->UpgradeList()[0];
            MP().SetPoint(5);
            Tap(0);
            EXPECT_EQ(MP().Point(), 5 - kept.MP);           // bought
            // Compared by id, since in the second case the other row has the same effect and would
            // pass an effect check.
            EXPECT_EQ(card->UpgradeList()[0].id, kept.id);  // nothing else allowed: the card stays
            EXPECT_EQ(card->UpgradeList().size(), c.offered);
        }
        // Slot 3 lies past the end of lists of at most three; the tap must be ignored.
        Tap(3);  // no such slot in any of these offers
        EndRun();
    }
}

TEST_F(DozadiRidCardTest, CurrentMPShowsWholePointsWhileTheGaugeFollowsTheCharge)
{
    StartRun(PlainCards());
    Torka::HudGauge& gauge = *card->MPGauge();
    // Charge the pool until it stands between two points.
    const auto charging = [&] {
        const auto f = static_cast<float>(MP().PointF());
        return f != std::floor(f) && MP().Point() < MP().MaxPoint();
    };
    // Up to 100 frames of 0.1 s; a full pool does not charge, so it is emptied to start again.
    for (int32_t i = 0; i < 100 && !charging(); ++i) {
        if (MP().Point() >= MP().MaxPoint())
            MP().SetPoint(0);
        world->Frame(0.1f);
    }
    // Taken once; the steps below update the shop and not the world, so the pool stays at this
    // charge.
    const float charge = static_cast<float>(MP().PointF());
    ASSERT_NE(charge, std::floor(charge));
    card->DeckWidget()->Init(card->PlayerCardDeck());  // as Begin does: the fractional charge
    for (int32_t i = 0; i < 5; ++i)
        card->Update(0.1f);
    // A charge of 3.4 with a maximum of 10 would fill the gauge to 0.34, while the two checks
    // below want the whole 3.
    EXPECT_NEAR(gauge.ShadowGauge()->FillAmount, charge / static_cast<float>(MP().MaxPoint()), 1e-4f);
    comps->Tick();
    EXPECT_EQ(IntKey("CurrentMP"), static_cast<int32_t>(std::floor(charge)));
    EXPECT_EQ(gauge.Point(), static_cast<int32_t>(std::floor(charge)));
}

TEST_F(DozadiRidCardTest, TheOffersFollowTheRunsSeedAndLeaveTheHostsDrawsAlone)
{
    std::vector<std::vector<std::string>> offers;
    for (int32_t run = 0; run < 2; ++run) {
        // Same seed for both runs, set before the start, so the offers must come out the same.
        OstrelLib::LRandom::Seed(7, 7);
        StartRun(PlainCards());
        // Equal next numbers mean the first offer took nothing from the host's generator.
        EXPECT_EQ(host->Random().RandUInt64(), hostDrawsBefore.RandUInt64());
        // Enough for any plain card, so the tap buys and the refill becomes part of the compared
        // ids.
        MP().SetPoint(10);
        Tap(0);
        std::vector<std::string> ids;
        for (const ArcadeCardData& c : card->UpgradeList())
            ids.push_back(c.id);
        offers.push_back(ids);
        EndRun();
    }
    EXPECT_EQ(offers[0], offers[1]);
}

TEST_F(DozadiRidCardTest, TheTooltipOfASlotShowsItsCardsDescriptionOnTheSlot)
{
    StartRun(PlainCards());
    std::vector<Nimbra::NimbraValue> args{Nimbra::NimbraValue(1)};
    Key("ShowUpgradeTooltip").AsCallable()->Invoke(args);
    const Torka::Tooltip_GuideUI* guide = Torka::UIManager()->GetLayer<Torka::Tooltip_GuideUI>();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->ParentObj(), nullptr);
    EXPECT_EQ(guide->ParentObj()->Name(), "UpgradeSlot_1");
    // The guide hangs on the slot's anchor, a child of the slot, which ParentObj names.
    EXPECT_EQ(guide->Owner().Parent(), guide->ParentObj()->Find("Anchor_TooltipGuide"));
    EXPECT_EQ(guide->Text(), Torka::TextOrId("Challenge.CardInfo." + card->UpgradeList()[1].iconAsset));
}

// The run's own HUD, made from its template, carries the shop: the four slot objects in order, the prices
// and icons published on the HUD's node, the gauge's pulse as the HUD's MP scaler.
class DozadiRidCardOnHudTest : public ShellHudFixture
{
protected:
    void TearDown() override
    {
        // The run is cleared and given one frame before the shell goes away, and only if one was
        // started.
        if (Torka::ClientDozadiRid* host = Torka::GetClientDozadiRid())
            host->Clear();
        Frames(1);
        ShellHudFixture::TearDown();
    }
};

TEST_F(DozadiRidCardOnHudTest, TheTemplatesFourSlotsShowTheOffer)
{
    Torka::ClientDozadiRid* host = Torka::ClientDozadiRid::StartDozadiRid(
        Torka::Test::ProjectGameData()->ArcadePlayerData.at("arcade_US_1"), 3, Torka::Faction::US,
        "dozadiRid", false);
    ASSERT_NE(host, nullptr);
    Torka::DozadiRidHud* hud = StartedHud<Torka::DozadiRidHud>();
    ASSERT_NE(hud, nullptr);
    DozadiRidCard* shop = hud->Card();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->UpgradeTmList().size(), 4u);
    ASSERT_EQ(shop->UpgradeList().size(), 4u);
    for (int32_t slot = 0; slot < 4; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        EXPECT_EQ(shop->UpgradeTmList()[i]->Owner().Name(), "UpgradeSlot_" + std::to_string(slot));
        const std::string n = std::to_string(slot + 1);
        EXPECT_EQ(Published(*hud->Datayard(), ("DemandMP" + n).c_str()),
                  std::to_string(shop->UpgradeList()[i].MP));
        EXPECT_EQ(Published(*hud->Datayard(), ("UpgradeIcon" + n).c_str()), shop->UpgradeList()[i].iconAsset);
    }
    // Checked first, so that the equality below cannot hold between two null pointers.
    EXPECT_NE(shop->MPGauge()->TickScaler(), nullptr);
    EXPECT_EQ(hud->GetPointTickScaler(Torka::CostType::MP, host->Player()->Team()),
              shop->MPGauge()->TickScaler());
}

}  // namespace
}  // namespace TorkaTest
