/*
 * Checks the unit detail's parts below the full layer: the record that describes how a card is
 * opened, the list of effect ids for a unit, and the stat widgets of the sub-popup. The widget
 * tests parse a small XML document into a unit panel, open the popup over the deck tab and lay the
 * panel's rows out on tagged anchors, then read the texts back from those anchors. Laying out rows
 * relies on an anchor index shared by the static layout calls, so it has to be restarted before a
 * new block is filled. The deck must be open before a popup is, since the popup is initialised
 * with the deck's datayard.
 */
#include "UI/DetailInfo/DetailInfoFixture.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Host/Tween.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::DetailInfoUnitUIAccess;
using Torka::DetailInfoUnitUIParam;

// Helpers that lay out a single weapon block without going through a tab, read its first four
// cells as text, and drive the damage-per-second button. They locate widgets by tag or object
// name, so a renamed anchor shows up as an empty cell or a failed lookup.
class DetailInfoUITest : public DetailInfoFixture
{
protected:
    // The weapon block of `weapon` laid out in the popup's weapon anchor, as a weapon tab does.
    Nimbra::NimbraDatayard& LayOutWeapon(Torka::DetailInfoPopup& popup, Torka::Weapon& weapon)
    {
        Host::SceneObject* anchor = Tag(popup.Owner(), "DetailInfoUnitPopupWeaponInfoAnchor");
        EXPECT_NE(anchor, nullptr);
        Nimbra::NimbraDatayard* atk =
            Torka::DetailInfoUI::CreateAtkInfoObj(*popup.Datayard(), anchor->GetTransform());
        EXPECT_NE(atk, nullptr);
        Torka::DetailInfoUI::InitWeaponStat(&anchor->GetTransform());
        // Rows take the anchors in order from a running index that belongs to no single block.
        // Without the restart, the first row would continue where the previous layout stopped and
        // the damages would miss cells 1 to 4.
        Torka::DetailInfoUI::RestartAnchorIndex();
        Torka::DetailInfoUI::RefreshStat(*atk, weapon.StatStorage(), &weapon, false, nullptr, {}, false);
        // Runs after the rows are in place, and with the same weapon, because pressing the button
        // rewrites the texts of the cells that RefreshStat has just filled.
        Torka::DetailInfoUI::InitAtkPerSec(*atk, weapon);
        popup.Datayard()->Set("WeaponStatCount", weapon.StatCount());
        return *atk;
    }
    // The texts of the damage cells 1 to 4.
    static std::array<std::string, 4> Cells(Nimbra::NimbraDatayard& atk)
    {
        std::array<std::string, 4> texts;
        for (int i = 0; i < 4; ++i) {
            Host::SceneObject* anchor = Tag(atk.Owner(), "AnchorStatWeaponInfo_0" + std::to_string(i + 1));
            texts[i] =
                anchor != nullptr && anchor->ChildCount() > 0 ? StatValue(anchor->GetChild(0)) : "<empty>";
        }
        return texts;
    }
    // A failed ASSERT leaves only this helper and the calling test goes on, so a missing button
    // also shows up in the cell comparison that follows the press.
    static void Press(Nimbra::NimbraDatayard& atk, bool down)
    {
        Host::SceneObject* button = atk.Owner().Find("Button_AtkPerSec");
        ASSERT_NE(button, nullptr);
        auto* clickable = button->GetComponent<OstrelLib::Engine::LClickable>();
        ASSERT_NE(clickable, nullptr) << "the press action is bound";
        clickable->OnPress(down);
    }
};

// The suffix is cut before the faction is worked out: JP_Zero_Ace becomes the card JP_Zero with
// the Ace flags set, and as a shared-faction card it then takes US from the lobby. GE_Tank keeps
// its own faction even though the lobby is on US.
TEST_F(DetailInfoUITest, AnAceIdLosesItsSuffixAndASharedFactionCardTakesTheLobbysFaction)
{
    OpenDeck();
    struct Case
    {
        const char* id;
        const char* cardId;
        bool ace;
        Torka::Faction faction;
    };
    for (const Case& c : {Case{"GE_Tank_Ace", "GE_Tank", true, Torka::Faction::GE},
                          Case{"GE_Tank", "GE_Tank", false, Torka::Faction::GE},
                          Case{"UK_S0", "UK_S0", false, Torka::Faction::US},
                          Case{"JP_Zero_Ace", "JP_Zero", true, Torka::Faction::US}}) {
        const DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckContext, c.id, 4);
        EXPECT_EQ(param.CardId, c.cardId) << c.id;
        EXPECT_EQ(param.IsAce, c.ace) << c.id;
        EXPECT_EQ(param.IsActiveAce, c.ace) << c.id;
        EXPECT_EQ(param.ShowAceFirst, c.ace) << c.id;
        EXPECT_EQ(param.Faction, c.faction) << c.id;
        EXPECT_EQ(param.CardLevel, 4);
        // The category does not follow the card: the GE cards get the US commander too.
        EXPECT_EQ(param.Category, std::optional<std::string>("US_Cmdr"));
    }
}

// Runs the 13 builders against records of all 13 kinds, 169 pairs, of which only the 13 matching
// ones may answer. A new access kind with a builder needs its own entry in the list to be covered.
TEST_F(DetailInfoUITest, EachBuilderAnswersOnlyARecordOfItsOwnAccessKind)
{
    using Builder = std::function<DetailInfoUnitUIParam*(DetailInfoUnitUIParam&)>;
    const std::vector<std::pair<DetailInfoUnitUIAccess, Builder>> builders = {
        {DetailInfoUnitUIAccess::DeckContext, [](auto& p) { return p.InitDeckContext(false, false); }},
        {DetailInfoUnitUIAccess::DeckUnavailable, [](auto& p) { return p.InitDeckUnavailable(false); }},
        {DetailInfoUnitUIAccess::DeckLendLeaseManager, [](auto& p) { return p.InitDeckLendLeaseManager(); }},
        {DetailInfoUnitUIAccess::DeckSkin, [](auto& p) { return p.InitDeckSkin(false); }},
        {DetailInfoUnitUIAccess::CmdrPanel,
         [](auto& p) { return p.InitCmdrPanel(true, true, "C", 7, true); }},
        {DetailInfoUnitUIAccess::Ace, [](auto& p) { return p.InitAce(); }},
        {DetailInfoUnitUIAccess::Arena, [](auto& p) { return p.InitArena(); }},
        {DetailInfoUnitUIAccess::LendLease, [](auto& p) { return p.InitLendLease(6); }},
        {DetailInfoUnitUIAccess::DetailBattleHistory,
         [](auto& p) { return p.InitDetailBattleHistory(false, "C"); }},
        {DetailInfoUnitUIAccess::DetailBattleHistory2v2,
         [](auto& p) { return p.InitDetailBattleHistory2v2("C"); }},
        {DetailInfoUnitUIAccess::FeaturedReplayItem,
         [](auto& p) { return p.InitFeaturedReplayItem(false, false, "C"); }},
        {DetailInfoUnitUIAccess::ChallengeTroop, [](auto& p) { return p.InitChallengeTroop("C"); }},
        {DetailInfoUnitUIAccess::ChatDeckShare, [](auto& p) { return p.InitChatDeckShare(); }},
    };
    for (const auto& [access, build] : builders)
        for (const auto& [other, unused] : builders) {
            // Each pair gets a fresh record, since a builder that accepts its record also writes
            // to it.
            DetailInfoUnitUIParam param(other, "US_D0", 1);
            DetailInfoUnitUIParam* built = build(param);
            // A match returns the address of the record it was called on, which lets calls be
            // chained into Open. A mismatch returns null.
            EXPECT_EQ(built, access == other ? &param : nullptr)
                << OstrelLib::LEnum<DetailInfoUnitUIAccess>::ToString(access) << " on "
                << OstrelLib::LEnum<DetailInfoUnitUIAccess>::ToString(other);
        }
    // A lent card in a commander panel: its adjusted level, never the active Ace, actions off.
    DetailInfoUnitUIParam lent(DetailInfoUnitUIAccess::CmdrPanel, "US_D0", 3);
    // US_D0 has no Ace suffix, so the IsAce checked below comes from the arguments of this call
    // and not from the id. The 7 is the adjusted level, kept apart from the card level 3 given to
    // the constructor.
    lent.InitCmdrPanel(true, true, "C", 7, true);
    EXPECT_EQ(lent.AdjustLevel, 7);
    EXPECT_FALSE(lent.IsActiveAce);
    EXPECT_TRUE(lent.IsAce);
    EXPECT_TRUE(lent.DisableAction);
    EXPECT_FALSE(lent.ShowAceFirst);
}

// Four damage rows after an attack-speed row; the rows' values are the weapon's damages.
std::string DamageWeapon(const std::string& weaponId, const std::array<int, 4>& damages, bool amplify)
{
    std::string xml =
        "<UnitInfo><Card id=\"US_D0\"><WeaponPanel><Weapon weaponTabName=\"Main\" weaponName=\"Gun\" "
        "weaponType=\"weapon\" showDpsButton=\"True\" weaponId=\"" +
        weaponId + "\"" + (amplify ? " isAmplify=\"True\"" : "") + ">";
    // The order decides the cells: damages[0] becomes the infantry row in cell 1 and damages[3]
    // the building row in cell 4. The expected arrays of the test below rely on it.
    const char* types[] = {"infantry", "light", "heavy", "building"};
    for (int i = 0; i < 4; ++i)
        xml += std::string("<CommonStat statName=\"D\" statType=\"") + types[i] + "\" value=\"" +
               std::to_string(damages[i]) + "\"/>";
    return xml + "</Weapon></WeaponPanel></Card></UnitInfo>";
}

// Damage per second is the damage divided by atkSpeed and multiplied by the projectiles. W_A gives
// 120 / 2 = 60, W_B gives 120 / 2.5 * 3 = 144. Letting go has to bring back the plain damages, so
// the button must not change the weapon's own values.
TEST_F(DetailInfoUITest, TheDpsButtonShowsRoundedDamagePerSecondWhilePressedAndTheDamagesWhenLetGo)
{
    OpenDeck();
    struct Case
    {
        const char* weaponId;
        // The divisor, so a larger value means fewer attacks and a lower damage per second.
        float atkSpeed;
        // Zero counts as a single projectile: W_A has 0 and still shows 60/s for a damage of 120.
        int32_t projectileCount;
        // The share added at full amplification. With 0.5 a damage of 40 ends at 40 * 1.5 = 60,
        // and the cell shows the range 40-60. Zero shows a single number.
        float amplifyMax;
        // Target types the weapon cannot hurt. Their cells show a dash both while the button is
        // pressed and after it is let go, as a damage of 0 does.
        Torka::UnitTypeBits ignore;
        std::array<int, 4> damages;
        std::array<std::string, 4> pressed;
        std::array<std::string, 4> released;
        // Whether the cell's tween runs while the button is down: it does for cells with a damage
        // and stays off for those showing a dash.
        std::array<bool, 4> pulses;
    };
    const Case cases[] = {
        // 47.5 rounds to the even 48; a building the weapon ignores takes no damage whatever the row says.
        {"W_A",
         2,
         0,
         0,
         Torka::UnitTypeBits::building,
         {120, 95, 0, 120},
         {"60/s", "48/s", "-", "-"},
         {"120", "95", "-", "-"},
         {true, true, false, false}},
        {"W_B",
         2.5f,
         3,
         0,
         Torka::UnitTypeBits::none,
         {120, 120, 120, 120},
         {"144/s", "144/s", "144/s", "144/s"},
         {"120", "120", "120", "120"},
         {true, true, true, true}},
        {"W_C",
         1,
         0,
         0.5f,
         Torka::UnitTypeBits::none,
         {40, 40, 40, 40},
         {"40-60/s", "40-60/s", "40-60/s", "40-60/s"},
         {"40-60", "40-60", "40-60", "40-60"},
         {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // The reference stays valid because the datasheet keeps the row alive, so the remaining
        // fields can be set through it. They are set before the panel is built from the same
        // weapon id.
        Torka::WeaponData& row = AddWeapon(c.weaponId, c.atkSpeed, c.projectileCount);
        row.amplifyMax = c.amplifyMax;
        row.ignore = c.ignore;
        // The XML's amplify flag is written only for a positive amplifyMax, so the document and
        // the battle row agree on whether the weapon amplifies.
        auto panel = Panel(DamageWeapon(c.weaponId, c.damages, c.amplifyMax > 0), "US_D0", 1);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->WeaponPanelElement(), nullptr);
        Torka::DetailInfoPopup& popup = OpenPopup();
        Nimbra::NimbraDatayard& atk =
            LayOutWeapon(popup, *panel->WeaponPanelElement()->WeaponStorage().at(0));
        EXPECT_EQ(atk.Get("IsShowDpsBtn").Value(), Of(true));
        Frames(10);
        Press(atk, true);
        EXPECT_EQ(Cells(atk), c.pressed) << c.weaponId;
        for (int i = 0; i < 4; ++i) {
            Host::SceneObject* anchor = Tag(atk.Owner(), "AnchorStatWeaponInfo_0" + std::to_string(i + 1));
            auto* tween = anchor != nullptr ? anchor->GetComponent<Host::Tween>() : nullptr;
            ASSERT_NE(tween, nullptr);
            EXPECT_EQ(tween->Enabled(), c.pulses[i]) << c.weaponId << " cell " << i + 1;
        }
        Frames(10);
        Press(atk, false);
        EXPECT_EQ(Cells(atk), c.released) << c.weaponId;
        popup.Close(true);
        Frames(1);
    }
}

// The conversion goes by a row's stat type and not by its cell. With atkSpeed 2 the damages 120
// and 80 become 60/s and 40/s, while the two range rows that happen to sit in cells 3 and 4 keep 7
// and 9 without a unit.
TEST_F(DetailInfoUITest, AWeaponWithFewerDamageRowsLeavesTheOtherCellsAsTheyAre)
{
    OpenDeck();
    AddWeapon("W_Two", 2, 0);
    auto panel =
        Panel("<UnitInfo><Card id=\"US_D0\"><WeaponPanel><Weapon showDpsButton=\"True\" weaponId=\"W_Two\">"
              "<CommonStat statName=\"A\" statType=\"infantry\" value=\"120\"/>"
              "<CommonStat statName=\"B\" statType=\"light\" value=\"80\"/>"
              "<CommonStat statName=\"R\" statType=\"atkRange\" value=\"7\"/>"
              "<CommonStat statName=\"S\" statType=\"atkRangeMax\" value=\"9\"/>"
              "</Weapon></WeaponPanel></Card></UnitInfo>",
              "US_D0", 1);
    ASSERT_NE(panel, nullptr);
    Torka::DetailInfoPopup& popup = OpenPopup();
    Nimbra::NimbraDatayard& atk = LayOutWeapon(popup, *panel->WeaponPanelElement()->WeaponStorage().at(0));
    Press(atk, true);
    EXPECT_EQ(Cells(atk), (std::array<std::string, 4>{"60/s", "40/s", "7", "9"}));
}

// Unit rows beyond the last anchor are dropped without an error, and switching tabs overwrites
// cells in place. The first weapon has seven rows and the second three, so the switch shows both
// the cells that are cleared and the one that is not.
TEST_F(DetailInfoUITest, RowsTakeTheAnchorsInOrderAndAWeaponTabClearsTheAnchorsAfterTheFourth)
{
    OpenDeck();
    auto rows = [](int count, const char* name) {
        std::string xml;
        for (int i = 1; i <= count; ++i)
            xml += std::string("<CommonStat statName=\"S\" value=\"") + std::to_string(i) + "\" display=\"" +
                   name + std::to_string(i) + "\"/>";
        return xml;
    };
    // Six unit rows for the popup's five anchors; weapons of 7 and 3 rows.
    const std::string xml =
        "<UnitInfo><Card id=\"US_D0\"><StatPanel><PopupStat popupType=\"Unit\" unitId=\"US_D0\" "
        "statName=\"U\" display=\"Unit\"><StatPanel>" +
        rows(6, "u") + "</StatPanel><WeaponPanel><Weapon weaponTabName=\"A\">" + rows(7, "a") +
        "</Weapon><Weapon weaponTabName=\"B\">" + rows(3, "b") +
        "</Weapon></WeaponPanel></PopupStat></StatPanel></Card></UnitInfo>";
    auto panel = Panel(xml, "US_D0", 1);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->StatPanelElement(), nullptr);
    Torka::PopupStat& unitRow = *panel->StatPanelElement()->PopupStatStorage().at(0);
    Torka::DetailInfoPopup* popup = Torka::DetailInfoPopup::Open();
    ASSERT_NE(popup, nullptr);
    popup->Init(deck->Datayard(), unitRow, std::nullopt, false, false);

    std::vector<std::string> unitWidgets;
    // Looks one anchor further than the popup has and collects only the filled ones, so a sixth
    // widget would appear in the list.
    for (int i = 1; i <= 6; ++i)
        if (Host::SceneObject* anchor = Tag(popup->Owner(), fmt::format("AnchorStatInfo_{:02}", i));
            anchor != nullptr && anchor->ChildCount() > 0)
            unitWidgets.push_back(StatValue(anchor->GetChild(0)));
    EXPECT_EQ(unitWidgets, (std::vector<std::string>{"u1", "u2", "u3", "u4", "u5"}));
    // The key counts the rows of the panel, not the widgets shown: six rows, five widgets.
    EXPECT_EQ(popup->Datayard()->Get("StatCount").Value(), Of(6));

    // An empty string stands for a cell without a widget. Eight cells are read, one more than the
    // longest weapon fills, to catch a row laid out too far.
    auto weaponCells = [&] {
        std::vector<std::string> cells;
        for (int i = 1; i <= 8; ++i) {
            Host::SceneObject* anchor = Tag(popup->Owner(), fmt::format("AnchorStatWeaponInfo_{:02}", i));
            cells.push_back(anchor != nullptr && anchor->ChildCount() > 0 ? StatValue(anchor->GetChild(0))
                                                                          : "");
        }
        return cells;
    };
    EXPECT_EQ(weaponCells(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7", ""}));
    popup->OnSelectTabButton("1");
    // Three new rows replace cells 1 to 3, and cells 5 to 7 are cleared. Cell 4 lies past the new
    // rows but before the clearing starts, so it still holds a4. WeaponStatCount is 3 at this
    // point, so that key and not the widgets tells how many rows are current.
    EXPECT_EQ(weaponCells(), (std::vector<std::string>{"b1", "b2", "b3", "a4", "", "", "", ""}));
    EXPECT_EQ(popup->Datayard()->Get("WeaponStatCount").Value(), Of(3));
    EXPECT_EQ(popup->Datayard()->Get("PopupTabIndex").Value(), Of(1));
    // Not a number: the first tab; beyond the list: nothing changes.
    popup->OnSelectTabButton("x");
    EXPECT_EQ(weaponCells(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7", ""}));
    // The two tabs have the indexes 0 and 1, so 2 is out of range and the index stays at the 0
    // that the text "x" led to.
    popup->OnSelectTabButton("2");
    EXPECT_EQ(popup->Datayard()->Get("PopupTabIndex").Value(), Of(0));
}

}  // namespace
}  // namespace TorkaTest

namespace TorkaTest {
namespace {

// In the first case the basic skill of the category comes first. S_Fire then gives E_Fire and its
// chain, S_Plain has no effect and gives its own id, and S_Twin names E_Fire again and adds
// nothing. The order of the list is part of what is checked.
TEST_F(DetailInfoUITest, TheEffectIdsOfAUnitStartWithTheBasicSkillAndFollowTheTablesSkillsWithTheirHashChain)
{
    auto& sheet = *Torka::GetGameData()->BattleDatasheet;
    auto skill = [&](const char* id, const char* effectId, Torka::CmdrSkillKind kind,
                     Torka::UnitTypeBits target, const char* value3) {
        auto row = std::make_shared<Torka::CmdrSkillData>();
        row->id = id;
        row->effectId = effectId;
        row->kind = kind;
        row->category = "US_Cmdr";
        row->target = target;
        row->value3 = value3;
        sheet.CmdrSkillData[id] = row;
    };
    // The basic skill reaches its units through the comma-separated ids in value3 and is never
    // added to the table. An empty category therefore leaves it out, as the third case shows.
    skill("S_Basic", "E_Basic", Torka::CmdrSkillKind::basic, Torka::UnitTypeBits::none, "US_D0,US_D1");
    skill("S_Fire", "E_Fire", Torka::CmdrSkillKind::passive, Torka::UnitTypeBits::none, "");
    skill("S_Plain", "", Torka::CmdrSkillKind::passive, Torka::UnitTypeBits::none, "");
    skill("S_Twin", "E_Fire", Torka::CmdrSkillKind::passive, Torka::UnitTypeBits::none, "");
    // The chain appends one # at a time and ends at the first id without a row, here E_Fire###.
    // With the chain switched off only E_Fire itself is listed.
    for (const char* id : {"E_Fire", "E_Fire#", "E_Fire##", "E_Basic"}) {
        auto effect = std::make_shared<Torka::EffectData>();
        effect->id = id;
        sheet.EffectData[id] = effect;
    }
    Torka::CmdrCardChange table;
    for (const char* id : {"S_Fire", "S_Plain", "S_Twin"})
        table.AddAffectSkill("US_D0", id);
    struct Case
    {
        const char* unit;
        const char* category;
        bool chain;
        std::vector<std::string> ids;
    };
    for (const Case& c :
         {Case{"US_D0", "US_Cmdr", true, {"E_Basic", "E_Fire", "E_Fire#", "E_Fire##", "S_Plain"}},
          Case{"US_D0", "US_Cmdr", false, {"E_Basic", "E_Fire", "S_Plain"}},
          Case{"US_D0", "", true, {"E_Fire", "E_Fire#", "E_Fire##", "S_Plain"}},
          Case{"US_Unknown", "US_Cmdr", true, {}}}) {
        // Starts with a leftover entry, because the call has to replace the list and not append to
        // it, even for a unit that gets no ids.
        std::vector<std::string> ids{"stale"};
        Torka::DetailInfoPopup::InitAffectBySkill(ids, c.unit, &table, c.category, c.chain);
        EXPECT_EQ(ids, c.ids) << c.unit << " " << c.category << " " << c.chain;
    }
}

}  // namespace
}  // namespace TorkaTest
