// The stat model over small unit-info documents: values and level-up gains from "value" (level names,
// level-indexed data-sheet reads, fixed indexes), commander-skill effects on a row, display templates and
// their conversions, the commander-skill blocks, and the document errors that give no panel and one
// warning. Document expressions run read-only: a published action is never called.
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "System/SystemFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using namespace Torka;

// Builds a small battle data set in code, sends XML snippets through UnitInfoDocument and checks
// the rows, texts or warning that come out. The fixture creates a world with a string table, one
// unit, one weapon, four effects made by this helper and a speed table, and publishes an action
// that counts its calls. One loop runs a table of cases: it stores the case's XML in the game
// data, builds a card or skill panel, then branches into errors, skills or plain rows. Each pass
// clears the warnings and the document cache and expects the shared data-sheet index back at 0. A
// second test gives malformed text straight to Parse.
std::shared_ptr<EffectData> Effect(const char* id, EffectType type, EffectMethod method, float value,
                                   UnitTypeBits target = UnitTypeBits::none)
{
    auto effect = std::make_shared<EffectData>();
    effect->id = id;
    effect->type = type;
    effect->method = method;
    effect->value = {value};
    // Of the four effects only E_Heavy names a target, which is why it changes the heavy row and
    // leaves the infantry row at 50.
    effect->target = target;
    return effect;
}

class StatModelTest : public SystemFixture
{
protected:
    // The world and its components come first, the string table and UI root next, and the data the
    // cases read last. A failed ASSERT here makes gtest skip the test body but still run TearDown.
    void SetUp() override
    {
        SystemFixture::SetUp();
        world = std::make_unique<Host::World>();
        Host::SceneObject& torka = world->GetScene().CreateObject("Torka");
        torka.AddComponent<TorkaAssets>();
        // The class keyword makes the name mean the type even where a function of the same name
        // would hide it.
        torka.AddComponent<class SceneData>();
        torka.AddComponent<TorkaContext>();
        // The table is saved before String()->Init() so that the texts exist by then. The
        // conversion case relies on it: it expects "Fast", the ENG text of Speed.Fast.
        ASSERT_TRUE(
            TorkaUtil::Save(TorkaUtil::StringTableFile, StringTableDepot::FromCsv("Id,ENG\n"
                                                                                  "Card.Stat.Hp,Health\n"
                                                                                  "Speed.Slow,Slow\n"
                                                                                  "Speed.Fast,Fast\n",
                                                                                  "strings.csv")));
        String()->Init();
        root = &TorkaNimbra::CreateNimbraRoot(world->GetScene().CreateObject("UIRoot"));
        SetNimbraRoot(root);
        // The cases name this action in a value and in a display piece; calls staying at 0 proves
        // that neither ran it.
        root->Set("CountCall", Nimbra::NimbraValue::Function([this] { ++calls; }));
        mWarningToken = OstrelLib::LDebug::AddLogCallback(
            [this](OstrelLib::LDebug::LogLevel level, const std::string& message) {
                // Only the Warning level is kept, so the expected count of one is not disturbed by
                // messages of other levels.
                if (level == OstrelLib::LDebug::LogLevel::Warning)
                    warnings.push_back(message);
            });

        auto& data = *GetGameData();
        data.BattleDatasheet = std::make_shared<BattleDatasheet>();
        auto unit = std::make_shared<UnitData>();
        unit->id = "U_Rifle";
        // One element for each level, read at level - 1: card level 3 reads 300 and gains 400 -
        // 300 = 100. Level 4 reads the last element, so its gain is 0. Adding an element would
        // change that top-level case.
        unit->hp = {100, 200, 300, 400};
        data.BattleDatasheet->UnitData[unit->id] = unit;
        auto weapon = std::make_shared<WeaponData>();
        weapon->id = "W_Gun";
        // A splashRange row with valueIndex 2 reads the second element, 2.5, at level 1 and at
        // level 3 alike. The atkSpeed row ignores valueIndex and, having no levelType, reads the
        // first element, 1.5.
        weapon->splashRange = {1.5f, 2.5f, 3.5f};
        // Feeds {value2} for a weapon with isAmplify: 40 * (1 + 0.5) = 60. The plus sign in a
        // template joins pieces without adding, so "{value}+{value2}" shows "4060".
        weapon->amplifyMax = 0.5f;
        data.BattleDatasheet->WeaponData[weapon->id] = weapon;
        // Traced through the cases, the ratio 0.1 turns 1000 into 1100, the add of 0.25 turns 1.5
        // into 1.75 and the ratio 0.5 turns 50 into 75. E_Show changes no number; its presence
        // decides whether a popup row is built.
        for (auto effect :
             {Effect("E_Hp", EffectType::maxHp, EffectMethod::ratio, 0.1f),
              Effect("E_Move", EffectType::moveSpeed, EffectMethod::add, 0.25f),
              Effect("E_Heavy", EffectType::atk, EffectMethod::ratio, 0.5f, UnitTypeBits::heavy),
              Effect("E_Show", EffectType::cloak, EffectMethod::add, 1)})
            data.BattleDatasheet->EffectData[effect->id] = effect;
        // Each row holds the lowest speed for its text, so 1.5 lies past the minimum of 1.0 and
        // becomes Speed.Fast.
        for (auto [min, text] : {std::pair{0.0f, "Speed.Slow"}, std::pair{1.0f, "Speed.Fast"}}) {
            auto row = std::make_shared<ConvertMoveSpeedData>();
            row->moveSpeedValueMin = min;
            row->stingId = text;
            data.ConvertMoveSpeedData.push_back(row);
        }
    }
    // The callback goes first because it captures this, and the root is cleared before the world
    // that holds its object is destroyed.
    void TearDown() override
    {
        OstrelLib::LDebug::RemoveLogCallback(mWarningToken);
        // Drops documents built from this test's XML, so a later test does not receive them.
        UnitInfoDocument::ResetCache();
        SetNimbraRoot(nullptr);
        world.reset();
        SystemFixture::TearDown();
    }

    std::unique_ptr<Host::World> world;
    // Not an owner: the object lives in the world's scene, so the pointer is invalid once the
    // world is reset.
    Nimbra::NimbraDatayard* root = nullptr;
    // Not reset between cases, so a single unwanted call also fails the cases that follow it.
    int calls = 0;
    std::vector<std::string> warnings;

private:
    OstrelLib::LDebug::CallbackToken mWarningToken = 0;
};

// One row of a card's stat block (or of its first weapon), or a skill's blocks; a document error expects no
// panel and one warning holding every text of `warns`.
struct Case
{
    // The cases use designated initializers, which C++ requires in declaration order, so a new or
    // moved field has to fit the order used there. Optional fields left out are not checked.
    const char* what;
    const char* elements;  // the root's children
    int cardLevel = 1;
    int factionLevel = 0;
    // Left out, the panel gets a null list; given, a list with exactly these ids.
    std::optional<std::vector<std::string>> effects = {};
    bool inWeapon = false;
    // An index into the rows of the chosen block, counted from 0: in the atk cases 0 is the
    // infantry row and 1 the heavy row.
    std::size_t row = 0;
    // The number before effects: with E_Hp the value stays 1000 and only the display becomes 1100.
    std::optional<float> value = {};
    std::optional<int> gain = {};
    const char* display = nullptr;
    std::optional<bool> changed = {};
    std::optional<int> statCount = {};
    // A non-empty list makes the case an error case; its value, gain and display are then not
    // looked at.
    std::vector<const char*> warns = {};
    bool skill = false;
    // Must be set whenever skill is true, because the loop dereferences it without asking.
    std::optional<bool> unitBlock = {};
};

TEST_F(StatModelTest, RowsOfTheDocumentsAndTheirErrors)
{
    // Besides the numbers, the cases fix how attributes are spelled. Bools are accepted as True,
    // true and TRUE, but "yes" is an error. Enum names are matched with their case, so
    // levelType="cardLevel" is rejected where "CardLevel" works. A gain on #CardLevel is 1, the
    // step from 7 to 8.
    const std::vector<Case> cases = {
        {.what = "#CardLevel with a level-up gain",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="#CardLevel" levelUpStat="True"/></StatPanel></Card>)",
         .cardLevel = 7,
         .value = 7,
         .gain = 1},
        {.what = "card level 3 reads element 2",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat statName="Card.Stat.Hp" value="{$UnitData.U_Rifle.hp}" levelType="CardLevel" levelUpStat="true"/></StatPanel></Card>)",
         .cardLevel = 3,
         .value = 300,
         .gain = 100,
         .display = "300"},
        {.what = "at the top level no element follows: no gain",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="{$UnitData.U_Rifle.hp}" levelType="CardLevel" levelUpStat="TRUE"/></StatPanel></Card>)",
         .cardLevel = 4,
         .value = 400,
         .gain = 0},
        {.what = "valueIndex 2 on splashRange at level 1",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat statType="splashRange" valueIndex="2" levelType="CardLevel" value="{$WeaponData.W_Gun.splashRange}"/></StatPanel></Card>)",
         .cardLevel = 1,
         .value = 2.5f},
        {.what = "valueIndex 2 on splashRange at level 3",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat statType="splashRange" valueIndex="2" levelType="CardLevel" value="{$WeaponData.W_Gun.splashRange}"/></StatPanel></Card>)",
         .cardLevel = 3,
         .value = 2.5f},
        {.what = "valueIndex on another row is ignored",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat statType="atkSpeed" valueIndex="2" value="{$WeaponData.W_Gun.splashRange}"/></StatPanel></Card>)",
         .cardLevel = 3,
         .value = 1.5f},
        {.what = "a popup row only with its effect: without it",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="1"/><PopupStat value="2" showWhenEffectIdOnly="E_Show"/></StatPanel></Card>)",
         .effects = std::vector<std::string>{"E_Move"},
         .statCount = 1},
        {.what = "a popup row only with its effect: with it",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="1"/><PopupStat value="2" showWhenEffectIdOnly="E_Show"/></StatPanel></Card>)",
         .effects = std::vector<std::string>{"E_Show"},
         .statCount = 2},
        {.what = "a permanent maxHp ratio 0.1",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="1000" effectType="maxHp"/></StatPanel></Card>)",
         .effects = std::vector<std::string>{"E_Hp"},
         .value = 1000,
         .display = "1100",
         .changed = true},
        {.what = "a moveSpeed add 0.25",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="1.5" effectType="moveSpeed"/></StatPanel></Card>)",
         .effects = std::vector<std::string>{"E_Move"},
         .display = "1.75",
         .changed = true},
        {.what = "an atk effect for heavy leaves an infantry row",
         .elements =
             R"(<Card id="C"><WeaponPanel><Weapon weaponType="weapon"><CommonStat statType="infantry" value="50" effectType="atk"/><CommonStat statType="heavy" value="50" effectType="atk"/></Weapon></WeaponPanel></Card>)",
         .effects = std::vector<std::string>{"E_Heavy"},
         .inWeapon = true,
         .display = "50",
         .changed = false},
        {.what = "the same effect changes a heavy row",
         .elements =
             R"(<Card id="C"><WeaponPanel><Weapon weaponType="weapon"><CommonStat statType="infantry" value="50" effectType="atk"/><CommonStat statType="heavy" value="50" effectType="atk"/></Weapon></WeaponPanel></Card>)",
         .effects = std::vector<std::string>{"E_Heavy"},
         .inWeapon = true,
         .row = 1,
         .display = "75",
         .changed = true},
        {.what = "{value}+{value2} at 40 with amplify 0.5",
         .elements =
             R"(<Card id="C"><WeaponPanel><Weapon weaponId="W_Gun" isAmplify="True"><CommonStat value="40" display="{value}+{value2}"/></Weapon></WeaponPanel></Card>)",
         .inWeapon = true,
         .value = 40,
         .display = "4060"},
        {.what = "a range conversion yields only the table's text",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="1.5" display="~+{value}+/s" rangeConvertToValue="ConvertMoveSpeedData"/></StatPanel></Card>)",
         .display = "Fast"},
        {.what = "an atkRange template of three pieces keeps its first two unevaluated",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="5" effectType="atkRange" display="{Missing}+~+{value}"/></StatPanel></Card>)",
         .display = "{Missing}~5"},
        {.what = "a display piece naming a published action runs nothing",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="7" display="{CountCall}+{value}"/></StatPanel></Card>)",
         .display = "7"},
        {.what = "a skill with only a weapon block has no unit block",
         .elements =
             R"(<CmdrSkill id="C"><WeaponPanel><Weapon><CommonStat value="3"/></Weapon></WeaponPanel></CmdrSkill>)",
         .skill = true,
         .unitBlock = false},
        {.what = "a skill with both blocks deploys a unit",
         .elements =
             R"(<CmdrSkill id="C" unitId="U_Rifle"><StatPanel><PopupStat popupType="Unit" unitId="U_Rifle" value="3"><StatPanel><CommonStat value="4"/></StatPanel></PopupStat></StatPanel><WeaponPanel/></CmdrSkill>)",
         .skill = true,
         .unitBlock = true},
        // Errors of the document.
        {.what = "an element name outside the stat kinds",
         .elements = R"(<Card id="C"><StatPanel><Bogus value="1"/></StatPanel></Card>)",
         .warns = {"UnitInfoXml", "\"C\"", "Bogus"}},
        {.what = "a malformed bool",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="1" levelUpStat="yes"/></StatPanel></Card>)",
         .warns = {"UnitInfoXml", "\"C\"", "levelUpStat", "yes"}},
        {.what = "an enum name in another case",
         .elements =
             R"(<Card id="C"><StatPanel><PopupStat value="1" levelType="cardLevel"/></StatPanel></Card>)",
         .warns = {"UnitInfoXml", "\"C\"", "levelType", "cardLevel"}},
        {.what = "a value that is not a number",
         .elements =
             R"(<Card id="C"><WeaponPanel><Weapon><CommonStat value="abc"/></Weapon></WeaponPanel></Card>)",
         .warns = {"UnitInfoXml", "\"C\"", "value", "abc"}},
        {.what = "a level-indexed read at index -1",
         .elements =
             R"(<Card id="C"><StatPanel><CommonStat value="{$UnitData.U_Rifle.hp}" levelType="CardLevel"/></StatPanel></Card>)",
         .cardLevel = 0,
         .factionLevel = 3,
         .warns = {"UnitInfoXml", "\"C\"", "value", "-1"}},
        {.what = "two elements of one id",
         .elements = R"(<Card id="C"><StatPanel/></Card><Card id="C"/>)",
         .warns = {"UnitInfoXml", "\"C\"", "id"}},
        {.what = "a value calling a published action",
         .elements = R"(<Card id="C"><StatPanel><CommonStat value="{CountCall}"/></StatPanel></Card>)",
         .warns = {"UnitInfoXml", "\"C\"", "value", "CountCall"}},
    };
    auto& data = *GetGameData();
    // The parameter holds the index that data-sheet reads use. It is shared by everything under
    // this root, so an index left behind by one row would shift later reads.
    RefDataSheetParam* references = TorkaNimbra::DataSheetParam(*root);
    ASSERT_NE(references, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case so that the count of one below belongs to that case alone.
        warnings.clear();
        // The XML behind the same document name changes with every case; a cached document could
        // still be the previous one.
        UnitInfoDocument::ResetCache();
        // The snippet becomes the content of a single root element, which lets a case supply two
        // sibling cards with the same id.
        const std::string text = std::string("<UnitInfo>") + c.elements + "</UnitInfo>";
        EffectIdList effects = c.effects ? std::make_shared<std::vector<std::string>>(*c.effects) : nullptr;
        const UnitPanel* unitPanel = nullptr;
        // The owners are declared outside the branches because unitPanel points into one of them
        // until the end of the pass.
        std::unique_ptr<UnitPanel> cardPanel;
        std::unique_ptr<CmdrSkillPanel> skillPanel;
        if (c.skill) {
            data.CmdrSkillInfoXml = text;
            const auto document = UnitInfoDocument::CmdrSkillInfo();
            ASSERT_NE(document, nullptr);
            skillPanel = document->BuildCmdrSkillPanel(document->FindElement("CmdrSkill", "C"), c.cardLevel,
                                                       c.factionLevel, effects);
            ASSERT_NE(skillPanel, nullptr);
            // A skill without a unit block is still a valid panel; only its UnitPanel() is null.
            EXPECT_EQ(skillPanel->UnitPanel() != nullptr, *c.unitBlock);
            // The second skill case has a WeaponPanel element in its XML, yet the skill panel
            // itself must return none, because the unit block takes precedence.
            EXPECT_EQ(skillPanel->WeaponPanelElement() != nullptr, !*c.unitBlock);
            unitPanel = skillPanel->UnitPanel();
        } else {
            data.UnitInfoXml = text;
            const auto document = UnitInfoDocument::UnitInfo();
            ASSERT_NE(document, nullptr);
            // The element's id is "C" while the unit passed is U_Rifle, so the "C" expected in
            // warnings shows that they name the element.
            cardPanel = document->BuildUnitPanel(document->FindElement("Card", "C"), "U_Rifle", c.cardLevel,
                                                 c.factionLevel, effects);
            unitPanel = cardPanel.get();
        }
        // Checked once after building and again after Display(), since the two steps evaluate
        // different expressions.
        EXPECT_EQ(calls, 0) << "a document expression called a published action";
        // Holds for failed builds too: the read at card level 0, which asks for index 0 - 1 = -1,
        // must also leave the index at 0.
        EXPECT_EQ(references->mFieldValueIndex, 0);
        if (!c.warns.empty()) {
            // One bad attribute or element is enough to give no panel at all; the document itself
            // was still found and parsed.
            EXPECT_EQ(unitPanel, nullptr);
            // Fatal, because warnings[0] is read next. Exactly one also means that lookup and
            // build do not both report the same error.
            ASSERT_EQ(warnings.size(), 1u);
            for (const char* part : c.warns)
                EXPECT_NE(warnings[0].find(part), std::string::npos) << warnings[0] << " lacks " << part;
            continue;
        }
        if (c.skill) {
            // The skill document is parsed for each panel, and the panel keeps it: its unit sub-popup reads
            // the row's element after the lookup's document is gone.
            if (*c.unitBlock) {
                // The popup row's own value is 3 and the row in its nested panel has 4, so reading
                // 4 proves that the nested element was used.
                PopupStat* popup = unitPanel->StatPanelElement()->PopupStatStorage().front();
                ASSERT_NE(popup->UnitPanel(nullptr), nullptr);
                EXPECT_EQ(popup->UnitPanel(nullptr)->StatPanelElement()->CommonStatStorage().front()->Value(),
                          4);
            }
            continue;
        }
        ASSERT_NE(unitPanel, nullptr);
        // The cast gives both branches of the conditional one pointer type, since weapons and the
        // stat block are different kinds of row sets.
        const StatRows* rows =
            c.inWeapon
                ? static_cast<const StatRows*>(unitPanel->WeaponPanelElement()->WeaponStorage().front().get())
                : unitPanel->StatPanelElement();
        ASSERT_NE(rows, nullptr);
        // Counts common and popup rows together: the case has one of each, so the count is 1
        // without E_Show and 2 with it.
        if (c.statCount) {
            EXPECT_EQ(rows->StatCount(), *c.statCount);
        }
        // Guards the index on the next line.
        ASSERT_LT(c.row, rows->StatStorage().size());
        const BaseStat& row = *rows->StatStorage()[c.row];
        if (c.value) {
            EXPECT_FLOAT_EQ(row.Value(), *c.value);
        }
        if (c.gain) {
            EXPECT_EQ(row.LevelUpIncreaseValue(), *c.gain);
        }
        // Display() evaluates the template at this point, so the checks of calls, index and
        // warnings have to come after it.
        if (c.display) {
            EXPECT_EQ(row.Display(), c.display);
        }
        if (c.changed) {
            EXPECT_EQ(row.IsChangedStat(), *c.changed);
        }
        EXPECT_EQ(calls, 0) << "a display piece called a published action";
        EXPECT_EQ(references->mFieldValueIndex, 0);
        // Covers the odd templates as well. The atkRange case keeps {Missing} as plain text and
        // the {CountCall} piece adds nothing to "7", and neither may log a warning.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

// Here the text is not well-formed XML, so Parse gives no document, unlike the error cases above,
// where the document exists and only the panel is refused.
TEST_F(StatModelTest, AMalformedDocumentIsWarnedWithItsPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<UnitInfo><Card id=\"C\">\n<StatPanel></Card></UnitInfo>", "line 2"},
        {"", "line 1, column 1"},
    };
    for (const auto& [text, place] : cases) {
        warnings.clear();
        EXPECT_EQ(UnitInfoDocument::Parse(text, "AceUnitInfoXml"), nullptr) << text;
        // Fatal for the same reason as in the loop above: the next two checks read warnings[0].
        ASSERT_EQ(warnings.size(), 1u) << text;
        // The name passed to Parse serves to identify the document in the message, next to the
        // place of the error.
        EXPECT_NE(warnings[0].find("AceUnitInfoXml"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(place), std::string::npos) << warnings[0];
    }
}

}  // namespace
}  // namespace TorkaTest
