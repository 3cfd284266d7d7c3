// Placement titles and the 2v2 ally preview on a real battle driven by touches: the title and ghost
// following the finger, the points readout, a Drag skill's two points, the reports of the own aim and the
// ally's aim shown as a ghost with its pathway.
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/Room/RoomTestFixture.h"
#include "Tests/UI/Hud/HudTestFixture.h"

#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Torka::Test {
namespace {

using Host::TouchInput;

// Step used for simulated time. Every call of `Frames` is cut into steps of this length, so 0.5 s
// of hold becomes 15 frames and results don't depend on the real clock.
constexpr float kFrame = 1.0f / 30;

// Fixture that runs a whole battle with its HUD and feeds it touches in screen pixels. What the
// HUD sends out is caught in two places: uses of cards and skills land in `host.Uses`, preview
// commands in `reports`. A test calls `StartWith` first, since the item getters and the coordinate
// helpers need the battle and cameras it sets up.
class HudPreviewTest : public HudUITest
{
public:
    RecordingHost host;
    // The HUD and the tests work with raw pointers taken from this battle, so it has to stay here
    // for as long as the battle is in use.
    Battle b;
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();

    // One preview command as the sink received it. The aimed position is dropped, so tests can
    // check the order of commands and the ids but not where they pointed.
    struct Report
    {
        TeamPreviewCmd Cmd = TeamPreviewCmd::None;
        int32_t Unit = 0;
        int32_t Entrance = 0;
    };
    // Grows over the whole test; a test that runs several cases clears it at the start of each.
    std::vector<Report> reports;

    void SetUp() override
    {
        // The deploy units stand as the infantry model.
        for (const char* id : {"US_Scout", "US_Rifle"}) {
            // The scale is 2 rather than 1 so that a ghost left at the default scale would fail
            // the scale checks below.
            auto row = std::make_shared<UnitRenderData>();
            row->id = id;
            row->asset = "Infantry";
            row->scale = 2;
            gameData->UnitRenderData[id] = row;
        }
        SetGameData(gameData);
    }
    // Touch state, HUD cameras, battle input and game data are all global. The cameras and the
    // input point at objects of this test, so they are dropped here before the next test could
    // reach them.
    void TearDown() override
    {
        TouchInput::Reset();
        HudCoord::SetupCamera(nullptr, nullptr);
        SetBattleInput(nullptr);
        SetGameData(nullptr);
    }

    // A battle of `players` players whose cards cost 1 to 8 (in deck order) and with the skills on the
    // local player's deck; the cameras of the battle view look at it.
    void StartWith(int32_t players, const std::vector<std::shared_ptr<CmdrSkillData>>& skills = {})
    {
        // Two players is what the match comes with; only a count of 4 replaces the list. Any other
        // number silently gives the default match.
        MatchInfoData match = MakeMatch(*sheet);
        if (players == 4)
            match.Players = {MakePlayer(*sheet, "A", "USCmdr", 5), MakePlayer(*sheet, "B", "GECmdr", 5),
                             MakePlayer(*sheet, "C", "USCmdr", 5), MakePlayer(*sheet, "D", "GECmdr", 5)};
        // Cards, levels and skills must all be in place before `ProcessDerivedFields`, and that
        // must run before the battle is started from the match.
        std::vector<std::shared_ptr<CardData>> cards = AddHandCards(*sheet);
        for (MatchInfoData::Player& player : match.Players) {
            // All players share the same card list, and the levels need one entry per card, hence
            // the `assign` by the list's size.
            player.DeckData->Cards = cards;
            player.DeckData->CardLevels.assign(cards.size(), 1);
        }
        match.Players[0].DeckData->Skills = skills;
        sheet->ProcessDerivedFields();
        b = Start(std::move(match));
        b.bm->SetTutorialMode(true);
        b.bm->StartBattle();
        hud->StartBattle(b.renderer.get());
        hud->Show(true);
        // From here on, uses made through the HUD are recorded by `host`, where the tests count
        // them.
        SetBattleInput(&host);
        Host::Camera* worldCamera = view->Scene().MainCamera();
        Host::Camera* uiCamera = view->Scene().UICamera();
        // A failed ASSERT leaves only this helper, not the calling test; the test would go on
        // without its cameras set.
        ASSERT_NE(worldCamera, nullptr);
        ASSERT_NE(uiCamera, nullptr);
        // Both cameras get the same fixed pixel size, so points computed through either one can be
        // used as touches on the same screen.
        worldCamera->SetPixelSize(320, 180);
        uiCamera->SetPixelSize(320, 180);
        HudCoord::SetupCamera(worldCamera, uiCamera);
        // There is a team preview only with four players. The sink takes the place of the battle
        // room, so commands can be checked without one.
        if (HudTeamPreview* preview = Control().TeamPreview())
            preview->SetReportSink(
                [this](TeamPreviewCmd cmd, int32_t unit, OstrelLib::DVector2, int32_t ent) {
                    reports.push_back({cmd, unit, ent});
                });
    }
    HudControl& Control() const { return *hud->Control(); }
    // Looks the item up by its slot number instead of its place in the list, and throws if no item
    // has that slot, which fails the test with a readable reason.
    HudCardItem& Card(int32_t slot) const
    {
        for (const auto& item : hud->Card()->Items())
            if (item->Slot() == slot)
                return *item;
        throw std::runtime_error("no item in slot " + std::to_string(slot));
    }
    HudSkillItem& Skill(std::size_t slot) const { return *hud->Skill()->Items().at(slot); }

    // Turns a field position into the pixel to touch: field to world, then through the world
    // camera. Goes through the same `HudCoord` camera the HUD was given, so `StartWith` must have
    // run.
    static Host::Vector3 Screen(float fieldX, float fieldY)
    {
        const OstrelLib::LVector3 w = MapConvert::ToWorld(OstrelLib::LVector2(fieldX, fieldY));
        Host::Vector3 p = HudCoord::WorldCamera()->WorldToScreenPoint({w.X, w.Y, w.Z});
        p.z = 0;
        return p;
    }
    // Counterpart of `Screen` for HUD objects, which are seen by the UI camera and not the world
    // camera.
    static Host::Vector3 ScreenOf(const Host::SceneObject& obj)
    {
        Host::Vector3 p = HudCoord::UICamera()->WorldToScreenPoint(obj.GetTransform().Position());
        p.z = 0;
        return p;
    }
    void Frames(float seconds)
    {
        // The small margin absorbs rounding in the summed float; without it a sum falling just
        // short of `seconds` would add one frame too many, for instance a 16th for 0.5 s.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.Frame(kFrame);
    }
    // Presses the item and drags off it a little, still below the field.
    void GrabItem(Host::SceneObject& obj)
    {
        const Host::Vector3 p = ScreenOf(obj);
        TouchInput::Press(p.x, p.y);
        TouchInput::Move(p.x, p.y + 6);
    }
    void MoveTo(Host::Vector3 p) { TouchInput::Move(p.x, p.y); }
    void Release(Host::Vector3 p) { TouchInput::Release(p.x, p.y); }
    void SetMP(int32_t point) const
    {
        hud->Card()->PlayerCardDeck()->MP().Set(point, 10, OstrelLib::fixfloat::FromFloat(0.5f));
    }
    // A missing label gives "(none)", so a failed comparison tells a wrong path from a label with
    // empty text.
    static std::string LabelText(const HudSpawnInfo& title, const char* path)
    {
        auto* label = HudParts::PartOf<Host::Label>(title.ItemObj(), path);
        return label != nullptr ? label->Text : "(none)";
    }
};

// A null object counts as not shown, so objects that are created late or not at all can be checked
// without a null test first.
bool Shown(const Host::SceneObject* obj)
{
    return obj != nullptr && obj->ActiveSelf();
}

TEST_F(HudPreviewTest, ADragSkillsTitleStaysAfterItsFirstPointAskingForTheDirection)
{
    // The skill has to be in the sheet before `StartWith`, which derives fields from the sheet and
    // builds the battle. `ground_and_direction` is the action type that needs two points before it
    // is used.
    auto drag = std::make_shared<CmdrSkillData>();
    drag->id = "Barrage";
    drag->category = "USCmdr";
    drag->skillType = CmdrSkillType::deployUnit;
    drag->kind = CmdrSkillKind::active;
    drag->actionType = CmdrActionType::ground_and_direction;
    drag->cpCost = 1;
    sheet->CmdrSkillData[drag->id] = drag;
    StartWith(2, {drag});
    *b.bm->GetPlayer(0)->Skill().CP() = PointCooltime(5, 5, OstrelLib::fixfloat(1));
    HudSkillItem& item = Skill(0);
    ASSERT_NE(item.SpawnTitle(), nullptr);
    const HudSpawnInfo& title = *item.SpawnTitle();

    GrabItem(*item.ItemObj());
    ASSERT_EQ(Control().SelectedItem(), &item);
    EXPECT_FALSE(Control().PosIsWithinField());
    MoveTo(Screen(0, -10));
    EXPECT_TRUE(title.Visible());
    EXPECT_EQ(LabelText(title, "Description"), "SkillStartPointSelect");
    Release(Screen(0, -10));
    // The start point is set: the title stays and asks for the direction.
    EXPECT_EQ(Control().FedPoints(), 1);
    hud->Tick();
    EXPECT_TRUE(title.Visible());
    EXPECT_EQ(LabelText(title, "Description"), "SkillDirectionSelect");
    // The first release only stores a point. Nothing may be sent until the direction is known.
    EXPECT_TRUE(host.Uses.empty());

    // The second point is a plain tap on the field, with no new grab of the item: the skill stays
    // selected between the two touches.
    const Host::Vector3 second = Screen(3, -6);
    TouchInput::Press(second.x, second.y);
    TouchInput::Release(second.x, second.y);
    ASSERT_EQ(host.Uses.size(), 1u);
    // Pending until the result, without a hint; then gone.
    EXPECT_TRUE(title.IsPending());
    hud->Tick();
    EXPECT_FALSE(Shown(title.ItemObj()->Find("Description")));
    // The result is matched by the skill's id and is what ends the pending state.
    hud->OnSkillUseResult(b.bm->GetPlayer(0), "Barrage", true);
    EXPECT_FALSE(title.Visible());
    EXPECT_FALSE(Shown(title.ItemObj()));
}

TEST_F(HudPreviewTest, ATouchOutsideTheFieldHidesTitleAndGhostAndComingBackShowsThem)
{
    StartWith(2);
    SetMP(10);
    HudCardItem& item = Card(0);
    const HudSpawnInfo& title = *item.SpawnTitle();
    GrabItem(*item.CardObj());
    // One unbroken touch runs through all steps, so the last step proves that leaving the field
    // only hides the aim and doesn't cancel it.
    const struct
    {
        const char* name;
        float x, y;
        bool shown;
    } steps[] = {
        {"on the field", 2, -8, true},
        {"beyond the side", 20, -8, false},
        {"back on the field", -2, -10, true},
    };
    for (const auto& s : steps) {
        MoveTo(Screen(s.x, s.y));
        EXPECT_EQ(Control().PosIsWithinField(), s.shown) << s.name;
        EXPECT_EQ(title.Visible(), s.shown) << s.name;
        EXPECT_EQ(Shown(title.ItemObj()), s.shown) << s.name;
        // Both the model's own flag and the scene object's active state are checked, as one could
        // change without the other.
        EXPECT_EQ(title.Model()->Visible(), s.shown) << s.name;
        ASSERT_NE(title.Model()->ModelObj(), nullptr) << s.name;
        EXPECT_EQ(Shown(title.Model()->ModelObj()), s.shown) << s.name;
    }
    // The ghost is the card's unit, standing where the finger is, at its render scale.
    EXPECT_EQ(title.Model()->GetUnitData(), item.DeployUnit());
    // Compared with the control's adjusted position, not with the touched point, because that is
    // the position the control works with.
    const OstrelLib::LVector3 w = MapConvert::ToWorld(Control().AdjustedPos());
    const Host::Vector3 at = title.Model()->ModelObj()->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, w.X, 1e-4);
    EXPECT_NEAR(at.z, w.Z, 1e-4);
    EXPECT_FLOAT_EQ(title.Model()->ModelObj()->GetTransform().LocalScale().x, 2);
    EXPECT_EQ(LabelText(title, "Name"), "C_Hand1");
}

TEST_F(HudPreviewTest, ThePointsReadoutShowsOnlyWhileThePointsFallShortOfTheCost)
{
    StartWith(2);
    HudCardItem& item = Card(2);  // cost 3
    const HudSpawnInfo& title = *item.SpawnTitle();
    // The first number is capped at the cost: 6 points against a cost of 3 read "3 / 3". From 3
    // points on the readout fades to alpha 0, though its text is still kept up to date.
    const struct
    {
        int32_t mp;
        const char* text;
        float alpha;
    } cases[] = {
        {2, "2 / 3", 1},
        {3, "3 / 3", 0},
        {6, "3 / 3", 0},
    };
    for (const auto& c : cases) {
        SetMP(c.mp);
        GrabItem(*item.CardObj());
        MoveTo(Screen(0, -10));
        // Half a second gives the fade time to finish before alpha is compared.
        Frames(0.5f);
        ASSERT_TRUE(title.Visible()) << c.mp;
        EXPECT_EQ(LabelText(title, "MP_CP/Point"), c.text) << c.mp;
        auto* mover = title.ItemObj()->Find("MP_CP")->GetComponent<SmoothMove>();
        ASSERT_NE(mover, nullptr);
        EXPECT_NEAR(mover->GetAlpha(), c.alpha, 1e-3) << c.mp;
        // Dropped beyond the side: not used.
        Release(Screen(20, -10));
        EXPECT_FALSE(title.Visible()) << c.mp;
    }
    EXPECT_TRUE(host.Uses.empty());
}

TEST_F(HudPreviewTest, InTwoAgainstTwoAHeldAimIsReportedEveryThreeTenthsThenHiddenOrUsed)
{
    // Reports fall due at 0.3 s and 0.6 s of holding. So 0.2 s sends nothing, and 0.8 s sends two
    // Shows, the third not being due until 0.9 s. The case that uses the card comes last, as it is
    // the one that spends it.
    const struct
    {
        const char* name;
        float hold;
        bool used;
        std::vector<TeamPreviewCmd> cmds;
    } cases[] = {
        {"a quick tap", 0.2f, false, {}},
        {"held, dropped off the field",
         0.8f,
         false,
         {TeamPreviewCmd::Show, TeamPreviewCmd::Show, TeamPreviewCmd::Hide}},
        {"held, used",
         0.8f,
         true,
         {TeamPreviewCmd::Show, TeamPreviewCmd::Show, TeamPreviewCmd::Hide, TeamPreviewCmd::Use}},
    };
    StartWith(4);
    ASSERT_NE(Control().TeamPreview(), nullptr);
    SetMP(10);
    for (const auto& c : cases) {
        reports.clear();
        HudCardItem& item = Card(0);
        GrabItem(*item.CardObj());
        MoveTo(Screen(0, -10));
        Frames(c.hold);
        // x = 0 drops on the field and uses the card; x = 20 is beyond the side and cancels.
        Release(Screen(c.used ? 0 : 20, -10));
        // Runs well past two more report intervals, so a Show still sent after the release would
        // turn up in the list.
        Frames(0.7f);
        std::vector<TeamPreviewCmd> cmds;
        for (const Report& r : reports)
            cmds.push_back(r.Cmd);
        EXPECT_EQ(cmds, c.cmds) << c.name;
        for (const Report& r : reports) {
            // Hide names nothing; Show and Use the card's unit, Use no entrance.
            EXPECT_EQ(r.Unit, r.Cmd == TeamPreviewCmd::Hide ? -1 : item.DeployUnit()->_index) << c.name;
            if (r.Cmd != TeamPreviewCmd::Show) {
                EXPECT_EQ(r.Entrance, -1) << c.name;
            }
        }
        if (c.used)
            hud->OnCardUseResult(b.bm->GetPlayer(0), item.CardInst()->Id(), 0, true);
    }
}

TEST_F(HudPreviewTest, WithoutABattleRoomTheAimIsNotReported)
{
    StartWith(4);
    HudTeamPreview& preview = *Control().TeamPreview();
    // Takes away the recorder set by `StartWith`, leaving the preview to look for a battle room,
    // which this test doesn't have.
    preview.SetReportSink({});
    ASSERT_EQ(Torka::Room(), nullptr);
    SetMP(10);
    GrabItem(*Card(0).CardObj());
    MoveTo(Screen(0, -10));
    Frames(0.5f);
    // The report fell due with nowhere to go; the aim goes on.
    EXPECT_EQ(preview.GetSendState(), HudTeamPreview::SendState::Sent);
    Release(Screen(0, -10));
    EXPECT_EQ(host.Uses.size(), 1u);
    EXPECT_EQ(preview.GetSendState(), HudTeamPreview::SendState::None);
}

TEST_F(HudPreviewTest, AnAllysUseWithoutAShowPopsAtItsDestinationAndVanishes)
{
    StartWith(4);
    HudTeamPreview& preview = *Control().TeamPreview();
    const UnitData* unit = sheet->UnitData.at("US_Rifle").get();
    // Use comes with no Show before it, so the ghost must be created on the spot and stand at the
    // destination at once. With no entrance there is no pathway to draw.
    preview.Execute(TeamPreviewCmd::Use, unit, OstrelLib::DVector2(3, -6), nullptr);
    ASSERT_NE(preview.ModelObj(), nullptr);
    EXPECT_TRUE(preview.Visible());
    EXPECT_FALSE(Shown(preview.PathwayObj()));
    const OstrelLib::LVector3 dest = MapConvert::ToWorld(OstrelLib::LVector2(3, -6));
    EXPECT_NEAR(preview.ModelObj()->GetTransform().LocalPosition().x, dest.X, 1e-4);
    EXPECT_NEAR(preview.ModelObj()->GetTransform().LocalPosition().z, dest.Z, 1e-4);
    const float org = preview.OrgScale().x;
    EXPECT_FLOAT_EQ(org, 2);
    // Half way: grown to 1.2 of its scale.
    Frames(0.4f);
    // With the scale of 2 from `SetUp`, this expects 2.4 within 0.06; the margin allows for the
    // pop being sampled at whole frames.
    EXPECT_NEAR(preview.ModelObj()->GetTransform().LocalScale().x, org * 1.2f, org * 0.03f);
    EXPECT_TRUE(preview.Visible());
    // Brings the total to 0.9 s, past the end of the pop.
    Frames(0.5f);
    EXPECT_FALSE(preview.Visible());
    EXPECT_FALSE(Shown(preview.ModelObj()));
    EXPECT_FALSE(Shown(preview.TouchPosObj()));
}

TEST_F(HudPreviewTest, TheBattleRoomsReportReachesTheAllyPreviewOnlyInTwoAgainstTwo)
{
    const UnitData* unit = sheet->UnitData.at("US_Rifle").get();
    StartWith(2);
    EXPECT_EQ(Control().TeamPreview(), nullptr);
    IHudUI& asRoomSees = *hud;
    // With two players there is no preview to receive this; the check is that the call passes
    // without one.
    asRoomSees.OnTeamPreview(TeamPreviewCmd::Show, unit, OstrelLib::DVector2(0, -5), nullptr);
    // The first battle is finished and cleared before the second one replaces it in `b`, as the
    // HUD holds a pointer to the old renderer.
    hud->FinishBattle();
    hud->ClearBattle();
    StartWith(4);
    asRoomSees.OnTeamPreview(TeamPreviewCmd::Show, unit, OstrelLib::DVector2(0, -5), nullptr);
    EXPECT_TRUE(Control().TeamPreview()->Visible());
    EXPECT_EQ(Control().TeamPreview()->GetUnitData(), unit);
}

TEST_F(HudPreviewTest, AnAllysShowWalksTheGhostAlongItsEntrancesPathwayUntilHidden)
{
    StartWith(4);
    HudTeamPreview& preview = *Control().TeamPreview();
    const UnitData* unit = sheet->UnitData.at("US_Rifle").get();
    MapEntrance* entrance =
        MapEntrance::Make(b.bm.get(), OstrelLib::DVector2(-6, -20), OstrelLib::fixangle());
    const struct
    {
        const char* name;
        const UnitData* unit;
        MapEntrance* entrance;
        bool ghost, pathway;
    } cases[] = {
        {"unit and entrance", unit, entrance, true, true},
        {"no entrance", unit, nullptr, true, false},
        {"no unit", nullptr, entrance, false, false},
    };
    for (const auto& c : cases) {
        // Hiding first makes each case start from nothing shown, so the ghost of the case before
        // can't satisfy the next one.
        preview.Execute(TeamPreviewCmd::Hide, nullptr, {}, nullptr);
        // The unit decides whether anything is shown at all; the entrance only adds the pathway.
        // An entrance without a unit shows neither.
        preview.Execute(TeamPreviewCmd::Show, c.unit, OstrelLib::DVector2(0, -5), c.entrance);
        EXPECT_EQ(preview.Visible(), c.ghost) << c.name;
        EXPECT_EQ(Shown(preview.TouchPosObj()), c.ghost) << c.name;
        EXPECT_EQ(Shown(preview.PathwayObj()), c.pathway) << c.name;
    }
    // Shown again elsewhere: it walks there at 40 units a second.
    preview.Execute(TeamPreviewCmd::Show, unit, OstrelLib::DVector2(0, -5), entrance);
    // A Show while the ghost is already visible only moves its destination; the ghost keeps its
    // place and walks from there.
    preview.Execute(TeamPreviewCmd::Show, unit, OstrelLib::DVector2(0, 10), entrance);
    const Host::Vector3 from = preview.ModelObj()->GetTransform().LocalPosition();
    // `Update` is called directly to get one exact step: 0.1 s at 40 units a second is 4 units.
    preview.Update(0.1f);
    const Host::Vector3 to = preview.ModelObj()->GetTransform().LocalPosition();
    EXPECT_NEAR(std::hypot(to.x - from.x, to.z - from.z), 4, 1e-3);
    // A full second would cover 40 units, more than is left, so this checks that the ghost stops
    // at the destination and doesn't run past it.
    preview.Update(1.0f);
    EXPECT_NEAR(preview.ModelObj()->GetTransform().LocalPosition().z,
                MapConvert::ToWorld(OstrelLib::LVector2(0, 10)).Z, 1e-4);
    preview.Execute(TeamPreviewCmd::Hide, nullptr, {}, nullptr);
    EXPECT_FALSE(preview.Visible());
    EXPECT_FALSE(Shown(preview.PathwayObj()));
}

}  // namespace
}  // namespace Torka::Test
