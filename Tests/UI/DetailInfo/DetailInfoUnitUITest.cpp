// The unit detail: a profile's card-change table kept over the deck tab's, the Ace tab's opening and
// refusals, the level and upgrade area of shared-faction, maximum-level and start-level cards, and the
// gems offered for missing gold.
#include "UI/Deck/DeckCardFixture.h"

#include "Host/TouchInput.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/UpgradeUI.h"
#include "Scripts/UI/Gem_PopupUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialHighlightText.h"
#include "Scripts/UI/Tutorial/TutorialLobby.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::DetailInfoUnitUI;
using Torka::DetailInfoUnitUIAccess;
using Torka::DetailInfoUnitUIParam;

// Opens the detail layer over the lobby with a small unit document and a server that answers
// upgrades. Tests read the layer through its datayard keys and trigger its buttons through the
// actions bound there. Each test opens the lobby first and sets up the owned card before opening
// the layer.
class DetailInfoUnitUITest : public DeckCardFixture
{
protected:
    void SetUp() override
    {
        DeckCardFixture::SetUp();
        auto& data = *Torka::GetGameData();
        data.GemExchangeData = std::make_shared<Torka::GemExchangeData>();
        // The rate behind the gem prices below: one gem covers up to 100 gold, and a started
        // hundred costs a whole gem.
        data.GemExchangeData->goldPerGem = 100;
        // Starts without banned cards; the ban test fills in the list.
        data.AceIgnoreData = std::make_shared<Torka::AceIgnoreData>();
        // One hit-point row that a permanent maxHp effect changes.
        data.UnitInfoXml = R"(<UnitInfo><Card id="US_Rifle"><StatPanel>
            <CommonStat statName="Hp" value="1000" effectType="maxHp" statType="infantry"/>
            </StatPanel></Card></UnitInfo>)";
        Torka::UnitInfoDocument::ResetCache();
        // Keeps each decoded request in `upgrades` and answers it with a success. The answer
        // arrives only when the test runs the pending work, so a test can look at the state
        // between the click and the reply.
        server->SetHandler(
            "Upgrade", [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                upgrades.push_back(TorkaServer::ReadRecord<Torka::C_UpgradeCard>(request));
                return AccountReply<Torka::S_UpgradeCard>(Torka::GetAccount()->TotalGold, true);
            });
    }
    void TearDown() override
    {
        Torka::UnitInfoDocument::ResetCache();
        DeckCardFixture::TearDown();
    }
    // A null cardChange makes the layer take the deck tab's table. Since the helper returns a
    // value it can only use EXPECT, so callers check the pointer again before using it.
    DetailInfoUnitUI* Open(DetailInfoUnitUIParam* param, const Torka::CmdrCardChange* cardChange = nullptr)
    {
        DetailInfoUnitUI* layer = DetailInfoUnitUI::Open(param, cardChange);
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    static Storage Key(const DetailInfoUnitUI& layer, const char* key)
    {
        return layer.Datayard()->Get(key).Value();
    }
    // Runs the action bound to the key, with the arguments.
    static void Call(Nimbra::NimbraDatayard* node, const char* key,
                     std::vector<Nimbra::NimbraValue> args = {})
    {
        const Nimbra::NimbraValue action = node->Get(key);
        // A key without an action fails here with its name. The ASSERT leaves only the helper, not
        // the test.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    // Ace counts as open when the faction's season is not zero, so the season alone switches the
    // state.
    void SetAceOpen(bool open) { Us().AceInfo.Season = open ? 1 : 0; }

    std::vector<Torka::C_UpgradeCard> upgrades;
};

// The table passed to Open has to win over the deck tab's. The skill belongs to a GE commander
// while the lobby is on US, so its effect can reach the US card only through the profile's table.
TEST_F(DetailInfoUnitUITest, AProfilesPanelKeepsItsOwnCardChangeTableAndItsSkillEffects)
{
    OpenLobby();
    Own("US_Rifle", 4, 1);
    auto& sheet = *Torka::GetGameData()->BattleDatasheet;
    auto unit = std::make_shared<Torka::UnitData>();
    unit->id = "US_Rifle";
    unit->type = Torka::UnitType::infantry;
    sheet.UnitData[unit->id] = unit;
    auto skill = std::make_shared<Torka::CmdrSkillData>();
    skill->id = "SK_Medic";
    skill->category = "GE_Cmdr";
    skill->kind = Torka::CmdrSkillKind::passive;
    skill->effectId = "EF_Hp";
    sheet.CmdrSkillData[skill->id] = skill;
    auto effect = std::make_shared<Torka::EffectData>();
    effect->id = "EF_Hp";
    effect->type = Torka::EffectType::maxHp;
    effect->method = Torka::EffectMethod::ratio;
    effect->value = {0.1f};
    sheet.EffectData[effect->id] = effect;
    Torka::CmdrCardChange profile;
    profile.AddAffectSkill("US_Rifle", "SK_Medic");

    struct Case
    {
        const char* name;
        const Torka::CmdrCardChange* table;
        std::vector<std::string> effects;
        std::string hp;
    };
    // The effect raises the row by a tenth, 1000 to 1100. The deck tab's table names no skill for
    // the card, so the same document then shows the plain 1000.
    const Case cases[] = {
        {"the other commander's table", &profile, {"EF_Hp"}, "1100"},
        {"the deck tab's table", nullptr, {}, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::CmdrPanel, "US_Rifle", 4);
        DetailInfoUnitUI* layer = Open(param.InitCmdrPanel(false, false, "GE_Cmdr", 0, false), c.table);
        ASSERT_NE(layer, nullptr);
        // The layer holds a table in both cases, also when none was passed. Only its contents tell
        // the profile's from the deck tab's.
        ASSERT_TRUE(layer->CardChange().has_value());
        EXPECT_EQ(layer->CardChange()->AffectSkill().contains("US_Rifle"), c.table != nullptr);
        ASSERT_NE(layer->AffectSkillEffectId(), nullptr);
        EXPECT_EQ(*layer->AffectSkillEffectId(), c.effects);
        ASSERT_NE(layer->GetUnitPanel(), nullptr);
        ASSERT_NE(layer->GetUnitPanel()->StatPanelElement(), nullptr);
        const auto& rows = layer->GetUnitPanel()->StatPanelElement()->CommonStatStorage();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->Display(), c.hp);
        EXPECT_EQ(Key(*layer, "HasUnitStat"), Storage(true));
        EXPECT_EQ(Key(*layer, "StatCount"), Storage(1));
        layer->Close(true);
    }
}

// The record asks for the Ace tab in both runs because of the id's suffix. Whether the request is
// granted is up to the layer, which falls back to tab 0 while Ace is closed.
TEST_F(DetailInfoUnitUITest, AnAceFirstCardOpensOnTheAceTabOnlyWhileAceIsOpen)
{
    OpenLobby();
    Own("US_Rifle", 4, 1);
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "Ace open" : "Ace closed");
        SetAceOpen(open);
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckUnavailable, "US_Rifle_Ace", 4);
        // Checked before opening, so that the closed run proves a refusal by the layer and not a
        // record that never asked for the tab.
        ASSERT_TRUE(param.ShowAceFirst);
        DetailInfoUnitUI* layer = Open(param.InitDeckUnavailable(false));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->TabIndex(), open ? 1 : 0);
        EXPECT_EQ(Key(*layer, "TabIndex"), Storage(open ? 1 : 0));
        // The name follows the tab actually opened: the refused Ace card shows the name of the
        // plain card.
        EXPECT_EQ(Key(*layer, "UnitName"),
                  Storage(std::string(open ? "Unit.Name.US_Rifle_Ace" : "Unit.Name.US_Rifle")));
        layer->Close(true);
    }
}

TEST_F(DetailInfoUnitUITest, TheAceTabOfABannedCardIsRefusedWithTheNoticeOfTheAceState)
{
    OpenLobby();
    Own("US_Rifle", 4, 1);
    Torka::GetGameData()->AceIgnoreData->banCardDataIds = {"US_Rifle"};
    // The card is banned in both runs, so the second pair also shows that a closed Ace state takes
    // precedence over the ban when the notice is chosen.
    for (const auto& [open, notice] : {std::pair{true, "ShowNotify: System.Message.CantUseSkill [fail]"},
                                       std::pair{false, "ShowNotify: Ace.System.Error [fail]"}}) {
        SCOPED_TRACE(notice);
        SetAceOpen(open);
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckContext, "US_Rifle", 4);
        DetailInfoUnitUI* layer = Open(param.InitDeckContext(false, false));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(Key(*layer, "IsAceBanned"), Storage(true));
        // Clears the calls recorded while the layer opened, so the notice found below can only
        // come from selecting the tab.
        Torka::LobbyShell::Reset();
        Call(layer->Datayard(), "SelectTab", {Nimbra::NimbraValue(1)});
        EXPECT_TRUE(Recorded(notice));
        // Both the layer's index and the bound key are checked, since a refusal that changed only
        // one of them would leave the tab buttons out of step with the content.
        EXPECT_EQ(layer->TabIndex(), 0);
        EXPECT_EQ(Key(*layer, "TabIndex"), Storage(0));
        layer->Close(true);
    }
}

TEST_F(DetailInfoUnitUITest, ASharedCardAtTheFactionLevelCannotBeUpgraded)
{
    OpenLobby();
    // The US faction is at level 3; the UK card sits there with cards and gold enough for level 4.
    Own("UK_Tank", 3, 10);
    Torka::GetAccount()->TotalGold = 10000;
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckUnavailable, "UK_Tank", 3);
    DetailInfoUnitUI* layer = Open(param.InitDeckUnavailable(false));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Key(*layer, "IsSharedCard"), Storage(true));
    // The price gives way to a notice text here, so the key holds a string and not an amount.
    EXPECT_EQ(Key(*layer, "NeedGold"), Storage(std::string("System.Text.CannotPlay")));
    EXPECT_EQ(Key(*layer, "isSharedAvailable"), Storage(true));
    // Ten cards and 10000 gold would be enough, so the faction level alone turns the gauge and the
    // button off.
    EXPECT_EQ(Key(*layer, "AvailableLevelUpGauge"), Storage(false));
    EXPECT_EQ(Key(*layer, "AvailableLevelUpButton"), Storage(false));
    Torka::LobbyShell::Reset();
    // The action stays bound although the button is shown as unavailable. It answers with a notice
    // and must stop before the upgrade show opens.
    Call(layer->Datayard(), "UpgradeButton");
    EXPECT_TRUE(Recorded("ShowNotify: System.Message.NeutralFactionCardUpgradeAlram [fail]"));
    EXPECT_EQ(manager->GetLayer<Torka::UpgradeUI>(), nullptr) << "no upgrade show";
}

// The missing gold is the cost less what the account has: 1200 - 199 = 1001 costs 11 gems, while
// 1200 - 200 = 1000 fits exactly into 10. The two offers sit on either side of the rounding step.
TEST_F(DetailInfoUnitUITest, MissingGoldIsOfferedForGemsRoundedUpAndAgreeingUpgradesWithGems)
{
    OpenLobby();
    // Level 11 to 12 costs 1200 gold.
    Own("US_Rifle", 11, 20);
    struct Offer
    {
        int32_t gold, missing, gems;
    };
    // Enough for either offer, so agreeing leads to the upgrade and not to a lack of gems.
    Torka::GetAccount()->TotalGem = 50;
    for (const Offer& offer : {Offer{199, 1001, 11}, Offer{200, 1000, 10}}) {
        SCOPED_TRACE(offer.gold);
        Torka::GetAccount()->TotalGold = offer.gold;
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckUnavailable, "US_Rifle", 11);
        DetailInfoUnitUI* layer = Open(param.InitDeckUnavailable(false));
        ASSERT_NE(layer, nullptr);
        // The upgrade destroys the layer while the test still holds a raw pointer. The reference
        // turns null at that point and can be asked safely, which the pointer cannot.
        Host::Ref<DetailInfoUnitUI> ref = layer;
        Torka::LobbyShell::Reset();
        Call(layer->Datayard(), "UpgradeButton");
        auto* gems = manager->GetLayer<Torka::Gem_PopupUI>();
        ASSERT_NE(gems, nullptr);
        EXPECT_EQ(gems->ExchangeGold(), offer.missing);
        EXPECT_EQ(gems->Datayard()->Get("NeedGem").Value(), Storage(offer.gems));
        // Up to here the player has only been asked; the show may open only after agreeing.
        EXPECT_EQ(manager->GetLayer<Torka::UpgradeUI>(), nullptr) << "no upgrade show";
        gems->OnPurchaseButton();
        Torka::UpgradeUI* show = manager->GetLayer<Torka::UpgradeUI>();
        ASSERT_NE(show, nullptr) << "the upgrade show opened";
        // Lets the request reach the handler and its answer come back, without which `upgrades`
        // would still be empty.
        RunUntilIdle();
        ASSERT_FALSE(upgrades.empty());
        EXPECT_EQ(upgrades.back().CardId, "US_Rifle");
        EXPECT_TRUE(upgrades.back().UseGem);
        EXPECT_EQ(upgrades.back().CurrentFaction, Torka::Faction::US);
        Frames(1);
        EXPECT_EQ(ref.Get(), nullptr) << "a successful upgrade closes the detail at once";
        // Closed before the next offer, which expects to find no upgrade show until its own
        // purchase.
        show->Close(true);
        Frames(1);
    }
}

// The click alone must not advance the tutorial. The step ends only when the server's answer to
// the upgrade arrives, so the step is checked once before the reply and once after it.
TEST_F(DetailInfoUnitUITest, ALobbyTutorialsHighlightedUpgradeEndsItsStepWithTheUpgradesAnswer)
{
    OpenLobby();
    Own("US_Rifle", 11, 20);
    Torka::GetAccount()->TotalGold = 10000;
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckUnavailable, "US_Rifle", 11);
    ASSERT_NE(Open(param.InitDeckUnavailable(false)), nullptr);
    // A lobby phase whose first step highlights the upgrade button and waits for the upgrade.
    auto& data = *Torka::GetGameData();
    auto phaseRow = std::make_shared<Torka::TutorialPhaseData>();
    phaseRow->type = Torka::TutorialPhaseType::lobby;
    phaseRow->phase = 7;
    data.TutorialPhaseData[7] = phaseRow;
    // The second row gives the phase a step 2 to move on to once the first one ends.
    for (const Torka::TutorialType type :
         {Torka::TutorialType::highlightText, Torka::TutorialType::showDialog}) {
        auto row = std::make_shared<Torka::TutorialBattleData>();
        row->faction = Torka::Faction::US;
        // The number joins the phase and the step: phase 7, step 1 is 701. The rows are numbered
        // by the size of the list, so from an empty list they become 701 and 702. The first has to
        // match the account's TutorialPhaseStep set below.
        row->phaseStep = 701 + static_cast<int32_t>(data.TutorialBattleData.size());
        row->type = type;
        row->value = "DetailInfoUpgrade";
        row->syncType = Torka::TutorialSyncType::cardUpgrade;
        data.TutorialBattleData.push_back(row);
    }
    Us().TutorialPhaseStep = 701;
    Torka::Tutorial& tutorial = Torka::Tutorial::Create(Torka::Context()->Owner());
    tutorial.UpdatePhaseStep(7, 1);
    Torka::TutorialLobby* phase = tutorial.ActiveLobby();
    ASSERT_NE(phase, nullptr);
    Frames(6);
    ASSERT_TRUE(phase->IsHighlightShown());
    Host::SceneObject* button = phase->HighlightText()->Target();
    ASSERT_NE(button, nullptr);
    // The tap goes through screen coordinates, as a real touch does, so it also checks that the
    // highlight lets the input through to the button.
    const Host::Vector3 at = manager->UICamera()->WorldToScreenPoint(button->GetTransform().Position());
    Host::TouchInput::Press(at.x, at.y);
    // Press and release each get a frame of their own; within a single frame the input would not
    // be seen as a tap.
    Frames(1);
    Host::TouchInput::Release(at.x, at.y);
    Frames(1);
    EXPECT_TRUE(phase->HighlightText()->Clicked());
    EXPECT_EQ(phase->Step(), 1) << "waits for the answer";
    RunUntilIdle();
    Frames(2);
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].CardId, "US_Rifle");
    EXPECT_EQ(phase->Step(), 2);
    EXPECT_FALSE(phase->IsHighlightShown());
    // Closed only if it is still there, as the test itself does not depend on the show staying
    // open.
    if (Torka::UpgradeUI* show = manager->GetLayer<Torka::UpgradeUI>())
        show->Close(true);
    // The touch state is static and would carry over into the next test.
    Host::TouchInput::Reset();
    tutorial.Close();
}

// The level area reads the owned card except in the arena. There the card's level 4 and its 10
// copies are ignored, and the next row is that of level 2: level 0 and "0 / 2".
TEST_F(DetailInfoUnitUITest, TheLevelAreaAtTheTopLevelAndAtTheArenasStartLevel)
{
    OpenLobby();
    Torka::GetAccount()->TotalGold = 10000;
    struct Case
    {
        const char* name;
        DetailInfoUnitUIAccess access;
        int32_t level;
        int32_t count;
        int32_t shownLevel;
        // The cards held against the cards needed for the next level. At the top there is no next
        // level, so the second number is the rarity's limit.
        std::string cardCount;
        bool maxLevel;
        // The gauge is the held share of the needed cards, capped at full: 10 / 5 would be 2 and
        // shows 1. At the top level it stays at 0 despite the 7 cards held.
        float fill;
        bool preview;
    };
    const Case cases[] = {
        // Common cards end at level 15; the rarity's limit is 50.
        {"the top level", DetailInfoUnitUIAccess::DeckUnavailable, 15, 7, 15, "7 / 50", true, 0.0f, false},
        {"an own card below it", DetailInfoUnitUIAccess::DeckUnavailable, 4, 10, 4, "10 / 5", false, 1.0f,
         true},
        // The start level of common cards is 1: the next row is level 2's.
        {"the arena", DetailInfoUnitUIAccess::Arena, 4, 10, 0, "0 / 2", false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the level and count anew for each case, the arena included, so its zeros cannot
        // come from a card that is not owned.
        Own("US_Rifle", c.level, c.count);
        DetailInfoUnitUIParam param(c.access, "US_Rifle", c.level);
        DetailInfoUnitUI* layer = Open(
            c.access == DetailInfoUnitUIAccess::Arena ? param.InitArena() : param.InitDeckUnavailable(false));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(Key(*layer, "Level"), Storage(c.shownLevel));
        EXPECT_EQ(Key(*layer, "CardCount"), Storage(c.cardCount));
        EXPECT_EQ(Key(*layer, "IsMaxLevel"), Storage(c.maxLevel));
        EXPECT_EQ(Key(*layer, "CardCountGaugeFillAmount"), Storage(c.fill));
        EXPECT_EQ(layer->EnableLevelUpPreview(), c.preview);
        if (c.maxLevel) {
            // Emptied first, so the check below covers the button alone. At the top level not even
            // a notice is shown, unlike the refusal of a shared card.
            Torka::LobbyShell::Reset();
            Call(layer->Datayard(), "UpgradeButton");
            EXPECT_TRUE(Torka::LobbyShell::Calls().empty()) << "the upgrade button does nothing";
        }
        layer->Close(true);
    }
}

}  // namespace
}  // namespace TorkaTest
