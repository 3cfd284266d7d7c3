// The project's unit-info documents as the detail screens read them: every element builds its panel
// without a warning at every level its screen passes, the rows read the level's element of the battle
// tables, and every text the documents name is in the strings sheet.
#include "Battle/ProjectFiles.h"
#include "System/SystemFixture.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Torka;

// Loads the project's game data, builds detail panels from its three unit-info documents and
// compares the rows with expected numbers. The fixture installs the game data and the UI root
// globally and collects log messages other than Info in one list. A panel test parses a document,
// finds an element, builds its panel for a card level or a faction level and calls Display() on
// the rows, so display templates run as well as values. The Write helpers walk a panel and recurse
// into popup rows that open another unit. The last test builds no panels: it checks the ids in the
// raw XML against strings.csv.
class ProjectUnitInfoTest : public TorkaTest::SystemFixture
{
protected:
    // The log callback is registered last, so messages logged while the data loads and the root is
    // created stay out of the list the tests check.
    void SetUp() override
    {
        SystemFixture::SetUp();
        SetGameData(DatasheetCook::LoadGameData(Torka::Test::kDataDir));
        SetNimbraRoot(&TorkaNimbra::CreateNimbraRoot(world.GetScene().CreateObject("UIRoot")));
        mWarnToken = OstrelLib::LDebug::AddLogCallback([this](auto level, const std::string& message) {
            // Anything above or beside Info counts, so a logged error fails a panel test just as a
            // warning does.
            if (level != OstrelLib::LDebug::LogLevel::Info)
                warnings.push_back(message);
        });
    }
    // The callback captures this, so it has to go before the fixture does. The root is cleared
    // here because its object belongs to world, a member that is destroyed only after TearDown.
    void TearDown() override
    {
        OstrelLib::LDebug::RemoveLogCallback(mWarnToken);
        SetNimbraRoot(nullptr);
        SetGameData(nullptr);
        SystemFixture::TearDown();
    }

    // On a failed parse EXPECT_TRUE records the failure and the null still goes back, so callers
    // check the result before using it. A fatal ASSERT cannot stand here, because gtest allows it
    // only in functions that return void.
    static std::shared_ptr<UnitInfoDocument> Document(const std::string& text, const char* name)
    {
        auto document = UnitInfoDocument::Parse(text, name);
        EXPECT_TRUE(document) << name;
        return document;
    }

    // Writes every row of the panel (and builds the panels of its unit rows), as the screens do.
    static void WriteRows(const StatRows& rows, const EffectIdList& effects)
    {
        // Asking for the text runs the row's template; a warning logged on the way reaches the
        // list through the callback.
        for (const CommonStat* row : rows.CommonStatStorage())
            EXPECT_FALSE(row->Display().empty()) << row->Element().path();
        for (PopupStat* row : rows.PopupStatStorage()) {
            EXPECT_FALSE(row->Display().empty()) << row->Element().path();
            // Only Unit popups are asked for a nested panel, built with the same effects.
            // WriteUnit leads back to WriteRows, so the walk goes as deep as the documents nest
            // units and ends at a panel without such rows.
            if (row->PopupStatType() == EPopupStatType::Unit) {
                const UnitPanel* nested = row->UnitPanel(effects);
                // A failure here leaves only this helper; the test that called it carries on with
                // its next panel.
                ASSERT_NE(nested, nullptr) << row->Element().path();
                WriteUnit(*nested, effects);
            }
        }
    }
    // A weapon is itself a set of stat rows, so it takes the same walk, popups included.
    static void WriteWeapons(const Torka::WeaponPanelElement& weapons, const EffectIdList& effects)
    {
        for (const auto& weapon : weapons.WeaponStorage())
            WriteRows(*weapon, effects);
    }
    static void WriteUnit(const UnitPanel& panel, const EffectIdList& effects)
    {
        // Either block may be absent and is then skipped; a test asserts beforehand the blocks its
        // screen cannot do without.
        if (panel.StatPanelElement() != nullptr)
            WriteRows(*panel.StatPanelElement(), effects);
        if (panel.WeaponPanelElement() != nullptr)
            WriteWeapons(*panel.WeaponPanelElement(), effects);
    }

    Host::World world;
    // Never cleared during a test, so one warning from any of the panels is still there at the
    // final check.
    std::vector<std::string> warnings;

private:
    OstrelLib::LDebug::CallbackToken mWarnToken = 0;
};

TEST_F(ProjectUnitInfoTest, EveryElementBuildsItsPanelAtEveryLevelOfItsScreen)
{
    const auto& data = *GameData();
    const auto units = Document(data.UnitInfoXml, "UnitInfoXml");
    const auto aces = Document(data.AceUnitInfoXml, "AceUnitInfoXml");
    const auto skills = Document(data.CmdrSkillInfoXml, "CmdrSkillInfoXml");
    // Ends the test if a parse failed, since all three documents are dereferenced below.
    ASSERT_TRUE(units && aces && skills);
    const BattleDatasheet& sheet = *data.BattleDatasheet;

    // Without skill effects, and with every effect of the battle data working on the rows.
    auto everyEffect = std::make_shared<std::vector<std::string>>();
    // Every id goes in, whatever the effect's type or target, so rows also meet effects that do
    // not concern them.
    for (const auto& [id, effect] : sheet.EffectData)
        everyEffect->push_back(id);
    // The braced list lives as long as the loop, so the reference stays valid through both passes.
    for (const EffectIdList& effects : {EffectIdList(), EffectIdList(everyEffect)}) {
        // The unit detail: every card (and the Ace tab of every Ace card) at card levels 1..15, faction 0.
        for (const auto& [id, card] : sheet.CardData) {
            // An id such as US_Rifleman_Ace is looked up twice: as a Card in the unit document and
            // as an ACard in the ace document.
            const bool ace = id.ends_with("_Ace");
            for (int level = 1; level <= 15; ++level) {
                const auto panel =
                    units->BuildUnitPanel(units->FindElement("Card", id), id, level, 0, effects);
                ASSERT_NE(panel, nullptr) << id << " at level " << level;
                // A card has to have a stat block, while its weapon block is optional.
                ASSERT_NE(panel->StatPanelElement(), nullptr) << id;
                WriteUnit(*panel, effects);
                if (ace) {
                    const auto acePanel =
                        aces->BuildUnitPanel(aces->FindElement("ACard", id), id, level, 0, effects);
                    ASSERT_NE(acePanel, nullptr) << id << " at level " << level;
                    WriteUnit(*acePanel, effects);
                }
            }
        }
        // The command info: each faction's buildings at card level 0 and faction levels 1..15.
        for (const char* faction : {"US", "GE", "SU", "GO"})
            for (const char* building : {"Base", "Side"}) {
                // Gives eight ids, from US_Base to GO_Side; at 15 levels each that is 120 panels
                // for one effect list.
                const std::string id = std::string(faction) + "_" + building;
                for (int level = 1; level <= 15; ++level) {
                    const auto panel =
                        units->BuildUnitPanel(units->FindElement("Card", id), id, 0, level, effects);
                    ASSERT_NE(panel, nullptr) << id << " at faction level " << level;
                    // The requirement is the reverse of a card's: a building needs its weapon
                    // block, and the stat block is optional.
                    ASSERT_NE(panel->WeaponPanelElement(), nullptr) << id;
                    WriteUnit(*panel, effects);
                }
            }
        // The skill detail: every skill element at card level 0 and faction levels 1..15.
        for (const pugi::xml_node skill : skills->Root().children("CmdrSkill"))
            for (int level = 1; level <= 15; ++level) {
                const auto panel = skills->BuildCmdrSkillPanel(skill, 0, level, effects);
                ASSERT_NE(panel, nullptr) << skill.attribute("id").value() << " at faction level " << level;
                ASSERT_TRUE(panel->UnitPanel() != nullptr || panel->WeaponPanelElement() != nullptr)
                    << skill.attribute("id").value();
                // For a skill that deploys a unit, the weapons are reached through the unit's
                // panel; otherwise the skill panel holds the weapon block itself.
                if (panel->UnitPanel() != nullptr)
                    WriteUnit(*panel->UnitPanel(), effects);
                else
                    WriteWeapons(*panel->WeaponPanelElement(), effects);
            }
    }
    // gtest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Rows read the level's element of the tables: a card at its card level, a building or a skill at the
// faction level, a splash row at its fixed element, a range with its minimum written first.
TEST_F(ProjectUnitInfoTest, RowsReadTheTablesAtTheLevelOfTheirScreen)
{
    // The cases are filled by position, so the order of the fields matters; effect comes last with
    // a default so that most cases can omit it.
    struct Case
    {
        const char* document;
        const char* element;
        // One of the two is 0 in every case: cards and aces set the first, buildings and skills
        // the second.
        int cardLevel, factionLevel;
        const char* statName;
        int weapon;  // -1: the stat block
        // The number before skill effects. With SU_Bratstvo_Atk, SU_Strelok at level 1 keeps the
        // value 17, while the display shows 17 * 1.05 = 17.85 rounded up to 18.
        float value;
        // The step to the next level: Card.Stat.Level at 7 gains 1, and Hp at level 15, the last
        // one, gains 0.
        int gain;
        const char* display;
        const char* effect = nullptr;  // a skill effect working on the panel
    };
    const Case cases[] = {
        {"UnitInfoXml", "US_Rifleman", 7, 0, "Card.Stat.Level", -1, 7, 1, "7"},
        {"UnitInfoXml", "US_Rifleman", 1, 0, "Card.Stat.Hp", -1, 160, 13, "160"},
        {"UnitInfoXml", "US_Rifleman", 15, 0, "Card.Stat.Hp", -1, 339, 0, "339"},
        {"UnitInfoXml", "US_Rifleman", 3, 0, "Card.Stat.DamageInfantry", 0, 21, 1, "21"},
        {"UnitInfoXml", "US_Rifleman", 3, 0, "Card.Stat.MoveSpeed", -1, 1.6f, 0, "1.6"},
        {"UnitInfoXml", "US_Howitzer", 2, 0, "Card.Stat.AtkRange", 0, 11, 0, "3~11"},
        {"UnitInfoXml", "US_Howitzer", 9, 0, "Card.Stat.SplashRange", 0, 2.4f, 0, "2.4"},
        {"UnitInfoXml", "GE_Base", 0, 3, "Card.Stat.Hp", -1, 4400, 200, "4400"},
        {"AceUnitInfoXml", "US_Rifleman_Ace", 2, 0, "Card.Stat.Hp", -1, 190, 15, "190"},
        {"CmdrSkillInfoXml", "US_Hartley_A_Barrage", 0, 4, "Card.Stat.DamageBuilding", 0, 149, 9, "149"},
        {"CmdrSkillInfoXml", "US_Hartley_A_Barrage", 0, 4, "Card.Stat.SplashRange", 0, 3, 0, "3"},
        {"CmdrSkillInfoXml", "US_Hartley_A_Airborne", 0, 2, "Card.Stat.UnitCount", -1, 4, 0, "4"},
        // A permanent attack ratio of 0.05 raises the damage rows (rounded up), and leaves the others.
        {"UnitInfoXml", "SU_Strelok", 1, 0, "Card.Stat.DamageInfantry", 0, 17, 1, "18", "SU_Bratstvo_Atk"},
        {"UnitInfoXml", "SU_Strelok", 3, 0, "Card.Stat.DamageInfantry", 0, 20, 1, "21", "SU_Bratstvo_Atk"},
        {"UnitInfoXml", "SU_Strelok", 1, 0, "Card.Stat.AtkSpeed", 0, 1.2f, 0, "1.2", "SU_Bratstvo_Atk"},
    };
    const auto& data = *GameData();
    for (const Case& c : cases) {
        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string name = c.document;
        const auto document = Document(name == "UnitInfoXml"      ? data.UnitInfoXml
                                       : name == "AceUnitInfoXml" ? data.AceUnitInfoXml
                                                                  : data.CmdrSkillInfoXml,
                                       c.document);
        ASSERT_TRUE(document);
        // Either null, for no effects, or a list holding the one id.
        const EffectIdList effects =
            c.effect != nullptr ? std::make_shared<std::vector<std::string>>(1, c.effect) : nullptr;
        // These two own whichever panel is built; the raw pointers after them look into it, so the
        // owners must live to the end of the pass.
        std::unique_ptr<CmdrSkillPanel> skill;
        std::unique_ptr<UnitPanel> unit;
        const UnitPanel* panel = nullptr;
        const Torka::WeaponPanelElement* weapons = nullptr;
        if (name == "CmdrSkillInfoXml") {
            skill = document->BuildCmdrSkillPanel(document->FindElement("CmdrSkill", c.element), c.cardLevel,
                                                  c.factionLevel, effects);
            ASSERT_NE(skill, nullptr) << c.element;
            panel = skill->UnitPanel();
            weapons = panel != nullptr ? panel->WeaponPanelElement() : skill->WeaponPanelElement();
        } else {
            unit = document->BuildUnitPanel(
                document->FindElement(name == "UnitInfoXml" ? "Card" : "ACard", c.element), c.element,
                c.cardLevel, c.factionLevel, effects);
            ASSERT_NE(unit, nullptr) << c.element;
            panel = unit.get();
            weapons = panel->WeaponPanelElement();
        }
        const StatRows* rows = nullptr;
        if (c.weapon < 0) {
            ASSERT_NE(panel, nullptr) << c.element;
            rows = panel->StatPanelElement();
        } else {
            ASSERT_NE(weapons, nullptr) << c.element;
            // at() throws when the weapon index is out of range, which fails the test instead of
            // reading past the end.
            rows = weapons->WeaponStorage().at(static_cast<std::size_t>(c.weapon)).get();
        }
        ASSERT_NE(rows, nullptr) << c.element;
        const CommonStat* row = nullptr;
        // Popup rows are not searched. The loop does not stop at a match, so if two rows share a
        // statName the last one is checked.
        for (const CommonStat* candidate : rows->CommonStatStorage())
            if (candidate->Attributes().at("statName") == c.statName)
                row = candidate;
        ASSERT_NE(row, nullptr) << c.element << " " << c.statName;
        EXPECT_FLOAT_EQ(row->Value(), c.value) << c.element << " " << c.statName;
        EXPECT_EQ(row->LevelUpIncreaseValue(), c.gain) << c.element << " " << c.statName;
        EXPECT_EQ(row->Display(), c.display) << c.element << " " << c.statName;
        // Only a skill effect that changed the number marks the row.
        EXPECT_EQ(row->IsChangedStat(), c.effect != nullptr && c.display != PanelUtil::NumberText(c.value))
            << c.element << " " << c.statName;
    }
    // A skill that only attacks has no unit block.
    const auto skills = Document(data.CmdrSkillInfoXml, "CmdrSkillInfoXml");
    const auto barrage =
        skills->BuildCmdrSkillPanel(skills->FindElement("CmdrSkill", "US_Hartley_A_Barrage"), 0, 1, nullptr);
    ASSERT_NE(barrage, nullptr);
    EXPECT_EQ(barrage->UnitPanel(), nullptr);
    EXPECT_NE(barrage->WeaponPanelElement(), nullptr);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Every text id the documents name, and the texts the detail screens show, exist in every language of
// the strings sheet; the placeholders are the ones the screens fill.
TEST_F(ProjectUnitInfoTest, EveryTextTheDocumentsAndScreensNameIsInTheStringsSheet)
{
    const StringTableDepot depot = StringTableDepot::FromCsv(
        Torka::Test::ReadText(Torka::Test::kDataDir / "Strings" / "strings.csv"), "strings.csv");
    // Pairs of a text id and a placeholder its text must contain. The ids listed here are those of
    // the screens; the loop below adds those of the documents. A repeated id only repeats its
    // check.
    std::vector<std::pair<std::string, std::string>> wanted = {
        {"Card.StatValue.perSecond", ""},
        {"Card.StatValue.noDamage", ""},
        {"System.Text.IncreaseFront", "{Value}"},
        {"System.Text.CannotPlay", ""},
        {"System.Text.NeutralFactionTitle", ""},
        {"System.Text.NeutralFactionDesc_1", ""},
        {"System.Message.NotEnoughCard", "{Count}"},
        {"System.Message.NeutralFactionCardUpgradeAlram", ""},
        {"System.Message.CmdrSkillSlotOpenCondition", ""},
        {"System.Message.CantUseSkill", ""},
        {"Ace.System.Error", ""},
    };
    const auto& data = *GameData();
    // Pointers, because a braced list of strings would copy each document.
    for (const std::string* text : {&data.UnitInfoXml, &data.AceUnitInfoXml, &data.CmdrSkillInfoXml}) {
        // Parsed anew for each text and gone after the pass, so the ids are copied into wanted.
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(text->data(), text->size()));
        // The // form finds these attributes at any depth, so rows of panels nested in popups are
        // included.
        for (const pugi::xpath_node found :
             document.select_nodes("//@statName | //@weaponName | //@weaponTabName"))
            wanted.emplace_back(found.attribute().value(), "");
        // The name id is composed, for example Unit.Name.US_Rifleman_Ace; a document without ACard
        // elements adds nothing here.
        for (const pugi::xml_node ace : document.document_element().children("ACard"))
            wanted.emplace_back(std::string("Unit.Name.") + ace.attribute("id").value(), "");
    }
    for (const std::string& language : depot.GetAllLanguages()) {
        std::string hash;
        const auto table = depot.GetStringTable(language, hash);
        ASSERT_TRUE(table) << language;
        for (const auto& [id, placeholder] : wanted) {
            const auto found = table->find(id);
            // Fatal, because the next checks dereference found.
            ASSERT_TRUE(found != table->end()) << language << ": " << id;
            EXPECT_FALSE(found->second.empty()) << language << ": " << id;
            EXPECT_NE(found->second.find(placeholder), std::string::npos) << language << ": " << id;
        }
    }
}

}  // namespace
