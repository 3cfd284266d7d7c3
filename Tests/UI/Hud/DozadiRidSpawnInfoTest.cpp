// The tank-ace placement title of a skill aimed across the field of a started run: the CP box against
// the cost, the title pending after a use until the use result, the marked actor's name in its side's
// tones, the height cap, the preview of the deployed unit and a model name that would leave its folder.
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidSpawnInfo.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace TorkaTest {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::LVector2;
using Torka::ActorComp;
using Torka::DeckItemSpawnInfo;
using Torka::DozadiRidSpawnInfo;
using Torka::TouchType;

// A field skill that hands its touches to its title, as the skill items do.
struct SkillProbe : Torka::HudDeckItem
{
    // The touch type is fixed at construction; the tests here use Point throughout.
    explicit SkillProbe(TouchType type) : type(type) {}
    bool IsSelectable() override { return true; }
    // Marks the title pending inside the use itself, so the deselection that follows a use finds
    // the flag already set and leaves the title up.
    bool Use() override
    {
        title->SetPending(true);
        return true;
    }
    void OnTouchStart() override { title->OnTouchStart(); }
    void OnTouchMove() override { title->UpdateTouchPos(); }
    void OnTouchFinish() override { title->OnTouchFinish(); }
    const Torka::UnitData* DeployUnit() const override { return unit; }
    TouchType GetTouchType() const override { return type; }
    DeckItemSpawnInfo SpawnInfo() const override { return info; }

    TouchType type;
    const Torka::UnitData* unit = nullptr;
    // By default the probe has 2 points against a cost of 3, so the CP box is visible on the first
    // aim without a test touching CurrPoint.
    DeckItemSpawnInfo info{"Barrage", 3, 2, 3, {1, 0.5f, 0, 1}, "Icon_CP", ""};
    // Set by StartRun. The touch handlers and Use follow it without a null check, so the probe
    // must not be selected before that.
    DozadiRidSpawnInfo* title = nullptr;
};

class DozadiRidSpawnInfoTest : public ShellHudFixture
{
protected:
    void TearDown() override
    {
        // StartRun can throw before it creates the title, so the pointer may still be null here.
        if (title)
            title->Clear();
        Host::TouchInput::Reset();
        // StartRun gave HudCoord this scene's cameras. They are withdrawn so that no later test
        // converts points with cameras of a scene that has ended.
        Torka::HudCoord::SetupCamera(nullptr, nullptr);
        if (Torka::ClientDozadiRid* run = Torka::GetClientDozadiRid())
            run->Clear();
        Frames(1);
        ShellHudFixture::TearDown();
    }

    // A run of the US ace with its HUD started, the ace standing at (0, -6), and a title for the probe.
    Torka::DozadiRidControl& StartRun(SkillProbe& probe)
    {
        // Seeded before the run starts, so its random draws repeat from one test run to the next.
        OstrelLib::LRandom::Seed(5, 5);
        host = Torka::ClientDozadiRid::StartDozadiRid(
            Torka::Test::ProjectGameData()->ArcadePlayerData.at("arcade_US_1"), 3, Torka::Faction::US,
            "dozadiRid", false);
        hud = host != nullptr ? StartedHud<Torka::DozadiRidHud>() : nullptr;
        // Failures are thrown because the method returns a reference, and the fatal ASSERT macros
        // only compile in functions returning void.
        if (hud == nullptr || hud->Control() == nullptr)
            throw std::runtime_error("no tank-ace HUD");
        // Waits for the ace for at most 200 steps of 0.1 s, which is 20 s of play, and stops at
        // the first step that finds it alive.
        for (int i = 0; i < 200 && !host->Manager()->PlayerLive(); ++i)
            Frames(1, 0.1f);
        if (!host->Manager()->PlayerLive())
            throw std::runtime_error("no ace");
        Frames(20, 0.1f);
        // Puts the ace at a known point and halts it, so that its own movement does not carry it
        // away while a test aims.
        Ace()->SetPos(DVector2(LVector2(0, -6)), fixangle::zero);
        Ace()->MoveComp()->SetDozadiRidMovePos(Torka::MovingPos::Stop);
        Frames(2, 0.1f);
        // Screen and the title's placement both convert through these cameras. The fixed 640 x 360
        // size makes the resulting pixel and container coordinates the same on every machine.
        Torka::HudCoord::SetupCamera(view->Scene().MainCamera(), view->Scene().UICamera());
        view->Scene().MainCamera()->SetPixelSize(640, 360);
        view->Scene().UICamera()->SetPixelSize(640, 360);
        // Title and probe refer to each other: the title takes the probe at construction, and the
        // probe learns of the title just after it.
        title = std::make_unique<DozadiRidSpawnInfo>(hud, &probe);
        probe.title = title.get();
        return *hud->Control();
    }
    ActorComp* Ace() const { return host->Manager()->PlayerActor(); }
    // Turns a field point into screen pixels by way of the world position. The depth is dropped
    // because a touch has only x and y.
    static Host::Vector3 Screen(LVector2 p)
    {
        const OstrelLib::LVector3 w = Torka::MapConvert::ToWorld(p);
        Host::Vector3 s = Torka::HudCoord::WorldCamera()->WorldToScreenPoint({w.X, w.Y, w.Z});
        s.z = 0;
        return s;
    }
    // The touch takes effect within the call: some tests read the title's place or marker right
    // after it, with no frame in between.
    static void Press(LVector2 p)
    {
        const Host::Vector3 s = Screen(p);
        Host::TouchInput::Press(s.x, s.y);
    }
    static void MoveTo(LVector2 p)
    {
        const Host::Vector3 s = Screen(p);
        Host::TouchInput::Move(s.x, s.y);
    }
    static void Release(LVector2 p)
    {
        const Host::Vector3 s = Screen(p);
        Host::TouchInput::Release(s.x, s.y);
    }
    // The path is relative to the title's root object. The result is null if nothing is found
    // there or the object carries no label.
    Host::Label* Label(const char* path) const
    {
        Host::SceneObject* obj = title->ItemObj()->Find(path);
        return obj != nullptr ? obj->GetComponent<Host::Label>() : nullptr;
    }
    // The box fades over several frames, so the tests run four frames of 0.1 s before they read
    // this value.
    float BoxAlpha() const
    {
        return title->ItemObj()->Find("MP_CP")->GetComponent<Torka::SmoothMove>()->GetAlpha();
    }
    // An enemy on the field, stepping until one comes.
    ActorComp* Enemy()
    {
        // Gives the run up to 900 steps of 0.1 s, or 90 s, to bring an enemy. The list is rebuilt
        // in each step, so no actor pointer is carried over a frame. Actors without unit data are
        // passed over, since the caller reads the unit's id.
        for (int i = 0; i < 900; ++i) {
            std::vector<ActorComp*> list;
            hud->BM()->Field().QueryActors(Torka::TargetFilter::all, Torka::UnitTypeBits::all, list);
            for (ActorComp* actor : list)
                if (actor->IsAlive() && actor->Team() != Ace()->Team() && actor->UnitData() != nullptr)
                    return actor;
            Frames(1, 0.1f);
        }
        return nullptr;
    }

    // Borrowed pointers: the run and the HUD are not deleted through them. Only the title is owned
    // by this fixture.
    Torka::ClientDozadiRid* host = nullptr;
    Torka::DozadiRidHud* hud = nullptr;
    // As a member it is destroyed after TearDown has finished, which is why TearDown clears it
    // explicitly while the HUD is still there.
    std::unique_ptr<DozadiRidSpawnInfo> title;
};

TEST_F(DozadiRidSpawnInfoTest, TheCPBoxShowsOnlyWhileTheCPFallShortOfTheCost)
{
    SkillProbe probe(TouchType::Point);
    Torka::DozadiRidControl& control = StartRun(probe);
    EXPECT_FALSE(title->ItemObj()->ActiveSelf()) << "hidden until aimed";
    // The text caps the points at the cost, so 7 points read "3 / 3" and not "7 / 3". The box is
    // opaque at 2 of 3 and gone once the points reach the cost, at exactly 3 as well as at 7.
    const struct
    {
        int32_t cp;
        const char* text;
        float alpha;
    } cases[] = {{2, "2 / 3", 1}, {3, "3 / 3", 0}, {7, "3 / 3", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cp);
        probe.info.CurrPoint = c.cp;
        control.Select(probe);
        Press({2, 4});
        Frames(4, 0.1f);
        // The tick rereads the probe's info, so the label follows the CurrPoint of this pass.
        title->Tick();
        ASSERT_TRUE(title->Visible());
        EXPECT_EQ(Label("MP_CP/Point")->Text, c.text);
        EXPECT_NEAR(BoxAlpha(), c.alpha, 1e-3);
        EXPECT_EQ(Label("Name")->Text, "Barrage");
        // Released off the field: unused, and the title goes.
        Release({2, 24.5f});
        // Had the release counted as a use, the probe's Use would have made the title pending and
        // kept its object active.
        EXPECT_FALSE(title->Visible());
        EXPECT_FALSE(title->ItemObj()->ActiveSelf());
        EXPECT_EQ(title->Point(), -1);
    }
}

TEST_F(DozadiRidSpawnInfoTest, AfterAUseTheTitleStaysWithTheBoxHiddenUntilTheUseResult)
{
    SkillProbe probe(TouchType::Point);
    Torka::DozadiRidControl& control = StartRun(probe);
    control.Select(probe);
    Press({2, 4});
    Frames(4, 0.1f);
    ASSERT_NEAR(BoxAlpha(), 1, 1e-3);
    // Raised without a tick, so only the release can bring the new value into the label. The "3 /
    // 3" below shows that the title is refreshed as part of the use.
    probe.info.CurrPoint = 3;
    Release({2, 4});
    EXPECT_TRUE(title->IsPending());
    EXPECT_TRUE(title->ItemObj()->ActiveSelf()) << "up while the command waits";
    EXPECT_EQ(Label("MP_CP/Point")->Text, "3 / 3");
    // The cost's decrease plays under the title, in the point colour.
    const Host::SceneObject* effect = title->ItemObj()->Find("Effect");
    // Fatal, because the next line takes child 0 and needs it to exist.
    ASSERT_EQ(effect->ChildCount(), 1);
    const Host::SceneObject* label = effect->GetChild(0).Find("Effect/Add_Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Host::Label>()->GetColor(), probe.info.PointColor);
    // The box had alpha 1 before the use, so 0.4 s of frames are needed to see it fade to 0.
    Frames(4, 0.1f);
    EXPECT_NEAR(BoxAlpha(), 0, 1e-3) << "the box is hidden while pending";
    // Frozen: the ticks no longer read the item.
    probe.info.CurrPoint = 0;
    title->Tick();
    EXPECT_EQ(Label("MP_CP/Point")->Text, "3 / 3");
    // The deselection that came with the use left it up; the use result takes it down.
    control.Deselect();
    EXPECT_TRUE(title->ItemObj()->ActiveSelf());
    // Stands for the arriving use result: clearing the flag alone hides the title, without another
    // tick or deselection.
    title->SetPending(false);
    EXPECT_FALSE(title->IsPending());
    EXPECT_FALSE(title->ItemObj()->ActiveSelf());
}

TEST_F(DozadiRidSpawnInfoTest, AMarkedActorIsNamedInItsSidesTonesAndGrowsWithoutAPreview)
{
    SkillProbe probe(TouchType::Point);
    Torka::DozadiRidControl& control = StartRun(probe);
    // Without a unit to deploy there would be no preview model, and the check that marking an
    // actor hides it would prove nothing.
    probe.unit = Ace()->UnitData();
    ActorComp* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    control.Select(probe);
    Press({2, 4});
    ASSERT_TRUE(title->Model()->Visible()) << "the ground marker under the finger";
    ASSERT_NE(title->Model()->ModelObj(), nullptr) << "the preview of the deployed unit";
    EXPECT_TRUE(title->Model()->ModelObj()->ActiveSelf());
    // Uses the localised name if a string table is loaded, else the raw id.
    const std::string name =
        Torka::String() != nullptr ? Torka::String()->UnitName(enemy->UnitData()->id) : enemy->UnitData()->id;
    control.MarkChangeTarget(enemy);
    ASSERT_EQ(control.MarkActor(), enemy);
    // The marker and preview are switched when the touch position is updated, so this call has to
    // come between the marking and the checks.
    title->UpdateTouchPos();
    EXPECT_FALSE(title->Model()->Visible()) << "no preview while an actor is marked";
    EXPECT_FALSE(title->Model()->ModelObj()->ActiveSelf());
    // The same label is watched through all three states: enemy, own unit and no mark.
    const Host::Label& label = *Label("Name");
    float lastScale = 1;
    for (int tick = 1; tick <= 4; ++tick) {
        title->Tick();
        const float scale = label.Owner().GetTransform().LocalScale().x;
        // The scale may stand still but not shrink, as growth ends at 1.2; the small margin only
        // absorbs rounding.
        EXPECT_GT(scale, lastScale - 1e-6f) << tick;
        lastScale = scale;
        // Red tones: full red, green and blue at least those of FF4F51, never white at the first tick.
        const Host::Color c = label.GetColor();
        EXPECT_FLOAT_EQ(c.r, 1) << tick;
        EXPECT_GE(c.g, 0x4F / 255.0f - 1e-4f) << tick;
        EXPECT_GE(c.b, 0x51 / 255.0f - 1e-4f) << tick;
    }
    EXPECT_NEAR(lastScale, 1.2f, 1e-4) << "1.2 from 0.3 s on";
    EXPECT_EQ(label.Text, name);
    EXPECT_EQ(Label("Name/Level_Label")->GetColor(), label.GetColor());

    // An own unit (the ace itself): blue tones.
    control.MarkChangeTarget(Ace());
    title->Tick();
    const Host::Color blue = label.GetColor();
    // In 40C4E7 red (0x40) lies below green (0xC4) and blue (0xE7). A blend towards white keeps
    // that order until it reaches white, where the strict comparisons would fail.
    EXPECT_LT(blue.r, blue.b) << "40C4E7 towards white";
    EXPECT_LT(blue.r, blue.g);
    // Removing the mark must undo everything it changed: the name, the white colour, the scale of
    // 1 and the elapsed time, so that the next mark starts growing from the beginning.
    control.MarkChangeTarget(nullptr);
    title->Tick();
    EXPECT_EQ(label.Text, "Barrage");
    EXPECT_EQ(label.GetColor(), (Host::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(label.Owner().GetTransform().LocalScale().x, 1);
    EXPECT_EQ(title->MarkTargetElapsed(), 0);
}

TEST_F(DozadiRidSpawnInfoTest, TheTitleFloats80AboveTheTouchButNeverAbove550)
{
    SkillProbe probe(TouchType::Point);
    Torka::DozadiRidControl& control = StartRun(probe);
    control.Select(probe);
    Press({0, 4});
    const Host::Transform& container = *hud->Icon()->mUIContainer;
    // The expected place comes from the position the control settled on, not from the raw touch
    // point.
    const OstrelLib::LVector3 w = Torka::MapConvert::ToWorld(control.AdjustedPos());
    const Host::Vector3 touch = Torka::HudCoord::WorldToTransform(container, {w.X, w.Y, w.Z});
    const Host::Vector3 at = title->ItemObj()->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, touch.x, 1e-3);
    EXPECT_NEAR(at.y, touch.y + 80, 1e-3);
    // Points higher up the screen (about 420 and 700 in the container): the title stops at 550.
    Host::Transform& tm = title->ItemObj()->GetTransform();
    // Raising the world height moves the point up the screen. With the offset, about 420 + 80 =
    // 500 stays under the cap, while about 700 is over it even before the 80 is added.
    const Host::Vector3 low{w.X, w.Y + 20, w.Z};
    Torka::HudSpawnInfo::PlaceTitle(&tm, hud->Icon(), low, 80);
    const float lowY = Torka::HudCoord::WorldToTransform(container, low).y + 80;
    // Guards the test's own numbers: if the camera changed and this point reached the cap, the
    // next check would no longer cover the uncapped case.
    ASSERT_LT(lowY, 550);
    EXPECT_FLOAT_EQ(tm.LocalPosition().y, lowY);
    const Host::Vector3 high{w.X, w.Y + 30, w.Z};
    ASSERT_GT(Torka::HudCoord::WorldToTransform(container, high).y, 550);
    Torka::HudSpawnInfo::PlaceTitle(&tm, hud->Icon(), high, 80);
    EXPECT_FLOAT_EQ(tm.LocalPosition().y, 550);
}

TEST_F(DozadiRidSpawnInfoTest, AModelNameLeavingItsFolderLeavesOnlyTheGroundMarker)
{
    SkillProbe probe(TouchType::Point);
    StartRun(probe);
    auto& rows = Torka::GetGameData()->UnitRenderData;
    auto row = std::make_shared<Torka::UnitRenderData>();
    row->id = "Probe_Outside";
    // The parent steps lead out of the folder that preview models are loaded from, towards a
    // widget.
    row->asset = "../../Widgets/SpawnTitle";
    row->scale = 1;
    // Registers the row in the shared game data so that the lookup by unit id succeeds and the
    // refusal must come from the asset name.
    rows[row->id] = row;
    Torka::UnitData unit;
    unit.id = row->id;
    EXPECT_EQ(title->Model()->LoadPreviewModel(unit.id), nullptr);
    // A refused model does not stop the update: the unit is still recorded and the ground marker
    // still exists.
    title->Model()->UpdateModel(&unit);
    EXPECT_EQ(title->Model()->ModelObj(), nullptr);
    EXPECT_NE(title->Model()->TouchPosObj(), nullptr);
    EXPECT_EQ(title->Model()->GetUnitData(), &unit);
    // The title's model keeps the address of the local unit, so it is detached before the unit
    // goes out of scope; TearDown still works with the title later.
    title->Model()->UpdateModel(nullptr);
    rows.erase(row->id);
}

}  // namespace
}  // namespace TorkaTest
