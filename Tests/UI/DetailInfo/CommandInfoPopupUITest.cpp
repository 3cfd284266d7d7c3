// The command info popup: the faction's base building rows with a commander skill's effect applied, its
// first weapon's name, and an empty block for a building the document does not hold.
#include "UI/Deck/DeckCardFixture.h"

#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/UI/DetailInfo/CommandInfoPopupUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::CommandInfoPopupUI;

// Seeds the game data that the popup reads: unit info, the two base buildings, one passive skill
// and the effect it names. The skill touches no building by itself. A test links it to one through
// the card-change table it hands to the popup.
class CommandInfoPopupUITest : public DeckCardFixture
{
protected:
    void SetUp() override
    {
        DeckCardFixture::SetUp();
        auto& data = *Torka::GetGameData();
        // The US base: one hit-point row and a cannon; no side bunker.
        data.UnitInfoXml = R"(<UnitInfo><Card id="US_Base"><StatPanel>
            <CommonStat statName="Hp" value="1000" effectType="maxHp" statType="building"/>
            </StatPanel><WeaponPanel><Weapon weaponName="Cannon" weaponTabName="Main" weaponId="W_Cannon">
            <CommonStat statName="Range" value="7" statType="range"/></Weapon></WeaponPanel></Card></UnitInfo>)";
        // A document cached from another test's XML would hide the text set above, so the cache is
        // dropped after the XML changes.
        Torka::UnitInfoDocument::ResetCache();
        auto& sheet = *data.BattleDatasheet;
        // Both buildings are in the battle data, but only US_Base has a Card element. The side
        // block therefore stays empty because of the missing element and not because of an unknown
        // unit.
        for (const char* id : {"US_Base", "US_Side"}) {
            auto unit = std::make_shared<Torka::UnitData>();
            unit->id = id;
            unit->type = Torka::UnitType::building;
            sheet.UnitData[unit->id] = unit;
        }
        auto skill = std::make_shared<Torka::CmdrSkillData>();
        skill->id = "SK_Fort";
        skill->category = "US_Cmdr";
        skill->kind = Torka::CmdrSkillKind::passive;
        skill->effectId = "EF_Hp";
        sheet.CmdrSkillData[skill->id] = skill;
        auto effect = std::make_shared<Torka::EffectData>();
        effect->id = "EF_Hp";
        effect->type = Torka::EffectType::maxHp;
        effect->method = Torka::EffectMethod::ratio;
        // A ratio effect adds its share of the row's value: 1000 + 1000 * 0.1 gives the 1100
        // expected below.
        effect->value = {0.1f};
        sheet.EffectData[effect->id] = effect;
    }
    void TearDown() override
    {
        // Dropped here too, so that the next test does not read this fixture's two-panel document.
        Torka::UnitInfoDocument::ResetCache();
        DeckCardFixture::TearDown();
    }
};

TEST_F(CommandInfoPopupUITest, TheBaseRowsShowTheSkillsEffectAndAMissingSideBuildingLeavesItsBlockEmpty)
{
    OpenLobby();
    Torka::CmdrCardChange fort;
    fort.AddAffectSkill("US_Base", "SK_Fort");
    struct Case
    {
        const char* rule;
        Torka::CmdrCardChange table;
        std::vector<std::string> effects;
        std::string hp;
    };
    // The skill and its effect are in the datasheet for both cases. Only the table differs, so the
    // second case shows that a skill the table does not name leaves the row at 1000.
    const Case cases[] = {
        {"a skill raising the base's hit points by a tenth", fort, {"EF_Hp"}, "1100"},
        {"no skill for the base", Torka::CmdrCardChange(), {}, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CommandInfoPopupUI* popup = CommandInfoPopupUI::Open();
        ASSERT_NE(popup, nullptr);
        popup->Init(Node(), c.table);
        ASSERT_NE(popup->Datayard(), nullptr);
        EXPECT_NE(popup->Datayard()->Get("Close").AsCallable(), nullptr);

        // A known unit without skills gives an empty list and not null, which is why the pointer
        // is checked apart from its contents.
        const Torka::EffectIdList effects = popup->InitAffectBySkill("US_Base");
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(*effects, c.effects);
        // Index 0 is the base and index 1 the side building.
        const Torka::UnitPanel* base = popup->BuildingPanel(0);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->UnitId(), "US_Base");
        ASSERT_NE(base->StatPanelElement(), nullptr);
        const auto& rows = base->StatPanelElement()->CommonStatStorage();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->Display(), c.hp);
        ASSERT_NE(base->WeaponPanelElement(), nullptr);
        ASSERT_EQ(base->WeaponPanelElement()->WeaponStorage().size(), 1u);
        // Compared with the panel's own name and not with a literal, so the check holds whatever
        // text the weapon name resolves to.
        EXPECT_EQ(popup->Datayard()->Get("BaseWeaponName").Value(),
                  Storage(base->WeaponPanelElement()->WeaponStorage()[0]->WeaponName()));

        // The row's widget sits on the base block's first anchor.
        Host::SceneObject* block = Nimbra::NimbraTagFindExt::FindNimbraTag(*popup, "ProfileBaseInfoStat");
        ASSERT_NE(block, nullptr);
        // Searched inside the block, because the side block has an anchor with the same tag and a
        // search from the popup could return the wrong one.
        Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(*block, "AnchorStatInfo_01");
        ASSERT_NE(anchor, nullptr);
        ASSERT_GT(anchor->ChildCount(), 0);
        auto* widget = anchor->GetChild(0).GetComponent<Nimbra::NimbraDatayard>();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->Get("StatValue").Value(), Storage(c.hp));

        // The side bunker has no element: no panel, no widget and no weapon name.
        Host::SceneObject* side = Nimbra::NimbraTagFindExt::FindNimbraTag(*popup, "ProfileSideInfoStat");
        ASSERT_NE(side, nullptr);
        Host::SceneObject* sideAnchor = Nimbra::NimbraTagFindExt::FindNimbraTag(*side, "AnchorStatInfo_01");
        ASSERT_NE(sideAnchor, nullptr);
        EXPECT_EQ(sideAnchor->ChildCount(), 0);
        EXPECT_EQ(popup->BuildingPanel(1), nullptr);
        // The key holds an empty string and is not left unset.
        EXPECT_EQ(popup->Datayard()->Get("SideWeaponName").Value(), Storage(std::string()));
        popup->Close(true);
    }
}

// Null marks a unit the battle data does not know, while a known unit that no skill affects gets
// an empty list.
TEST_F(CommandInfoPopupUITest, AUnitMissingFromTheBattleDataHasNoEffectList)
{
    OpenLobby();
    CommandInfoPopupUI* popup = CommandInfoPopupUI::Open();
    ASSERT_NE(popup, nullptr);
    popup->Init(Node(), Torka::CmdrCardChange());
    EXPECT_EQ(popup->InitAffectBySkill("US_Nowhere"), nullptr);
}

}  // namespace
}  // namespace TorkaTest
