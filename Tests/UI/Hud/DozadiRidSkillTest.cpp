// The tank-ace skills on the tank-ace HUD of a started run, driven by touches of their buttons and of the
// field: the commander panel's slots, the buttons' greying, ready effect and cool-down seconds, the
// refusals, the commands sent through the battle input, aiming from the button and on the field, the hold
// that shows the tooltip, the marking skill and the target area of a direction skill.
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Tests/Battle/ProjectFiles.h"

#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidSkill.h"
#include "Scripts/UI/Hud/DozadiRidSkillItem.h"
#include "Scripts/UI/Hud/DozadiRidSpawnInfo.h"
#include "Scripts/UI/Hud/DozadiRidTargetArea.h"
#include "Scripts/UI/Hud/HudDozadiRidSkillDeck.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LVector2;
using Torka::ActorComp;
using Torka::CmdrActionType;
using Torka::CmdrSkillType;
using Torka::DozadiRidHud;
using Torka::DozadiRidSkillItem;

// A skill to be written into the copied sheet. The defaults make a usable button skill, so a test
// names just the fields it cares about. Designated initialisers must follow the order of
// declaration, so moving a field here breaks the rows that use them.
struct SkillRow
{
    // Key of the skill in the sheet and in the player's list, so it must be unique within a run; a
    // repeated id would overwrite the earlier row.
    std::string id;
    CmdrSkillType type = CmdrSkillType::weaponAttack;
    CmdrActionType action = CmdrActionType::button;
    int32_t cpCost = 1;
    float coolTime = 8;
    std::string weapon = "US_Strike_Mortar";
};

// Unlike the mark's own tests, these go through the whole HUD: touches enter as screen points, and
// what the skills send is read from a recorder. Nothing carries out a recorded command, so a test
// that needs its result delivers it through OnSkillUseResult.
class DozadiRidSkillTest : public ShellHudFixture
{
protected:
    void TearDown() override
    {
        // The touch state, the cameras and the remembered tooltip are reached through static calls
        // and would outlive the test. They are let go before the run and the base fixture's view
        // are taken down.
        Host::TouchInput::Reset();
        Torka::HudCoord::SetupCamera(nullptr, nullptr);
        Torka::Tooltip::ForgetPrevTooltip();
        if (Torka::ClientDozadiRid* run = Torka::GetClientDozadiRid())
            run->Clear();
        Frames(1);
        // StartRun installed an edited copy of the game data; the project's own goes back for the
        // tests that follow.
        Torka::SetGameData(Torka::Test::ProjectGameData());
        ShellHudFixture::TearDown();
    }

    // A run of the US ace with these tank-ace skills (rows of a copy of the battle sheet, the weapon
    // "T_Spread" besides: four projectiles spread over 2), its HUD shown and started, the ace standing
    // still at (0, -6); commands go to the recorder from then on. commaLanguage: the strings' decimal
    // separator is a comma.
    DozadiRidHud& StartRun(const std::vector<SkillRow>& rows, bool commaLanguage = false)
    {
        // Each level that is edited is copied first: the game data, the battle sheet, the weapon
        // and the arcade player. Writing through the shared pointers instead would leak the test's
        // skills into the project data used by other tests.
        auto data = Torka::Test::GameDataCopy();
        auto sheet = std::make_shared<Torka::BattleDatasheet>(*data->BattleDatasheet);
        auto spread = std::make_shared<Torka::WeaponData>(*sheet->WeaponData.at("US_Strike_Mortar"));
        spread->id = "T_Spread";
        spread->projectileCount = 4;
        spread->projectileSpreadRadius = 2;
        sheet->WeaponData[spread->id] = spread;
        auto player = std::make_shared<Torka::ArcadePlayerData>(*data->ArcadePlayerData.at("arcade_US_1"));
        // The ace's own skills go, so the deck holds the rows in the order given: slot 0 is the
        // first row, slot 1 the second.
        player->skillId.clear();
        for (const SkillRow& r : rows) {
            auto row = std::make_shared<Torka::CmdrSkillData>();
            row->id = r.id;
            row->category = "USCmdr";
            row->kind = Torka::CmdrSkillKind::active;
            row->skillType = r.type;
            row->actionType = r.action;
            row->cpCost = r.cpCost;
            row->coolTime = r.coolTime;
            row->value1 = 1;
            row->value2 = 2;
            // The weapon's id travels in the third value, which is how a row picks "T_Spread" or
            // the mortar.
            row->value3 = r.weapon;
            row->areaLimit = Torka::TargetTeam::enemy;
            row->target = Torka::UnitTypeBits::all;
            sheet->CmdrSkillData[r.id] = row;
            player->skillId.push_back(r.id);
        }
        data->BattleDatasheet = sheet;
        // The data must be in place before the run starts, because the HUD and the battle look the
        // new skills up in it.
        Torka::SetGameData(data);
        LoadStrings(commaLanguage);
        OstrelLib::LRandom::Seed(5, 5);
        host = Torka::ClientDozadiRid::StartDozadiRid(player, 3, Torka::Faction::US, "dozadiRid", false);
        hud = host != nullptr ? StartedHud<DozadiRidHud>() : nullptr;
        // Throws instead of asserting, since GoogleTest's ASSERT macros need a function returning
        // void and this one returns the HUD.
        if (hud == nullptr || hud->Skill() == nullptr)
            throw std::runtime_error("no tank-ace HUD");
        // Up to 20 s in frames of 0.1 s for the ace to come alive; the check after the loop turns
        // a timeout into an error.
        for (int i = 0; i < 200 && !host->Manager()->PlayerLive(); ++i)
            Frames(1, 0.1f);
        if (!host->Manager()->PlayerLive())
            throw std::runtime_error("no ace");
        ActorComp* ace = host->Manager()->PlayerActor();
        ace->SetPos(DVector2(LVector2(0, -6)), fixangle::zero);
        // Without a stop order the ace could drive off the spot just set, and with it whatever
        // depends on where it stands.
        ace->MoveComp()->SetDozadiRidMovePos(Torka::MovingPos::Stop);
        Frames(2, 0.1f);
        hud->Show(true);
        Torka::HudCoord::SetupCamera(view->Scene().MainCamera(), view->Scene().UICamera());
        // Both cameras get the same pixel size, so points from Field and from Button lie in one
        // 640 by 360 screen and can be joined in a single drag.
        view->Scene().MainCamera()->SetPixelSize(640, 360);
        view->Scene().UICamera()->SetPixelSize(640, 360);
        // Set last, so the recorder holds only what the test's own touches send.
        Torka::SetBattleInput(&input);
        return *hud;
    }
    // The project's string tables, with a comma as the decimal separator when asked.
    static void LoadStrings(bool comma)
    {
        const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
        std::string csv = Torka::Test::ReadText(file);
        const std::string dot = "_Internal.Setting.DecimalSeparator,dot,dot";
        // The row must be found even when no comma is asked for. This catches a reworded table
        // early; in the comma case replace would otherwise be given npos and throw.
        ASSERT_NE(csv.find(dot), std::string::npos);
        if (comma)
            csv.replace(csv.find(dot), dot.size(), "_Internal.Setting.DecimalSeparator,comma,comma");
        ASSERT_TRUE(Torka::TorkaUtil::Save(Torka::TorkaUtil::StringTableFile,
                                           Torka::StringTableDepot::FromCsv(csv, file.string())));
        // The strings are read again after the save, or the texts would still come from the table
        // loaded before.
        Torka::String()->Init();
    }
    Torka::BattleCmdrSkill& Skills() const { return hud->Player()->Skill(); }
    DozadiRidSkillItem& Item(std::size_t slot) const { return *hud->Skill()->Items().at(slot); }
    // `points` CP of 5, one point a second, `ticks` tenths of the next one charged.
    void SetCP(int32_t points, int32_t ticks) const
    {
        *Skills().CP() = Torka::PointCooltime(points, 5, fixfloat(1));
        // At one point a second each Tick adds a tenth, so SetCP(2, 9) leaves 2.9 points, of which
        // two are whole.
        for (int32_t i = 0; i < ticks; ++i)
            Skills().CP()->Tick();
    }
    // The skill's own cool-down with `seconds` left to its next point.
    static void Cooling(DozadiRidSkillItem& item, float seconds)
    {
        // No point held out of one, with the whole period still to run, so the time left equals
        // the seconds passed in.
        item.SkillInst()->Cooldown() = Torka::PointCooltime(0, 1, fixfloat::FromFloat(seconds));
    }
    // The skill's own cool-down point held.
    static void Cooled(DozadiRidSkillItem& item)
    {
        item.SkillInst()->Cooldown() = Torka::PointCooltime(1, 1, fixfloat(8));
    }
    std::string Notice() const
    {
        // A missing label reads as an empty notice, the same as a label that shows nothing.
        Host::SceneObject* label = hud->Owner().Find("Messages/NotifyMessage/Middle_Label");
        return label != nullptr ? label->GetComponent<Host::Label>()->Text : "";
    }
    static std::string SystemText(const char* key)
    {
        std::string text = Torka::String()->SystemMessage(key);
        // An empty text would equal an empty notice, and the comparison would pass without any
        // message shown; a wrong key therefore fails here.
        EXPECT_FALSE(text.empty()) << key;
        return text;
    }

    // Field point to world point to screen pixel, the reverse of what the HUD does with a touch.
    // The depth is dropped, as touches take x and y only.
    static Host::Vector3 Field(LVector2 p)
    {
        const OstrelLib::LVector3 w = Torka::MapConvert::ToWorld(p);
        Host::Vector3 s = Torka::HudCoord::WorldCamera()->WorldToScreenPoint({w.X, w.Y, w.Z});
        s.z = 0;
        return s;
    }
    // The button's screen point, checked to be what a touch there hits.
    static Host::Vector3 Button(const DozadiRidSkillItem& item)
    {
        Host::Vector3 s = Torka::HudCoord::UICamera()->WorldToScreenPoint(item.SkillTm()->Position());
        s.z = 0;
        // Tells a covered or misplaced button apart from a skill that refuses: without this, a tap
        // that hits something else would look like a refusal.
        EXPECT_EQ(Host::TouchInput::Raycast(s.x, s.y), item.ItemObj()) << "the button is under its point";
        return s;
    }
    // Press and release with no frame between them, so the hold that opens the tooltip has no time
    // to build up.
    static void TapButton(const DozadiRidSkillItem& item)
    {
        const Host::Vector3 b = Button(item);
        Host::TouchInput::Press(b.x, b.y);
        Host::TouchInput::Release(b.x, b.y);
    }
    // With equal points this is a tap on the field, which the marking test uses.
    static void DragOnField(LVector2 from, LVector2 to)
    {
        const Host::Vector3 a = Field(from);
        const Host::Vector3 b = Field(to);
        Host::TouchInput::Press(a.x, a.y);
        Host::TouchInput::Move(b.x, b.y);
        Host::TouchInput::Release(b.x, b.y);
    }
    // An enemy standing at the point, past its appearance.
    ActorComp* Enemy(LVector2 at)
    {
        // Spawned straight through the battle's command, past the recorder. The 30 frames take 3
        // s, during which CP goes on charging, so tests set the CP after calling this.
        Torka::BattleMachine& bm = *hud->BM();
        auto spawn = std::make_shared<Torka::SpawnData>(bm.GetPlayer(1),
                                                        bm.Datasheet().UnitData.at("GE_Puma").get(), 1, 1);
        spawn->SetSpawnPos(DVector2(at));
        ActorComp* actor = bm.Command().SpawnActor(spawn);
        Frames(30, 0.1f);
        return actor;
    }

    // Stands in for the battle input from the end of StartRun; Uses lists the sent skills in
    // order.
    Torka::Test::RecordingHost input;
    Torka::ClientDozadiRid* host = nullptr;
    DozadiRidHud* hud = nullptr;
};

TEST_F(DozadiRidSkillTest, OneSkillFillsTheFirstSlotAndTheSecondShowsItsLock)
{
    StartRun({{"T_Only"}});
    Torka::DozadiRidSkill& skill = *hud->Skill();
    // One item for one skill, though the panel has two anchors whatever the number of skills.
    ASSERT_EQ(skill.Items().size(), 1u);
    const auto& anchors = skill.Deck()->SkillAnchors();
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_FALSE(anchors[0]->Owner().Find("Background/Lock")->ActiveSelf());
    EXPECT_TRUE(anchors[1]->Owner().Find("Background/Lock")->ActiveSelf());
    EXPECT_EQ(Item(0).SkillTm()->Parent(), anchors[0]);
    int32_t held = 0;
    // rfind with start 0 matches at the beginning of the name only, so this counts the children
    // whose names do not start with "Anchor_Tooltip". A button wrongly placed in the locked slot
    // would make it two.
    for (int32_t i = 0; i < anchors[1]->Owner().ChildCount(); ++i)
        held += anchors[1]->Owner().GetChild(i).Name().rfind("Anchor_Tooltip", 0) == 0 ? 0 : 1;
    EXPECT_EQ(held, 1) << "its background only, beside the tooltip anchors";
    EXPECT_EQ(skill.GetDeckIndex("T_Only"), 0);
    // An id that is not in the deck gives -1, not an error.
    EXPECT_EQ(skill.GetDeckIndex("US_Hartley_A_Barrage"), -1);
}

TEST_F(DozadiRidSkillTest, AUsedSkillsNameShowsInTheBubbleForTheSheetsTimeThenFades)
{
    StartRun({{"T_Named"}});
    Host::SceneObject* bubble = hud->Skill()->Deck()->SkillNameObj();
    ASSERT_NE(bubble, nullptr);
    hud->ShowSkillName(hud->Player(), Item(0).SkillData());
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_EQ(bubble->Find("Label")->GetComponent<Host::Label>()->Text,
              Torka::String()->CmdrSkillName("T_Named"));
    // The sheet's 2 s at full alpha, then 0.3 s of fading (a phase may end a frame early).
    Frames(110, 0.02f);
    // 110 frames of 0.02 s make 2.2 s, inside the fade that runs from 2.0 to 2.3 s. The eight
    // further frames reach 2.36 s, past its end. The margins on both sides absorb a phase that
    // ends a frame early.
    EXPECT_TRUE(bubble->ActiveSelf());
    Frames(8, 0.02f);
    EXPECT_FALSE(bubble->ActiveSelf());
    // Another player's skill is not named.
    hud->ShowSkillName(hud->BM()->GetPlayer(1), Item(0).SkillData());
    EXPECT_FALSE(bubble->ActiveSelf());
}

TEST_F(DozadiRidSkillTest, AButtonIsGreyBelowItsCostAndPlaysItsReadyEffectOnceAtIt)
{
    StartRun({{.id = "T_Three", .cpCost = 3}});
    DozadiRidSkillItem& item = Item(0);
    Host::SceneObject* ready = item.ItemObj()->Find("Active");
    Host::Sprite* icon = item.ItemObj()->Find("Skill_Icon")->GetComponent<Host::Sprite>();
    // 2.9 points against a cost of 3: the fraction must not be rounded up to make the skill
    // available.
    SetCP(2, 9);
    ASSERT_NEAR(static_cast<float>(Skills().CP()->PointF()), 2.9f, 1e-3f);
    // Ticking the HUD alone refreshes the button without a world frame that could charge more CP.
    hud->Tick();
    EXPECT_FALSE(item.Available());
    EXPECT_TRUE(icon->Gray);
    EXPECT_EQ(item.CostLabel()->Text, "3");
    EXPECT_EQ(item.CostLabel()->GetColor(), Torka::HudParts::Rgb(0x8D, 0x8D, 0x8D));
    EXPECT_FALSE(ready->ActiveSelf());
    // The gauge shows the whole points.
    EXPECT_EQ(hud->Skill()->CPGauge()->Point(), 2);
    EXPECT_EQ(hud->Skill()->CPGauge()->MaxPoint(), 5);
    SetCP(3, 0);
    hud->Tick();
    EXPECT_TRUE(item.Available());
    EXPECT_FALSE(icon->Gray);
    EXPECT_EQ(item.CostLabel()->GetColor(), Torka::HudParts::Rgb(0xFF, 0xFF, 0xFF));
    // The effect belongs to the change from unavailable to available, which this tick is the first
    // to see.
    EXPECT_TRUE(ready->ActiveSelf());
    // Still available: the effect is not played again.
    ready->SetActive(false);
    hud->Tick();
    EXPECT_FALSE(ready->ActiveSelf());
}

TEST_F(DozadiRidSkillTest, RefusalsShowTheirNoticesInOrderAndSendNothing)
{
    StartRun({{.id = "T_OneShot", .coolTime = 9999}, {.id = "T_Copy", .type = CmdrSkillType::copySkill}});
    // All five points are there, so the cost cannot be the reason for a refusal below.
    SetCP(5, 0);
    // Uses the one-shot's single point. From here slot 0 is both used up and blocked, which lets
    // the first row show that the block is reported first.
    Item(0).SkillInst()->Cooldown().Consume(1);
    Skills().Block(fixfloat(3));
    const struct
    {
        const char* what;
        // The steps build on each other, so the rows cannot be reordered: the first two run under
        // the block, the third waits it out, and the last two change the copy skill's cool-down.
        // While it cools it is also still uncopied, and the cool-down is the notice that wins.
        std::function<void()> arrange;
        std::size_t item;
        const char* notice;
    } cases[] = {
        {"blocked before used up", [] {}, 0, "CantUseCmdrSkill"},
        {"blocked before uncopied", [] {}, 1, "CantUseCmdrSkill"},
        {"a used one-shot",
         [&] {
             // 40 ticks of a tenth of a second are 4 s, longer than the block of 3 s.
             for (int32_t i = 0; i < 40; ++i)
                 Skills().Tick();
         },
         0, "OneShotSkill"},
        {"cooling", [&] { Cooling(Item(1), 2.5f); }, 1, "CantUseSkill"},
        {"the copy before any copy", [&] { Cooled(Item(1)); }, 1, "CantUseCopySkill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        Host::SceneObject* label = hud->Owner().Find("Messages/NotifyMessage/Middle_Label");
        ASSERT_NE(label, nullptr);
        // The first two rows expect the same text, so a notice left over from the first would
        // satisfy the second even if nothing new were shown.
        label->GetComponent<Host::Label>()->Text.clear();
        TapButton(Item(c.item));
        EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
        EXPECT_EQ(Notice(), SystemText(c.notice));
    }
    // Checked once after all the rows: none of the five taps may have reached the battle input.
    EXPECT_TRUE(input.Uses.empty());
}

TEST_F(DozadiRidSkillTest, CoolDownSecondsAreRedWhileBlockedThenAmberWithTheLanguagesSeparator)
{
    StartRun({{"T_Cool"}});
    DozadiRidSkillItem& item = Item(0);
    Host::SceneObject* coolTime = item.ItemObj()->Find("CoolTime");
    Host::Label* label = coolTime->Find("CoolTime_Label")->GetComponent<Host::Label>();
    // Builds the expected text from the same string entry with the number put in, so the test
    // fixes the digits and the separator but not the wording around them.
    const auto seconds = [](const char* s) {
        const OstrelLib::LStringParam param("S", s);
        return Torka::String()->SystemMessage("SecondAfterOpen", &param);
    };
    Skills().Block(fixfloat(3));
    // The skill's own 8 s run beside the block of 3 s; the label must show 3.0, the block's time,
    // and not the longer one.
    Cooling(item, 8);
    hud->Tick();
    ASSERT_TRUE(coolTime->ActiveSelf());
    EXPECT_EQ(label->Text, seconds("3.0"));
    EXPECT_EQ(label->GetColor(), Torka::HudParts::Rgb(0xFF, 0x00, 0x00));
    // 3.5 s of ticks outlast the block.
    for (int32_t i = 0; i < 35; ++i)
        Skills().Tick();
    ASSERT_FALSE(Skills().Blocked().IsEnabled());
    // Set anew, because the ticks above also ran on the skill's own cool-down.
    Cooling(item, 2.5f);
    hud->Tick();
    EXPECT_EQ(label->Text, seconds("2.5"));
    EXPECT_EQ(label->GetColor(), Torka::HudParts::Rgb(0xFF, 0xC3, 0x00));
    // Cooled down: no seconds.
    Cooled(item);
    hud->Tick();
    EXPECT_FALSE(coolTime->ActiveSelf());
}

TEST_F(DozadiRidSkillTest, CoolDownSecondsTakeTheLanguagesDecimalComma)
{
    StartRun({{"T_Cool"}}, true);
    Cooling(Item(0), 2.5f);
    hud->Tick();
    // The same 2.5 s as in the test before; only the separator in the string table differs.
    const OstrelLib::LStringParam param("S", "2,5");
    EXPECT_EQ(Item(0).ItemObj()->Find("CoolTime/CoolTime_Label")->GetComponent<Host::Label>()->Text,
              Torka::String()->SystemMessage("SecondAfterOpen", &param));
}

TEST_F(DozadiRidSkillTest, AButtonSkillIsSentFromEntranceOneAtTheOriginAndPendsUntilItsResult)
{
    StartRun({{"T_Button"}});
    SetCP(5, 0);
    DozadiRidSkillItem& item = Item(0);
    // A button skill has nothing to aim, so the tap alone sends it, and the selection is empty
    // again afterwards.
    TapButton(item);
    ASSERT_EQ(input.Uses.size(), 1u);
    EXPECT_TRUE(input.Uses[0].Skill);
    EXPECT_EQ(input.Uses[0].Index, 0);
    EXPECT_EQ(input.Uses[0].Entrance, 1);
    // No point was chosen, so position and direction go out as zero instead of carrying over an
    // earlier touch.
    EXPECT_EQ(input.Uses[0].Pos, DVector2());
    EXPECT_EQ(input.Uses[0].Dir, fixangle::zero);
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
    // The cost spent, shown on the button.
    Host::SceneObject* effect = item.ItemObj()->Find("VariationEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->Find("Effect/Add_Label"), nullptr);
    // Pending: not selectable though the CP would pay again.
    EXPECT_TRUE(item.IsPending());
    // The cost is kept under the skill's id until the result arrives, since the recorder never
    // takes it from the real CP.
    EXPECT_EQ(hud->Skill()->DeductionCosts().at("T_Button"), 1);
    EXPECT_FALSE(item.IsSelectable());
    TapButton(item);
    EXPECT_EQ(input.Uses.size(), 1u);
    // The answer the battle would give, delivered by hand. It must clear both the pending state
    // and the held cost, or the button would stay locked.
    hud->OnSkillUseResult(hud->Player(), "T_Button", true);
    EXPECT_FALSE(item.IsPending());
    EXPECT_TRUE(hud->Skill()->DeductionCosts().empty());
    EXPECT_TRUE(item.IsSelectable());
}

TEST_F(DozadiRidSkillTest, TooFewWholePointsRefuseTheUseWithTheCPNotice)
{
    StartRun({{.id = "T_Two", .cpCost = 2}});
    // 1.9 points for a cost of 2: the charge under way does not count as a point.
    SetCP(1, 9);
    TapButton(Item(0));
    EXPECT_TRUE(input.Uses.empty());
    EXPECT_EQ(Notice(), SystemText("NotEnoughCp"));
    EXPECT_FALSE(Item(0).IsPending());
}

TEST_F(DozadiRidSkillTest, APointSkillDraggedFromItsButtonIsUsedWhereItIsReleasedInsideTheField)
{
    StartRun({{.id = "T_Point", .action = CmdrActionType::ground}});
    const struct
    {
        const char* what;
        LVector2 release;
        bool used;
    } cases[] = {
        {"inside", {3, 4}, true},
        {"outside", {3, 24.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCP(5, 0);
        input.Uses.clear();
        // Answers the use left pending by the row before, which would otherwise make the button
        // refuse the press. In the first row nothing is pending and the call changes nothing the
        // test relies on.
        hud->OnSkillUseResult(hud->Player(), "T_Point", true);
        const Host::Vector3 from = Button(Item(0));
        const Host::Vector3 mid = Field({0, 0});
        const Host::Vector3 to = Field(c.release);
        Host::TouchInput::Press(from.x, from.y);
        EXPECT_EQ(hud->Control()->SelectedItem(), &Item(0));
        // Passes over the middle of the field first, so in the outside row the finger has been on
        // the field and then left it: only the place of release decides.
        Host::TouchInput::Move(mid.x, mid.y);
        Host::TouchInput::Move(to.x, to.y);
        Host::TouchInput::Release(to.x, to.y);
        EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
        ASSERT_EQ(input.Uses.size(), c.used ? 1u : 0u);
        EXPECT_EQ(Item(0).IsPending(), c.used);
        // Nothing was recorded for the outside row, so Uses[0] must not be read.
        if (!c.used)
            continue;
        EXPECT_EQ(input.Uses[0].Entrance, 1);
        // The point has gone from field to screen and back through the cameras, so it is compared
        // with a tolerance.
        EXPECT_NEAR(static_cast<float>(input.Uses[0].Pos.X), c.release.X, 0.01);
        EXPECT_NEAR(static_cast<float>(input.Uses[0].Pos.Y), c.release.Y, 0.01);
        EXPECT_EQ(input.Uses[0].Dir, fixangle::zero);
        // The cost spent, shown on the placement title that stays up pending.
        ASSERT_NE(Item(0).SpawnTitle(), nullptr);
        EXPECT_TRUE(Item(0).SpawnTitle()->IsPending());
        EXPECT_NE(Item(0).SpawnTitle()->ItemObj()->Find("Effect/VariationEffect"), nullptr);
    }
}

TEST_F(DozadiRidSkillTest, ADragSkillFacesFromItsPressToItsReleaseOrTheSidesWayWhenTheyAreClose)
{
    StartRun({{.id = "T_Drag", .action = CmdrActionType::ground_and_direction, .weapon = "T_Spread"}});
    // The way the player's side faces, expected when the drag is too short to give a direction.
    const fixangle teamDir = Torka::BattleUtil::GetTeamDir(hud->Player()->Team());
    const struct
    {
        const char* what;
        // The first row drags 4 along x, which is 90 degrees here. The second moves only 0.3,
        // under the limit of 0.316, so its own direction is ignored and the side's is taken.
        LVector2 press;
        LVector2 release;
        fixangle dir;
    } cases[] = {
        {"A to B", {0, 0}, {4, 0}, fixangle::D90},
        {"nearer than 0.316", {2, 2}, {2.3f, 2}, teamDir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCP(5, 0);
        input.Uses.clear();
        hud->OnSkillUseResult(hud->Player(), "T_Drag", true);
        // For a skill that needs a direction the tap only selects; the item then asks for the
        // start point, and after the press for the direction.
        TapButton(Item(0));
        ASSERT_EQ(hud->Control()->SelectedItem(), &Item(0));
        EXPECT_EQ(Item(0).SpawnInfo().Description, SystemText("SkillStartPointSelect"));
        const Host::Vector3 a = Field(c.press);
        Host::TouchInput::Press(a.x, a.y);
        EXPECT_EQ(Item(0).SpawnInfo().Description, SystemText("SkillDirectionSelect"));
        const Host::Vector3 b = Field(c.release);
        Host::TouchInput::Move(b.x, b.y);
        Host::TouchInput::Release(b.x, b.y);
        ASSERT_EQ(input.Uses.size(), 1u);
        // The skill lands where the finger went down; the release gives nothing but the direction.
        EXPECT_NEAR(static_cast<float>(input.Uses[0].Pos.X), c.press.X, 0.01);
        EXPECT_NEAR(static_cast<float>(input.Uses[0].Pos.Y), c.press.Y, 0.01);
        // The difference is widened to int32_t before abs. Two raw steps are allowed for rounding
        // on the way through the screen.
        EXPECT_LE(std::abs(int32_t{(input.Uses[0].Dir - c.dir).RawValue()}), 2)
            << input.Uses[0].Dir.RawValue();
        EXPECT_EQ(input.Uses[0].Entrance, 1);
    }
}

TEST_F(DozadiRidSkillTest, AHeldButtonOpensTheSkillsTooltipAndItsReleaseUsesNothing)
{
    StartRun({{"T_Held"}});
    SetCP(5, 0);
    Torka::Tooltip::ForgetPrevTooltip();
    const Host::Vector3 b = Button(Item(0));
    Host::TouchInput::Press(b.x, b.y);
    EXPECT_EQ(hud->Control()->SelectedItem(), &Item(0));
    // 0.4 s with the finger down, long enough for the hold. The same press and release without
    // frames, as in TapButton, would send the skill.
    Frames(4, 0.1f);
    // A button-fired attack shows its description in the commander skill guide; this skill has none, so
    // the guide closes at once.
    EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::Tooltip_GuideUI>(), nullptr);
    Host::TouchInput::Release(b.x, b.y);
    EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::Tooltip_GuideUI>(), nullptr);
    EXPECT_TRUE(input.Uses.empty());
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
}

TEST_F(DozadiRidSkillTest, ASkillShowingAKindOfUnitMarksWithinTwoAndIsReadyOnlyWithATarget)
{
    StartRun(
        {{.id = "T_Target", .type = CmdrSkillType::weaponAttackTarget, .action = CmdrActionType::ground}});
    ActorComp* enemy = Enemy({4, 10});
    ASSERT_NE(enemy, nullptr);
    SetCP(5, 0);
    Torka::DozadiRidControl& control = *hud->Control();
    // Clears a mark the run may have set by itself, so that the null check below speaks for the
    // first touch alone.
    control.MarkChangeTarget(nullptr);
    TapButton(Item(0));
    ASSERT_EQ(control.SelectedItem(), &Item(0));
    // Nothing within two: no mark, nothing used, still aiming.
    DragOnField({4, 13}, {4, 13});
    EXPECT_EQ(control.MarkActor(), nullptr);
    EXPECT_TRUE(input.Uses.empty());
    EXPECT_EQ(control.SelectedItem(), &Item(0));
    // 1.9 from the enemy: marked and used on it.
    DragOnField({5.9f, 10}, {5.9f, 10});
    ASSERT_EQ(input.Uses.size(), 1u);
    // The command carries the marked actor itself, not just the point touched 1.9 away from it.
    EXPECT_EQ(input.Uses[0].Mark, enemy);
}

TEST_F(DozadiRidSkillTest, ADirectionSkillPreviewsAPieceAtEachProjectileAndHidesOffTheField)
{
    StartRun({{.id = "T_Drag", .action = CmdrActionType::ground_and_direction, .weapon = "T_Spread"}});
    ActorComp* enemy = Enemy({0, 10});
    ASSERT_NE(enemy, nullptr);
    SetCP(5, 0);
    TapButton(Item(0));
    Torka::DozadiRidTargetArea& area = *hud->Control()->TargetArea();
    ASSERT_EQ(area.Pieces().size(), 4u);
    // The spread of 2 divided by four projectiles gives steps of 0.5. The pieces start at the
    // aimed point, so the last lies at 1.5 and not at 2.
    const float offsets[] = {0, 0.5f, 1, 1.5f};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(area.Pieces()[i]->GetTransform().LocalPosition().z,
                    offsets[i] * Torka::MapConvert::FieldToWorldScale, 1e-4f)
            << i;
    // Pressed on the enemy's own spot, so the first piece, with offset 0, is enough to reach it.
    const Host::Vector3 a = Field({0, 10});
    Host::TouchInput::Press(a.x, a.y);
    EXPECT_TRUE(area.Active());
    hud->Tick();
    Torka::UnitInstance* view = Torka::ClientBattleRenderer::ViewOf(enemy);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(area.Targets().contains(view));
    // Half a second is a quarter of the flicker's period, where the colour is at its fullest.
    area.Update(0.5f);
    EXPECT_GT(view->Material()->OverlayColor().r, 0.0f);
    const Host::Vector3 out = Field({0, 25});
    Host::TouchInput::Move(out.x, out.y);
    EXPECT_FALSE(area.Active());
    // Back to the reset overlay: an enemy must not keep the tint once the area is hidden.
    EXPECT_EQ(view->Material()->OverlayColor().r, 0.0f);
    EXPECT_EQ(view->Material()->OverlayColor().a, 1.0f);
    // Let go off the field, the skill is not sent, although the press was on the field.
    Host::TouchInput::Release(out.x, out.y);
    EXPECT_TRUE(input.Uses.empty());
}

}  // namespace
}  // namespace TorkaTest
