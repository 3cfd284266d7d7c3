/*
 * Runs one battle of the local simulator inside the screen runner and records it as a text trace
 * and a set of values. SimulatorScreen hooks itself into shared places (match screens, renderer
 * factory, tick callback) before it starts the simulator, and its destructor takes the hooks out
 * again. BattleScreen adds the seeded training battle, an input wrapper that logs commands,
 * pointer targets and the HUD's values. Tick lines and command lines go into the same mTrace in
 * the order they happen, and the outcome gets a copy of it when the battle ends. The simulator can
 * clear itself while frames run, so the code asks LiveSimulator() again before it touches it.
 */
#include "Scripts/Util/BattleScreen.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudWidgets.h"

#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/Component/ActorComp.h"

#include <fmt/format.h>

#include <charconv>

namespace Torka {

namespace {

// The battle screen's match screens: its own step before the flow hides the HUD.
class ScreenMatchScreens : public HudMatchScreens
{
public:
    explicit ScreenMatchScreens(std::function<void()> beforeHide) : mBeforeHide(std::move(beforeHide)) {}
    void HideHud() override
    {
        // The callback comes first because it reads the result from the simulator, which may be
        // gone once the base class has hidden the HUD.
        mBeforeHide();
        HudMatchScreens::HideHud();
    }

private:
    std::function<void()> mBeforeHide;
};

// The text of a label the player sees (active and not faded out), else empty.
std::string Shown(const Host::Label* label)
{
    // A label that still holds "3" but has faded to alpha 0 gives an empty text, as does a null
    // label, so callers can pass a lookup's result straight in.
    return label != nullptr && label->Owner().ActiveInHierarchy() && label->GetAlpha() > 0 ? label->Text
                                                                                           : std::string();
}

const Host::Label* LabelAt(const Host::SceneObject* object, std::string_view path)
{
    // A null object, a missing child and a child without a label all come back as null.
    const Host::SceneObject* child = object != nullptr ? object->Find(path) : nullptr;
    return child != nullptr ? child->GetComponent<Host::Label>() : nullptr;
}

// The texts of the HUD's displays: time, countdown, score panels, messages, the other players' panels
// and the spectator count, empty where nothing shows.
boost::json::object DisplayValues(const HudUI& hud)
{
    boost::json::object displays;
    const HudComponentContainer& comps = *hud.Components();
    if (const HudTimeWidget* time = comps.Get<HudTimeWidget>()) {
        displays["time"] = Shown(time->TimeLabel());
        displays["countdown"] = Shown(time->Countdown()->Label());
    }
    if (const HudScoreWidget* score = comps.Get<HudScoreWidget>()) {
        boost::json::object panels;
        // A hidden panel keeps its key with an empty text, so both keys are there whenever the
        // score widget is.
        for (const auto& [name, panel] :
             {std::pair{"forces", score->AllyObj()}, std::pair{"enemy", score->EnemyObj()}})
            panels[name] =
                panel != nullptr && panel->ActiveInHierarchy() ? LabelAt(panel, "ID_Label")->Text : "";
        displays["score"] = std::move(panels);
    }
    if (const HudMessageWidget* messages = comps.Get<HudMessageWidget>()) {
        displays["message"] = Shown(LabelAt(messages->SysMsg(), "Middle_Label"));
        displays["messageTop"] = Shown(LabelAt(messages->SysMsg(), "Big_Label"));
        displays["messageBottom"] = Shown(LabelAt(messages->SysMsg(), "Small_Label"));
        displays["notice"] = Shown(LabelAt(messages->NotiMsg(), "Middle_Label"));
        // This display is a flag, not a text: true while the warning object is active.
        displays["network"] =
            messages->NetworkWarning() != nullptr && messages->NetworkWarning()->ActiveInHierarchy();
    }
    boost::json::array panels;
    for (const HudOtherInfoWidget* panel :
         {hud.EnemyInfoWidget(), hud.EnemyInfoWidget2(), hud.AllyInfoWidget()}) {
        // Panels without a player or an object are left out, so the array holds 0 to 3 entries.
        // Tell them apart by their "panel" tag, not by their index.
        if (panel == nullptr || panel->GetPlayer() == nullptr || panel->Panel() == nullptr)
            continue;
        const Host::SceneObject* obj = panel->Panel();
        // Unlike Shown, this reads the text whether or not the label is visible; a missing label
        // gives an empty text.
        const auto text = [obj](std::string_view path) {
            const Host::Label* label = LabelAt(obj, path);
            return label != nullptr ? label->Text : std::string();
        };
        panels.push_back(boost::json::object{{"panel", panel->Tag()},
                                             {"name", text("ID_Label")},
                                             {"corps", text("Guild_Label")},
                                             {"level", text("Level/Label")},
                                             {"cp", text("Point/CP_Icon/Label")},
                                             {"mp", text("Point/MP_Icon/Label")}});
    }
    displays["panels"] = std::move(panels);
    if (const HudWatchingCountWidget* watching = comps.Get<HudWatchingCountWidget>()) {
        const bool shown = watching->CountWidget() != nullptr && watching->CountWidget()->ActiveInHierarchy();
        // A hidden counter reads "0" here, not an empty text as the other displays do.
        displays["watching"] = shown && watching->Label() != nullptr ? watching->Label()->Text : "0";
    }
    return displays;
}

}  // namespace

// The player's commands on their way to the simulator, each printed in the trace.
class BattleScreen::LoggingInput : public IBattleUserInput
{
public:
    // Neither reference is owned: the screen and the wrapped input must both outlive this object.
    LoggingInput(BattleScreen& screen, IBattleUserInput& inner) : mScreen(screen), mInner(inner) {}

    void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* markActor,
                 int32_t entranceIndex, int32_t extData) override
    {
        // Logged before it is passed on, so the command's line stands ahead of any line that
        // handling it adds to the trace.
        mScreen.Log(fmt::format("UseCard slot={} {} ext={}", deckIndex,
                                DescribeAim(pos, dir, markActor, entranceIndex), extData));
        mInner.UseCard(deckIndex, pos, dir, markActor, entranceIndex, extData);
    }
    void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* actor,
                  int32_t entranceIndex) override
    {
        mScreen.Log(
            fmt::format("UseSkill slot={} {}", deckIndex, DescribeAim(pos, dir, actor, entranceIndex)));
        mInner.UseSkill(deckIndex, pos, dir, actor, entranceIndex);
    }
    void SendEmoticon(int32_t emoticon) override
    {
        mScreen.Log(fmt::format("SendEmoticon emoticon={}", emoticon));
        mInner.SendEmoticon(emoticon);
    }
    // Lets the screen's destructor put the wrapped input back in place.
    IBattleUserInput& Inner() const { return mInner; }

private:
    BattleScreen& mScreen;
    IBattleUserInput& mInner;
};

SimulatorScreen::SimulatorScreen(ScreenArgs args) : mArgs(std::move(args)) {}

SimulatorScreen::~SimulatorScreen()
{
    // The tick callback captures this screen, so it has to go while the simulator lives on. A
    // simulator that is already gone is not touched.
    if (Simulator* simulator = LiveSimulator())
        simulator->SetOnTick({});
    // The factory is shared by all simulators and captures this screen; left in place, the next
    // battle would call into a destroyed object.
    Simulator::SetRendererFactory({});
    // mRunner is set together with mPreviousScreens, so it tells whether the match screens were
    // replaced at all. A screen that was not opened has nothing to put back.
    if (mRunner != nullptr)
        MatchUIHandler::SetScreens(mPreviousScreens);
}

Simulator* SimulatorScreen::LiveSimulator() const
{
    // Compares addresses and does not look inside mSimulator, which may point to a simulator that
    // has cleared itself. The answer holds until frames run again, so don't keep it across a call
    // to Frame().
    return mSimulator != nullptr && GetSimulator() == mSimulator ? mSimulator : nullptr;
}

void SimulatorScreen::OpenBattle(ScreenRunner& runner, const char* what,
                                 const std::function<Simulator*()>& start)
{
    // Set before anything is installed: if the start below throws, the destructor still knows that
    // it must restore the match screens.
    mRunner = &runner;
    mPreviousScreens = MatchUIHandler::SharedScreens();
    // A battle stopped by the back key goes back to the lobby at once, and the simulator clears itself
    // there: its outcome is taken as the flow hides the HUD, while the simulator still holds it.
    MatchUIHandler::SetScreens(std::make_shared<ScreenMatchScreens>([this] {
        // The first outcome wins: once Finish or an earlier hide has set mOutcome, this does
        // nothing. A HUD hidden before the battle has finished takes no outcome either.
        if (Simulator* simulator = LiveSimulator();
            simulator != nullptr && !mOutcome && simulator->Finished())
            Keep(*simulator);
    }));
    // The frames take the runner's size, whatever size the arguments carried, so that they match
    // the screen being drawn.
    BattleFrames::Options frames = mArgs.Frames;
    frames.Width = runner.Width();
    frames.Height = runner.Height();
    mFrames = std::make_unique<BattleFrames>(runner.World(), frames);
    // The battle's HUD is the main HUD layer, made once for the client on the UI root of the drawn scene.
    runner.InitUILayers();
    // A HUD of this kind left by an earlier screen is used again; any other HUD, or none, leads to
    // a new install.
    if (dynamic_cast<const HudUI*>(Hud()) == nullptr)
        HudUI::Install();
    Simulator::SetRendererFactory([this](BattleMachine& bm) { return mFrames->MakeRenderer(bm); });

    // The factory is installed by now, so a renderer asked for during the start already comes from
    // this screen's frames.
    mSimulator = start();
    if (mSimulator == nullptr)
        throw ScreenError(std::string(what) + ": a local or online battle is already running");
    // Each tick's lines are appended while this screen's simulator is the current one. With Hashes
    // set, TickTrace is told so for every line.
    mSimulator->SetOnTick([this](int32_t tick) {
        if (const Simulator* s = LiveSimulator())
            mTrace += TickTrace(*s->BM(), tick, mArgs.Hashes);
    });
}

void SimulatorScreen::AfterFrame()
{
    if (mFrames)
        mFrames->AfterFrame();
}

void SimulatorScreen::Keep(Simulator& simulator)
{
    // A filled mOutcome is the mark that the result has been taken, and Finish then skips ending
    // the battle. The trace is copied here, so lines logged later do not reach the outcome.
    mOutcome.emplace();
    mOutcome->Text = mTrace;
    SimulatorRun::CollectOutcome(simulator, *mOutcome);
    // The dump after the battle shows it as it ended.
    mFinalValues = Values();
}

bool SimulatorScreen::Ended() const
{
    // No live simulator means two things: before the start (mSimulator null) the screen has not
    // ended; after it, the simulator has cleared itself and the screen has.
    const Simulator* simulator = LiveSimulator();
    if (simulator == nullptr)
        return mSimulator != nullptr;
    // A finished battle whose GameStarted() is still true goes on, so that its result can be
    // shown. The tick limit ends a battle that does not finish by itself.
    return (simulator->Finished() && !simulator->GameStarted()) ||
           simulator->CurrentTick() >= HeadlessBattle::MaxTicks;
}

std::optional<Host::RenderTarget> SimulatorScreen::Draw(int32_t width, int32_t height)
{
    if (!mFrames)
        return std::nullopt;
    return mFrames->Draw(width, height);
}

SimulatorRun::Outcome SimulatorScreen::Finish()
{
    // When the match screens' hook has already taken the outcome, the battle is not ended a second
    // time and just the closing frames below are run.
    if (!mOutcome) {
        Simulator* simulator = LiveSimulator();
        if (simulator == nullptr || mRunner == nullptr)
            throw ScreenError(mRunner != nullptr ? mRunner->ScreenName() + ": the battle was not started"
                                                 : std::string("the battle was not started"));
        // mOutcome is filled before FinishBattle runs frames: if the flow hides the HUD during
        // them, the hook sees it as taken and does not collect another.
        mOutcome.emplace();
        mOutcome->Text = mTrace;
        SimulatorRun::FinishBattle(
            *simulator, [this] { mRunner->Frame(); }, *mOutcome);
        // Values() is virtual, so the kept copy also has the keys of the derived screen.
        mFinalValues = Values();
    }
    // The result shows 1.5 s after the finish, then the flow returns to the lobby and the simulator
    // clears itself.
    for (int32_t i = 0; i < 5 * ScreenRunner::FramesPerSecond && GetSimulator() != nullptr; ++i)
        mRunner->Frame();
    // The wait above stops as soon as the simulator is gone, or after five seconds' worth of
    // frames. The frames are closed after it, so the result and the way back are still drawn.
    if (mFrames)
        mFrames->Finish();
    return *mOutcome;
}

BattleScreen::BattleScreen(ScreenArgs args) : SimulatorScreen(std::move(args)) {}

BattleScreen::~BattleScreen()
{
    // Restores the input only while the wrapper is still the installed one. The inner input goes
    // back if the simulator lives; otherwise null is set, since the inner input may have gone with
    // it. This runs before the base destructor, while mSimulator is still valid to compare.
    if (mInput != nullptr && GetBattleInput() == mInput.get())
        SetBattleInput(LiveSimulator() != nullptr ? &mInput->Inner() : nullptr);
    // The HUD can outlive this screen, and its log callbacks capture it.
    if (auto* hud = dynamic_cast<HudUI*>(Hud()); hud != nullptr) {
        hud->Card()->SetUseLog({});
        hud->Skill()->SetUseLog({});
    }
    ZetagoAI::SetClock(nullptr);
}

void BattleScreen::Open(ScreenRunner& runner)
{
    const std::shared_ptr<TorkaGameData>& gameData = GameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw ScreenError("battle: the client holds no battle tables");
    const auto red =
        SimulatorRun::FindDeck(*gameData, mArgs.Red, SimulatorRun::FindDeck(*gameData, {}, nullptr));

    // The AIs' chat runs on battle time, as in every headless battle.
    ZetagoAI::SetClock([] {
        // Integer division: ticks 0 to 9 give 0 and tick 25 gives 2. The clock looks up the
        // current simulator itself and holds no pointer to this screen.
        const Simulator* s = GetSimulator();
        return s ? s->CurrentTick() / 10 : 0;
    });
    OpenBattle(runner, "battle", [this, &red] {
        // The seed defaults to 1. It is widened with its sign, so -1 becomes the largest 64-bit
        // value, and it fills both seed arguments. Seeding sits right before the start so that
        // nothing in the setup above draws from the sequence in between.
        const auto seed = static_cast<uint64_t>(static_cast<int64_t>(mArgs.Seed.value_or(1)));
        OstrelLib::LRandom::Seed(seed, seed);
        return Simulator::StartTraining(red);
    });
    // Comes after OpenBattle, which is what makes sure that a HUD of this kind is installed.
    if (auto* hud = dynamic_cast<HudUI*>(Hud()); hud != nullptr) {
        hud->Card()->SetUseLog([this](const std::string& line) { Log(line); });
        hud->Skill()->SetUseLog([this](const std::string& line) { Log(line); });
    }
    WrapInput();
}

void BattleScreen::WrapInput()
{
    IBattleUserInput* input = GetBattleInput();
    // Makes repeated calls harmless: with no input, or with the wrapper already in place, nothing
    // changes. If the simulator has set a new input, that one is wrapped and the old wrapper is
    // dropped.
    if (input == nullptr || (mInput != nullptr && input == mInput.get()))
        return;
    mInput = std::make_unique<LoggingInput>(*this, *input);
    SetBattleInput(mInput.get());
}

void BattleScreen::Log(const std::string& line)
{
    const Simulator* simulator = LiveSimulator();
    // At screen time 3.5 and tick 42 a line starts "t=3.50 tick=42". Without a live simulator the
    // tick is 0.
    mTrace += fmt::format("t={:.2f} tick={} {}\n", mRunner != nullptr ? mRunner->Time() : 0.0,
                          simulator != nullptr ? simulator->CurrentTick() : 0, line);
}

void BattleScreen::AfterFrame()
{
    // The simulator sets its input when its battle is set up.
    if (LiveSimulator() != nullptr)
        WrapInput();
    SimulatorScreen::AfterFrame();
}

std::string DescribeAim(OstrelLib::DVector2 pos, OstrelLib::fixangle dir, const ActorComp* mark,
                        int32_t entranceIndex)
{
    // The direction is printed as its signed 16-bit value, not in degrees. An unmarked aim at
    // (1.5, -3) with direction 0 and entrance 2 gives "pos=(1.50,-3.00) dir=0 mark=- entrance=2".
    return fmt::format("pos=({:.2f},{:.2f}) dir={} mark={} entrance={}", static_cast<float>(pos.X),
                       static_cast<float>(pos.Y), static_cast<int16_t>(dir),
                       mark != nullptr ? std::to_string(mark->FieldKey) : std::string("-"), entranceIndex);
}

std::optional<Host::Vector3> BattleTarget(const ScreenRunner& runner, const BattleMachine* bm,
                                          const std::string& kind, const std::string& rest)
{
    const std::string target = kind + ":" + rest;
    // The whole text must be one number: "2" passes, while "", " 2" and "2x" fail.
    const auto number = [](std::string_view text, auto& out) {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
    };
    if (kind == "hand" || kind == "skill") {
        const bool cards = kind == "hand";
        const int32_t last = cards ? 3 : 1;
        int32_t slot = -1;
        if (!number(rest, slot) || slot < 0 || slot > last)
            throw ScreenError(fmt::format("target \"{}\": the {} slots are 0 to {}", target,
                                          cards ? "hand's" : "skills'", last));
        const auto* hud = dynamic_cast<HudUI*>(Hud());
        const std::vector<Host::Transform*>* anchors = nullptr;
        if (hud != nullptr && cards && hud->Card()->DeckWidget() != nullptr)
            anchors = &hud->Card()->DeckWidget()->Anchors();
        else if (hud != nullptr && !cards && hud->Skill()->DeckWidget() != nullptr)
            anchors = &hud->Skill()->DeckWidget()->SkillAnchors();
        // A slot in range can still lack an anchor: the HUD may be of another kind, its deck
        // widget missing, or its list shorter.
        if (anchors == nullptr || static_cast<std::size_t>(slot) >= anchors->size())
            throw ScreenError("target \"" + target + "\": the battle's hand is not on screen");
        Host::Camera* ui = HudCoord::UICamera();
        if (ui == nullptr)
            throw ScreenError("target \"" + target + "\": no camera shows the hand");
        // The camera gets the runner's size before it projects, so the point comes out in pixels
        // of the runner's screen.
        ui->SetPixelSize(runner.Width(), runner.Height());
        Host::Vector3 point = ui->WorldToScreenPoint((*anchors)[static_cast<std::size_t>(slot)]->Position());
        point.z = 0;
        return point;
    }
    if (kind == "field" || kind == "entrance") {
        float x = 0;
        float y = 0;
        if (kind == "entrance") {
            if (bm == nullptr)
                throw ScreenError("target \"" + target + "\": no battle runs");
            const std::size_t count = bm->MapDesign().Entrances().size();
            int32_t index = -1;
            const MapEntrance* entrance = number(rest, index) ? bm->MapDesign().GetEntrance(index) : nullptr;
            // Text that is no number and an index the map does not know end in the same error. The
            // count is made signed before 1 is taken off, so a map without entrances prints -1 and
            // not a huge number.
            if (entrance == nullptr)
                throw ScreenError(fmt::format("target \"{}\": the map's entrances are 0 to {}", target,
                                              static_cast<int64_t>(count) - 1));
            x = static_cast<float>(entrance->Pos.X);
            y = static_cast<float>(entrance->Pos.Y);
        } else {
            const std::size_t comma = rest.find(',');
            // Splits at the first comma: "3.5,-7" gives x 3.5 and y -7, while "1,2,3" fails
            // because "2,3" is not one number.
            if (comma == std::string::npos || !number(std::string_view(rest).substr(0, comma), x) ||
                !number(std::string_view(rest).substr(comma + 1), y))
                throw ScreenError("target \"" + target + "\": field takes two numbers X,Y");
            // Written as a negated range so that "nan", which from_chars accepts, is refused too:
            // every comparison with it is false.
            if (!(x > -13 && x < 13 && y > -24 && y < 24))
                throw ScreenError("target \"" + target + "\": off the field (-13 < x < 13, -24 < y < 24)");
        }
        Host::Camera* world = HudCoord::WorldCamera();
        if (world == nullptr)
            throw ScreenError("target \"" + target + "\": no battle camera shows the field");
        world->SetPixelSize(runner.Width(), runner.Height());
        // Map coordinates are turned into world space first; the battle camera then projects that
        // point to the screen.
        const OstrelLib::LVector3 w = MapConvert::ToWorld(OstrelLib::LVector2(x, y));
        Host::Vector3 point = world->WorldToScreenPoint({w.X, w.Y, w.Z});
        point.z = 0;
        return point;
    }
    return std::nullopt;
}

std::optional<Host::Vector3> BattleScreen::Target(const std::string& kind, const std::string& rest)
{
    const Simulator* simulator = LiveSimulator();
    // Needs Open to have run, as mRunner is dereferenced. A missing battle is passed as null,
    // which matters to "entrance" targets alone.
    return BattleTarget(*mRunner, simulator != nullptr ? simulator->BM() : nullptr, kind, rest);
}

boost::json::object SimulatorScreen::BattleValues(bool& running) const
{
    const Simulator* simulator = LiveSimulator();
    const BattleMachine* bm = simulator != nullptr ? simulator->BM() : nullptr;
    running = bm != nullptr;
    // Once the battle is gone the values kept at its end are returned, so a late dump still shows
    // the final score.
    if (bm == nullptr)
        return mFinalValues.empty() ? boost::json::object{{"battle", false}} : mFinalValues;
    boost::json::object values;
    values["battle"] = true;
    values["started"] = simulator->GameStarted();
    values["finished"] = bm->Finished();
    values["tick"] = bm->CurrentTick();
    values["blue"] = bm->PlayStatus().GetScore(BattleTeam::blue);
    values["red"] = bm->PlayStatus().GetScore(BattleTeam::red);
    return values;
}

boost::json::object BattleScreen::Values() const
{
    bool running = false;
    boost::json::object values = BattleValues(running);
    // The kept values were made by this same method while the battle ran, so they already hold the
    // hand, skills and displays.
    if (!running)
        return values;
    values["training"] = LiveSimulator()->IsTrainingMode();
    // The hand as the HUD shows it: each slot's card and its touch type, and the MP less the costs
    // reserved for cards on their way.
    if (const auto* hud = dynamic_cast<const HudUI*>(Hud()); hud != nullptr && hud->Card() != nullptr) {
        // Items outside slots 0 to 3 or without a card are skipped. The array follows the HUD's
        // item order, so read "slot" and not the position in the array.
        boost::json::array hand;
        for (const auto& item : hud->Card()->Items())
            if (item->Slot() >= 0 && item->Slot() < 4 && item->CardInst() != nullptr)
                hand.push_back(boost::json::object{{"slot", item->Slot()},
                                                   {"card", item->CardInst()->Id()},
                                                   {"touch", static_cast<int32_t>(item->GetTouchType())}});
        values["hand"] = std::move(hand);
        values["mp"] = static_cast<int32_t>(hud->Card()->GetDeducedMP());
        boost::json::array skills;
        for (const auto& item : hud->Skill()->Items())
            if (item->SkillInst() != nullptr)
                skills.push_back(boost::json::object{{"skill", item->SkillInst()->Id()},
                                                     {"touch", static_cast<int32_t>(item->GetTouchType())},
                                                     {"available", item->Available()}});
        values["skills"] = std::move(skills);
        values["cp"] = static_cast<int32_t>(hud->Skill()->GetDeducedCP());
        values["displays"] = DisplayValues(*hud);
    }
    return values;
}

}  // namespace Torka
